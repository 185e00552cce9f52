#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "core/compiler/Compiler.h"
#include "core/descriptors/EdsWriter.h"
#include "core/descriptors/GsdWriter.h"
#include "core/descriptors/GsdmlWriter.h"
#include "core/descriptors/MibWriter.h"
#include "core/editors/CanFrameFiles.h"
#include "core/editors/ModbusMasterChecks.h"
#include "core/editors/ModbusMasterFiles.h"
#include "core/editors/SnmpTrapFile.h"
#include "core/editors/TableRegistry.h"
#include "core/params/ParGenChecks.h"
#include "core/params/ParGenFile.h"
#include "core/params/ParGenForm.h"
#include "core/params/ParGenSchema.h"
#include "core/params/SnmpMapType.h"
#include "core/project/ProjectChecks.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/VariantCatalogue.h"
#include "support/TestSupport.h"

// Every table file of every family, walked cell by cell: a number the compile reads, left
// empty or given a text, is refused by the project check (the file and the row named) before
// the compile can turn it into a value nobody typed; where the compile reads the cell itself
// it refuses too, and no bank file is made.
namespace {

// A table file and a type whose project has it, checks it and compiles it.
struct TableUnderTest {
    TableFileSpec spec;
    int type = -1;
    int snmpMap = 1;    // SNMP_MapType of the project, where the type has the setting
};

// The cells a type shows only with some settings: the Modbus masters' SNMP format with the
// fixed map, the trap lists' conversion where the compile writes its code.
bool formatShown(int type, int snmpMap) { return ModbusMasterChecks::formatShown(type, snmpMap); }
bool conversionCompiled(int type) { return SnmpTrapFile::traits(type).conversionCodes; }

bool checked(int type, const QString &file)
{
    for (const ProjectCheckStep &s : ProjectChecks::steps(type)) {
        if (s.file == file)
            return true;
    }
    return false;
}

const QList<TableUnderTest> &tables()
{
    static const QList<TableUnderTest> list = [] {
        QList<TableFileSpec> specs;
        for (const TableRegistration *r : TableRegistry::all())
            specs.append(r->spec());
        // The files whose check is not a registration's yet.
        specs << CanFrameFiles::recFramesSpec() << CanFrameFiles::recInfoSpec() << CanFrameFiles::sendFramesSpec()
              << CanFrameFiles::sendInfoSpec() << SnmpTrapFile::spec();
        QList<TableUnderTest> out;
        for (const TableFileSpec &spec : std::as_const(specs)) {
            // The DeviceNet offsets file is a tree of nodes, not rows of cells: an offset that is
            // not a number is an unmapped byte there, for the window, the check and the compile.
            if (spec.sections.isEmpty())
                continue;
            // The first type of the file, then one that shows its setting-bound cells.
            const bool modbus = spec.fileName == ModbusMasterFiles::fileName();
            const bool traps = spec.fileName == SnmpTrapFile::fileName();
            bool first = true;
            for (int type : VariantCatalogue::allTypes()) {
                if (VariantCatalogue::record(type).compileRule == CompileRule::None
                    || !Compiler::missingParts(type).isEmpty() || !checked(type, spec.fileName))
                    continue;
                if (first) {
                    out.append({spec, type});
                    first = false;
                    if (!modbus && !traps)
                        break;
                } else if ((modbus && SnmpMapType::fromParGen(type) && formatShown(type, 0))
                           || (traps && conversionCompiled(type))) {
                    out.append({spec, type, modbus ? 0 : 1});
                    break;
                }
            }
        }
        return out;
    }();
    return list;
}

// A value every check and the compile accept; `row` keeps the values that must differ apart.
QString goodValue(const QString &file, const QString &attribute, int section, int row)
{
    const int unique = 10 * section + row + 1;
    if (attribute == QLatin1String("SubIndex"))
        return QString::number(unique);
    if (attribute == QLatin1String("Description"))
        return QStringLiteral("d") + QString::number(unique);
    if (attribute == QLatin1String("Cob_Id"))
        return QStringLiteral("0x") + QString::number(0x100 + unique, 16);
    if (attribute.startsWith(QLatin1String("Address_B")))
        return QString::number(attribute.mid(9).toInt() - 1);
    // The frame info rows: eight bytes per frame, no byte shared.
    static const QRegularExpression infoByte(QStringLiteral("^B([1-8])$"));
    if (const auto m = infoByte.match(attribute); m.hasMatch())
        return QString::number(8 * row + m.captured(1).toInt() - 1);

    static const QHash<QString, QString> perFile{
        {"J1939_Rec_Frames.xml/TP", "Y"},       {"NMEA_Rec_Frames.xml/TP", "N"},
        {"NMEA_Rec_Frames.xml/FP", "Y"},        {"NMEA_Send_Frames.xml/FP", "N"},
        {"J1939_Rec_Frames.xml/TP_NByte", "20"}, {"NMEA_Rec_Frames.xml/TP_NByte", "20"},
        {"CAN_Rec_Frames.xml/Type", "2.0A (11 bits)"}, {"CAN_Send_Frames.xml/Type", "2.0A (11 bits)"},
        {"SNMP_Trap.xml/Type", "INT"}};
    if (const auto it = perFile.constFind(file + QLatin1Char('/') + attribute); it != perFile.constEnd())
        return *it;
    static const QHash<QString, QString> values{
        // CANopen
        {"Index", "0x2000"}, {"NByte", "4"}, {"Device_ID", "1"}, {"Poll_Time", "100"}, {"COB-ID", "0x201"},
        {"Dimension", "8"}, {"TimeOut", "0"}, {"Send_Time", "0"}, {"NodeID", "1"}, {"GuardTime", "100"},
        {"LifeTimeFactor", "2"}, {"NumSync", "5"}, {"EnableSync", "Y"}, {"ADD_ID", "N"}, {"On_Change", "N"},
        {"Enable_ReStart", "N"},
        // DeviceNet
        {"ID", "1"}, {"NB_IN", "1"}, {"NB_OUT", "1"}, {"Reset_DeviceNet", "N"}, {"Reset_PROFINET", "N"},
        // J1939 and NMEA 2000
        {"DP", "0"}, {"PGN", "65262"}, {"SA", "3"}, {"TP_Start", "0"}, {"TP_NByte", "8"}, {"Delete", "N"},
        {"OnRequest", "Y"}, {"OnReq_Time", "250"}, {"Priority", "6"}, {"On_Request", "N"},
        {"On_Data_Change", "N"}, {"On_Timer", "Y"}, {"SendTimer", "100"},
        // Modbus masters, serial and TCP
        {"Enable", "Y"}, {"Slave_ID", "1"}, {"Type", "Coil Status"}, {"Address", "0"}, {"NPoint", "1"},
        {"PollTime", "100"}, {"MaxError", "0"}, {"Position", "0"}, {"Bit", "0"}, {"Swap", "N"},
        {"Swap_Word", "N"}, {"Format_SNMP", "Byte"}, {"OnChange", "N"}, {"Force_F16", "N"},
        {"IP_Address", "192.168.1.125"}, {"Port", "502"},
        // DMX
        {"Default_Value", "0"},
        // CAN frames
        {"RTR", "N"}, {"Send_Type", "On Timer"}, {"Timer_Send", "100"},
        // SNMP traps
        {"Community_Name", "public"}, {"On_Command", "N"}, {"Time", "1000"}, {"NumBits", "1"},
        {"Conversion", "None"},
        {"Mnemonic", "m"}};
    return values.value(attribute);
}

TableFile::Row goodRow(const QString &file, const TableFile::Section &section, int s, int row)
{
    TableFile::Row cells;
    for (const TableFile::Attribute &a : section.attributes)
        cells.append(goodValue(file, a.name, s, row));
    return cells;
}

bool isNumber(const QString &text)
{
    return IntegerRule::toInt64(text).has_value();
}

// The text cells that key a row: the editors save no row without them.
bool textKey(const QString &file, const QString &attribute)
{
    static const QStringList keys{"ModbusTCPM_SetAccess.xml/IP_Address", "SNMP_Trap.xml/Community_Name"};
    return keys.contains(file + QLatin1Char('/') + attribute);
}

// The text cells picked from a list whose item the compile turns into a code: a text that is
// none of the items would be compiled as one nobody picked.
bool pickedText(const TableUnderTest &t, const QString &attribute)
{
    static const QStringList cells{"ModbusM_SetAccess.xml/Type", "ModbusTCPM_SetAccess.xml/Type",
                                   "CAN_Rec_Frames.xml/Type", "CAN_Send_Frames.xml/Type", "SNMP_Trap.xml/Type"};
    const QString file = t.spec.fileName;
    if (attribute == QLatin1String("Format_SNMP"))
        return formatShown(t.type, t.snmpMap);
    if (file == SnmpTrapFile::fileName() && attribute == QLatin1String("Conversion"))
        return conversionCompiled(t.type);
    return cells.contains(file + QLatin1Char('/') + attribute);
}

// The cells the compile reads by a rule of its own instead of refusing them (the compile tests
// fix those rules: a hand-edited file compiles as before); the check refuses them all the
// same, so `check` is the gate for them.
bool compileTakesItsDefault(const QString &file, const QString &attribute)
{
    static const QStringList cells{
        // The receive frames: a number that does not convert counts as 0.
        "J1939_Rec_Frames.xml/DP", "J1939_Rec_Frames.xml/PGN", "J1939_Rec_Frames.xml/SA",
        "J1939_Rec_Frames.xml/TP_Start", "J1939_Rec_Frames.xml/TP_NByte", "J1939_Rec_Frames.xml/OnReq_Time",
        "NMEA_Rec_Frames.xml/PGN", "NMEA_Rec_Frames.xml/SA", "NMEA_Rec_Frames.xml/TP_Start",
        "NMEA_Rec_Frames.xml/TP_NByte",
        // The send frames: the byte count defaults to 8, the timer to 0.
        "J1939_Send_Frames.xml/TP_NByte", "J1939_Send_Frames.xml/SendTimer", "NMEA_Send_Frames.xml/TP_NByte",
        "NMEA_Send_Frames.xml/SendTimer",
        // The TCP master's port defaults to 502.
        "ModbusTCPM_SetAccess.xml/Port",
        // The DMX default value counts as 0.
        "DMX_Default_Values.xml/Default_Value",
        // The trap lists: numbers that do not convert count as 0 (the number of bits as 1), and
        // a row without a community is sent without one.
        "SNMP_Trap.xml/Time", "SNMP_Trap.xml/Position", "SNMP_Trap.xml/Bit", "SNMP_Trap.xml/NumBits",
        "SNMP_Trap.xml/Community_Name",
        // The CAN identifier type: anything but the 29-bit text is an 11-bit identifier.
        "CAN_Rec_Frames.xml/Type", "CAN_Send_Frames.xml/Type",
        // The Modbus request type: any other text reads input registers or writes holding
        // registers.
        "ModbusM_SetAccess.xml/Type", "ModbusTCPM_SetAccess.xml/Type",
        // The trap type: anything but "INT" is a string; a conversion it does not know is none.
        "SNMP_Trap.xml/Type", "SNMP_Trap.xml/Conversion",
        // The SNMP format of a Modbus request: one it does not know is "Byte".
        "ModbusM_SetAccess.xml/Format_SNMP",
        // The node guarding times: a time that is not a number is written as 0.
        "NodeGuard.xml/GuardTime", "NodeGuard.xml/LifeTimeFactor"};
    return cells.contains(file + QLatin1Char('/') + attribute);
}

// The cells the GSDML writer of the type needs as numbers: the frame families count the bytes
// of a multi-packet receive row and of every NMEA 2000 send row; nothing else of a table is
// read for the description.
bool gsdmlNeedsNumber(const QString &file, const QString &attribute)
{
    static const QStringList files{"J1939_Rec_Frames.xml", "NMEA_Rec_Frames.xml", "NMEA_Send_Frames.xml"};
    return attribute == QLatin1String("TP_NByte") && files.contains(file);
}

// The cells where the file format gives an empty value a meaning: the check, the window and
// the compile all read it as the default.
bool emptyIsDefault(const QString &file, const QString &attribute)
{
    // The J1939 send frame without a byte count carries a whole frame (8 bytes).
    return file == QLatin1String("J1939_Send_Frames.xml") && attribute == QLatin1String("TP_NByte");
}

// A project of the type with the general parameters of a new project; the trap lists are read
// by the compile with the dynamic map only.
bool newProject(int type, const QString &folder, int snmpMap = 1)
{
    ParGenForm form(type);
    form.loadDefaults();
    // A type whose new project starts above its own area limit gets the areas it takes.
    if (Controllo_Dati(form).control.startsWith(QLatin1String("E_NB_"))) {
        form.setText(QStringLiteral("E_NB_IN_PROFINET"), QStringLiteral("1023"));
        form.setText(QStringLiteral("E_NB_OUT_PROFINET"), QStringLiteral("1023"));
    }
    const QString mapType = QStringLiteral("CB_SNMP_PROFINET_Map_Type");   // SNMP_MapType
    if (form.hasControl(mapType))
        form.setIndex(mapType, snmpMap);
    return QDir().mkpath(folder + QStringLiteral("/bin")) && ParGenFile::save(form, folder);
}

// The file with `rows` rows in every section and the cell `attribute` of row `badRow` of
// section `badSection` set to `value` (no spoilt cell when badSection < 0).
bool writeFile(const TableUnderTest &t, const QString &folder, int rows, int badSection, int badRow,
               const QString &attribute, const QString &value)
{
    QList<TableFile::Rows> all;
    for (int s = 0; s < t.spec.sections.size(); ++s) {
        const TableFile::Section &sec = t.spec.sections.at(s);
        TableFile::Rows sectionRows;
        for (int r = 0; r < rows; ++r) {
            TableFile::Row row = goodRow(t.spec.fileName, sec, s, r);
            if (s == badSection && r == badRow) {
                for (int a = 0; a < sec.attributes.size(); ++a) {
                    if (sec.attributes.at(a).name == attribute)
                        row[a] = value;
                }
            }
            sectionRows.append(row);
        }
        all.append(sectionRows);
    }
    // The CAN info rows follow the frames of the frame file beside them.
    if (t.spec.fileName.startsWith(QLatin1String("CAN_")) && t.spec.fileName.endsWith(QLatin1String("_Info.xml"))) {
        const TableFileSpec &frames = CanFrameFiles::framesSpec(t.spec.fileName == CanFrameFiles::recInfoSpec().fileName);
        QList<TableFile::Rows> frameRows{{}};
        for (int r = 0; r < rows; ++r)
            frameRows[0].append(goodRow(frames.fileName, frames.sections.first(), 0, r));
        if (!TableFile::write(folder + QLatin1Char('/') + frames.fileName, frames.root, frames.sections, frameRows, {}))
            return false;
    }
    return TableFile::write(folder + QLatin1Char('/') + t.spec.fileName, t.spec.root, t.spec.sections, all, {});
}

// The integers of a hostile file: the ends of 32 bits, the first that 64 bits cannot hold, and
// a megabyte of digits.
const QStringList &extremeIntegers()
{
    static const QStringList values{QStringLiteral("2147483647"), QStringLiteral("-2147483648"),
                                    QStringLiteral("9223372036854775808"), QString(1 << 20, QLatin1Char('9'))};
    return values;
}

// The megabyte of digits converts to nothing, as the 20 digits before it do; what it adds is
// its size, which every reader of the file pays for. It is compiled where the check passes it.
bool megabyte(const QString &value)
{
    return value.size() > 1000;
}

// How a value is named in a test message: a megabyte of digits by its length.
QString shown(const QString &value)
{
    return value.size() > 40 ? QString::number(value.size()) + QStringLiteral(" digits") : value;
}

// A bound below 0 ("between 0 and -7") tells the user nothing they can type.
bool showsNegativeBound(const QString &message)
{
    static const QRegularExpression negative(QStringLiteral("(between -?[0-9]+ and|\\b[0-9]+ to) -[0-9]"));
    return message.contains(negative);
}

// Every description file the type has, written into the project folder: the first refusal
// (named by its writer), empty when each was written.
QString describe(int type, const QString &folder)
{
    DescriptorResult r = DescriptorResult::success();
    if (GsdmlWriter::writesGsdml(type) && r.ok)
        r = GsdmlWriter::write(type, folder, folder + QStringLiteral("/out.xml"));
    if (VariantCatalogue::inFamily(Family::CANopen, type) && r.ok)
        r = EdsWriter::write(type, folder, folder + QStringLiteral("/out.eds"), QDateTime(QDate(2024, 1, 2), QTime(3, 4)));
    if (VariantCatalogue::hasStep(type, Step::SnmpMib) && r.ok)
        r = MibWriter::write(type, folder, folder + QStringLiteral("/out.mib"));
    if (GsdWriter::writesGsd(type) && r.ok)
        r = GsdWriter::write(type, folder, folder + QStringLiteral("/out.gsd"));
    return r.ok ? QString() : r.message;
}

// The check of the project and everything it gates: a project the check passes compiles and
// has its description files written; whatever the check says, no message shows a bound below 0.
// The compile also runs on what the check refuses (the command line compiles without the
// check), unless `compileRefused` is false. The description is empty when that holds, else
// says what failed.
QString gateDisagreement(int type, const QString &folder, bool compileRefused)
{
    const ProjectCheckResult checked = ProjectChecks::run(type, folder);
    const CompileResult compiled = checked.ok || compileRefused ? Compiler::compile(type, folder) : CompileResult{};
    const QString described = checked.ok ? describe(type, folder) : QString();
    if (showsNegativeBound(checked.message))
        return QStringLiteral("check: ") + checked.message;
    if (showsNegativeBound(compiled.message))
        return QStringLiteral("compile: ") + compiled.message;
    if (checked.ok && !compiled.ok)
        return QStringLiteral("the check passes, the compile refuses: ") + compiled.message;
    if (!described.isEmpty())
        return QStringLiteral("the check passes, a writer refuses: ") + described;
    return {};
}

// A type the compile and the project check serve whole.
bool compiledType(int type)
{
    return VariantCatalogue::record(type).compileRule != CompileRule::None && Compiler::missingParts(type).isEmpty();
}

// The keys of the general parameters that hold a number (a list position, a switch, a count).
bool numericKey(const ParGenKey &k)
{
    return IntegerRule::toInt64(k.newDef).has_value();
}

// The types whose general parameters are walked: one per compile rule, family, second group
// and kind of first group (the others of such a set read and check their keys alike).
QList<int> parGenTypes()
{
    QList<int> types;
    QSet<QString> seen;
    for (int type : VariantCatalogue::allTypes()) {
        const VariantRecord &r = VariantCatalogue::record(type);
        const QString kind = QStringLiteral("%1/%2/%3/%4")
                                 .arg(int(r.compileRule))
                                 .arg(int(r.family))
                                 .arg(int(r.secondGroup))
                                 .arg(r.snmpAgent);
        if (compiledType(type) && !seen.contains(kind)) {
            seen.insert(kind);
            types.append(type);
        }
    }
    return types;
}

// ParGen.xml of a new project of the type, as text, with `key` holding `value`: the new
// project's file with the element's text replaced.
QByteArray parGenWith(const QByteArray &parGen, const QString &key, const QString &value)
{
    const QByteArray open = '<' + key.toLatin1() + '>';
    const QByteArray close = "</" + key.toLatin1() + '>';
    QByteArray xml = parGen;
    const qsizetype from = xml.indexOf(open);
    const qsizetype to = xml.indexOf(close, from);
    if (from < 0 || to < 0)
        return {};
    return xml.replace(from + open.size(), to - from - open.size(), value.toUtf8());
}

} // namespace

