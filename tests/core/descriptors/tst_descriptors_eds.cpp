/*
 * Runs EdsWriter::write on input files built in a temporary folder and checks the EDS it writes.
 * pdoFile and sdoServerFile produce the two XML tables, run writes them and reads the result back,
 * and parseIni splits that result into sections, failing on any line end other than CR LF.
 * verifyImportable checks the structure every output must have. The test slots compare against a
 * stored file, pin exact sections and their order, check the limit of 30 PDOs, and check the
 * messages for refused input, which must leave an existing output file as it was.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/descriptors/EdsWriter.h"
#include "support/TestSupport.h"

namespace {

// A fixed time stamp, so the written file can be compared byte for byte with the stored one.
const QDateTime kNow(QDate(2024, 12, 23), QTime(14, 5));

// name keeps its brackets, as in "[1400]".
struct IniSection {
    QString name;
    QStringList lines;  // "key=value" in file order
    // Returns the text after the first '=' of the first line with a matching key, so a value may
    // itself contain '='; "<missing>" marks an absent key, as distinct from an empty value.
    QString value(const QString &key) const
    {
        for (const QString &l : lines) {
            if (l.section('=', 0, 0) == key)
                return l.section('=', 1);
        }
        return QStringLiteral("<missing>");
    }
};

// Parses the EDS back the way an INI reader does; fails the test on a line that is neither a
// section header, a key=value line nor empty, or on a line end other than CR LF.
QList<IniSection> parseIni(const QByteArray &bytes)
{
    QList<IniSection> sections;
    if (!bytes.endsWith("\r\n")) {
        QTest::qFail("the file does not end with CR LF", __FILE__, __LINE__);
        return {};
    }
    // The text before the final CR LF, split at LF: every piece but the last keeps its CR.
    const QList<QByteArray> lines = bytes.left(bytes.size() - 2).split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        // Only the last piece lacks its CR, because the final CR LF was cut off before splitting.
        if (i + 1 < lines.size()) {
            if (!line.endsWith('\r')) {
                QTest::qFail("a line ended by LF alone", __FILE__, __LINE__);
                return {};
            }
            line.chop(1);
        }
        // A CR left after the chop stood alone rather than before an LF.
        if (line.contains('\r')) {
            QTest::qFail("a lone CR in a line", __FILE__, __LINE__);
            return {};
        }
        if (line.isEmpty())
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            sections.append({QString::fromLatin1(line), {}});
        } else if (line.contains('=') && !sections.isEmpty()) {
            sections.last().lines.append(QString::fromLatin1(line));
        } else {
            QTest::qFail(qPrintable("not an INI line: " + QString::fromLatin1(line)), __FILE__, __LINE__);
            return {};
        }
    }
    return sections;
}

// The pointer points into the list and is valid only while that list lives.
const IniSection *section(const QList<IniSection> &sections, const QString &name)
{
    for (const IniSection &s : sections) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

// Each pair is (COB-ID, Dimension) for one row; the other attributes are fixed, with receive rows
// filling Address_B1 and Address_B2 and transmit rows only Address_B1.
QByteArray pdoFile(const QList<QPair<QString, QString>> &receive, const QList<QPair<QString, QString>> &transmit)
{
    QByteArray xml("<EtherNetIP_to_SDO_CANopen>\n<Receive_PDO>\n");
    for (const auto &[cob, dim] : receive)
        xml += "<row COB-ID=\"" + cob.toUtf8() + "\" ADD_ID=\"N\" Dimension=\"" + dim.toUtf8()
            + "\" Address_B1=\"0\" Address_B2=\"1\" Address_B3=\"\" Address_B4=\"\" Address_B5=\"\" Address_B6=\"\" "
              "Address_B7=\"\" Address_B8=\"\" TimeOut=\"0\" Mnemonic=\"\"/>\n";
    xml += "</Receive_PDO>\n<Transmit_PDO>\n";
    for (const auto &[cob, dim] : transmit)
        xml += "<row COB-ID=\"" + cob.toUtf8() + "\" ADD_ID=\"N\" Dimension=\"" + dim.toUtf8()
            + "\" Address_B1=\"0\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" Address_B5=\"\" Address_B6=\"\" "
              "Address_B7=\"\" Address_B8=\"\" Send_Time=\"0\" On_Change=\"N\" EnableSync=\"N\" NumSync=\"\" Mnemonic=\"\"/>\n";
    // A comment line follows the root element at the end of the file.
    return xml + "</Transmit_PDO>\n</EtherNetIP_to_SDO_CANopen>\n<!--SW_VERSION = 1.512-->\n";
}

// Rows as (Index, SubIndex, NByte).
using SdoRows = QList<std::tuple<QString, QString, QString>>;

QByteArray sdoServerFile(const SdoRows &read, const SdoRows &write)
{
    QByteArray xml("<EtherNetIP_to_SDO_CANopen>\n");
    // The same loop writes the SDO_Read section from read and then the SDO_Write section from
    // write, with the same row attributes.
    for (const bool isRead : {true, false}) {
        xml += isRead ? "<SDO_Read>\n" : "<SDO_Write>\n";
        for (const auto &[index, sub, n] : isRead ? read : write)
            xml += "<row Index=\"" + index.toUtf8() + "\" SubIndex=\"" + sub.toUtf8() + "\" NByte=\"" + n.toUtf8()
                + "\" Address_B1=\"0\" Address_B2=\"1\" Address_B3=\"2\" Address_B4=\"3\" Mnemonic=\"m\"/>\n";
        xml += isRead ? "</SDO_Read>\n" : "</SDO_Write>\n";
    }
    return xml + "</EtherNetIP_to_SDO_CANopen>\n<!--SW_VERSION = 1.512-->\n";
}

struct Run {
    DescriptorResult result;
    QByteArray bytes;
};

// A null array leaves that input file out, whereas an empty but non-null one would write an empty
// file; the folder and the output are deleted on return, after the bytes have been read.
Run run(int type, const QByteArray &pdo, const QByteArray &sdo)
{
    QTemporaryDir dir;
    if (!pdo.isNull())
        TestSupport::writeFile(dir.filePath("PDO_CANopen.xml"), pdo);
    if (!sdo.isNull())
        TestSupport::writeFile(dir.filePath("SDO_Server_CANopen.xml"), sdo);
    const QString out = dir.filePath("out.eds");
    Run r;
    r.result = EdsWriter::write(type, dir.path(), out, kNow);
    r.bytes = TestSupport::readFile(out);
    return r;
}

// What a CANopen tool needs of the file to import it.
void verifyImportable(const QList<IniSection> &sections)
{
    static const QRegularExpression object(R"(^\[([0-9A-F]{4})\]$)");
    // Section names must use upper-case hexadecimal, so "[1A00]" matches and "[1a00]" does not;
    // sub-index names such as "[2100subA]" follow the same rule.
    static const QRegularExpression sub(R"(^\[([0-9A-F]{4})sub([0-9A-F]+)\]$)");
    QSet<QString> names;
    // First pass: no section name repeats, and no key repeats within a section.
    for (const IniSection &s : sections) {
        QVERIFY2(!names.contains(s.name), qPrintable("section twice: " + s.name));
        names.insert(s.name);
        QSet<QString> keys;
        for (const QString &l : s.lines) {
            const QString key = l.section('=', 0, 0);
            QVERIFY2(!keys.contains(key), qPrintable(s.name + " repeats " + key));
            keys.insert(key);
        }
    }
    for (const IniSection &s : sections) {
        const auto o = object.match(s.name);
        const auto m = sub.match(s.name);
        // Only object and sub-index sections are checked further; sections such as [FileInfo] and
        // the object lists are skipped here.
        if (!o.hasMatch() && !m.hasMatch())
            continue;
        QVERIFY2(s.value("ParameterName") != "<missing>", qPrintable(s.name));
        QVERIFY2(s.value("ObjectType") != "<missing>", qPrintable(s.name));
        // A sub-index section needs its object's section, so "[1400sub1]" requires "[1400]".
        if (m.hasMatch()) {
            QVERIFY2(names.contains("[" + m.captured(1) + "]"), qPrintable(s.name + " has no object section"));
        }
        // An object with SubNumber must have exactly that many sub-index sections, so "[1400]"
        // with SubNumber=4 needs four "[1400subN]" sections; sub-index sections and objects
        // without SubNumber are checked as variables.
        if (o.hasMatch() && s.value("SubNumber") != "<missing>") {
            int subs = 0;
            for (const IniSection &t : sections) {
                const auto tm = sub.match(t.name);
                if (tm.hasMatch() && tm.captured(1) == o.captured(1))
                    ++subs;
            }
            QCOMPARE(s.value("SubNumber").toInt(), subs);
        } else {
            // A variable: what it holds and who may access it.
            QVERIFY2(s.value("DataType") != "<missing>", qPrintable(s.name));
            QVERIFY2(s.value("AccessType") != "<missing>", qPrintable(s.name));
        }
    }
    // The object lists name existing objects, and their counts match.
    for (const char *listName : {"[MandatoryObjects]", "[OptionalObjects]", "[ManufacturerObjects]"}) {
        const IniSection *list = section(sections, listName);
        QVERIFY(list);
        const int count = list->value("SupportedObjects").toInt();
        // A list holds SupportedObjects plus one numbered line per object, such as "1=0x1005", and
        // each numbered entry must name an existing object section.
        QCOMPARE(list->lines.size(), count + 1);
        for (int k = 1; k <= count; ++k) {
            const QString index = list->value(QString::number(k));
            QVERIFY2(index.startsWith("0x"), qPrintable(index));
            QVERIFY2(names.contains("[" + index.mid(2) + "]"), qPrintable(QString(listName) + " names " + index));
        }
    }
}

} // namespace

class TestDescriptorsEds : public QObject {
    Q_OBJECT
private slots:
    void goldenType8Empty()
    {
        // Type 8 with neither input file yields the basic file, with no warnings.
        const Run r = run(8, QByteArray(), QByteArray());
        QVERIFY2(r.result.ok, qPrintable(r.result.message));
        QVERIFY(r.result.warnings.isEmpty());
        const QByteArray golden = TestSupport::readFile(TestSupport::dataDir() + "/descriptors/eds_type8_empty.eds");
        QVERIFY(!golden.isEmpty());
        // On a mismatch the files are compared line by line, so the first differing line is
        // reported rather than the whole file.
        if (r.bytes != golden) {
            const QList<QByteArray> got = r.bytes.split('\n');
            const QList<QByteArray> want = golden.split('\n');
            for (int i = 0; i < qMin(got.size(), want.size()); ++i)
                QCOMPARE(got.at(i), want.at(i));
            QCOMPARE(got.size(), want.size());
        }
        // Every LF must be preceded by a CR.
        QCOMPARE(r.bytes.count('\n'), r.bytes.count("\r\n"));
        verifyImportable(parseIni(r.bytes));
    }

    void identity_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("productNumber");
        QTest::addColumn<QString>("orderCode");
        // Types 8 and 24 share the file name and description and differ in product number and
        // order code.
        QTest::newRow("8") << 8 << "PROFINET_CANopen.eds" << "Converter PROFINET / CANopen" << "5108" << "GW5108";
        QTest::newRow("24") << 24 << "PROFINET_CANopen.eds" << "Converter PROFINET / CANopen" << "5124" << "GW5124";
        QTest::newRow("33") << 33 << "CANopen_SNMP_Agent.eds" << "Converter CANopen / SNMP Agent" << "5133" << "GW5133";
    }

    void identity()
    {
        QFETCH(int, type);
        const QList<IniSection> s = parseIni(run(type, QByteArray(), QByteArray()).bytes);
        QFETCH(QString, fileName);
        QFETCH(QString, description);
        QFETCH(QString, productNumber);
        QFETCH(QString, orderCode);
        QCOMPARE(section(s, "[FileInfo]")->value("FileName"), fileName);
        QCOMPARE(section(s, "[FileInfo]")->value("Description"), description);
        QCOMPARE(section(s, "[DeviceInfo]")->value("ProductName"), description);
        QCOMPARE(section(s, "[DeviceInfo]")->value("ProductNumber"), productNumber);
        QCOMPARE(section(s, "[DeviceInfo]")->value("OrderCode"), orderCode);
    }

    void clock_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        // Per these rows, times from 12:01 on are written with 12 taken off the hour and PM, as
        // 13:05 becoming 01:05PM; earlier times keep their hour with AM, and the hour is always
        // two digits.
        QTest::newRow("midnight") << QTime(0, 0) << "00:00AM";
        QTest::newRow("morning") << QTime(9, 7) << "09:07AM";
        QTest::newRow("11:59") << QTime(11, 59) << "11:59AM";
        QTest::newRow("noon") << QTime(12, 0) << "12:00AM";
        QTest::newRow("12:30") << QTime(12, 30) << "00:30PM";
        QTest::newRow("13:05") << QTime(13, 5) << "01:05PM";
        QTest::newRow("23:59") << QTime(23, 59) << "11:59PM";
    }

    void clock()
    {
        QFETCH(QTime, time);
        QFETCH(QString, text);
        QCOMPARE(EdsWriter::timeText(time), text);
        // dateText writes month, day and four-digit year, zero-padded and joined by hyphens.
        QCOMPARE(EdsWriter::dateText(QDate(2025, 1, 5)), QStringLiteral("01-05-2025"));
    }

    void pdosAndServerObjects_data()
    {
        QTest::addColumn<QString>("sectionName");
        QTest::addColumn<QStringList>("lines");
        // var gives the six lines of a variable section in the order the writer emits them;
        // PDOMapping defaults to "0".
        auto var = [](const QString &name, const QString &type, const QString &access, const QString &def,
                       const QString &mapping = "0") {
            return QStringList{"ParameterName=" + name, "ObjectType=0x07", "DataType=" + type, "AccessType=" + access,
                               "DefaultValue=" + def, "PDOMapping=" + mapping};
        };
        // All rows share one run: one receive PDO with COB-ID 0x201 and two bytes, one transmit
        // PDO with COB-ID "$181" and one byte, an SDO read row at 0x2000 sub 3 of 2 bytes, and an
        // SDO write row at 8192, which is 0x2000, sub 1 of 4 bytes.
        QTest::newRow("DeviceInfo counts") << "[DeviceInfo]" << QStringList{"NrOfRXPDO=1", "NrOfTXPDO=1"};
        QTest::newRow("optional objects")
            << "[OptionalObjects]"
            << QStringList{"SupportedObjects=14", "1=0x1005", "2=0x1006", "3=0x1008", "4=0x1014", "5=0x1016", "6=0x1017",
                           "7=0x1029", "8=0x1280", "9=0x1400", "10=0x1600", "11=0x1800", "12=0x1A00", "13=0x7000",
                           "14=0x7050"};
        QTest::newRow("manufacturer objects") << "[ManufacturerObjects]" << QStringList{"SupportedObjects=1", "1=0x2000"};
        QTest::newRow("1400") << "[1400]"
                              << QStringList{"SubNumber=4", "ParameterName=Receive PDO Communication Parameter 1",
                                             "ObjectType=0x09"};
        // The COB-ID is written as an eight-digit hexadecimal default, here 0x201.
        QTest::newRow("1400sub1") << "[1400sub1]" << var("COB-ID", "0x0007", "rw", "0x00000201");
        QTest::newRow("1400sub2") << "[1400sub2]" << var("Transmission Type", "0x0005", "rw", "0xFE");
        QTest::newRow("1400sub3") << "[1400sub3]" << var("Inhibit Time", "0x0006", "rw", "0x0");
        QTest::newRow("1600") << "[1600]"
                              << QStringList{"SubNumber=3", "ParameterName=Receive PDO Mapping Parameter", "ObjectType=0x09"};
        QTest::newRow("1600sub0") << "[1600sub0]" << var("Number of Entries", "0x0005", "ro", "0x02");
        // A mapping entry packs index, sub-index and bit length: 0x7000, sub 0x02 and 0x08 bits
        // give 0x70000208.
        QTest::newRow("1600sub2") << "[1600sub2]" << var("Mapping Entry 2", "0x0007", "ro", "0x70000208");
        // "$181" is read as hexadecimal, which gives the default 0x00000181.
        QTest::newRow("1800sub1") << "[1800sub1]" << var("COB-ID", "0x0007", "rw", "0x00000181");
        QTest::newRow("1800") << "[1800]"
                              << QStringList{"SubNumber=4", "ParameterName=Transmit PDO Communication Parameter 1",
                                             "ObjectType=0x09"};
        QTest::newRow("1A00") << "[1A00]"
                              << QStringList{"SubNumber=2", "ParameterName=Transmit PDO Mapping Parameter 1",
                                             "ObjectType=0x09"};
        QTest::newRow("1A00sub1") << "[1A00sub1]" << var("Mapping Entry 1", "0x0007", "ro", "0x70500108");
        // Dimension 2 gives the RPDO1 object sub 0 plus two one-byte variables, hence SubNumber=3.
        QTest::newRow("7000") << "[7000]" << QStringList{"SubNumber=3", "ParameterName=RPDO1", "ObjectType=0x08"};
        QTest::newRow("7000sub0") << "[7000sub0]" << var("Number of Entries", "0x0005", "ro", "0x02");
        QTest::newRow("7000sub1") << "[7000sub1]" << var("b1", "0x0005", "rww", "0x00", "1");
        QTest::newRow("7000sub2") << "[7000sub2]" << var("b2", "0x0005", "rww", "0x00", "1");
        QTest::newRow("7050") << "[7050]" << QStringList{"SubNumber=2", "ParameterName=TPDO1", "ObjectType=0x08"};
        QTest::newRow("7050sub0") << "[7050sub0]" << var("Number of Entries", "0x0005", "rw", "0x01");
        QTest::newRow("7050sub1") << "[7050sub1]" << var("l1", "0x0005", "rwr", "0x00", "1");
        // The read and write rows both fall in object 0x2000 and give sub 1 and sub 3, plus an
        // added sub 0 whose default 0x03 is the largest sub-index; there is no sub 2.
        QTest::newRow("2000") << "[2000]" << QStringList{"SubNumber=3", "ParameterName=App Vars", "ObjectType=0x9"};
        QTest::newRow("2000sub0") << "[2000sub0]"
                                  << QStringList{"ParameterName=Largest Sub-Index supported", "ObjectType=0x7",
                                                 "DataType=0x0005", "AccessType=ro", "DefaultValue=0x03", "PDOMapping=0"};
        // Sub 1 comes from the write row: 4 bytes give DataType 0x0007, read-write access and
        // limits spanning 32 bits.
        QTest::newRow("2000sub1") << "[2000sub1]"
                                  << QStringList{"ParameterName=Application Variable", "ObjectType=0x7", "DataType=0x0007",
                                                 "LowLimit=0x00000000", "HighLimit=0xFFFFFFFF",
                                                 "DefaultValue=0x00000000", "AccessType=rw", "PDOMapping=0"};
        // Sub 3 comes from the read row: 2 bytes give DataType 0x0006 and read-only access.
        QTest::newRow("2000sub3") << "[2000sub3]"
                                  << QStringList{"ParameterName=Application Variable", "ObjectType=0x7", "DataType=0x0006",
                                                 "LowLimit=0x0000", "HighLimit=0xFFFF", "DefaultValue=0x0000",
                                                 "AccessType=ro", "PDOMapping=0"};
    }

    void pdosAndServerObjects()
    {
        QFETCH(QString, sectionName);
        QFETCH(QStringList, lines);
        const Run r = run(8, pdoFile({{"0x201", "2"}}, {{"$181", "1"}}),
                          sdoServerFile({{"0x2000", "3", "2"}}, {{"8192", "1", "4"}}));
        QVERIFY2(r.result.ok, qPrintable(r.result.message));
        const QList<IniSection> s = parseIni(r.bytes);
        verifyImportable(s);
        const IniSection *found = section(s, sectionName);
        QVERIFY2(found, qPrintable(sectionName));
        // [DeviceInfo] holds other lines as well, so only the presence of the expected ones is
        // checked; each other row must match its section line for line.
        if (sectionName == "[DeviceInfo]") {
            for (const QString &l : lines)
                QVERIFY(found->lines.contains(l));
            return;
        }
        QCOMPARE(found->lines, lines);
    }

    void pdoSectionOrder()
    {
        const Run r = run(8, pdoFile({{"0x201", "2"}}, {{"0x181", "1"}}),
                          sdoServerFile({{"0x2000", "3", "2"}}, {{"0x2000", "1", "4"}}));
        QStringList order;
        for (const IniSection &s : parseIni(r.bytes))
            order.append(s.name);
        // From the last [1280] sub-index to the end the order is compared exactly; 2000sub2 is
        // absent because no row names it.
        const QStringList tail = order.mid(order.indexOf("[1280sub3]"));
        QCOMPARE(tail, (QStringList{"[1280sub3]", "[1400]", "[1400sub0]", "[1400sub1]", "[1400sub2]", "[1400sub3]",
                                    "[1600]", "[1600sub0]", "[1600sub1]", "[1600sub2]", "[1800]", "[1800sub0]",
                                    "[1800sub1]", "[1800sub2]", "[1800sub3]", "[1A00]", "[1A00sub0]", "[1A00sub1]",
                                    "[7000]", "[7000sub0]", "[7000sub1]", "[7000sub2]", "[7050]", "[7050sub0]",
                                    "[7050sub1]", "[2000]", "[2000sub0]", "[2000sub1]", "[2000sub3]"}));
        // The last fixed section runs straight into the first PDO section.
        QVERIFY(r.bytes.contains("ParameterName=Node ID of the SDO Server\r\nObjectType=0x07\r\nDataType=0x0005\r\n"
                                 "AccessType=rw\r\nPDOMapping=0\r\n[1400]\r\n"));
        // The file ends with the last section's lines followed by two empty lines.
        QVERIFY(r.bytes.endsWith("AccessType=ro\r\nPDOMapping=0\r\n\r\n\r\n"));
    }

    void serverSubIndexes()
    {
        // Sub-index 0 present: no synthetic sub 0, SubNumber is the number of entries; sub-index
        // 10 is named in hexadecimal.
        const Run r = run(24, QByteArray(), sdoServerFile({{"0x2100", "10", "1"}, {"0x2100", "0", "1"}}, {}));
        QVERIFY2(r.result.ok, qPrintable(r.result.message));
        const QList<IniSection> s = parseIni(r.bytes);
        verifyImportable(s);
        QCOMPARE(section(s, "[2100]")->value("SubNumber"), QStringLiteral("2"));
        QVERIFY(section(s, "[2100sub0]"));
        QCOMPARE(section(s, "[2100sub0]")->value("ParameterName"), QStringLiteral("Application Variable"));
        QVERIFY(section(s, "[2100subA]"));
        // NByte 1 gives DataType 0x0005.
        QCOMPARE(section(s, "[2100subA]")->value("DataType"), QStringLiteral("0x0005"));
    }

    void objectsInFirstAppearanceOrder()
    {
        // 0x3000 is named first, so it comes before 0x2000 in the list although its number is
        // larger; its read sub 1, its write sub 2 and the added sub 0 give SubNumber 3, and sub 0
        // holds the largest sub-index, 0x02.
        const Run r = run(8, QByteArray(),
                          sdoServerFile({{"0x3000", "1", "1"}, {"0x2000", "1", "1"}}, {{"0x3000", "2", "2"}}));
        const QList<IniSection> s = parseIni(r.bytes);
        QCOMPARE(section(s, "[ManufacturerObjects]")->lines,
                 (QStringList{"SupportedObjects=2", "1=0x3000", "2=0x2000"}));
        QCOMPARE(section(s, "[3000]")->value("SubNumber"), QStringLiteral("3"));
        QCOMPARE(section(s, "[3000sub0]")->value("DefaultValue"), QStringLiteral("0x02"));
        // Sub 2 comes from the write section, so it is read-write.
        QCOMPARE(section(s, "[3000sub2]")->value("AccessType"), QStringLiteral("rw"));
    }

    void thirtyPdosAtMost()
    {
        QList<QPair<QString, QString>> many;
        // 33 receive PDOs with decimal COB-IDs from 512 up, and 30 transmit PDOs; only 30 of each
        // are described, and the single warning names the count 33.
        for (int i = 0; i < 33; ++i)
            many.append({QString::number(0x200 + i), "1"});
        const Run r = run(8, pdoFile(many, many.mid(0, 30)), QByteArray());
        QVERIFY2(r.result.ok, qPrintable(r.result.message));
        QCOMPARE(r.result.warnings.size(), 1);
        QVERIFY(r.result.warnings.first().contains("33"));
        const QList<IniSection> s = parseIni(r.bytes);
        verifyImportable(s);
        QCOMPARE(section(s, "[DeviceInfo]")->value("NrOfRXPDO"), QStringLiteral("30"));
        QCOMPARE(section(s, "[DeviceInfo]")->value("NrOfTXPDO"), QStringLiteral("30"));
        // 0x141D is 0x1400 + 29, the section of the 30th receive PDO; 0x141E would belong to a
        // 31st.
        QVERIFY(section(s, "[141D]"));
        QVERIFY(!section(s, "[141E]"));
        QCOMPARE(section(s, "[701D]")->value("ParameterName"), QStringLiteral("RPDO30"));
        QCOMPARE(section(s, "[701Dsub1]")->value("ParameterName"), QStringLiteral("av1"));
        QCOMPARE(section(s, "[706Dsub1]")->value("ParameterName"), QStringLiteral("cv1"));
        QCOMPARE(section(s, "[7009sub1]")->value("ParameterName"), QStringLiteral("i1"));
        // 8 fixed optional objects, plus 30 PDOs times four parameter objects (0x14xx, 0x16xx,
        // 0x18xx, 0x1Axx) = 120, plus 30 + 30 variable objects from 0x7000 and 0x7050, give 188.
        QCOMPARE(section(s, "[OptionalObjects]")->value("SupportedObjects"), QStringLiteral("188"));
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("pdo");
        QTest::addColumn<QByteArray>("sdo");
        QTest::addColumn<QString>("message");
        // Each row gives the input files and a fragment that the message must contain.
        QTest::newRow("same index and sub-index")
            << QByteArray() << sdoServerFile({{"0x2000", "3", "2"}}, {{"8192", "0x03", "1"}}) << "0x2000 and the sub-index 0x03";
        QTest::newRow("dimension 9") << pdoFile({{"1", "2"}}, {{"1", "9"}}) << QByteArray() << "Transmit PDO 1 has the dimension 9";
        QTest::newRow("dimension -1") << pdoFile({{"1", "-1"}}, {}) << QByteArray() << "Receive PDO 1 has the dimension -1";
        // An SDO row at 0x1400 clashes with the section made for the first receive PDO.
        QTest::newRow("server object on a PDO object")
            << pdoFile({{"1", "1"}}, {}) << sdoServerFile({{"0x1400", "5", "1"}}, {}) << "[1400]";
        // 0x12345 needs five hexadecimal digits.
        QTest::newRow("index out of range") << QByteArray() << sdoServerFile({{"0x12345", "1", "1"}}, {}) << "out of range";
        // A cell the EDS describes that does not convert would be described as a made-up value.
        QTest::newRow("sub-index not a number")
            << QByteArray() << sdoServerFile({}, {{"0x2000", "x", "1"}}) << "row 1 of [SDO in Write] has the SubIndex \"x\"";
        QTest::newRow("empty index") << QByteArray() << sdoServerFile({{"0x2000", "1", "1"}, {"", "1", "1"}}, {})
                                     << "row 2 of [SDO in Read] has the Index \"\"";
        QTest::newRow("NByte not a number") << QByteArray() << sdoServerFile({{"0x2000", "1", "two"}}, {})
                                            << "has the NByte \"two\"";
        QTest::newRow("NByte 3") << QByteArray() << sdoServerFile({{"0x2000", "1", "3"}}, {}) << "has 3 bytes";
        QTest::newRow("COB-ID not a number") << pdoFile({{"zz", "1"}}, {}) << QByteArray()
                                             << "PDO_CANopen.xml: row 1 of [Receive PDO] has the COB-ID \"zz\"";
        QTest::newRow("empty COB-ID") << pdoFile({}, {{"0x181", "1"}, {"", "1"}}) << QByteArray()
                                      << "row 2 of [Transmit PDO] has the COB-ID \"\"";
        QTest::newRow("dimension not a number") << pdoFile({{"0x201", "?"}}, {}) << QByteArray()
                                                << "has the Dimension \"?\"";
        // The PDO file stops before its elements close.
        QTest::newRow("unreadable PDO file") << QByteArray("<EtherNetIP_to_SDO_CANopen><Receive_PDO>") << QByteArray()
                                             << "PDO_CANopen.xml cannot be read";
        QTest::newRow("unreadable SDO file") << QByteArray() << QByteArray("not xml") << "SDO_Server_CANopen.xml cannot be read";
    }

    void refused()
    {
        QFETCH(QByteArray, pdo);
        QFETCH(QByteArray, sdo);
        QFETCH(QString, message);
        QTemporaryDir dir;
        if (!pdo.isNull())
            TestSupport::writeFile(dir.filePath("PDO_CANopen.xml"), pdo);
        if (!sdo.isNull())
            TestSupport::writeFile(dir.filePath("SDO_Server_CANopen.xml"), sdo);
        const QString out = dir.filePath("out.eds");
        // The output is filled beforehand so the last check can show that a refused run leaves it
        // as it was.
        TestSupport::writeFile(out, "previous");
        const DescriptorResult r = EdsWriter::write(8, dir.path(), out, kNow);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains(message), qPrintable(r.message));
        QCOMPARE(TestSupport::readFile(out), QByteArray("previous"));
    }

    void writeFailureReported()
    {
        QTemporaryDir dir;
        // The output's folder does not exist, so writing must fail and the message must name the
        // file.
        const DescriptorResult r = EdsWriter::write(8, dir.path(), dir.filePath("missing/out.eds"), kNow);
        QVERIFY(!r.ok);
        QVERIFY(r.message.contains("out.eds"));
    }
};

QTEST_GUILESS_MAIN(TestDescriptorsEds)
#include "tst_descriptors_eds.moc"
