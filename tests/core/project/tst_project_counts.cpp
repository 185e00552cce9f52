/*
 * Checks the counters that read a project's configuration files: the M-Bus byte count, the CAN
 * frame and Modbus access row counts, the poll counts built on them, and the check steps for each
 * variant. Each test writes small XML files into a temporary folder and compares what the counter
 * returns. Missing, truncated and unusual input is tested next to the normal cases.
 */
#include <QTemporaryDir>
#include <QTest>

#include "core/project/CanFrameCounts.h"
#include "core/project/ModbusAccessCounts.h"
#include "core/mbus/MBusBytesUsed.h"
#include "core/params/ParGenForm.h"
#include "core/project/ProjectChecks.h"
#include "core/project/ProjectParGen.h"
#include "support/TestSupport.h"

class TestProjectCounts : public QObject {
    Q_OBJECT
private slots:
    void mbusBytesUsed_data()
    {
        // Each row gives the node elements placed inside the network root and the byte count
        // expected for them.
        QTest::addColumn<QByteArray>("nodes");
        QTest::addColumn<int>("bytes");
        // An enabled variable; type and function 0 unless given.
        auto var = [](const QByteArray &attrs) {
            QByteArray v = "<Variabile Enable=\"1\" ";
            // Type is added only when the caller gave none, so a row can set its own Type without
            // producing a duplicate attribute.
            if (!attrs.contains("Type="))
                v += "Type=\"0\" ";
            return v + "Fun_Field=\"0\" " + attrs + "/>";
        };
        // The count follows the compiled layout: a node without enabled variables takes no bytes.
        QTest::newRow("empty network counts 1") << QByteArray() << 1;
        // A node with flags but no enabled variable adds nothing, so the result stays at the floor
        // of 1 seen for the empty network.
        QTest::newRow("status and ident without variables") << QByteArray("<Nodo Node_State=\"1\" Ident_Num=\"1\"/>") << 1;
        // Traced with the rows below: the Dim 0 variable gives 1 byte, Ident_Num="1" gives 4 and
        // Node_State="1" gives 1, so 1 + 4 + 1 = 6.
        QTest::newRow("status and ident") << "<Nodo Node_State=\"1\" Ident_Num=\"1\">" + var("Dim=\"0\"") + "</Nodo>" << 6;
        // The first node is disabled, so only the second counts: 4 for its ident plus 1 for its
        // Dim 0 variable gives 5.
        QTest::newRow("disabled node skipped") << "<Nodo Enable_Node=\"0\" Node_State=\"1\">" + var("Dim=\"0\"") + "</Nodo><Nodo Ident_Num=\"1\">"
                                                      + var("Dim=\"0\"") + "</Nodo>"
                                               << 5;
        // Neither flag adds anything here, which leaves only the 2 bytes of the Dim 1 variable.
        QTest::newRow("non-numeric flags count 0") << "<Nodo Node_State=\"yes\" Ident_Num=\"2\">" + var("Dim=\"1\"") + "</Nodo>" << 2;
        // The sum is the whole count, with no floor of 1 added on top. The byte sizes by Dim value
        // are 0→1, 1→2, 2→4, 3→8, 4→3, 5→6, 6→4 and 9→2, 30 in all.
        QTest::newRow("dimensions") << "<Nodo>" + var("Dim=\"0\"") + var("Dim=\"1\"") + var("Dim=\"2\"") + var("Dim=\"3\"")
                                           + var("Dim=\"4\"") + var("Dim=\"5\"") + var("Dim=\"6\"") + var("Dim=\"9\"") + "</Nodo>"
                                    << 1 + 2 + 4 + 8 + 3 + 6 + 4 + 2;
        // A Dim 7 variable takes its size from Length. The second one has no Length and adds
        // nothing, so the total is 17.
        QTest::newRow("variable length") << "<Nodo>" + var("Dim=\"7\" Length=\"17\"") + var("Dim=\"7\"") + "</Nodo>" << 17;
        // The first variable is disabled and the second has no Enable attribute. Neither counts,
        // so the result is the floor of 1.
        QTest::newRow("disabled variable") << QByteArray("<Nodo><Variabile Enable=\"0\" Type=\"0\" Fun_Field=\"0\" Dim=\"3\"/>"
                                                         "<Variabile Type=\"0\" Fun_Field=\"0\" Dim=\"3\"/></Nodo>")
                                           << 1;
        // Scale adds one byte to the 2 of a Dim 1 variable.
        QTest::newRow("scale byte") << "<Nodo>" + var("Dim=\"1\" Scale=\"1\"") + "</Nodo>" << 3;
        // Under Var_List_Type 0, Type 20 with TP_Mod_Regs takes 6 bytes, while Type 5 with the
        // same flags keeps the 4 bytes of Dim 2.
        QTest::newRow("time point six bytes by type") << "<Nodo Var_List_Type=\"0\">" + var("Dim=\"2\" Type=\"20\" TP_Mod_Regs=\"1\"")
                                                             + var("Dim=\"2\" Type=\"5\" TP_Mod_Regs=\"1\"") + "</Nodo>"
                                                      << 6 + 4;
        // Under Var_List_Type 1 this Type 5 variable is not counted as a six-byte time point; its
        // total is 2.
        QTest::newRow("by position: six bytes only for a time point") << "<Nodo Var_List_Type=\"1\">" + var("Dim=\"0\" Type=\"5\" TP_Mod_Regs=\"1\" Scale=\"1\"") + "</Nodo>"
                                                          << 2;
        // ForceInteger32 brings Dim 3 down from 8 bytes to 4, and Conv_Float leaves the Dim 0
        // variable at 1, so 4 + 1 = 5.
        QTest::newRow("forced 32-bit; Conv_Float is the SNMP agent's") << "<Nodo>" + var("Dim=\"3\" ForceInteger32=\"1\"") + var("Dim=\"0\" Conv_Float=\"1\"") + "</Nodo>" << 5;
    }
    void mbusBytesUsed()
    {
        QFETCH(QByteArray, nodes);
        QFETCH(int, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("M_Bus.xml");
        QVERIFY(TestSupport::writeFile(path, "<M-Bus_Network>" + nodes + "</M-Bus_Network>\n<!--SW_VERSION = 1.310-->\n"));
        QCOMPARE(MBusBytesUsed::fromFile(path), bytes);
    }

    void mbusMissingOrBroken()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("M_Bus.xml");
        // A missing file gives the same floor of 1 as an empty network.
        QCOMPARE(MBusBytesUsed::fromFile(path), 1);
        // XML cut off inside an open node also gives 1, not the bytes that node would add.
        QVERIFY(TestSupport::writeFile(path, "<M-Bus_Network><Nodo Ident_Num=\"1\">"));
        QCOMPARE(MBusBytesUsed::fromFile(path), 1);
    }

