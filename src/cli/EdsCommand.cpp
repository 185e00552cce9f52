#include "CliCommand.h"

#include <QDateTime>
#include <QDir>

#include "core/descriptors/EdsWriter.h"
#include "core/shell/VariantCatalogue.h"

namespace {

class EdsCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("eds"); }
    QString usage() const override { return QStringLiteral("eds PROJECT OUT.eds [--now YYYY-MM-DDTHH:MM]"); }
    QString summary() const override
    {
        return QStringLiteral("write the CANopen EDS file of PROJECT to OUT.eds (replacing it), stamped --now or the current time");
    }

    int run(CliContext &c) override
    {
        bool hasNow = false;
        const QString nowText = c.takeOption(QStringLiteral("--now"), &hasNow);
        const QDateTime now = hasNow ? QDateTime::fromString(nowText, QStringLiteral("yyyy-MM-ddTHH:mm"))
                                     : QDateTime::currentDateTime();
        if (c.args.size() != 2 || !now.isValid()) {
            *c.err << "usage: cormander-cli " << usage() << Qt::endl;
            return ExitUsage;
        }
        if (!VariantCatalogue::inFamily(Family::CANopen, c.type)) {
            *c.err << "Converter type " << c.type << " has no CANopen slave side." << Qt::endl;
            return ExitRefused;
        }
        const QString project = c.projectFolder(c.args.at(0));
        if (project.isEmpty())
            return ExitRefused;
        const QString path = QDir::current().absoluteFilePath(c.args.at(1));
        const DescriptorResult r = EdsWriter::write(c.type, project, path, now);
        for (const QString &warning : r.warnings)
            *c.err << warning << Qt::endl;
        if (!r.ok) {
            *c.err << r.message << Qt::endl;
            return ExitRefused;
        }
        *c.out << path << "\n";
        return ExitOk;
    }
};

} // namespace

CORMANDER_CLI_COMMAND(EdsCommand)
