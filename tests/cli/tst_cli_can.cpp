/*
 * checkFollowsTheSteps builds a type 0 project with a receive frame file, a receive info file and
 * a send frame file whose Cob_Id 0x800 is out of range. It then changes only the info file, so
 * each run shows which check reports first. compileWritesTheBankFiles compiles a folder given by
 * path for two types. It then shows that a failed compile leaves the earlier bank files as they
 * were. With --json the messages are read from stdout; otherwise they are read from stderr.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "support/TestSupport.h"

using TestSupport::runCli;

// The CAN types on the command line: `check` runs the frame and info files in the main
// window's step order, `compile` writes their bank files.
class TestCliCan : public QObject {
    Q_OBJECT
private slots:
    void checkFollowsTheSteps()
    {
        QTemporaryDir home;
        // A new project with no table files passes check with exit 0.
        QCOMPARE(runCli({"--home", home.path(), "--type", "0", "new", "P"}).exitCode, 0);
        const QString project = home.filePath("PROJECTS/P");
        auto r = runCli({"--home", home.path(), "--type", "0", "check", "P"});
        QCOMPARE(r.exitCode, 0);

        TestSupport::writeFile(project + "/ParGen.xml", "<Par_Gen><PROFINET_NB_OUT>16</PROFINET_NB_OUT></Par_Gen>");
        // Frame 0x10 has two data bytes and frame 0x20 has one. The info rows follow the frames in
        // order: row 1 uses byte 5 as 0x10's Byte 2, and row 2 uses it again as 0x20's Byte 1,
        // which is the clash the check reports.
        TestSupport::writeFile(project + "/CAN_Rec_Frames.xml",
                               "<PROFINET_to_Receive_CAN><Receive_Frames>"
                               "<row Cob_Id=\"0x10\" Type=\"2.0A (11 bits)\" Dimension=\"2\" TimeOut=\"0\" Mnemonic=\"\"/>"
                               "<row Cob_Id=\"0x20\" Type=\"2.0A (11 bits)\" Dimension=\"1\" TimeOut=\"0\" Mnemonic=\"\"/>"
                               "</Receive_Frames></PROFINET_to_Receive_CAN>");
        TestSupport::writeFile(project + "/CAN_Rec_Info.xml",
                               "<Receive_Frames_Info><row B1=\"4\" B2=\"5\"/><row B1=\"5\"/></Receive_Frames_Info>");
        // The send frame's 0x800 is above 0x7FF and stays in place for every run. The first two
        // runs therefore show the info checks reporting ahead of it.
        TestSupport::writeFile(project + "/CAN_Send_Frames.xml",
                               "<PROFINET_to_Send_CAN><Send_Frames><row Cob_Id=\"0x800\" Type=\"2.0A (11 bits)\" "
                               "Dimension=\"0\" RTR=\"N\" Send_Type=\"On Timer\" Timer_Send=\"1\" Mnemonic=\"\"/>"
                               "</Send_Frames></PROFINET_to_Send_CAN>");
        // Info Receive comes before Send Frames.
        r = runCli({"--home", home.path(), "--type", "0", "check", "P", "--json"});
        QCOMPARE(r.exitCode, 1);
        // The JSON result names the file that failed, as well as giving the message.
        QVERIFY2(r.out.contains("\"file\": \"CAN_Rec_Info.xml\""), r.out.constData());
        QVERIFY2(r.out.contains("Error!! The Byte 5 is used in COB ID 0x20 in Byte 1 and in COB ID 0x10 in Byte 2"),
                 r.out.constData());

        // B2 = 16 is above the allowed 0 to 15, and the duplicate second row is gone.
        TestSupport::writeFile(project + "/CAN_Rec_Info.xml", "<Receive_Frames_Info><row B1=\"4\" B2=\"16\"/></Receive_Frames_Info>");
        r = runCli({"--home", home.path(), "--type", "0", "check", "P"});
        QCOMPARE(r.exitCode, 1);
        // The process image's warning about the same row comes first; the refusal is the last line.
        QCOMPARE(r.err.trimmed().split('\n').last(), QByteArray("Error Byte 2!! Value have to be between 0 to 15 or none"));

        // An empty info file passes, so the send frame's Cob_Id is the only error left.
        TestSupport::writeFile(project + "/CAN_Rec_Info.xml", "<Receive_Frames_Info/>");
        r = runCli({"--home", home.path(), "--type", "0", "check", "P"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err.trimmed(), QByteArray("Error row 1!! CAN Cob-Id must be between 0x000 and 0x7FF"));
    }

    void compileWritesTheBankFiles()
    {
        QTemporaryDir home;
        QTemporaryDir work;
        const QString project = work.filePath("can");
        QVERIFY(QDir().mkpath(project));
        TestSupport::writeFile(project + "/CAN_Rec_Frames.xml",
                               "<PROFINET_to_Receive_CAN><Receive_Frames>"
                               "<row Cob_Id=\"0x10\" Type=\"2.0A (11 bits)\" Dimension=\"2\" TimeOut=\"0\" Mnemonic=\"\"/>"
                               "</Receive_Frames></PROFINET_to_Receive_CAN>");
        // The project is given as a folder outside PROJECTS. Type 0 writes three bank files and
        // prints one line per file with its size.
        auto r = runCli({"--home", home.path(), "--type", "0", "compile", project});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("bank1.bin 2048\nbank2.bin 32\nbank3.bin 2048\n"));
        // Type 27 compiles the same folder into two bank files only.
        r = runCli({"--home", home.path(), "--type", "27", "compile", project});
        QCOMPARE(r.out, QByteArray("bank1.bin 2048\nbank2.bin 32\n"));

        // A row the compile cannot read: nothing is written.
        const QByteArray before = TestSupport::readFile(project + "/bin/bank2.bin");
        // A Cob_Id of "x" cannot be read. The message names the file, section and row, and
        // bank2.bin keeps its earlier bytes.
        TestSupport::writeFile(project + "/CAN_Rec_Frames.xml",
                               "<PROFINET_to_Receive_CAN><Receive_Frames><row Cob_Id=\"x\"/></Receive_Frames>"
                               "</PROFINET_to_Receive_CAN>");
        r = runCli({"--home", home.path(), "--type", "0", "compile", project});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("CAN_Rec_Frames.xml, section Receive_Frames, row 1"), r.err.constData());
        QCOMPARE(TestSupport::readFile(project + "/bin/bank2.bin"), before);
    }
};

QTEST_GUILESS_MAIN(TestCliCan)
#include "tst_cli_can.moc"
