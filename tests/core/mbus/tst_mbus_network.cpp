/*
 * Exercises the M-Bus network file and the checks built on it. MBusNetworkFile writes nodes and
 * their variables as M-Bus_Network XML and reads them back, with SNMP attributes only when asked
 * for, and its streaming reader must match its tree reader case for case. MBusNetworkChecks
 * validates addresses, uniqueness, variable fields and whole files, returning an empty string or a
 * Lang text. MBusBytesUsed and MBusLayout are checked on parsed nodes, so every one of those cases
 * reads its XML first.
 */
#include <QTemporaryDir>
#include <QTest>

#include "core/mbus/MBusBytesUsed.h"
#include "core/mbus/MBusLayout.h"
#include "core/mbus/MBusNetworkChecks.h"
#include "core/mbus/MBusNetworkFile.h"
#include "core/shell/LanguageTable.h"
#include "support/TestSupport.h"

namespace {

// Wraps node XML in the root element and the SW_VERSION trailer comment that toXml writes, so
// parsed input looks like a written file.
QByteArray network(const QByteArray &nodes)
{
    return "<M-Bus_Network>" + nodes + "</M-Bus_Network>\n<!--SW_VERSION = 1.310-->\n";
}

// Parses in memory; snmp decides whether the SNMP-only attributes are read.
MBusNetworkFile::ReadResult parse(const QByteArray &nodes, bool snmp = false)
{
    return MBusNetworkFile::parse(network(nodes), snmp);
}

// Builds a node with both addresses set; kind selects which of the two is the node's own address,
// 0 primary and 1 secondary.
TNodo nodeWith(qint32 primary, qint32 secondary, quint8 kind)
{
    TNodo n;
    n.Node_ID_Primary = primary;
    n.Node_ID_Secondary = secondary;
    n.Node_ID_Type = kind;
    return n;
}

} // namespace

// Qt Test suite for the network file; each foo_data slot supplies rows to the foo slot of the same
// name.
class TestMBusNetwork : public QObject {
    Q_OBJECT
private slots:
    // A byte-exact comparison pins the attribute order, two-space indentation and self-closing
    // variables. It also pins the defaults: Enable 1, Position 1, and 0 or empty for everything
    // else.
    void writesAttributesInOrder()
    {
        TNodo n;
        n.Description = "hall";
        n.Node_ID_Primary = 7;
        n.Node_ID_Secondary = 12345678;
        n.Cut_After = 3;
        TVariabile v;
        v.Description = "energy";
        v.Dimension = 2;
        // The largest 32-bit value shows that the storage number is written unsigned.
        v.Storage_Number = 4294967295u;
        n.Var_List.append(v);
        const QByteArray xml = MBusNetworkFile::toXml({n}, false);
        QCOMPARE(xml,
                 QByteArray("<M-Bus_Network>\n"
                            "  <Nodo Enable_Node=\"1\" ID_Primary=\"7\" ID_Secondary=\"12345678\" Descrizione=\"hall\" "
                            "Send_SND_NKE=\"0\" Reset_App=\"0\" Node_State=\"0\" Ident_Num=\"0\" BCDtoINT_IN=\"0\" Swap_IN=\"0\" "
                            "Node_ID_Type=\"0\" Var_List_Type=\"0\" Cut_After=\"3\">\n"
                            "    <Variabile Enable=\"1\" Desc=\"energy\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\" Unit=\"0\" Scale=\"0\" "
                            "StoNumber=\"4294967295\" Tariff=\"0\" VIFE=\"0\" BCDtoINT=\"0\" SWAP=\"0\" VIF_ASCII=\"\" Length=\"0\" "
                            "TP_Mod_Regs=\"0\" ForceInteger32=\"0\" Position=\"1\" Post_Operation=\"0\"/>\n"
                            "  </Nodo>\n"
                            "</M-Bus_Network>\n"
                            "<!--SW_VERSION = 1.310-->\n"));
    }

