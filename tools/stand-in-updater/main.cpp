// Stand-in for the external updater programs. It never talks to a device: it records how it
// was started, waits, and ends with a chosen exit code.
//
// Settings come from "StandIn_Updater.ini" beside the executable (lines "key=value"):
//   sleep_ms   how long to wait before ending (default 0)
//   exit_code  the exit code (default 0)
// Each run records into "StandIn_Record/run-<pid>/" beside the executable:
//   program.txt    the file name it was started under
//   arguments.txt  one argument per line, as received
//   cwd.txt        the working folder
//   Ethernet_Update.xml  a copy of the job file beside the executable, when there was one
//   done.txt       written just before it ends
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

static bool writeText(const QString &path, const QString &text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(text.toUtf8()) >= 0;
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString exe = QCoreApplication::applicationFilePath();
    const QString dir = QCoreApplication::applicationDirPath();

    int sleepMs = 0;
    int exitCode = 0;
    QFile ini(dir + QStringLiteral("/StandIn_Updater.ini"));
    if (ini.open(QIODevice::ReadOnly)) {
        for (const QByteArray &raw : ini.readAll().split('\n')) {
            const QByteArray line = raw.trimmed();
            const int eq = line.indexOf('=');
            if (eq < 0)
                continue;
            const QByteArray key = line.left(eq).trimmed();
            const int value = line.mid(eq + 1).trimmed().toInt();
            if (key == "sleep_ms")
                sleepMs = value;
            else if (key == "exit_code")
                exitCode = value;
        }
    }

    const QString record = dir + QStringLiteral("/StandIn_Record/run-") + QString::number(QCoreApplication::applicationPid());
    if (!QDir().mkpath(record))
        return 120;
    QStringList args = app.arguments();
    args.removeFirst();
    QString argText;
    for (const QString &a : args)
        argText += a + QLatin1Char('\n');
    writeText(record + QStringLiteral("/program.txt"), QFileInfo(exe).fileName());
    writeText(record + QStringLiteral("/arguments.txt"), argText);
    writeText(record + QStringLiteral("/cwd.txt"), QDir::currentPath());
    const QString job = dir + QStringLiteral("/Ethernet_Update.xml");
    if (QFileInfo::exists(job))
        QFile::copy(job, record + QStringLiteral("/Ethernet_Update.xml"));

    if (sleepMs > 0)
        QThread::msleep(static_cast<unsigned long>(sleepMs));
    writeText(record + QStringLiteral("/done.txt"), QString::number(exitCode));
    return exitCode;
}
