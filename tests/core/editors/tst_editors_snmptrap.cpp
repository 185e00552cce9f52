/*
 * Tests the SNMP trap tables. SnmpTrapChecks::check walks the enabled rows of the read and write
 * lists and reports the first fault as a CheckFault, which holds the message, the list (0 read, 1
 * write), the 1-based row and the cell. SnmpTrapFile turns the same tables into XML for a
 * converter type and back again, and fills absent attributes with defaults. Most tests start from
 * rows that pass every check and change one cell, so a failure points at that cell's rule. Smaller
 * tests cover the octet parser, the enable numbering, the long-description note, file permissions
 * and the separate checkMBus list.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/editors/SnmpTrapChecks.h"
#include "core/editors/SnmpTrapFile.h"
#include "support/TestSupport.h"

namespace {

// A read row that passes every test.
SnmpTrapRow goodRead(const QString &description)
{
    // An Int row with start bit 0 and 8 bits, a valid four-octet address and a lowercase
    // alphanumeric description sits inside every limit the cases below probe.
    SnmpTrapRow r;
    r.enable = "Y";
    r.communityName = "Zenith";
    r.type = "Int";
    r.onChange = "N";
    r.onCommand = "N";
    r.onTimer = "N";
    r.position = "0";
    r.bit = "0";
    r.numBits = "8";
    r.description = description;
    r.ipAddress = "192.168.1.125";
    r.conversion = "None";
    return r;
}

// Write rows carry no trigger flags and no IP address, so those cells are emptied; the expected
// write row in roundTrip holds none of those attributes.
SnmpTrapRow goodWrite(const QString &description)
{
    SnmpTrapRow r = goodRead(description);
    r.onChange.clear();
    r.onCommand.clear();
    r.onTimer.clear();
    r.ipAddress.clear();
    return r;
}

using Edit = void (*)(SnmpTrapRow &);

// Tail shared by the Community Name and Description messages; the list prefix and the field name
// come before it.
const QString kAllowed = R"( is not correct (allowed characters are "a".."z", "A".."Z" and "0".."9"))";

} // namespace

class TestEditorsSnmpTrap : public QObject {
    Q_OBJECT
private slots:
    // Each test of both lists with its exact message; the faulty row is the second enabled
    // row of its list, behind a disabled one, so the number is the N column's.
    void checkMessages_data()
    {
        QTest::addColumn<bool>("writeList");
        QTest::addColumn<bool>("conversionShown");
        // The edit function travels as void * and is cast back to Edit in checkMessages.
        QTest::addColumn<void *>("edit");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");
        // readCell or writeCell is -1 for the list a case does not touch; only the one that
        // matches the write flag becomes the expected column.
        struct Case { const char *name; bool write; bool conv; Edit edit; int readCell; int writeCell; QString text; };
        using namespace SnmpTrapFile;
        // Type matching ignores letter case (see checkPasses), yet "Int " with a trailing blank
        // fails. A lowercase "y" in On Timer turns the Time check on. Start bit 8 is past the Int
        // range, while String needs 0. Num Bits is 1..64 bits for Int and 1..16 bytes for String.
        // Conversion cases set conv so that column is checked at all.
        const Case cases[] = {
            {"community", false, false, [](SnmpTrapRow &r) { r.communityName = "Zen ith"; }, ReadCell::CommunityName, -1,
             "[SNMP Read] Community Name" + kAllowed},
            {"type", false, false, [](SnmpTrapRow &r) { r.type = "  "; }, ReadCell::Type, -1, "[SNMP Read] Type must be selected"},
            {"type other text", false, false, [](SnmpTrapRow &r) { r.type = "Integer"; }, ReadCell::Type, -1,
             "[SNMP Read] Type must be selected"},
            {"type with a blank the compile keeps", false, false, [](SnmpTrapRow &r) { r.type = "Int "; }, ReadCell::Type, -1,
             "[SNMP Read] Type must be selected"},
            {"time 0", false, false, [](SnmpTrapRow &r) { r.onTimer = "y"; r.time = "0"; }, ReadCell::Time, -1,
             "[SNMP Read] Time must be between 1 and 1000000000 ms"},
            {"time too big", false, false, [](SnmpTrapRow &r) { r.onTimer = "Y"; r.time = "1000000001"; }, ReadCell::Time, -1,
             "[SNMP Read] Time must be between 1 and 1000000000 ms"},
            {"position", false, false, [](SnmpTrapRow &r) { r.position = ""; }, ReadCell::Position, -1,
             "[SNMP Read] Position must be selected"},
            {"start bit", false, false, [](SnmpTrapRow &r) { r.bit = ""; }, ReadCell::Bit, -1, "[SNMP Read] Start Bit must be selected"},
            {"position not a number", false, false, [](SnmpTrapRow &r) { r.position = "n/a"; }, ReadCell::Position, -1,
             "[SNMP Read] Position must be selected"},
            {"position beyond the list", false, false, [](SnmpTrapRow &r) { r.position = "1024"; }, ReadCell::Position, -1,
             "[SNMP Read] Position must be selected"},
            {"int start bit not a number", false, false, [](SnmpTrapRow &r) { r.bit = "x"; }, ReadCell::Bit, -1,
             "[SNMP Read] Start Bit must be selected"},
            {"int start bit 8", false, false, [](SnmpTrapRow &r) { r.bit = "8"; }, ReadCell::Bit, -1,
             "[SNMP Read] Start Bit must be selected"},
            {"string start bit 3", false, false, [](SnmpTrapRow &r) { r.type = "String"; r.bit = "3"; }, ReadCell::Bit, -1,
             "[SNMP Read] Start Bit must be 0 if Type is String"},
            {"int 65 bits", false, false, [](SnmpTrapRow &r) { r.numBits = "65"; }, ReadCell::NumBits, -1,
             "[SNMP Read] Num Bits/Bytes must be between 1 and 64 bits"},
            {"string 17 bytes", false, false, [](SnmpTrapRow &r) { r.type = "String"; r.numBits = "17"; }, ReadCell::NumBits, -1,
             "[SNMP Read] Num Bits/Bytes must be between 1 and 16 bytes"},
            {"description uppercase first", false, false, [](SnmpTrapRow &r) { r.description = "Temp"; },
             ReadCell::Description, -1,
             "[SNMP Read] Description" + kAllowed + ". First character must be a letter and must be lowercase"},
            {"description digit first", false, false, [](SnmpTrapRow &r) { r.description = "1temp"; }, ReadCell::Description, -1,
             "[SNMP Read] Description" + kAllowed + ". First character must be a letter and must be lowercase"},
            {"ip 256", false, false, [](SnmpTrapRow &r) { r.ipAddress = "192.168.1.256"; }, ReadCell::IpAddress, -1,
             "[SNMP Read] IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
            {"ip three parts", false, false, [](SnmpTrapRow &r) { r.ipAddress = "192.168.1"; }, ReadCell::IpAddress, -1,
             "[SNMP Read] IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
            {"conversion", false, true, [](SnmpTrapRow &r) { r.conversion = " "; }, ReadCell::Conversion, -1,
             "[SNMP Read] Conversion must be selected"},
            {"w community", true, false, [](SnmpTrapRow &r) { r.communityName = "a-b"; }, -1, WriteCell::CommunityName,
             "[SNMP Write] Community Name" + kAllowed},
            {"w type", true, false, [](SnmpTrapRow &r) { r.type = ""; }, -1, WriteCell::Type, "[SNMP Write] Type must be selected"},
            {"w type other text", true, false, [](SnmpTrapRow &r) { r.type = "n/a"; }, -1, WriteCell::Type,
             "[SNMP Write] Type must be selected"},
            {"w conversion other text", true, true, [](SnmpTrapRow &r) { r.conversion = "Float * 2"; }, -1,
             WriteCell::Conversion, "[SNMP Write] Conversion must be selected"},
            {"w position", true, false, [](SnmpTrapRow &r) { r.position = ""; }, -1, WriteCell::Position,
             "[SNMP Write] Position must be selected"},
            {"w start bit", true, false, [](SnmpTrapRow &r) { r.bit = ""; }, -1, WriteCell::Bit,
             "[SNMP Write] Start Bit must be selected"},
            {"w position negative", true, false, [](SnmpTrapRow &r) { r.position = "-1"; }, -1, WriteCell::Position,
             "[SNMP Write] Position must be selected"},
            {"w int start bit not a number", true, false, [](SnmpTrapRow &r) { r.bit = "one"; }, -1, WriteCell::Bit,
             "[SNMP Write] Start Bit must be selected"},
            {"w string start bit", true, false, [](SnmpTrapRow &r) { r.type = "String"; r.bit = "1"; }, -1, WriteCell::Bit,
             "[SNMP Write] Start Bit must be 0 if Type is String"},
            {"w bits", true, false, [](SnmpTrapRow &r) { r.numBits = "0"; }, -1, WriteCell::NumBits,
             "[SNMP Write] Num Bits/Bytes must be between 1 and 64 bits"},
            {"w bytes", true, false, [](SnmpTrapRow &r) { r.type = "String"; r.numBits = "x"; }, -1, WriteCell::NumBits,
             "[SNMP Write] Num Bits/Bytes must be between 1 and 16 bytes"},
            {"w description", true, false, [](SnmpTrapRow &r) { r.description = "a_b"; }, -1, WriteCell::Description,
             "[SNMP Write] Descrtiption" + kAllowed + ". First character must be a letter and must be lowercase"},
            {"w conversion", true, true, [](SnmpTrapRow &r) { r.conversion = ""; }, -1, WriteCell::Conversion,
             "[SNMP Write] Conversion must be selected"},
        };
        // The message number is the faulty third row's enabled number: with enables Y, N, Y the
        // rows number 1, 0, 2, so it reads "row 2".
        for (const Case &c : cases)
            QTest::newRow(c.name) << c.write << c.conv << reinterpret_cast<void *>(c.edit)
                                  << (c.write ? c.writeCell : c.readCell) << QString("Error row 2!! " + c.text);
    }
    void checkMessages()
    {
        QFETCH(bool, writeList);
        QFETCH(bool, conversionShown);
        QFETCH(void *, edit);
        QFETCH(int, column);
        QFETCH(QString, message);
        SnmpTrapTables t;
        t.read = {goodRead("r1"), goodRead("r2"), goodRead("r3")};
        t.write = {goodWrite("w1"), goodWrite("w2"), goodWrite("w3")};
        // Only the list under test gets the disabled middle row and the edited third row; the
        // other list stays valid.
        QList<SnmpTrapRow> &list = writeList ? t.write : t.read;
        list[1].enable = "N";
        list[1].communityName = "bad name";  // disabled rows are never checked
        // The case's single change breaks the third row.
        reinterpret_cast<Edit>(edit)(list[2]);
        // A disabled faulty row and a valid form of the same row pass.
        SnmpTrapTables passing = t;
        (writeList ? passing.write : passing.read)[2].enable = "n";
        // A lowercase "n" must also disable the row, or the fault would still be reported here.
        QVERIFY(SnmpTrapChecks::check(passing, conversionShown).ok());

        const CheckFault f = SnmpTrapChecks::check(t, conversionShown);
        QCOMPARE(f.message, message);
        // 0 names the read list and 1 the write list.
        QCOMPARE(f.table, writeList ? 1 : 0);
        // The row is the 1-based place in the list, 3, while the message carries the enabled
        // number 2.
        QCOMPARE(f.row, 3);
        // The column is the ReadCell or WriteCell index of the faulty cell.
        QCOMPARE(f.column, column);
    }

    void checkPasses_data()
    {
        QTest::addColumn<void *>("edit");
        QTest::addColumn<bool>("conversionShown");
        // The unary plus turns the captureless lambda into a plain function pointer, which can
        // then be cast to void *.
        QTest::newRow("string 16 bytes") << reinterpret_cast<void *>(+[](SnmpTrapRow &r) {
            r.type = "String"; r.numBits = "16"; }) << false;
        QTest::newRow("int 64 bits") << reinterpret_cast<void *>(+[](SnmpTrapRow &r) { r.numBits = "64"; }) << false;
        // Time is only checked with On Timer on, and goodRead leaves it "N", so an empty Time
        // passes.
        QTest::newRow("timer off, time empty") << reinterpret_cast<void *>(+[](SnmpTrapRow &r) { r.time.clear(); }) << false;
        QTest::newRow("type in other letter case") << reinterpret_cast<void *>(+[](SnmpTrapRow &r) { r.type = "iNT"; }) << false;
        QTest::newRow("ip 10.0.0.1") << reinterpret_cast<void *>(+[](SnmpTrapRow &r) { r.ipAddress = "10.0.0.1"; }) << false;
        // false hides the conversion column, so an empty conversion is not checked.
        QTest::newRow("conversion hidden and empty")
            << reinterpret_cast<void *>(+[](SnmpTrapRow &r) { r.conversion.clear(); }) << false;
        // Cells are trimmed before the String start-bit-0 rule is applied, so " 0 " passes.
        QTest::newRow("string start bit 0 trimmed")
            << reinterpret_cast<void *>(+[](SnmpTrapRow &r) { r.type = "String"; r.bit = " 0 "; r.numBits = "4"; }) << false;
        // An empty description passes the character rule, and with conversionShown true the
        // default "None" conversion is accepted.
        QTest::newRow("empty description") << reinterpret_cast<void *>(+[](SnmpTrapRow &r) { r.description.clear(); }) << true;
        // The conversion is accepted once it is trimmed and compared without letter case.
        QTest::newRow("conversion in other case, blanks around")
            << reinterpret_cast<void *>(+[](SnmpTrapRow &r) { r.conversion = " float / 10 "; }) << true;
    }
    void checkPasses()
    {
        QFETCH(void *, edit);
        QFETCH(bool, conversionShown);
        SnmpTrapTables t;
        // One read row and an empty write list, so only the edited cell can fail.
        t.read = {goodRead("temp")};
        reinterpret_cast<Edit>(edit)(t.read[0]);
        // check runs a second time on failure so that its message shows in the test output.
        QVERIFY2(SnmpTrapChecks::check(t, conversionShown).ok(), qPrintable(SnmpTrapChecks::check(t, conversionShown).message));
    }

    // Descriptions of enabled rows in both lists must differ, empty ones included; disabled rows
    // and rows after the first row not in use do not count.
    void uniqueDescriptions()
    {
        SnmpTrapTables t;
        t.read = {goodRead("temp1")};
        t.write = {goodWrite("temp1")};
        // The same description in the read and the write list collides across the two lists.
        const CheckFault f = SnmpTrapChecks::check(t, false);
        QCOMPARE(f.message, QString("Error!! The Descriptions must be all differents"));
        // The cell to change: the later of the two.
        QCOMPARE(f.table, 1);
        // The fault points at row 1 of the write list, the later of the pair in read-then-write
        // order.
        QCOMPARE(f.row, 1);
        QCOMPARE(f.column, int(SnmpTrapFile::WriteCell::Description));
        // A disabled row leaves the comparison, so the collision goes away.
        t.write[0].enable = "N";
        QVERIFY(SnmpTrapChecks::check(t, false).ok());

        // Two empty descriptions count as equal, too.
        t.read = {goodRead(""), goodRead("")};
        t.write.clear();
        QCOMPARE(SnmpTrapChecks::check(t, false).message, QString("Error!! The Descriptions must be all differents"));
        t.read[1].communityName = " ";   // ends the rows in use
        QVERIFY(SnmpTrapChecks::check(t, false).ok());
        // Exact comparison: letter case makes them differ.
        t.read = {goodRead("temp"), goodRead("tEmp")};
        QVERIFY(SnmpTrapChecks::check(t, false).ok());
    }

    void enabledNumbers()
    {
        // Enabled rows ("Y" or "y") are numbered 1, 2, … in list order; "N" and an empty cell get
        // 0.
        QList<SnmpTrapRow> rows(4);
        rows[0].enable = "Y";
        rows[1].enable = "N";
        rows[2].enable = "y";
        rows[3].enable = "";
        QCOMPARE(SnmpTrapFile::enabledNumbers(rows), (QList<int>{1, 0, 2, 0}));
    }

    void ipOctets_data()
    {
        // Parsed octets, with -1 marking a part that is missing, empty, not a number or outside
        // 0..255.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("octets");
        QTest::newRow("plain") << "10.1.2.3" << QList<int>{10, 1, 2, 3};
        // Each part follows the integer rule, so "0x10" reads as 16 and "$FF" as 255.
        QTest::newRow("hex by the integer rule") << "0x10.0.0.$FF" << QList<int>{16, 0, 0, 255};
        QTest::newRow("missing part") << "192.168.1" << QList<int>{192, 168, 1, -1};
        QTest::newRow("empty part") << "1..2.3" << QList<int>{1, -1, 2, 3};
        // Only the first three dots split; "4.5" stays together as the fourth part, is no number
        // and gives -1.
        QTest::newRow("fourth holds the rest") << "1.2.3.4.5" << QList<int>{1, 2, 3, -1};
        // 256 and -1 both fall outside 0..255.
        QTest::newRow("out of range") << "256.-1.0.0" << QList<int>{-1, -1, 0, 0};
        QTest::newRow("empty") << "" << QList<int>{-1, -1, -1, -1};
    }
    void ipOctets()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, octets);
        const auto got = SnmpTrapFile::ipOctets(text);
        // The result is copied into a QList<int> so it can be compared with the row's octets.
        QCOMPARE(QList<int>(got.begin(), got.end()), octets);
    }

    // Attributes in the documented order, the per-type comment, the loading defaults, and type
    // 21's empty write section.
    void roundTrip_data()
    {
        // Each converter type with the SW_VERSION its file is written with; 18 and 1018 share one.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("version");
        QTest::newRow("15") << 15 << "1.202";
        QTest::newRow("16") << 16 << "1.103";
        QTest::newRow("18") << 18 << "1.700";
        QTest::newRow("1018") << 1018 << "1.700";
        QTest::newRow("19") << 19 << "1.505";
        QTest::newRow("30") << 30 << "1.002";
        QTest::newRow("33") << 33 << "1.001";
        QTest::newRow("35") << 35 << "1.000";
        QTest::newRow("21") << 21 << "1.202";
    }
    void roundTrip()
    {
        QFETCH(int, type);
        QFETCH(QString, version);
        SnmpTrapTables t;
        t.read = {goodRead("temp")};
        // A mnemonic with &, < and > checks escaping in the written attribute.
        t.read[0].mnemonic = "m & <x>";
        t.write = {goodWrite("wr")};
        const QByteArray xml = SnmpTrapFile::toXml(t, type);
        QVERIFY(xml.startsWith("<SNMP_Trap>"));
        QVERIFY(xml.contains("<!--SW_VERSION = " + version.toLatin1() + "-->"));
        // A read row writes every attribute in this fixed order, including the empty Time.
        QVERIFY2(xml.contains(
            R"(<row Enable="Y" Community_Name="Zenith" Type="Int" On_Change="N" On_Command="N" On_Timer="N" Time="" )"
            R"(Position="0" Bit="0" NumBits="8" Description="temp" IP_Address="192.168.1.125" Conversion="None" )"
            R"(Mnemonic="m &amp; &lt;x&gt;"/>)"), xml.constData());
        // Type 21 writes its write section with no rows.
        if (type == 21) {
            QVERIFY(xml.contains("<SNMP_Trap_Write/>"));
        } else {
            QVERIFY(xml.contains(R"(<row Enable="Y" Community_Name="Zenith" Type="Int" Position="0" Bit="0" NumBits="8" )"
                                 R"(Description="wr" Conversion="None" Mnemonic=""/>)"));
        }
        // Reading back with the same type must give the same cells; cells(false) is the read row's
        // shape and cells(true) the write row's.
        const SnmpTrapFile::ReadResult back = SnmpTrapFile::fromXml(xml, type);
        QVERIFY(back.ok());
        QCOMPARE(back.data.read.size(), 1);
        QCOMPARE(back.data.read[0].cells(false), t.read[0].cells(false));
        QCOMPARE(back.data.write.size(), type == 21 ? 0 : 1);
        if (type != 21)
            QCOMPARE(back.data.write[0].cells(true), t.write[0].cells(true));
    }

    void loadingDefaults()
    {
        // Only Community_Name is given in the read row and nothing in the write row; every other
        // cell comes from the loading defaults.
        const SnmpTrapFile::ReadResult r = SnmpTrapFile::fromXml(
            "<SNMP_Trap><SNMP_Trap_Read><row Community_Name=\"a\"/></SNMP_Trap_Read>"
            "<SNMP_Trap_Write><row/></SNMP_Trap_Write></SNMP_Trap>", 33);
        QVERIFY(r.ok());
        // Enable loads as "Y", the three trigger flags as "N" and Conversion as "None"; everything
        // else is empty, in the order the attributes are written.
        QCOMPARE(r.data.read[0].cells(false), (QStringList{"Y", "a", "", "N", "N", "N", "", "", "", "", "", "", "None", ""}));
        QCOMPARE(r.data.write[0].cells(true), (QStringList{"Y", "", "", "", "", "", "", "None", ""}));
        // A type without a write list does not read it back.
        QVERIFY(SnmpTrapFile::fromXml("<SNMP_Trap><SNMP_Trap_Write><row/></SNMP_Trap_Write></SNMP_Trap>", 21).data.write.isEmpty());
    }

    // Community names are credentials: the file is readable by its owner only.
    void writtenPrivate()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("SNMP_Trap.xml");
        SnmpTrapTables t;
        t.read = {goodRead("temp")};
        QVERIFY(SnmpTrapFile::write(path, t, 33));
        // All group and other read and write bits must be clear.
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        // The owner-only file still reads back.
        QCOMPARE(SnmpTrapFile::read(path, 33).data.read.size(), 1);
    }

    void fileChecks()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("SNMP_Trap.xml");
        QCOMPARE(SnmpTrapChecks::checkFile(path, 33, true), QString());   // missing file passes
        // An unfinished tag cannot be parsed, and the message names the file.
        TestSupport::writeFile(path, "<SNMP_Trap><SNMP_Trap_Read><row Community_Name=\"a\" ");
        QVERIFY(SnmpTrapChecks::checkFile(path, 33, true).contains("SNMP_Trap.xml"));
        // A missing Conversion loads as "None", so a hand-made file passes step 10.
        TestSupport::writeFile(path, "<SNMP_Trap><SNMP_Trap_Read><row Community_Name=\"a\" Type=\"Int\" Position=\"1\" Bit=\"0\" "
                                     "NumBits=\"1\" IP_Address=\"1.2.3.4\"/></SNMP_Trap_Read></SNMP_Trap>");
        QCOMPARE(SnmpTrapChecks::checkFile(path, 33, true), QString());
    }

    // The window saves no row after the first without a Community Name, and the compile reads
    // every row: a file holding one is refused, naming the list, the row and the attribute.
    void emptyCommunityInFileRefused_data()
    {
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QByteArray>("write");
        QTest::addColumn<QString>("message");
        // good is an enabled row with a name, blank has only a blank as its name, and none is a
        // disabled row without a Community_Name attribute.
        const QByteArray good = R"(<row Enable="Y" Community_Name="a" Type="Int" Position="1" Bit="0" NumBits="1" IP_Address="1.2.3.4"/>)";
        const QByteArray blank = R"(<row Enable="Y" Community_Name=" " Type="Int" Position="2" Bit="0" NumBits="1" IP_Address="1.2.3.4"/>)";
        const QByteArray none = R"(<row Enable="N" Type="Int" Position="2" Bit="0" NumBits="1"/>)";
        const QString tail = "\"; a row without it cannot be compiled or described.";
        // A blank name refuses the file even when a good row follows it.
        QTest::newRow("read, row 2 blank, row 3 after it") << good + blank + good << QByteArray()
            << "Error! The file SNMP_Trap.xml: row 2 of [SNMP Read] has an empty \"Community_Name" + tail;
        // The file is refused even when that row is disabled and last.
        QTest::newRow("read, last row disabled without one") << good + none << QByteArray()
            << "Error! The file SNMP_Trap.xml: row 2 of [SNMP Read] has an empty \"Community_Name" + tail;
        // Write rows are counted from 1 on their own, apart from the read list.
        QTest::newRow("write, first row") << good << none + good
            << "Error! The file SNMP_Trap.xml: row 1 of [SNMP Write] has an empty \"Community_Name" + tail;
    }
    void emptyCommunityInFileRefused()
    {
        QFETCH(QByteArray, read);
        QFETCH(QByteArray, write);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath("SNMP_Trap.xml");
        TestSupport::writeFile(path, "<SNMP_Trap><SNMP_Trap_Read>" + read + "</SNMP_Trap_Read><SNMP_Trap_Write>" + write
                                         + "</SNMP_Trap_Write></SNMP_Trap>");
        // The whole message is compared, including the list, the row and the attribute.
        QCOMPARE(SnmpTrapChecks::checkFile(path, 33, false), message);
    }

    void longTexts()
    {
        SnmpTrapTables t;
        t.read = {goodRead("temp")};
        // A 16-character description gets a note naming its list and row.
        t.write = {goodWrite("abcdefghijklmnop")};
        QCOMPARE(SnmpTrapFile::longText(t),
                 QString("The file SNMP_Trap.xml: row 1 of [SNMP Write] holds a Description longer than 15 characters; "
                         "the device keeps at most 16 bytes of it."));
        // 15 characters is the limit, so there is no note.
        t.write[0].description = "abcdefghijklmno";
        QCOMPARE(SnmpTrapFile::longText(t), QString());
    }

    void mbusList()
    {
        using Row = SnmpTrapChecks::MBusTrapRow;
        // The fields as the cases use them: community name, On Timer flag, time, description and
        // IP address.
        const Row good{"Zenith", "N", "", "temp", "10.0.0.1"};
        struct Case { Row row; QString message; };
        const QString allowed = R"((allowed characters are "a".."z", "A".."Z" and "0".."9"))";
        // Each case breaks one field of the second row, and the message names row 2 and that
        // field; "Tx" fails for its uppercase first letter.
        const Case cases[] = {
            {{"Zen th", "N", "", "t", "10.0.0.1"}, "!! Community Name is not correct " + allowed},
            {{"Zenith", "Y", "0", "t", "10.0.0.1"}, "!! Time must be between 1 and 1000000000 ms"},
            {{"Zenith", "N", "", "Tx", "10.0.0.1"}, "!! Description is not correct " + allowed},
            {{"Zenith", "N", "", "t", "10.0.0"}, "!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        };
        for (const Case &c : cases) {
            // The good row goes first, so any fault lies in row 2.
            const CheckFault f = SnmpTrapChecks::checkMBus({good, c.row});
            QCOMPARE(f.message, "Error row 2" + c.message);
            QCOMPARE(f.row, 2);
        }
        QVERIFY(SnmpTrapChecks::checkMBus({good}).ok());
        // Two identical descriptions collide in this list as well.
        QCOMPARE(SnmpTrapChecks::checkMBus({good, good}).message, QString("Error!! The Descriptions must be all differents"));
    }
};

QTEST_GUILESS_MAIN(TestEditorsSnmpTrap)
#include "tst_editors_snmptrap.moc"