    // SNMP-only attributes appear only when toXml gets true: the node ones after Cut_After and the
    // variable ones after Post_Operation.
    void snmpAttributesOnlyForTheSnmpAgent()
    {
        TNodo n;
        n.NS_CommName = "public";
        n.NS_OnTimer = true;
        // 4000000000 exceeds qint32, so the timer must stay unsigned through both write and read.
        n.NS_Timer = 4000000000u;
        TVariabile v;
        v.Conv_Float = 1;
        v.Var_IP_Add = "10.0.0.1";
        n.Var_List.append(v);
        const QByteArray plain = MBusNetworkFile::toXml({n}, false);
        QVERIFY(!plain.contains("NS_") && !plain.contains("Conv_Float") && !plain.contains("Var_IP_Add"));
        const QByteArray snmp = MBusNetworkFile::toXml({n}, true);
        QVERIFY(snmp.contains("Cut_After=\"0\" NS_Community_Name=\"public\" NS_OnChange=\"0\" NS_OnTimer=\"1\" NS_Timer=\"4000000000\" "
                              "NS_Desc=\"\" NS_IP_Add=\"\" NS_Mnemonic=\"\" IN_Community_Name=\"\" IN_OnChange=\"0\""));
        QVERIFY(snmp.contains("Post_Operation=\"0\" Conv_Float=\"1\" Var_Community_Name=\"\" Var_OnChange=\"0\" Var_OnTimer=\"0\" "
                              "Var_Timer=\"0\" Var_Desc=\"\" Var_IP_Add=\"10.0.0.1\" Var_Mnemonic=\"\""));
        const MBusNetworkFile::ReadResult back = MBusNetworkFile::parse(snmp, true);
        QVERIFY(back.ok());
        QCOMPARE(back.nodes.first().NS_Timer, 4000000000u);
        QVERIFY(back.nodes.first().NS_OnTimer);
        QCOMPARE(back.nodes.first().Var_List.first().Conv_Float, quint8(1));
        // The PROFINET gateway neither reads them.
        const MBusNetworkFile::ReadResult plainRead = MBusNetworkFile::parse(snmp, false);
        // With snmp false the SNMP attributes in the file are left unread and the fields keep
        // their defaults.
        QCOMPARE(plainRead.nodes.first().NS_CommName, QString());
        QCOMPARE(plainRead.nodes.first().Var_List.first().Conv_Float, quint8(0));
    }

