#pragma once
// Installs the stand-in updater (tools/stand-in-updater) under an updater's name into a
// test program folder and reads back what it recorded. Shared by the core, window and
// command-line tests of the update.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTest>

#include "core/compiler/BankWriter.h"
#include "support/TestSupport.h"

namespace StandIn {

inline QString binary()
{
    return TestSupport::binDir() + QStringLiteral("/tools/stand-in-updater/stand-in-updater");
}

// Copies the stand-in to folder/name (a copy, not a link: it records beside itself).
inline bool install(const QString &folder, const QString &name)
{
    const QString target = folder + QLatin1Char('/') + name;
    QFile::remove(target);
    if (!QFile::copy(binary(), target))
        return false;
    return QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

inline bool configure(const QString &folder, int sleepMs, int exitCode)
{
    return TestSupport::writeFile(folder + QStringLiteral("/StandIn_Updater.ini"),
                                  QStringLiteral("sleep_ms=%1\nexit_code=%2\n").arg(sleepMs).arg(exitCode).toUtf8());
}

struct Run {
    QString program;
    QStringList arguments;
    QString workingFolder;
    bool hadJob = false;
    QByteArray job;
    bool done = false;
};

inline QStringList runFolders(const QString &folder)
{
    QDir dir(folder + QStringLiteral("/StandIn_Record"));
    QStringList list;
    for (const QString &e : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        list << dir.filePath(e);
    return list;
}

inline Run read(const QString &runFolder)
{
    Run r;
    r.program = QString::fromUtf8(TestSupport::readFile(runFolder + QStringLiteral("/program.txt")));
    const QString args = QString::fromUtf8(TestSupport::readFile(runFolder + QStringLiteral("/arguments.txt")));
    r.arguments = args.split(QLatin1Char('\n'));
    r.arguments.removeLast();   // every argument ends with a line break
    r.workingFolder = QString::fromUtf8(TestSupport::readFile(runFolder + QStringLiteral("/cwd.txt")));
    r.hadJob = QFileInfo::exists(runFolder + QStringLiteral("/Ethernet_Update.xml"));
    r.job = TestSupport::readFile(runFolder + QStringLiteral("/Ethernet_Update.xml"));
    r.done = QFileInfo::exists(runFolder + QStringLiteral("/done.txt"));
    return r;
}

// Waits until every recorded run has ended (so that no stand-in outlives its test).
inline bool waitAllDone(const QString &folder, int timeoutMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        bool all = true;
        for (const QString &run : runFolders(folder))
            all = all && QFileInfo::exists(run + QStringLiteral("/done.txt"));
        if (all)
            return true;
        QTest::qWait(20);
    }
    return false;
}

// The images a type-8 update with everything ticked names, created empty.
inline void createImages(const QString &home, const QString &project, const QStringList &masterFiles,
                         const QStringList &binFiles)
{
    for (const QString &f : masterFiles)
        TestSupport::writeFile(home + QStringLiteral("/MASTER/") + f, "sim");
    // Written as a compile writes them: a set with its manifest.
    const QString folder = home + QStringLiteral("/PROJECTS/") + project;
    QList<BankImage> images;
    for (const QString &f : binFiles)
        images.append({f, QByteArrayLiteral("bank")});
    if (!images.isEmpty() && QDir().mkpath(folder))
        BankWriter::write(folder, images);
}

} // namespace StandIn
