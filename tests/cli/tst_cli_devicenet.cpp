/*
 * Runs the DeviceNet master commands in one long sequence on a single project. Between runs it
 * rewrites DNETM_Net.xml, DNETM_DefOff.xml and ParGen.xml, so each step depends on the files the
 * earlier steps left. check and compile are fed the same inputs to pin where they differ: an
 * overlap only fails check, while a bad network row or an out-of-range offset fails both. Error
 * text is compared exactly or as a fragment of stderr.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestSupport.h"

using TestSupport::runCli;

// The DeviceNet master (type 1) from the command line: `check` runs the network file, then
// the offsets file; `compile` writes bank.bin, or nothing when a file is refused.
class TestCliDeviceNet : public QObject {
    Q_OBJECT
private slots:
    void checkAndCompile()
    {
        QTemporaryDir home;
        QCOMPARE(runCli({"--home", home.path(), "--type", "1", "new", "P"}).exitCode, 0);
        const QString project = home.filePath("PROJECTS/P");
        // A freshly created project compiles both before and after pargen init, printing the file
        // name and its size of 16384 bytes.
        auto r = runCli({"--home", home.path(), "--type", "1", "compile", "P"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("bank.bin 16384\n"));
        QCOMPARE(runCli({"--home", home.path(), "--type", "1", "pargen", "init", "P"}).exitCode, 0);
        r = runCli({"--home", home.path(), "--type", "1", "compile", "P"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("bank.bin 16384\n"));

        TestSupport::writeFile(project + "/DNETM_Net.xml",
                               "<DNET_Net><row ID=\"3\" NB_IN=\"2\" NB_OUT=\"2\"/><row ID=\"5\" NB_IN=\"0\" NB_OUT=\"3\"/>"
                               "</DNET_Net>");
        // The Nodo_DNET entries pair with the network rows in order. Node ID 3 maps its byte 1 to
        // offset 10 (byte 0 is None), and node ID 5 maps its byte 0 to offset 10 as well, which
        // gives "First ID = 3 Byte = 1, Second ID = 5 Byte = 0".
        const QByteArray overlap = "<Define_Offset><Nodo_DNET><ByteIN/><ByteOUT><row Offset=\"None\" Mnemonic=\"\"/>"
                                   "<row Offset=\"10\" Mnemonic=\"\"/></ByteOUT></Nodo_DNET>"
                                   "<Nodo_DNET><ByteIN/><ByteOUT><row Offset=\"10\" Mnemonic=\"\"/></ByteOUT></Nodo_DNET>"
                                   "</Define_Offset>";
        TestSupport::writeFile(project + "/DNETM_DefOff.xml", overlap);
        r = runCli({"--home", home.path(), "--type", "1", "check", "P"});
        QCOMPARE(r.exitCode, 1);
        // The whole stderr is compared as bytes, including the "\n\r" between the two lines.
        QCOMPARE(r.err, QByteArray("Error in ByteOUT! The same byte of EtherNet/IP is used in two bytes DeviceNet\n\r"
                                   "(First ID = 3 Byte = 1, Second ID = 5 Byte = 0)\n"));
        // The compile does not look at overlaps.
        QCOMPARE(runCli({"--home", home.path(), "--type", "1", "compile", "P"}).exitCode, 0);

        // The network file is checked first.
        TestSupport::writeFile(project + "/DNETM_Net.xml",
                               "<DNET_Net><row ID=\"3\" NB_IN=\"2\" NB_OUT=\"2\"/><row ID=\"64\" NB_IN=\"0\" NB_OUT=\"3\"/>"
                               "</DNET_Net>");
        r = runCli({"--home", home.path(), "--type", "1", "check", "P"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, QByteArray("Error in row 2!! ID must be 0 or 63\n"));
        // bank.bin is removed first, so its absence after the failed compile shows that nothing
        // was written; compile's message is prefixed with the file name.
        QFile::remove(project + "/bin/bank.bin");
        r = runCli({"--home", home.path(), "--type", "1", "compile", "P"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("DNETM_Net.xml: Error in row 2!! ID must be 0 or 63"), r.err.constData());
        QVERIFY(!QFile::exists(project + "/bin/bank.bin"));

        // An offset beyond a PROFINET area made smaller after the mapping.
        TestSupport::writeFile(project + "/DNETM_Net.xml", "<DNET_Net><row ID=\"3\" NB_IN=\"2\" NB_OUT=\"0\"/></DNET_Net>");
        TestSupport::writeFile(project + "/DNETM_DefOff.xml",
                               "<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"1437\" Mnemonic=\"\"/></ByteIN><ByteOUT/>"
                               "</Nodo_DNET></Define_Offset>");
        // With ParGen.xml still at its size after pargen init, offset 1437 is accepted.
        QCOMPARE(runCli({"--home", home.path(), "--type", "1", "check", "P"}).exitCode, 0);
        QByteArray parGen = TestSupport::readFile(project + "/ParGen.xml");
        const qsizetype at = parGen.indexOf("<PROFINET_NB_IN>");
        QVERIFY(at > 0);
        // Replaces everything from the opening tag up to the closing tag with a value of 1000, so
        // the area becomes 0 to 999 and offset 1437 falls outside it.
        parGen.replace(at, parGen.indexOf("</PROFINET_NB_IN>") - at, "<PROFINET_NB_IN>1000");
        TestSupport::writeFile(project + "/ParGen.xml", parGen);
        const QByteArray beyond = "Error in ByteIN! The offset 1437 of byte 0 of the slave ID = 3 is outside the "
                                  "PROFINET array (0 to 999).";
        r = runCli({"--home", home.path(), "--type", "1", "check", "P"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(beyond), r.err.constData());
        // Unlike the overlap, an offset outside the area also stops compile.
        r = runCli({"--home", home.path(), "--type", "1", "compile", "P"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(beyond), r.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestCliDeviceNet)
#include "tst_cli_devicenet.moc"
