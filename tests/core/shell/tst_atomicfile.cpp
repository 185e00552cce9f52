#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "core/shell/AtomicFile.h"
#include "support/TestSupport.h"

namespace {

// Every entry of a folder, hidden ones included.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// The save helper every writer uses: it replaces its target whole, removes only the
// temporary files it made itself, and never replaces what is not a regular file.
class TestAtomicFile : public QObject {
    Q_OBJECT
private slots:
    // Files beside the target that merely look like temporaries of another naming are the
    // user's: they survive every write.
    void userFilesBesideSurvive_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"X.backup", "X.before", "X.v2orig", "X.Backup", "X.Ab3xZ9", "X.000000", ".X.Ab3xZ9",
                                 "X.cormander-Ab3xZ9.tmp", ".X.cormander-Ab3xZ9.tmp.keep", ".X.cormander-Ab3xZ.tmp",
                                 ".X.cormander-Ab-xZ9.tmp", ".Y.cormander-Ab3xZ9.tmp", ".X.cormander-Ab3xZ9.TMP"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void userFilesBesideSurvive()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(TestSupport::writeFile(dir.filePath(name), "the user's"));
        QVERIFY(AtomicFile::write(dir.filePath("X"), "new"));
        QVERIFY(AtomicFile::write(dir.filePath("X"), "newer"));
        QCOMPARE(TestSupport::readFile(dir.filePath(name)), QByteArray("the user's"));
        QCOMPARE(TestSupport::readFile(dir.filePath("X")), QByteArray("newer"));
        QStringList expected{"X", name};
        expected.sort();
        QCOMPARE(entries(dir.path()), expected);
    }

    // What a killed write of the same target left goes with the next write; a folder or a
    // link of that name is not the program's and stays.
    void ownTemporariesAreRemoved()
    {
        QTemporaryDir dir;
        const QString mine = dir.filePath(".X.cormander-q1W2e3.tmp");
        QVERIFY(TestSupport::writeFile(mine, "left by a killed run"));
        QVERIFY(QDir().mkdir(dir.filePath(".X.cormander-Folder.tmp")));
        QVERIFY(QFile::link(dir.filePath("keep"), dir.filePath(".X.cormander-Link00.tmp")));
        QVERIFY(TestSupport::writeFile(dir.filePath("keep"), "k"));
        QVERIFY(AtomicFile::isTemporaryOf(".X.cormander-q1W2e3.tmp", "X"));
        QVERIFY(!AtomicFile::isTemporaryOf(".X.cormander-q1W2e3.tmp", "X.cormander-q1W2e3"));
        QVERIFY(AtomicFile::write(dir.filePath("X"), "new"));
        QVERIFY(!QFileInfo::exists(mine));
        QCOMPARE(entries(dir.path()),
                 (QStringList{".X.cormander-Folder.tmp", ".X.cormander-Link00.tmp", "X", "keep"}));
    }

    // A path that exists and is not a regular file (or a link to one) is refused with the
    // reason, and nothing at it or beside it changes.
    void nonRegularTargetRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("folder") << "folder" << "it is a folder, not a regular file";
        QTest::newRow("fifo") << "fifo" << "it is a FIFO, not a regular file";
        QTest::newRow("socket") << "socket" << "it is a socket, not a regular file";
        QTest::newRow("link to a device") << "devnull" << "it is a link to a device, not to a regular file";
        QTest::newRow("link to a folder") << "linkdir" << "it is a link to a folder, not to a regular file";
        QTest::newRow("link to a fifo") << "linkfifo" << "it is a link to a FIFO, not to a regular file";
        QTest::newRow("link to nothing") << "dangling" << "it is a link that leads nowhere, not to a regular file";
    }

    void nonRegularTargetRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("out");
        const QString fifo = dir.filePath("pipe");
        if (kind == "folder")
            QVERIFY(QDir().mkdir(path));
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == "socket") {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(fd >= 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            const QByteArray native = QFile::encodeName(path);
            QVERIFY(size_t(native.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
            QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
            ::close(fd);
        }
        if (kind == "devnull") {
            // Never a node of the system: one of the test's own, in its folder.
            if (!TestSupport::makeDevice(dir.filePath("null")))
                QSKIP("device nodes cannot be made here");
            QVERIFY(QFile::link(dir.filePath("null"), path));
        }
        if (kind == "linkdir") {
            QVERIFY(QDir().mkdir(dir.filePath("sub")));
            QVERIFY(QFile::link(dir.filePath("sub"), path));
        }
        if (kind == "linkfifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            QVERIFY(QFile::link(fifo, path));
        }
        if (kind == "dangling")
            QVERIFY(QFile::link(dir.filePath("gone"), path));
        const QString before = TestSupport::fileKind(path);
        const QStringList around = entries(dir.path());

        QCOMPARE(AtomicFile::refusal(path), message);
        QString error;
        QVERIFY(!AtomicFile::write(path, "bytes", &error));
        QCOMPARE(error, message);
        QVERIFY(!AtomicFile::write(path, "bytes", nullptr, true));
        QCOMPARE(TestSupport::fileKind(path), before);
        QCOMPARE(entries(dir.path()), around);
        if (kind == "linkdir")
            QCOMPARE(entries(dir.filePath("sub")), QStringList());
        if (kind == "devnull")
            QCOMPARE(TestSupport::fileKind(dir.filePath("null")), QStringLiteral("device"));
    }

    // A link to a regular file is followed: the file it leads to is replaced where it lies,
    // and the link stays a link.
    void linkToRegularFileFollowed()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkdir(dir.filePath("real")));
        const QString real = dir.filePath("real/data.csv");
        QVERIFY(TestSupport::writeFile(real, "old"));
        QVERIFY(TestSupport::writeFile(real + ".backup", "the user's"));
        QVERIFY(QFile::link(real, dir.filePath("link.csv")));
        QCOMPARE(AtomicFile::refusal(dir.filePath("link.csv")), QString());
        QVERIFY(AtomicFile::write(dir.filePath("link.csv"), "new"));
        QCOMPARE(TestSupport::fileKind(dir.filePath("link.csv")), QStringLiteral("link to ") + real);
        QCOMPARE(TestSupport::readFile(real), QByteArray("new"));
        QCOMPARE(TestSupport::readFile(real + ".backup"), QByteArray("the user's"));
        QCOMPARE(entries(dir.filePath("real")), (QStringList{"data.csv", "data.csv.backup"}));
    }

    // A replaced file keeps its permissions; a private file is its owner's only, also when it
    // replaces a file others could read.
    void permissions()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("f");
        QVERIFY(TestSupport::writeFile(path, "a"));
        const QFile::Permissions chosen = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(QFile::setPermissions(path, chosen));
        QVERIFY(AtomicFile::write(path, "b"));
        QCOMPARE(QFile::permissions(path) & 0x7077, chosen);
        QVERIFY(AtomicFile::write(path, "c", nullptr, true));
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        QCOMPARE(TestSupport::readFile(path), QByteArray("c"));
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
