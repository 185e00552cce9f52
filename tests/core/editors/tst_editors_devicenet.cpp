/*
 * Tests for the DeviceNet editor's file and check code. Each test writes the network table or the
 * offsets file in a temporary directory, reads it back and checks the rows, slaves and exact
 * bytes. Offsets are loaded in a fixed order: slavesFromNet first builds one slave per network
 * row, then applyOffsets fills slave n from node n. The check tests compare the message, column,
 * slave, byte and direction of each fault.
 */
#include <QTemporaryDir>
#include <QTest>

#include "core/editors/DeviceNetChecks.h"
#include "core/editors/DeviceNetFiles.h"
#include "support/TestSupport.h"

namespace {

// First line of the overlap fault; the overlap test adds the line break and both slaves' IDs and
// bytes to it.
const QString kOverlap = QStringLiteral("Error in ByteOUT! The same byte of EtherNet/IP is used in two bytes DeviceNet");

// Keeps every cell as text, so tests can pass values the checks must refuse, such as "four" or
// "-1"; all other fields are left as a default-constructed row has them.
DNetNetRow netRow(const QString &id, const QString &in, const QString &out, const QString &mnemonic = {})
{
    DNetNetRow r;
    r.id = id;
    r.nbIn = in;
    r.nbOut = out;
    r.mnemonic = mnemonic;
    return r;
}

TSlave_DN slave(int id, int in, int out)
{
    TSlave_DN s;
    s.ID = quint8(id);
    s.ByteIN = quint16(in);
    s.ByteOUT = quint16(out);
    return s;
}

// Pads with the none marker up to byte, then sets it; place(list, 2, "10") on an empty list gives
// [none, none, "10"], so the bytes before it stay unmapped.
void place(QStringList &list, int byte, const QString &offset)
{
    while (list.size() <= byte)
        list.append(DeviceNetFiles::none());
    list[byte] = offset;
}

} // namespace

// Each private slot is one test; for a slot X with an X_data slot, QTest runs X once per data row,
// and the row's values are read with QFETCH.
class TestEditorsDeviceNet : public QObject {
    Q_OBJECT
private slots:
    // The rows hold characters that need escaping, a hex ID, a leading blank and 65535, and every
    // cell must read back unchanged, so the writer stores the text exactly as given.
    void networkRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DNETM_Net.xml"));
        DNetNetRow a = netRow("3", "4", "0", "Valve <A> & \"B\"");
        a.resetDeviceNet = "Y";
        const DNetNetRow b = netRow("0x3F", " 2", "65535");
        QVERIFY(DeviceNetFiles::writeNet(path, {a, b}, DeviceNetFiles::swVersion(1)));
        const QByteArray bytes = TestSupport::readFile(path);
        // The attribute order is fixed; row a never set resetProfinet, and it is still written as
        // Reset_PROFINET="N". swVersion(1) is written as 1.102.
        QVERIFY(bytes.startsWith("<DNET_Net>\n  <row ID=\"3\" NB_IN=\"4\" NB_OUT=\"0\" Reset_DeviceNet=\"Y\" "
                                 "Reset_PROFINET=\"N\" Mnemonic="));
        QVERIFY(bytes.contains("<!--SW_VERSION = 1.102-->"));