    void tableRowCounts()
    {
        QTemporaryDir dir;
        const QString rec = dir.filePath("CAN_Rec_Frames.xml");
        const QString send = dir.filePath("CAN_Send_Frames.xml");
        const QString modbus = dir.filePath("ModbusM_SetAccess.xml");
        // Before the files exist, both counters give 0.
        QCOMPARE(CanFrameCounts::receiveFrames(rec), 0);
        QCOMPARE(ModbusAccessCounts::read(modbus).read, 0);
        // Rows of the named section only; rows elsewhere in the file do not count.
        QVERIFY(TestSupport::writeFile(rec, "<PROFINET_to_Receive_CAN><Receive_Frames><row/><row/></Receive_Frames><Send_Frames><row/></Send_Frames></PROFINET_to_Receive_CAN>"));
        QVERIFY(TestSupport::writeFile(send, "<PROFINET_to_Send_CAN><Send_Frames><row/><row/><row/></Send_Frames></PROFINET_to_Send_CAN>"));
        QCOMPARE(CanFrameCounts::receiveFrames(rec), 2);
        QCOMPARE(CanFrameCounts::sendFrames(send), 3);
        // The row with Enable="N" still counts, so Read has 2 rows and Write has 1.
        QVERIFY(TestSupport::writeFile(modbus, "<EtherNetIP_to_Modbus><Modbus_Read><row Enable=\"N\"/><row/></Modbus_Read><Modbus_Write><row/></Modbus_Write></EtherNetIP_to_Modbus>"));
        const auto c = ModbusAccessCounts::read(modbus);
        QCOMPARE(c.read, 2);
        QCOMPARE(c.write, 1);
        // A truncated file counts 0 rows, not the one row written before the cut.
        QVERIFY(TestSupport::writeFile(send, "<PROFINET_to_Send_CAN><Send_Frames><row/>"));
        QCOMPARE(CanFrameCounts::sendFrames(send), 0);
    }