    // Writes to a temporary file and reads it back, with values at the edges of their accepted
    // ranges.
    void roundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("M_Bus.xml");
        TNodo a = nodeWith(3, 99999999, 1);
        a.Enable = false;
        // & and < must be escaped on write and restored on read.
        a.Description = "a & <b>";
        a.Node_State = 1;
        a.Swap_Ident = 1;
        a.Var_List_Type = 1;
        // Cut_After 249, Length 191, Tariff 0xFFFFF and Position 100 are the largest values the
        // checks below accept, and Post_Operation 12 is the last index of postOperationList.
        a.Cut_After = 249;
        a.IN_CommName = "c";
        a.IN_OnChange = true;
        TVariabile v;
        v.Enable = false;
        v.Type_Of_Data = 21;
        v.VIF_ASCII = "kWh";
        v.Function_Field = 3;
        v.Dimension = 7;
        v.Length = 191;
        v.Storage_Number = 4294967295u;
        v.Tariff = 0xFFFFF;
        v.VIFE = 125;
        v.SWAP = 1;
        v.Position = 100;
        v.Post_Operation = 12;
        v.Var_Timer = 12;
        a.Var_List = {v, TVariabile()};
        const QList<TNodo> nodes{a, nodeWith(250, 1, 0)};
        QString error;
        QVERIFY2(MBusNetworkFile::write(path, nodes, true, &error), qPrintable(error));
        const MBusNetworkFile::ReadResult r = MBusNetworkFile::read(path, true);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QVERIFY(r.networkRoot);
        // Comparing through toXml makes every written attribute, SNMP ones included, part of the
        // check.
        QCOMPARE(MBusNetworkFile::toXml(r.nodes, true), MBusNetworkFile::toXml(nodes, true));
        QCOMPARE(r.nodes.first().Var_List.first().Storage_Number, 4294967295u);
        QCOMPARE(r.nodes.first().Description, QString("a & <b>"));
    }

    // Missing or bad optional values fall back to defaults instead of failing the read.
    void tolerantReading_data()
    {
        QTest::addColumn<QByteArray>("node");
        QTest::addColumn<QString>("field");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("enable missing") << QByteArray("<Nodo/>") << "Enable" << 1LL;
        QTest::newRow("enable other than 0") << QByteArray("<Nodo Enable_Node=\"no\"/>") << "Enable" << 1LL;
        QTest::newRow("enable 0") << QByteArray("<Nodo Enable_Node=\"0\"/>") << "Enable" << 0LL;
        // A lone older ID attribute goes to the address of the node's kind, and the other address
        // is set to 1 even when it is given.
        QTest::newRow("older ID, secondary") << QByteArray("<Nodo ID=\"4711\" Node_ID_Type=\"1\"/>") << "Secondary" << 4711LL;
        QTest::newRow("older ID, secondary: primary 1") << QByteArray("<Nodo ID=\"4711\" Node_ID_Type=\"1\" ID_Primary=\"9\"/>") << "Primary" << 1LL;
        QTest::newRow("older ID, primary") << QByteArray("<Nodo ID=\"17\"/>") << "Primary" << 17LL;
        QTest::newRow("older ID, primary: secondary 1") << QByteArray("<Nodo ID=\"17\" ID_Secondary=\"5\"/>") << "Secondary" << 1LL;
        // A non-number primary becomes 1, and a non-number kind or Cut_After becomes 0.
        QTest::newRow("primary not a number") << QByteArray("<Nodo ID_Primary=\"five\"/>") << "Primary" << 1LL;
        QTest::newRow("node id type not a number") << QByteArray("<Nodo Node_ID_Type=\"x\"/>") << "Kind" << 0LL;
        QTest::newRow("cut after 0 is one telegram") << QByteArray("<Nodo Cut_After=\"0\"/>") << "CutAfter" << 0LL;
        QTest::newRow("cut after not a number") << QByteArray("<Nodo Cut_After=\"x\"/>") << "CutAfter" << 0LL;
        // Cut_After is clamped to 249.
        QTest::newRow("cut after beyond 249") << QByteArray("<Nodo Cut_After=\"300\"/>") << "CutAfter" << 249LL;
        // The rules are opposite: node Enable is off only for "0", while variable Enable is on
        // only for "1".
        QTest::newRow("variable enable only for 1") << QByteArray("<Nodo><Variabile Enable=\"Y\" Type=\"0\" Fun_Field=\"0\" Dim=\"0\"/></Nodo>")
                                                    << "VarEnable" << 0LL;
        QTest::newRow("position default") << QByteArray("<Nodo><Variabile Type=\"0\" Fun_Field=\"0\" Dim=\"0\" Position=\"\"/></Nodo>")
                                          << "Position" << 1LL;
        QTest::newRow("storage number largest") << QByteArray("<Nodo><Variabile Type=\"0\" Fun_Field=\"0\" Dim=\"0\" StoNumber=\"4294967295\"/></Nodo>")
                                                << "Storage" << 4294967295LL;
        // Numbers accept a 0x prefix, so 0x14 reads as 20.
        QTest::newRow("hexadecimal type") << QByteArray("<Nodo><Variabile Type=\"0x14\" Fun_Field=\"0\" Dim=\"0\"/></Nodo>")
                                          << "Type" << 20LL;
    }
    void tolerantReading()
    {
        QFETCH(QByteArray, node);
        QFETCH(QString, field);
        QFETCH(qint64, expected);
        const MBusNetworkFile::ReadResult r = parse(node);
        QVERIFY2(r.ok(), qPrintable(r.error));
        const TNodo &n = r.nodes.first();
        // Maps row names to fields so one slot can check any of them; -1 marks an absent variable,
        // so rows that expect one fail if none was read.
        const QHash<QString, qint64> got{
            {"Enable", n.Enable},
            {"Primary", n.Node_ID_Primary},
            {"Secondary", n.Node_ID_Secondary},
            {"Kind", n.Node_ID_Type},
            {"CutAfter", n.Cut_After},
            {"VarEnable", n.Var_List.isEmpty() ? -1 : n.Var_List.first().Enable},
            {"Position", n.Var_List.isEmpty() ? -1 : n.Var_List.first().Position},
            {"Storage", n.Var_List.isEmpty() ? -1 : qint64(n.Var_List.first().Storage_Number)},
            {"Type", n.Var_List.isEmpty() ? -1 : n.Var_List.first().Type_Of_Data},
        };
        QCOMPARE(got.value(field), expected);
    }

    // Missing SNMP flags read as off, and a present flag other than "0" reads as on, as "yes"
    // shows.
    void snmpFlagsMissingReadOff()
    {
        const MBusNetworkFile::ReadResult r =
            parse("<Nodo NS_OnTimer=\"1\" IN_OnChange=\"yes\"><Variabile Type=\"0\" Fun_Field=\"0\" Dim=\"0\" Var_OnChange=\"0\"/></Nodo>", true);
        QVERIFY(r.ok());
        const TNodo &n = r.nodes.first();
        QVERIFY(n.NS_OnTimer);
        QVERIFY(!n.NS_OnChange);
        QVERIFY(n.IN_OnChange);
        QVERIFY(!n.IN_OnTimer);
        QVERIFY(!n.Var_List.first().Var_OnChange);
        QVERIFY(!n.Var_List.first().Var_OnTimer);
    }

    // Type, Fun_Field and Dim must be present integers. The message names the file and 1-based
    // node and variable numbers, and the read then yields no nodes at all.
    void requiredAttributes_data()
    {
        QTest::addColumn<QByteArray>("nodes");
        QTest::addColumn<QString>("message");
        QTest::newRow("type missing") << QByteArray("<Nodo><Variabile Fun_Field=\"0\" Dim=\"0\"/></Nodo>")
                                      << "M_Bus.xml, node 1, variable 1: the attribute \"Type\" is missing.";
        // The first node is empty, so the fault is in the second variable of the second node.
        QTest::newRow("function not a number")
            << QByteArray("<Nodo/><Nodo><Variabile Type=\"0\" Fun_Field=\"0\" Dim=\"0\"/><Variabile Type=\"0\" Fun_Field=\"max\" Dim=\"0\"/></Nodo>")
            << "M_Bus.xml, node 2, variable 2: the attribute \"Fun_Field\" is not an integer: \"max\".";
        QTest::newRow("dimension empty") << QByteArray("<Nodo><Variabile Type=\"0\" Fun_Field=\"0\" Dim=\"\"/></Nodo>")
                                         << "M_Bus.xml, node 1, variable 1: the attribute \"Dim\" is not an integer: \"\".";
    }
    void requiredAttributes()
    {
        QFETCH(QByteArray, nodes);
        QFETCH(QString, message);
        const MBusNetworkFile::ReadResult r = parse(nodes);
        QCOMPARE(r.status, MBusNetworkFile::ReadResult::Unreadable);
        QCOMPARE(r.error, message);
        QVERIFY(r.nodes.isEmpty());
    }

    // The network is read in one streaming pass; whatever it reads must be what the document
    // tree reads: nodes and variables, the root's name, the first fault and its words.
    void streamReadsAsTheTree_data()
    {
        // Rows cover well-formed files, a first fault followed by later ones, foreign and prefixed
        // elements, references, a DTD, wrong or missing roots and deep nesting.
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("snmp");
        const QByteArray var = "<Variabile Enable=\"1\" Type=\"3\" Fun_Field=\"0\" Dim=\"4\" Desc=\"d\" Var_OnChange=\"1\"/>";
        const QByteArray full = "<Nodo ID_Primary=\"5\" Descrizione=\"a &amp; b\" NS_Timer=\"70000\">" + var + var + "</Nodo>";
        QTest::newRow("plain") << network(full + "<Nodo/>" + full) << false;
        QTest::newRow("plain, snmp") << network(full + full) << true;
        QTest::newRow("fault in the second node") << network(full + "<Nodo><Variabile Type=\"0\"/></Nodo>" + full) << false;
        QTest::newRow("fault, then a syntax fault")
            << QByteArray("<M-Bus_Network><Nodo><Variabile Type=\"x\"/></Nodo><Nodo></M-Bus_Network>") << false;
        QTest::newRow("other elements between") << network("<Info/>" + full + "<Nodo><X>" + var + "</X>" + var + "</Nodo>") << false;
        QTest::newRow("nested node and variable elsewhere") << network("<Group>" + full + "</Group><Variabile Type=\"x\"/>") << false;
        QTest::newRow("prefixed names") << network("<m:Nodo ID_Primary=\"2\"/><Nodo><m:Variabile Type=\"x\"/></Nodo>") << false;
        // Character references, a tab and a newline inside Descrizione, and blanks around the
        // number in ID_Primary.
        QTest::newRow("references and white space in values")
            << network("<Nodo Descrizione=\"&#65;&#x42;&#9;t\ta\nb &lt;\" ID_Primary=\" 7 \"/>") << false;
        // An internal DTD entity supplies the primary address.
        QTest::newRow("DTD") << QByteArray("<!DOCTYPE M-Bus_Network [<!ENTITY e \"5\">]><M-Bus_Network><Nodo ID_Primary=\"&e;\"/></M-Bus_Network>")
                             << false;
        QTest::newRow("other root") << QByteArray("<Par_Gen><Nodo ID_Primary=\"3\"/></Par_Gen>") << false;
        QTest::newRow("two roots") << QByteArray("<M-Bus_Network/><M-Bus_Network/>") << false;
        QTest::newRow("not closed") << QByteArray("<M-Bus_Network><Nodo/>") << false;
        QTest::newRow("no root") << QByteArray("<!--only a comment-->") << false;
        QTest::newRow("empty") << QByteArray() << false;
        // 70 nested Nodo elements.
        QByteArray deep = "<M-Bus_Network>";
        for (int i = 0; i < 70; ++i)
            deep += "<Nodo>";
        for (int i = 0; i < 70; ++i)
            deep += "</Nodo>";
        QTest::newRow("too deep") << deep + "</M-Bus_Network>" << false;
    }

    void streamReadsAsTheTree()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, snmp);
        // Both readers must agree on status, error text, root, node count and, through toXml,
        // every node's content.
        const MBusNetworkFile::ReadResult streamed = MBusNetworkFile::parse(xml, snmp);
        const MBusNetworkFile::ReadResult tree = MBusNetworkFile::parseTree(xml, snmp);
        QCOMPARE(streamed.status, tree.status);
        QCOMPARE(streamed.error, tree.error);
        QCOMPARE(streamed.networkRoot, tree.networkRoot);
        QCOMPARE(streamed.nodes.size(), tree.nodes.size());
        QCOMPARE(MBusNetworkFile::toXml(streamed.nodes, snmp), MBusNetworkFile::toXml(tree.nodes, snmp));
    }

    // A readable file with another root reads as ok but with networkRoot false, so callers can
    // tell the two apart; an absent file reports missing.
    void otherRootIsNamed()
    {
        const MBusNetworkFile::ReadResult r = MBusNetworkFile::parse("<Par_Gen><PROFINET_IP1>1</PROFINET_IP1></Par_Gen>", false);
        QVERIFY(r.ok());
        QVERIFY(!r.networkRoot);
        QVERIFY(MBusNetworkFile::read("/nonexistent/M_Bus.xml", false).missing());
    }

    // checkAddress returns an empty string for a good address and otherwise the Lang text of the
    // message number.
    void addressChecks_data()
    {
        QTest::addColumn<bool>("secondary");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("message");   // language entry, -1 for none
        QTest::newRow("primary 0") << false << "0" << -1;
        QTest::newRow("primary 255") << false << "255" << -1;
        QTest::newRow("primary 256") << false << "256" << 765;
        QTest::newRow("primary negative") << false << "-1" << 765;
        QTest::newRow("primary empty") << false << "" << 765;
        QTest::newRow("primary text") << false << "1a" << 765;
        QTest::newRow("secondary largest") << true << "99999999" << -1;
        QTest::newRow("secondary too large") << true << "100000000" << 766;
        // A $ prefix reads the secondary address as hex.
        QTest::newRow("secondary hex") << true << "$FF" << -1;
    }
    void addressChecks()
    {
        QFETCH(bool, secondary);
        QFETCH(QString, text);
        QFETCH(int, message);
        QCOMPARE(MBusNetworkChecks::checkAddress(secondary, text), message < 0 ? QString() : Lang::text(message));
    }

    // Ties message numbers 765 and 771 to their texts, so checks compared by number still test the
    // real messages.
    void messagesAreTheTexts()
    {
        QCOMPARE(Lang::text(765), QString("Error!! Primary ID Node M-Bus must be between 0 and 255 "));
        QCOMPARE(Lang::text(771), QString("Error!! Variable position must be between 1 and 100 "));
    }

    void uniqueness_data()
    {
        QTest::addColumn<qint64>("address");
        QTest::addColumn<bool>("secondary");
        QTest::addColumn<bool>("sameKindOnly");
        QTest::addColumn<int>("skip");
        QTest::addColumn<bool>("used");
        // nodes: primary 5 (secondary 1), secondary 12345678 (primary 5)
        QTest::newRow("secondary 5 against primary 5 when added") << 5LL << true << false << -1 << true;
        QTest::newRow("secondary 5 against primary 5 when pasted") << 5LL << true << true << -1 << false;
        QTest::newRow("primary 5 when pasted") << 5LL << false << true << -1 << true;
        QTest::newRow("the node being modified is skipped") << 5LL << false << false << 0 << false;
        QTest::newRow("hidden primary of a secondary node is not its address") << 1LL << false << false << -1 << false;
        QTest::newRow("secondary used") << 12345678LL << true << true << -1 << true;
    }
    void uniqueness()
    {
        QFETCH(qint64, address);
        QFETCH(bool, secondary);
        QFETCH(bool, sameKindOnly);
        QFETCH(int, skip);
        QFETCH(bool, used);
        const QList<TNodo> nodes{nodeWith(5, 1, 0), nodeWith(5, 12345678, 1)};
        // Only each node's address of its own kind counts: node 1's hidden primary 5 and node 0's
        // hidden secondary 1 never match. skip leaves out the node at that index.
        QCOMPARE(MBusNetworkChecks::checkUnique(nodes, address, secondary, sameKindOnly, skip),
                 used ? Lang::text(767) : QString());
    }

    void variableChecks_data()
    {
        QTest::addColumn<QStringList>("texts");   // storage, tariff, length, position
        QTest::addColumn<bool>("variableLength");
        QTest::addColumn<int>("message");
        QTest::newRow("largest storage number") << QStringList{"4294967295", "0", "0", "1"} << false << -1;
        QTest::newRow("storage number beyond") << QStringList{"4294967296", "0", "0", "1"} << false << 768;
        // All four texts are invalid and the storage message wins, so the checks run storage,
        // tariff, length, then position.
        QTest::newRow("storage number first") << QStringList{"-1", "x", "999", "0"} << true << 768;
        // The tariff accepts hex, and the limit is 0xFFFFF, which is 1048575.
        QTest::newRow("tariff 0xFFFFF") << QStringList{"0", "0xFFFFF", "0", "1"} << false << -1;
        QTest::newRow("tariff beyond") << QStringList{"0", "1048576", "0", "1"} << false << 769;
        QTest::newRow("length 191") << QStringList{"0", "0", "191", "1"} << true << -1;
        QTest::newRow("length 192") << QStringList{"0", "0", "192", "1"} << true << 770;
        // Length is checked only when variableLength is set.
        QTest::newRow("length ignored without variable length") << QStringList{"0", "0", "192", "1"} << false << -1;
        QTest::newRow("position 0") << QStringList{"0", "0", "0", "0"} << false << 771;
        QTest::newRow("position 100") << QStringList{"0", "0", "0", "100"} << false << -1;
        QTest::newRow("position 101") << QStringList{"0", "0", "0", "101"} << false << 771;
    }
    void variableChecks()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, variableLength);
        QFETCH(int, message);
        MBusNetworkChecks::VariableTexts t;
        t.storageNumber = texts.at(0);
        t.tariff = texts.at(1);
        t.length = texts.at(2);
        t.position = texts.at(3);
        t.variableLength = variableLength;
        QCOMPARE(MBusNetworkChecks::checkVariable(t), message < 0 ? QString() : Lang::text(message));
    }

    // checkFile reads the file and applies the checks above, returning the first message, or the
    // read error when the file is unreadable.
    void fileCheck_data()
    {
        QTest::addColumn<QByteArray>("nodes");
        QTest::addColumn<QString>("message");
        const QByteArray v = "<Variabile Type=\"0\" Fun_Field=\"0\" Dim=\"0\" ";
        QTest::newRow("fine") << "<Nodo ID_Primary=\"5\"/><Nodo ID_Secondary=\"5\" Node_ID_Type=\"1\">" + v + "Position=\"100\"/></Nodo>"
                              << QString();
        QTest::newRow("primary out of range") << QByteArray("<Nodo ID_Primary=\"300\"/>") << Lang::text(765);
        QTest::newRow("secondary out of range") << QByteArray("<Nodo ID_Secondary=\"-4\" Node_ID_Type=\"1\"/>") << Lang::text(766);
        // The second node is disabled yet still clashes with the first.
        QTest::newRow("same primary twice") << QByteArray("<Nodo ID_Primary=\"5\"/><Nodo ID_Primary=\"5\" Enable_Node=\"0\"/>") << Lang::text(767);
        QTest::newRow("storage number beyond 32 bits") << "<Nodo>" + v + "StoNumber=\"4294967296\"/></Nodo>" << Lang::text(768);
        QTest::newRow("tariff") << "<Nodo>" + v + "Tariff=\"2000000\"/></Nodo>" << Lang::text(769);
        // With Dim 7 the length check applies, as the rejection of 200 shows.
        QTest::newRow("length of variable length") << QByteArray("<Nodo><Variabile Type=\"0\" Fun_Field=\"0\" Dim=\"7\" Length=\"200\"/></Nodo>")
                                                   << Lang::text(770);
        QTest::newRow("position 300") << "<Nodo>" + v + "Position=\"300\"/></Nodo>" << Lang::text(771);
        QTest::newRow("unreadable variable") << QByteArray("<Nodo><Variabile Type=\"0\" Dim=\"0\"/></Nodo>")
                                             << "M_Bus.xml, node 1, variable 1: the attribute \"Fun_Field\" is missing.";
    }
    void fileCheck()
    {
        QFETCH(QByteArray, nodes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("M_Bus.xml");
        QVERIFY(TestSupport::writeFile(path, network(nodes)));
        QCOMPARE(MBusNetworkChecks::checkFile(path, false), message);
        // A missing file yields no message.
        QCOMPARE(MBusNetworkChecks::checkFile(dir.filePath("missing.xml"), false), QString());
    }

    // What the editor shows as "Bytes Used": the compiled layout, 1 when nothing is published.
    void bytesUsed_data()
    {
        QTest::addColumn<QByteArray>("nodes");
        QTest::addColumn<bool>("snmpAgent");
        QTest::addColumn<int>("mapType");
        QTest::addColumn<int>("workingMode");
        QTest::addColumn<int>("bytes");
        // Builds an enabled variable with Type 0 and Fun_Field 0 plus the attributes given.
        auto var = [](const QByteArray &a) { return "<Variabile Enable=\"1\" Type=\"0\" Fun_Field=\"0\" " + a + "/>"; };
        QTest::newRow("empty") << QByteArray() << false << 0 << 0 << 1;
        // Status and ident are not counted on a node without variables, so the result stays 1; the
        // next row, with a variable, gives 6.
        QTest::newRow("status and ident without variables") << QByteArray("<Nodo Node_State=\"1\" Ident_Num=\"1\"/>") << false << 0 << 0 << 1;
        QTest::newRow("status and ident with a variable")
            << "<Nodo Node_State=\"1\" Ident_Num=\"1\">" + var("Dim=\"0\"") + "</Nodo>" << false << 0 << 0 << 6;
        // Working mode 1 takes the highest end across all nodes.
        QTest::newRow("working mode 1: highest end") << "<Nodo>" + var("Dim=\"3\"") + "</Nodo><Nodo>" + var("Dim=\"0\"") + "</Nodo>"
                                                     << false << 0 << 1 << 12;
        QTest::newRow("by position uses the compiled size")
            << "<Nodo Var_List_Type=\"1\">" + var("Dim=\"0\" TP_Mod_Regs=\"1\"") + "</Nodo>" << false << 0 << 0 << 1;
        QTest::newRow("time point six bytes") << QByteArray("<Nodo><Variabile Enable=\"1\" Type=\"20\" Fun_Field=\"0\" Dim=\"2\" TP_Mod_Regs=\"1\"/></Nodo>") << false << 0 << 0 << 6;
        QTest::newRow("SNMP variable map counts conversion to float")
            << "<Nodo>" + var("Dim=\"0\" Conv_Float=\"1\" Scale=\"1\"") + "</Nodo>" << true << 1 << 0 << 4;
        QTest::newRow("SNMP fixed map counts value sizes") << "<Nodo Node_State=\"1\">" + var("Dim=\"1\" Scale=\"1\"") + "</Nodo>" << true << 0 << 0 << 4;
    }
    void bytesUsed()
    {
        QFETCH(QByteArray, nodes);
        QFETCH(bool, snmpAgent);
        QFETCH(int, mapType);
        QFETCH(int, workingMode);
        QFETCH(int, bytes);
        const MBusNetworkFile::ReadResult r = parse(nodes, snmpAgent);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(MBusBytesUsed::of(r.nodes, snmpAgent, mapType, workingMode), bytes);
    }

    void layoutOfTheSnmpSlots()
    {
        const MBusNetworkFile::ReadResult r =
            parse("<Nodo Node_State=\"1\" Ident_Num=\"1\"><Variabile Enable=\"1\" Type=\"0\" Fun_Field=\"0\" Dim=\"0\"/></Nodo>", true);
        // Pins the compiled SNMP layout of one node with status, ident and one variable: ident at
        // 3, the variable at 11, the end at 31.
        const MBusLayout::Layout l = MBusLayout::compute(r.nodes, MBusLayout::Mode::compiled(true, 0, 0));
        QCOMPARE(l.nodes.size(), 1);
        QCOMPARE(l.nodes.first().identAddress, 3);
        QCOMPARE(l.nodes.first().variables.first().address, 11);
        QCOMPARE(l.end, 31);
    }
};

QTEST_GUILESS_MAIN(TestMBusNetwork)
#include "tst_mbus_network.moc"