        const DeviceNetFiles::NetRead r = DeviceNetFiles::readNet(path);
        QVERIFY(r.ok() && r.complete());
        QCOMPARE(r.rows.size(), 2);
        QCOMPARE(r.rows.at(0).cells(), a.cells());
        QCOMPARE(r.rows.at(1).cells(), b.cells());
    }

    // A missing reset flag reads as N. A row without NB_IN still loads, but it is reported through
    // incompleteRow, which is the row's zero-based index, and through incompleteAttribute. A file
    // that does not exist is reported as missing, not as unreadable.
    void networkMissingAttributes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DNETM_Net.xml"));
        TestSupport::writeFile(path, "<DNET_Net><row ID=\"1\" NB_IN=\"2\" NB_OUT=\"3\" Mnemonic=\"m\"/>"
                                     "<row ID=\"2\" NB_OUT=\"1\" Reset_PROFINET=\"Y\"/></DNET_Net>");
        const DeviceNetFiles::NetRead r = DeviceNetFiles::readNet(path);
        QVERIFY(r.ok());
        QCOMPARE(r.rows.at(0).resetDeviceNet, QStringLiteral("N"));
        QCOMPARE(r.rows.at(0).resetProfinet, QStringLiteral("N"));
        QCOMPARE(r.rows.at(1).resetProfinet, QStringLiteral("Y"));
        QCOMPARE(r.incompleteRow, 1);
        QCOMPARE(r.incompleteAttribute, QStringLiteral("NB_IN"));
        QVERIFY(DeviceNetFiles::readNet(dir.filePath(QStringLiteral("none.xml"))).missing());
    }

    // An empty message with column -1 means no fault. The valid case shows that IDs run 0..63,
    // byte counts 0..65535, and that $ and 0x hex and a leading blank are taken ("$3E" is 62).
    void networkCheck_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("column");
        QTest::newRow("valid") << QList<QStringList>{{"0", "0", "0"}, {"63", "65535", "65535"}, {"$3E", "0x10", " 7"}}
                               << QString() << -1;
        QTest::newRow("ID 64") << QList<QStringList>{{"64", "1", "1"}} << "Error in row 1!! ID must be 0 or 63" << 0;
        QTest::newRow("ID -1") << QList<QStringList>{{"-1", "1", "1"}} << "Error in row 1!! ID must be 0 or 63" << 0;
        // A blank ID is refused like an out-of-range one; rows in messages count from 1.
        QTest::newRow("ID blank") << QList<QStringList>{{"1", "1", "1"}, {" ", "1", "1"}}
                                  << "Error in row 2!! ID must be 0 or 63" << 0;
        QTest::newRow("NB_IN -1") << QList<QStringList>{{"1", "1", "1"}, {"2", "2", "2"}, {"3", "-1", "1"}}
                                  << "Error in row 3!! Number Byte IN must be 0 or 65535" << 1;
        QTest::newRow("NB_IN text") << QList<QStringList>{{"1", "four", "1"}}
                                    << "Error in row 1!! Number Byte IN must be 0 or 65535" << 1;
        QTest::newRow("NB_OUT 65536") << QList<QStringList>{{"1", "1", "65536"}}
                                      << "Error in row 1!! Number Byte OUT must be 0 or 65535" << 2;
        // Only the ID fault is reported, so the cells of a row are checked from left to right and
        // checking stops at the first fault.
        QTest::newRow("first fault wins") << QList<QStringList>{{"70", "-1", "-1"}}
                                          << "Error in row 1!! ID must be 0 or 63" << 0;
    }

    void networkCheck()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, message);
        QFETCH(int, column);
        QList<DNetNetRow> list;
        for (const QStringList &r : rows)
            list.append(netRow(r.at(0), r.at(1), r.at(2)));
        const CheckFault f = DeviceNetChecks::network(list);
        QCOMPARE(f.message, message);
        QCOMPARE(f.column, column);
        QCOMPARE(f.ok(), message.isEmpty());
    }

    // Slaves follow the network file; node n of the offsets fills slave n; rows beyond a
    // slave's size and nodes beyond the slaves are ignored; the writer writes every byte.
    void offsetsLoadAndSave()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DNETM_DefOff.xml"));
        TestSupport::writeFile(path,
                               "<Define_Offset>"
                               "<Nodo_DNET><ByteIN><row Offset=\"10\" Mnemonic=\"a\"/><row Offset=\"None\" Mnemonic=\"\"/>"
                               "<row Offset=\"12\" Mnemonic=\"extra\"/></ByteIN>"
                               "<ByteOUT><row Offset=\"0x20\" Mnemonic=\"o\"/></ByteOUT></Nodo_DNET>"
                               "<Nodo_DNET><ByteIN/><ByteOUT><row Mnemonic=\"no offset\"/></ByteOUT></Nodo_DNET>"
                               "<Nodo_DNET><ByteIN><row Offset=\"1\" Mnemonic=\"\"/></ByteIN><ByteOUT/></Nodo_DNET>"
                               "</Define_Offset><!--SW_VERSION = 1.102-->");
        // The third row's ID is not a number and its NB_IN exceeds 65535; the slave still exists,
        // with ID 0 and ByteIN 0, so there are three slaves.
        QList<TSlave_DN> slaves =
            DeviceNetFiles::slavesFromNet({netRow("3", "2", "2"), netRow("5", "0", "1"), netRow("bad", "70000", "1")});
        QCOMPARE(slaves.size(), 3);
        QCOMPARE(slaves.at(2).ID, quint8(0));
        QCOMPARE(slaves.at(2).ByteIN, quint16(0));
        const DNetOffsetRead r = DeviceNetFiles::readOffsets(path);
        QVERIFY(r.ok());
        QCOMPARE(r.nodes.size(), 3);
        // Slave 0 has 2 input bytes, so the input row "extra" is dropped. Slave 1's output row
        // without an Offset reads as None. Slave 2 has no input bytes, so node 2's input row is
        // ignored.
        DeviceNetFiles::applyOffsets(slaves, r.nodes);
        QCOMPARE(slaves.at(0).SL_ByteIN, QStringList({"10", "None"}));
        QCOMPARE(slaves.at(0).SL_ByteIN_M, QStringList({"a", ""}));
        QCOMPARE(slaves.at(0).SL_ByteOUT, QStringList({"0x20"}));
        QCOMPARE(slaves.at(1).SL_ByteOUT, QStringList({"None"}));
        QCOMPARE(slaves.at(1).SL_ByteOUT_M, QStringList({"no offset"}));
        QVERIFY(slaves.at(2).SL_ByteIN.isEmpty());

        QVERIFY(DeviceNetFiles::writeOffsets(path, slaves, DeviceNetFiles::swVersion(1)));
        const QByteArray saved = TestSupport::readFile(path);
        QVERIFY(saved.startsWith("<Define_Offset>\n  <Nodo_DNET>\n    <ByteIN>\n      <row Offset=\"10\" Mnemonic=\"a\"/>"));
        // Bytes the lists do not reach are written as "None": slave 0 has two output bytes.
        QVERIFY(saved.contains("<ByteOUT>\n      <row Offset=\"0x20\" Mnemonic=\"o\"/>\n"
                               "      <row Offset=\"None\" Mnemonic=\"\"/>\n    </ByteOUT>"));
        QVERIFY(saved.endsWith("</Define_Offset>\n<!--SW_VERSION = 1.102-->\n"));

        // Fresh slaves loaded from the saved file must serialise to the same bytes, so
        // writeOffsets and offsetsToXml agree when given the same version.
        QList<TSlave_DN> again = DeviceNetFiles::slavesFromNet({netRow("3", "2", "2"), netRow("5", "0", "1"), netRow("bad", "70000", "1")});
        DeviceNetFiles::applyOffsets(again, DeviceNetFiles::readOffsets(path).nodes);
        QCOMPARE(DeviceNetFiles::offsetsToXml(again, "1.102"), saved);
    }

    // Plain text is laid out directly; text that needs escaping goes through the stream writer.
    // Both give the same layout: the two documents differ only in the one escaped value.
    void theDirectLayoutIsTheStreamWritersLayout()
    {
        QList<TSlave_DN> plain = DeviceNetFiles::slavesFromNet({netRow("3", "2", "0"), netRow("5", "0", "1"), netRow("7", "0", "0")});
        plain[0].SL_ByteIN = {"10", "None"};
        plain[0].SL_ByteIN_M = {"a b", "x"};
        plain[1].SL_ByteOUT = {"0x20"};
        // The copy differs in one mnemonic that needs escaping and holds a non-ASCII character.
        // The expected text is the plain document with only that value replaced, so any layout
        // difference between the two writing paths fails the test; the character itself is not
        // written as a reference.
        QList<TSlave_DN> escaped = plain;
        escaped[0].SL_ByteIN_M[1] = QStringLiteral("<&\"\u00e9>");
        QByteArray expected = DeviceNetFiles::offsetsToXml(plain, "1.102");
        expected.replace("Mnemonic=\"x\"", "Mnemonic=\"&lt;&amp;&quot;\xc3\xa9&gt;\"");
        QCOMPARE(DeviceNetFiles::offsetsToXml(escaped, "1.102"), expected);
        // With no slaves the root is self-closed and the version comment still follows.
        QCOMPARE(DeviceNetFiles::offsetsToXml({}, "1.102"), QByteArray("<Define_Offset/>\n<!--SW_VERSION = 1.102-->\n"));
        QList<TSlave_DN> back = DeviceNetFiles::slavesFromNet({netRow("3", "2", "0"), netRow("5", "0", "1"), netRow("7", "0", "0")});
        DeviceNetFiles::applyOffsets(back, DeviceNetFiles::offsetsFromXml(DeviceNetFiles::offsetsToXml(escaped, "1.102")).nodes);
        QCOMPARE(back.at(0).SL_ByteIN_M, escaped.at(0).SL_ByteIN_M);
        QCOMPARE(back.at(1).SL_ByteOUT, QStringList{"0x20"});
    }

    // Offsets are matched to slaves by position. In these cases, editing an ID in place, appending
    // a row or dropping the last row keeps every position. Inserting a row or deleting the first
    // row moves later rows, and that counts as shifted.
    void slavesShifted_data()
    {
        QTest::addColumn<QStringList>("before");    // IDs of the rows loaded
        QTest::addColumn<QStringList>("after");     // IDs of the rows saved
        QTest::addColumn<bool>("shifted");
        QTest::newRow("unchanged") << QStringList{"1", "2", "3"} << QStringList{"1", "2", "3"} << false;
        QTest::newRow("added at the end") << QStringList{"1", "2"} << QStringList{"1", "2", "3"} << false;
        QTest::newRow("last deleted") << QStringList{"1", "2", "3"} << QStringList{"1", "2"} << false;
        QTest::newRow("ID edited in place") << QStringList{"1", "2", "3"} << QStringList{"1", "9", "3"} << false;
        QTest::newRow("inserted in the middle") << QStringList{"1", "2", "3"} << QStringList{"1", "7", "2", "3"} << true;
        QTest::newRow("first deleted") << QStringList{"1", "2", "3"} << QStringList{"2", "3"} << true;
        QTest::newRow("new file") << QStringList{} << QStringList{"1"} << false;
    }

    void slavesShifted()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        QFETCH(bool, shifted);
        QList<DNetNetRow> a, b;
        for (const QString &id : before)
            a.append(netRow(id, "1", "1"));
        for (const QString &id : after)
            b.append(netRow(id, "1", "1"));
        QCOMPARE(DeviceNetFiles::slavesShifted(a, b), shifted);
    }

    // Each input must give status Unreadable, an error text and no nodes: an unclosed element, no
    // bytes at all, and a stray tag after a complete root.
    void offsetsUnreadable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not well formed") << QByteArray("<Define_Offset><Nodo_DNET></Define_Offset>");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("bad trailer") << QByteArray("<Define_Offset/><x");
    }

    void offsetsUnreadable()
    {
        QFETCH(QByteArray, bytes);
        const DNetOffsetRead r = DeviceNetFiles::offsetsFromXml(bytes);
        QCOMPARE(r.status, TableFile::Status::Unreadable);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(r.nodes.isEmpty());
    }

    // The overlap message names both slaves and bytes, LF then CR between its two lines.
    void overlap()
    {
        // Slave 0 (ID 3) output byte 2 and slave 1 (ID 5) output byte 1 both use offset 10. The
        // fault names the later mapping: slave index 1, byte 1, direction Out.
        QList<TSlave_DN> s{slave(3, 0, 4), slave(5, 0, 3)};
        place(s[0].SL_ByteOUT, 2, "10");
        place(s[1].SL_ByteOUT, 1, "10");
        const DeviceNetChecks::OffsetFault f = DeviceNetChecks::Check_Data(s, 1438, 1438);
        QCOMPARE(f.message, kOverlap + "\n\r(First ID = 3 Byte = 2, Second ID = 5 Byte = 1)");
        QCOMPARE(f.slave, 1);
        QCOMPARE(f.byte, 1);
        QVERIFY(f.direction == DeviceNetChecks::Direction::Out);
        // The compile's limits do not look at overlaps.
        QVERIFY(DeviceNetChecks::mapLimits(s, 1438, 1438).ok());
    }

    // One slave with ID 9. The input area is always 1438 bytes and the output area is sizeOut.
    // Input offsets may repeat, while the overlap test shows that repeated output offsets fault.
    // None, negative and text offsets are skipped. Offsets run from 0 to size-1, and a huge offset
    // is shown as written. Only bytes 0..1023 of a slave may be mapped; later bytes may exist if
    // left None.
    void offsetRules_data()
    {
        QTest::addColumn<int>("inBytes");
        QTest::addColumn<int>("outBytes");
        QTest::addColumn<QStringList>("inOffsets");     // "byte=offset"
        QTest::addColumn<QStringList>("outOffsets");
        QTest::addColumn<int>("sizeOut");
        QTest::addColumn<QString>("message");           // empty: passes
        QTest::newRow("two inputs share an offset")
            << 4 << 0 << QStringList{"0=7", "3=7"} << QStringList{} << 1438 << QString();
        QTest::newRow("none, negative and text are not mapped")
            << 3 << 3 << QStringList{"0=None", "1=-5", "2=abc"} << QStringList{"0=None", "1=-1", "2=x"} << 1438 << QString();
        QTest::newRow("last byte of the area")
            << 1 << 1 << QStringList{"0=1437"} << QStringList{"0=99"} << 100 << QString();
        QTest::newRow("input at the area size")
            << 2 << 0 << QStringList{"1=1438"} << QStringList{} << 1438
            << "Error in ByteIN! The offset 1438 of byte 1 of the slave ID = 9 is outside the PROFINET array (0 to 1437).";
        QTest::newRow("output beyond a smaller area")
            << 0 << 2 << QStringList{} << QStringList{"1=100"} << 100
            << "Error in ByteOUT! The offset 100 of byte 1 of the slave ID = 9 is outside the PROFINET array (0 to 99).";
        QTest::newRow("huge output offset")
            << 0 << 1 << QStringList{} << QStringList{"0=2147483647"} << 1438
            << "Error in ByteOUT! The offset 2147483647 of byte 0 of the slave ID = 9 is outside the PROFINET array (0 to 1437).";
        QTest::newRow("byte 1024 mapped")
            << 1100 << 0 << QStringList{"1024=5"} << QStringList{} << 1438
            << "Error in ByteIN! The byte 1024 of the slave ID = 9 cannot be placed in the PROFINET array: only bytes 0 "
               "to 1023 of a slave can be (choose None).";
        QTest::newRow("byte 1099 unmapped") << 1100 << 0 << QStringList{"1023=5", "1099=None"} << QStringList{} << 1438
                                            << QString();
    }

    // Check_Data and mapLimits must give the same message in each case, so both apply the same
    // range and byte-index rules.
    void offsetRules()
    {
        QFETCH(int, inBytes);
        QFETCH(int, outBytes);
        QFETCH(QStringList, inOffsets);
        QFETCH(QStringList, outOffsets);
        QFETCH(int, sizeOut);
        QFETCH(QString, message);
        QList<TSlave_DN> s{slave(9, inBytes, outBytes)};
        for (const QString &p : inOffsets)
            place(s[0].SL_ByteIN, p.section('=', 0, 0).toInt(), p.section('=', 1));
        for (const QString &p : outOffsets)
            place(s[0].SL_ByteOUT, p.section('=', 0, 0).toInt(), p.section('=', 1));
        QCOMPARE(DeviceNetChecks::Check_Data(s, 1438, sizeOut).message, message);
        QCOMPARE(DeviceNetChecks::mapLimits(s, 1438, sizeOut).message, message);
    }

    // 1536 mapped bytes in one direction fit; the 1537th is refused, naming its slave and byte.
    // A typed Offset cell is an item of its list or nothing: never the item a longer number
    // begins with.
    void typedOffsetItem_data()
    {
        // offsetItem maps a typed cell to an item of the list None, 0..size-1, or to nothing.
        // Decimals are trimmed and lose leading zeros, and None matches in any case. Hex,
        // negative, empty, out-of-range or overflowing text gives nothing, and so does any value
        // when size is 0.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("item");   // empty: refused
        QTest::newRow("last offset") << "31" << 32 << "31";
        QTest::newRow("past the area") << "40" << 32 << "";
        QTest::newRow("the area size") << "32" << 32 << "";
        // "4" is taken although 40 begins with it, because the whole number is matched.
        QTest::newRow("first digit of a refused number") << "4" << 32 << "4";
        QTest::newRow("blanks around") << " 7 " << 32 << "7";
        QTest::newRow("leading zero") << "07" << 32 << "7";
        QTest::newRow("none, any case") << "nOnE" << 32 << "None";
        QTest::newRow("hexadecimal") << "0x1F" << 32 << "";
        QTest::newRow("negative") << "-1" << 32 << "";
        QTest::newRow("empty") << "" << 32 << "";
        QTest::newRow("no area") << "0" << 0 << "";
        QTest::newRow("huge") << "99999999999" << 32 << "";
    }
    void typedOffsetItem()
    {
        QFETCH(QString, typed);
        QFETCH(int, size);
        QFETCH(QString, item);
        const std::optional<QString> got = DeviceNetChecks::offsetItem(typed, size);
        QCOMPARE(got.value_or(QString()), item);
        // offsetRefused names the trimmed text and the list for size 32, that is None or 0 to 31.
        if (item.isEmpty())
            QCOMPARE(DeviceNetChecks::offsetRefused(typed, 32), QStringLiteral("\"%1\" is not in the list: None or 0 to 31").arg(typed.trimmed()));
    }

    // Two slaves each map bytes 0..799, which is 1600 inputs against a limit of 1536. Slave 0
    // fills 800, so slave 1 can add 736 (bytes 0..735), and its byte 736 is the 1537th.
    void mapCapacity()
    {
        QList<TSlave_DN> s;
        for (int id = 0; id < 2; ++id) {
            s.append(slave(id, 800, 800));
            for (int b = 0; b < 800; ++b)
                place(s[id].SL_ByteIN, b, QString::number(b));
        }
        // 1600 inputs (shared offsets are allowed), outputs none.
        DeviceNetChecks::OffsetFault f = DeviceNetChecks::Check_Data(s, 1438, 1438);
        QCOMPARE(f.message, QStringLiteral("Error in ByteIN! More than 1536 bytes are placed in the PROFINET array: "
                                           "the byte 736 of the slave ID = 1 is one too many."));
        QCOMPARE(f.slave, 1);
        QCOMPARE(f.byte, 736);
        // Unmapping byte 736 makes byte 737 the 1537th. After the list is cut to 736 entries,
        // bytes 736..799 have no entry, count as unmapped, and exactly 1536 remain.
        s[1].SL_ByteIN[736] = DeviceNetFiles::none();
        QVERIFY(DeviceNetChecks::Check_Data(s, 1438, 1438).ok() == false); // 737 is still the 1537th
        s[1].SL_ByteIN = s[1].SL_ByteIN.mid(0, 736);
        QVERIFY(DeviceNetChecks::Check_Data(s, 1438, 1438).ok());
    }
};

QTEST_GUILESS_MAIN(TestEditorsDeviceNet)
#include "tst_editors_devicenet.moc"