    void pollCounts()
    {
        QTemporaryDir dir;
        // With no frame files, the CAN poll count is 0.
        QCOMPARE(ProjectParGen::numCanPolls(0, dir.path()), 0);
        // Builds n empty elements of the given tag; for example, rows("row", 2) gives
        // "<row/><row/>".
        auto rows = [](const char *tag, int n) {
            QByteArray b;
            for (int i = 0; i < n; ++i)
                b += QByteArray("<") + tag + "/>";
            return b;
        };
        QVERIFY(TestSupport::writeFile(dir.filePath("CAN_Rec_Frames.xml"),
                                       "<PROFINET_to_Receive_CAN><Receive_Frames>" + rows("row", 5)
                                           + "</Receive_Frames></PROFINET_to_Receive_CAN>"));
        // Receive rows alone give one poll; the send rows added next raise the count to two.
        QCOMPARE(ProjectParGen::numCanPolls(0, dir.path()), 1);
        QVERIFY(TestSupport::writeFile(dir.filePath("CAN_Send_Frames.xml"),
                                       "<PROFINET_to_Send_CAN><Send_Frames>" + rows("row", 4)
                                           + "</Send_Frames></PROFINET_to_Send_CAN>"));
        QCOMPARE(ProjectParGen::numCanPolls(0, dir.path()), 2);
        // Variant type 27 gets no CAN polls even with both files present.
        QCOMPARE(ProjectParGen::numCanPolls(27, dir.path()), 0);

        QVERIFY(TestSupport::writeFile(dir.filePath("ModbusM_SetAccess.xml"),
                                       "<EtherNetIP_to_Modbus><Modbus_Read>" + rows("row", 8) + "</Modbus_Read><Modbus_Write>"
                                           + rows("row", 9) + "</Modbus_Write></EtherNetIP_to_Modbus>"));
        // Types 4, 25 and 2004 each give 3 Modbus polls for 8 read and 9 write rows, while type 18
        // below gives none.
        for (int t : {4, 25, 2004})
            QCOMPARE(ProjectParGen::numModbusPolls(t, dir.path()), 3);
        QCOMPARE(ProjectParGen::numModbusPolls(18, dir.path()), 0);
        // Loading the form for type 4 from the folder must give it the same poll count as the
        // static call.
        ParGenForm form(4);
        ProjectParGen::load(form, dir.path());
        QCOMPARE(form.numModbusPolls(), 3);
    }

    void projectCheckListFollowsTheSteps()
    {
        // Every variant type's check list must be non-empty and must start with the communication
        // step.
        for (int t : VariantCatalogue::allTypes()) {
            const auto steps = ProjectChecks::steps(t);
            QVERIFY(!steps.isEmpty());
            QCOMPARE(steps.first().step, Step::SetCommunication);
        }
    }
};

QTEST_GUILESS_MAIN(TestProjectCounts)
#include "tst_project_counts.moc"