class TestChecksGateFamilies : public QObject {
    Q_OBJECT
private slots:
    // Each family's file is walked on a type that has it.
    void everyFamilyIsWalked()
    {
        QStringList files;
        for (const TableUnderTest &t : tables())
            files << t.spec.fileName;
        for (const char *file : {"ModbusM_SetAccess.xml", "ModbusTCPM_SetAccess.xml", "CAN_Rec_Frames.xml",
                                 "CAN_Send_Info.xml", "DNETM_Net.xml", "J1939_Rec_Frames.xml", "NMEA_Send_Frames.xml",
                                 "DMX_Default_Values.xml", "SNMP_Trap.xml", "PDO_CANopen.xml"})
            QVERIFY2(files.contains(QLatin1String(file)), file);
    }

    // Three good rows in every section pass the check and compile.
    void goodRowsPass_data()
    {
        QTest::addColumn<int>("table");
        for (int t = 0; t < tables().size(); ++t)
            QTest::addRow("%s on type %d", qPrintable(tables().at(t).spec.fileName), tables().at(t).type) << t;
    }

    void goodRowsPass()
    {
        QFETCH(int, table);
        const TableUnderTest &t = tables().at(table);
        QTemporaryDir dir;
        QVERIFY(newProject(t.type, dir.path(), t.snmpMap));
        QVERIFY(writeFile(t, dir.path(), 3, -1, -1, {}, {}));
        const ProjectCheckResult checked = ProjectChecks::run(t.type, dir.path());
        QVERIFY2(checked.ok, qPrintable(checked.file + ": " + checked.message));
        const CompileResult compiled = Compiler::compile(t.type, dir.path());
        QVERIFY2(compiled.ok, qPrintable(compiled.message));
        QVERIFY(!compiled.files.isEmpty());
    }

