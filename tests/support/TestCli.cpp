// The command-line tests run cormander-cli's command line inside the test program.
#include "support/TestSupport.h"

#include <QTextStream>

#include "cli/CliMain.h"

namespace TestSupport {

CliResult runCli(const QStringList &args, int /*timeoutMs*/)
{
    CliResult result;
    {
        QTextStream out(&result.out);
        QTextStream err(&result.err);
        result.exitCode = CliMain::run(args, out, err, CORMANDER_CONVERTER_TYPE, binDir() + QStringLiteral("/src/cli"));
        out.flush();
        err.flush();
    }
    return result;
}

} // namespace TestSupport
