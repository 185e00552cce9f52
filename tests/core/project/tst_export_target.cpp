/*
 * Checks that ExportTarget::write refuses to overwrite files that belong to a project folder and
 * writes anywhere else. Each data row names a path under a fresh temporary folder that holds the
 * projects P and Q and a few existing files. target builds that layout, can add a symbolic link,
 * then writes with P as the project. A refused write must give the exact message, match refusal
 * and leave the file's bytes unchanged. An allowed write must leave exactly the exported bytes.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/project/ExportTarget.h"
#include "support/TestSupport.h"

// An export goes wherever the user says, but never over a file of the project it exports.
class TestExportTarget : public QObject {
    Q_OBJECT
private slots:
    void target_data()
    {
        QTest::addColumn<QString>("path");      // below the temporary folder; "@name" is a link to name
        QTest::addColumn<bool>("refused");
        QTest::newRow("ParGen.xml") << "P/ParGen.xml" << true;
        QTest::newRow("the access table") << "P/ModbusM_SetAccess.xml" << true;
        QTest::newRow("a table in other case") << "P/modbusm_setaccess.XML" << true;
        // These last four names, and read.csv in bin, are never created by target, yet they are
        // expected to be refused.
        QTest::newRow("a table of another type") << "P/SDO_Server_CANopen.xml" << true;
        QTest::newRow("the trap lists") << "P/SNMP_Trap.xml" << true;
        QTest::newRow("the M-Bus network") << "P/M_Bus.xml" << true;
        QTest::newRow("the M-Bus network's backup") << "P/M_Bus.xml.bak" << true;
        QTest::newRow("the bank manifest") << "P/bank.manifest" << true;
        QTest::newRow("a bank file") << "P/bin/bank1.bin" << true;
        QTest::newRow("anything in bin") << "P/bin/read.csv" << true;
        QTest::newRow("through a link") << "@P/ParGen.xml" << true;
        // This row is still expected to be refused, so the check must hold when the path contains
        // "..", "." or a link.
        QTest::newRow("through the folder's other name") << "P/../P/./ParGen.xml" << true;
        QTest::newRow("an export in the project folder") << "P/P.eds" << false;
        // The same name is refused under P/bin and allowed directly in P, so the folder decides
        // here and not the name.
        QTest::newRow("a CSV in the project folder") << "P/read.csv" << false;
        QTest::newRow("another project's file") << "Q/ParGen.xml" << false;
        QTest::newRow("elsewhere") << "out.csv" << false;
    }

    void target()
    {
        QFETCH(QString, path);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        for (const char *folder : {"P/bin", "Q"})
            QVERIFY(QDir().mkpath(dir.filePath(folder)));
        for (const char *file : {"P/ParGen.xml", "P/ModbusM_SetAccess.xml", "P/M_Bus.xml.bak", "P/bin/bank1.bin"})
            QVERIFY(TestSupport::writeFile(dir.filePath(file), "the project's"));
        QString target = dir.filePath(path);
        // The link is called "link" in the temporary root and points at the project file, so only
        // the resolved target shows that the file belongs to P.
        if (path.startsWith('@')) {
            target = dir.filePath("link");
            QVERIFY(QFile::link(dir.filePath(path.mid(1)), target));
        }
        // Taken before the write, so a refused write can be shown to have left the target
        // untouched.
        const QByteArray before = TestSupport::readFile(target);
        QString error;
        QCOMPARE(ExportTarget::write(dir.filePath("P"), target, "exported", &error), !refused);
        if (refused) {
            QCOMPARE(error, QStringLiteral("it is a file of the project P, which an export never replaces"));
            // refusal must give the same text as the failed write without writing anything.
            QCOMPARE(ExportTarget::refusal(dir.filePath("P"), target), error);
            QCOMPARE(TestSupport::readFile(target), before);
        } else {
            QCOMPARE(TestSupport::readFile(target), QByteArray("exported"));
        }
    }
};

QTEST_GUILESS_MAIN(TestExportTarget)
#include "tst_export_target.moc"