    // Row 2 of 3 with one number (or key, or picked text) left empty or given a text.
    void badCellIsRefused_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("value");
        for (int t = 0; t < tables().size(); ++t) {
            const TableFileSpec &spec = tables().at(t).spec;
            for (int s = 0; s < spec.sections.size(); ++s) {
                for (const TableFile::Attribute &a : spec.sections.at(s).attributes) {
                    const bool number = isNumber(goodValue(spec.fileName, a.name, s, 1));
                    if (!number && !textKey(spec.fileName, a.name) && !pickedText(tables().at(t), a.name))
                        continue;
                    for (const char *value : {"", "n/a"}) {
                        if (textKey(spec.fileName, a.name) && *value)
                            continue;   // a text key holds any text the check names itself
                        QTest::addRow("%s on type %d [%s] %s \"%s\"", qPrintable(spec.fileName), tables().at(t).type,
                                      qPrintable(spec.sections.at(s).element), qPrintable(a.name), value)
                            << t << s << a.name << QString::fromLatin1(value);
                    }
                }
            }
        }
    }

    void badCellIsRefused()
    {
        QFETCH(int, table);
        QFETCH(int, section);
        QFETCH(QString, attribute);
        QFETCH(QString, value);
        const TableUnderTest &t = tables().at(table);
        QTemporaryDir dir;
        const QString folder = dir.path();
        QVERIFY(newProject(t.type, folder, t.snmpMap));
        QVERIFY(writeFile(t, folder, 3, section, 1, attribute, value));

        const ProjectCheckResult checked = ProjectChecks::run(t.type, folder);
        if (value.isEmpty() && emptyIsDefault(t.spec.fileName, attribute)) {
            QVERIFY2(checked.ok, qPrintable(checked.message));
            const CompileResult compiled = Compiler::compile(t.type, folder);
            QVERIFY2(compiled.ok, qPrintable(compiled.message));
            return;
        }
        QVERIFY2(!checked.ok, "the check passes the file");
        QCOMPARE(checked.file, t.spec.fileName);
        static const QRegularExpression row2(QStringLiteral("\\b2\\b"));
        QVERIFY2(checked.message.contains(row2), qPrintable(checked.message));

        const CompileResult compiled = Compiler::compile(t.type, folder);
        QVERIFY2(compiled.ok == compileTakesItsDefault(t.spec.fileName, attribute), qPrintable(compiled.message));
        if (!compiled.ok)
            QVERIFY(compiled.files.isEmpty());
        QCOMPARE(QDir(folder + QStringLiteral("/bin")).entryList(QDir::Files), QStringList());

        // The description of the PROFINET side refuses a count it needs and writes nothing.
        if (GsdmlWriter::writesGsdml(t.type)) {
            const QString gsdml = folder + QStringLiteral("/out.xml");
            const DescriptorResult described = GsdmlWriter::write(t.type, folder, gsdml);
            const bool refused = gsdmlNeedsNumber(t.spec.fileName, attribute);
            QVERIFY2(described.ok != refused, qPrintable(described.message));
            QCOMPARE(QFileInfo::exists(gsdml), !refused);
        }
    }

    // Row 2 of 3 with each extreme integer in one numeric cell: the check refuses the file or
    // the compile and the description writers take it, and nothing on the way overflows (the
    // sanitized build stops at any signed overflow).
    void extremeCellIsGated_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("attribute");
        for (int t = 0; t < tables().size(); ++t) {
            const TableFileSpec &spec = tables().at(t).spec;
            for (int s = 0; s < spec.sections.size(); ++s) {
                for (const TableFile::Attribute &a : spec.sections.at(s).attributes) {
                    if (!isNumber(goodValue(spec.fileName, a.name, s, 1)))
                        continue;
                    QTest::addRow("%s on type %d [%s] %s", qPrintable(spec.fileName), tables().at(t).type,
                                  qPrintable(spec.sections.at(s).element), qPrintable(a.name))
                        << t << s << a.name;
                }
            }
        }
    }

    void extremeCellIsGated()
    {
        QFETCH(int, table);
        QFETCH(int, section);
        QFETCH(QString, attribute);
        const TableUnderTest &t = tables().at(table);
        QTemporaryDir dir;
        QVERIFY(newProject(t.type, dir.path(), t.snmpMap));
        for (const QString &value : extremeIntegers()) {
            QVERIFY(writeFile(t, dir.path(), 3, section, 1, attribute, value));
            const QString disagreement = gateDisagreement(t.type, dir.path(), !megabyte(value));
            QVERIFY2(disagreement.isEmpty(), qPrintable(shown(value) + QStringLiteral(": ") + disagreement));
        }
    }

    // The same for every numeric key of the general parameters (a list position, a switch, a
    // number typed), on a type of each kind. The megabyte of digits, whose reading is the same
    // for every type, goes into the keys of the first PROFINET type and the first SNMP agent.
    void extremeParGenKeyIsGated_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("megabyteToo");
        bool profinetTaken = false;
        bool agentTaken = false;
        for (int type : parGenTypes()) {
            bool &taken = VariantCatalogue::record(type).snmpAgent ? agentTaken : profinetTaken;
            QTest::addRow("type %d", type) << type << !taken;
            taken = true;
        }
    }

    void extremeParGenKeyIsGated()
    {
        QFETCH(int, type);
        QFETCH(bool, megabyteToo);
        QTemporaryDir dir;
        QVERIFY(newProject(type, dir.path()));
        const QString path = ParGenFile::path(dir.path());
        const QByteArray parGen = TestSupport::readFile(path);
        for (const ParGenKey &k : ParGenSchema::keys(type)) {
            if (!numericKey(k))
                continue;
            for (const QString &value : extremeIntegers()) {
                if (megabyte(value) && !megabyteToo)
                    continue;
                const QByteArray xml = parGenWith(parGen, k.key, value);
                QVERIFY2(!xml.isEmpty() && TestSupport::writeFile(path, xml), qPrintable(k.key));
                const QString disagreement = gateDisagreement(type, dir.path(), !megabyte(value));
                QVERIFY2(disagreement.isEmpty(), qPrintable(k.key + QLatin1Char(' ') + shown(value) + QStringLiteral(": ") + disagreement));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestChecksGateFamilies)
#include "tst_checks_gate_families.moc"
