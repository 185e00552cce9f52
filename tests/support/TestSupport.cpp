/*
 * Implements the shared test helpers: folder paths taken from environment variables, child
 * programs run with QProcess and their output collected, whole files read and written, and file
 * kinds read with lstat.
 */
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace TestSupport {

QString sharedDir()
{
    return qEnvironmentVariable("CORMANDER_SHARED_DIR");
}

QString sharedPath(const QString &relative)
{
    const QString base = sharedDir();
    if (base.isEmpty())
        return {};
    const QString path = base + QLatin1Char('/') + relative;
    // Empty both when the variable is unset and when the file is missing, so callers skip in
    // either case.
    return QFileInfo::exists(path) ? path : QString();
}

QByteArray sharedSkip(const QString &relative, const QString &what)
{
    // For example "needs ../shared/meters: reads telegrams", returned for QSKIP and also logged.
    const QByteArray message = QStringLiteral("needs ../shared/%1: %2").arg(relative, what).toUtf8();
    const QString log = qEnvironmentVariable("CORMANDER_SKIP_LOG");
    if (!log.isEmpty()) {
        QFile f(log);
        // One short line appended at once: tests running side by side do not mix their lines.
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(message + '\n');
    }
    return message;
}

QString dataDir()
{
    return qEnvironmentVariable("CORMANDER_TEST_DATA");
}

QString binDir()
{
    return qEnvironmentVariable("CORMANDER_BIN_DIR");
}

CliResult runCliProcess(const QStringList &args, int timeoutMs)
{
    return runProgram(binDir() + QStringLiteral("/src/cli/cormander-cli"), args,
                      QProcessEnvironment::systemEnvironment(), QString(), timeoutMs);
}

CliResult runProgram(const QString &program, const QStringList &args, const QProcessEnvironment &environment,
                     const QString &workingDir, int timeoutMs)
{
    CliResult result;
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(program, args);
    // A program that never starts leaves exit code -1 and empty output.
    if (!process.waitForStarted(10000))
        return result;
    // Closing standard input lets a program that reads it see end of file instead of waiting until
    // the time limit.
    process.closeWriteChannel();
    // Past the time limit the process is killed and reaped, and its output is dropped.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash maps to -1, so it never looks like a real exit code.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool makeDevice(const QString &path)
{
    // mknod usually needs privileges, so an unprivileged test gets false here.
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

QString fileKind(const QString &path)
{
    struct stat st {};
    // lstat rather than stat, so a symbolic link is reported as a link, not as what it points to.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("none");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link to ") + QFileInfo(path).symLinkTarget();
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("fifo");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("socket");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("device");
    return S_ISREG(st.st_mode) ? QStringLiteral("file") : QStringLiteral("other");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are made first; if that fails, open fails and false is returned.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // True only when every byte was written.
    return f.write(bytes) == bytes.size();
}

} // namespace TestSupport
