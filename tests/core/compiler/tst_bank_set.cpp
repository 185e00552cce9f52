#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "core/compiler/BankWriter.h"
#include "core/compiler/Compiler.h"
#include "core/shell/AtomicFile.h"
#include "core/update/UpdaterLaunch.h"
#include "support/TestSupport.h"

namespace {

const QStringList kType8{"bank1.bin", "bank2.bin", "bank3.bin", "bank4.bin"};

QList<BankImage> images(char fill)
{
    QList<BankImage> list;
    for (int i = 0; i < kType8.size(); ++i)
        list.append({kType8.at(i), QByteArray(100 + i, fill)});
    return list;
}

} // namespace

// The bank files of a compile are one set: the updater gets exactly the files one compile
// wrote, and a run cut off half way is detected.
class TestBankSet : public QObject {
    Q_OBJECT
private slots:
    void manifestDescribesTheSet()
    {
        QTemporaryDir dir;
        const BankWriteResult w = BankWriter::write(dir.path(), images('a'));
        QVERIFY2(w.ok, qPrintable(w.message));
        QByteArray expected;
        for (const BankImage &f : images('a'))
            expected += f.name.toUtf8() + ' ' + QByteArray::number(f.bytes.size()) + ' '
                        + QCryptographicHash::hash(f.bytes, QCryptographicHash::Sha256).toHex() + '\n';
        QCOMPARE(TestSupport::readFile(dir.filePath("bank.manifest")), expected);
        // The bin folder holds the bank files only: some updaters take it whole.
        QCOMPARE(QDir(dir.filePath("bin")).entryList(QDir::Files, QDir::Name), kType8);
        QCOMPARE(BankWriter::verify(dir.path(), kType8), QString());
    }

    // What a run killed at each point, or a hand, leaves behind is told apart from a whole set.
    void brokenSetsAreDetected_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("no manifest (killed before the last file)") << "no-manifest" << "not a complete set";
        QTest::newRow("one file of an older compile") << "mixed" << "bank3.bin does not match";
        QTest::newRow("a file missing") << "missing" << "bank2.bin does not match";
        QTest::newRow("a file cut short") << "short" << "bank4.bin does not match";
        QTest::newRow("manifest of another type") << "other-type" << "does not match the bank files";
        QTest::newRow("manifest not a regular file") << "fifo" << "not a complete set";
    }

    void brokenSetsAreDetected()
    {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(BankWriter::write(dir.path(), images('a')).ok);
        const QString bin = dir.filePath("bin/");
        if (damage == "no-manifest")
            QVERIFY(QFile::remove(dir.filePath("bank.manifest")));
        if (damage == "mixed")
            QVERIFY(TestSupport::writeFile(bin + "bank3.bin", QByteArray(102, 'b')));
        if (damage == "missing")
            QVERIFY(QFile::remove(bin + "bank2.bin"));
        if (damage == "short")
            QVERIFY(TestSupport::writeFile(bin + "bank4.bin", QByteArray(50, 'a')));
        if (damage == "other-type")
            QVERIFY(BankWriter::write(dir.path(), images('a').mid(0, 2)).ok);
        if (damage == "fifo") {
            QVERIFY(QFile::remove(dir.filePath("bank.manifest")));
            QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("bank.manifest")).constData(), 0600), 0);
        }
        const QString why = BankWriter::verify(dir.path(), kType8);
        QVERIFY2(why.contains(message), qPrintable(why));

        // The updater is not started on such a set.
        UpdateRequest r;
        r.type = 8;
        r.options.project = true;
        r.address = "10.0.0.7";
        r.folders.program = dir.path();
        r.folders.project = dir.path();
        const UpdatePlan plan = UpdaterLaunch::plan(r, false);
        QVERIFY(!plan.ok());
        QVERIFY2(plan.error.contains("not started"), qPrintable(plan.error));

        // Writing the set again repairs it; a manifest that is not a regular file is not the
        // program's to remove.
        if (damage == "fifo") {
            const BankWriteResult refused = BankWriter::write(dir.path(), images('c'));
            QVERIFY(!refused.ok);
            QVERIFY2(refused.message.contains("it is a FIFO, not a regular file"), qPrintable(refused.message));
            QCOMPARE(TestSupport::fileKind(dir.filePath("bank.manifest")), QStringLiteral("fifo"));
            QVERIFY(QFile::remove(dir.filePath("bank.manifest")));
        }
        QVERIFY(BankWriter::write(dir.path(), images('c')).ok);
        QCOMPARE(BankWriter::verify(dir.path(), kType8), QString());
        QVERIFY(UpdaterLaunch::plan(r, false).ok());
    }

    // Temporary files that a killed write left beside its target go with the next write of
    // that target; other files stay, the user's own copies ("bank2.bin.backup") among them.
    void strayTemporariesAreRemoved()
    {
        QTemporaryDir dir;
        const QString bin = dir.filePath("bin/");
        QVERIFY(QDir().mkpath(bin));
        const QStringList stray{".bank2.bin.cormander-Ab3xZ9.tmp", ".bank4.bin.cormander-q1W2e3.tmp",
                                ".ParGen.xml.cormander-000000.tmp"};
        const QStringList kept{"bank2.bin.old", "bank2.bin.Ab3xZ9", "bank2.bin.backup", "bank2.bin.before",
                               "bank2.bin.v2orig", "bank2.bin.Backup", ".bank2.bin.cormander-Ab3xZ9.tmp.x",
                               ".bank2.bin.cormander-Ab-xZ9.tmp", "bank2.bin.cormander-Ab3xZ9.tmp", "notes.txt",
                               ".bank9.bin.cormander-Ab3xZ9.tmp"};
        for (const QString &f : stray + kept)
            QVERIFY(TestSupport::writeFile((f.contains("ParGen") ? dir.filePath(f) : bin + f), "left"));
        QVERIFY(BankWriter::write(dir.path(), images('a')).ok);
        QVERIFY(AtomicFile::write(dir.filePath("ParGen.xml"), "<Par_Gen/>"));
        QVERIFY(TestSupport::writeFile(dir.filePath(".bank.manifest.cormander-Zz9Yy8.tmp"), "left"));
        QStringList expected = kept + kType8;
        expected.sort();
        QCOMPARE(QDir(bin).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
        QVERIFY(!QFileInfo::exists(dir.filePath(".ParGen.xml.cormander-000000.tmp")));
        QVERIFY(BankWriter::write(dir.path(), images('b')).ok);
        QVERIFY(!QFileInfo::exists(dir.filePath(".bank.manifest.cormander-Zz9Yy8.tmp")));
    }

    // A compile of a real project writes a set the update accepts.
    void compiledSetVerifies()
    {
        QTemporaryDir dir;
        const QString project = dir.filePath("P");
        QVERIFY(QDir().mkpath(project));
        const CompileResult r = Compiler::compile(8, project);
        QVERIFY2(r.ok, qPrintable(r.message));
        QVERIFY(BankWriter::write(project, r.files).ok);
        QCOMPARE(BankWriter::verify(project, kType8), QString());
    }
};

QTEST_GUILESS_MAIN(TestBankSet)
#include "tst_bank_set.moc"
