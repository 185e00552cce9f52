/*
 * Each test builds a project in a temporary folder from a new project's general parameters, writes
 * one table file or rewrites one raw element of ParGen.xml, then runs the project check and
 * compares its file, control and message with the expected text. Most tests also run the compile
 * or a description writer (MIB, GSDML, EDS) on the same folder, so the check is shown to refuse
 * what those would refuse or write differently, and to pass what they accept. Types are picked
 * from the catalogue by small predicates, in catalogue order. `newProject` must come first, since
 * it makes the bin folder and saves the ParGen.xml that `setKey` then edits in place.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/compiler/Compiler.h"
#include "core/descriptors/EdsWriter.h"
#include "core/descriptors/GsdmlWriter.h"
#include "core/descriptors/MibWriter.h"
#include "core/editors/CanFrameFiles.h"
#include "core/editors/CanopenFiles.h"
#include "core/editors/DeviceNetFiles.h"
#include "core/editors/SnmpTrapFile.h"
#include "core/mbus/MBusNetworkFile.h"
#include "core/params/ParGenChecks.h"
#include "core/params/ParGenFile.h"
#include "core/params/ParGenForm.h"
#include "core/params/ParGenKeys.h"
#include "core/project/ProjectChecks.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/VariantCatalogue.h"
#include "support/TestSupport.h"

// What the compile would write otherwise than the file holds, and what a description writer
// would refuse, the project check refuses first, with its own message: texts longer than
// their device fields, station names the GSDML refuses, list positions the window cannot
// show, M-Bus lengths and texts the device cannot read, MIB names that clash, SDO objects
// served twice, DeviceNet slaves that cannot be placed, and ranges no value fits.
namespace {

using Cells = QHash<QString, QString>;

// A type the compile serves whole.
bool compiledType(int type)
{
    // A type counts only when it has a compile rule and the compiler reports no missing parts for
    // it, so every picked type can be both checked and compiled.
    return VariantCatalogue::record(type).compileRule != CompileRule::None && Compiler::missingParts(type).isEmpty();
}

// Walks every catalogue type in its own order and keeps the compiled ones the predicate accepts;
// that order decides which type `firstTypeWhere` returns.
QList<int> typesWhere(bool (*wanted)(int type))
{
    QList<int> list;
    for (int type : VariantCatalogue::allTypes()) {
        if (compiledType(type) && wanted(type))
            list.append(type);
    }
    return list;
}

int firstTypeWhere(bool (*wanted)(int type))
{
    // Gives -1 when no compiled type matches, which is why each caller verifies `type >= 0` before
    // using it.
    return typesWhere(wanted).value(0, -1);
}

// A new project of the type: the general parameters of a new project, the form edited first.
bool newProject(int type, const QString &folder, void (*edit)(ParGenForm &) = nullptr)
{
    // The form starts from a new project's defaults, so every test differs from a fresh project
    // only by what it writes afterwards.
    ParGenForm form(type);
    form.loadDefaults();
    // A type whose new project starts above its own area limit gets the areas it takes.
    if (Controllo_Dati(form).control.startsWith(QLatin1String("E_NB_"))) {
        form.setText(QStringLiteral("E_NB_IN_PROFINET"), QStringLiteral("1023"));
        form.setText(QStringLiteral("E_NB_OUT_PROFINET"), QStringLiteral("1023"));
    }
    // The edit runs after the defaults and the area fix, so it can override either;
    // `parGenTextLength` uses it to choose SNMP version 3 before saving.
    if (edit)
        edit(form);
    // The bin folder is made before saving; if it cannot be made, `&&` stops short and the form is
    // not saved.
    return QDir().mkpath(folder + QStringLiteral("/bin")) && ParGenFile::save(form, folder);
}

// ParGen.xml with the element `key` set to `value` as written (the form would fold or drop it).
bool setKey(const QString &folder, const QString &key, const QString &value)
{
    // Edits the saved file as bytes, bypassing the form, so the value lands exactly as given,
    // capitals or out-of-range numbers included.
    const QString path = ParGenFile::path(folder);
    QByteArray xml = TestSupport::readFile(path);
    const QByteArray open = '<' + key.toLatin1() + '>';
    const QByteArray close = "</" + key.toLatin1() + '>';
    // Only the first `<key>` element is touched; a key written as an empty self-closing element
    // has no `<key>` to find and the function returns false.
    const qsizetype from = xml.indexOf(open);
    const qsizetype to = xml.indexOf(close, from);
    if (from < 0 || to < 0)
        return false;
    // For "<Meter_Par>1</Meter_Par>" set to "odd": from is 0, the open tag is 11 bytes and the
    // close starts at 12, so the one byte "1" becomes "odd".
    xml.replace(from + open.size(), to - from - open.size(), value.toUtf8());
    return TestSupport::writeFile(path, xml);
}

// A table file of the registration's shape: per section its rows, each by attribute name
// (attributes not named are empty).
bool writeTable(const QString &folder, const TableFileSpec &spec, const QList<QList<Cells>> &sections)
{
    // Builds one row list per section of the spec, in the spec's column order, whatever order the
    // cell hashes hold.
    QList<TableFile::Rows> all;
    for (int s = 0; s < spec.sections.size(); ++s) {
        TableFile::Rows rows;
        // `value(s)` yields an empty list for sections the caller did not pass, so those sections
        // are written with no rows.
        for (const Cells &cells : sections.value(s)) {
            TableFile::Row row;
            for (const TableFile::Attribute &a : spec.sections.at(s).attributes)
                row.append(cells.value(a.name));
            rows.append(row);
        }
        all.append(rows);
    }
    return TableFile::write(folder + QLatin1Char('/') + spec.fileName, spec.root, spec.sections, all, {});
}

bool banksContain(const CompileResult &compiled, const QByteArray &text)
{
    // Searches the raw bytes of every compiled bank image and succeeds on the first one that
    // contains the text anywhere.
    for (const BankImage &bank : compiled.files) {
        if (bank.bytes.contains(text))
            return true;
    }
    return false;
}

// --- the SNMP trap lists ---

bool hasMib(int type)
{
    // Only types that have trap lists and a MIB step can be used for the trap text and MIB name
    // tests.
    return SnmpTrapFile::traits(type).hasTraps && VariantCatalogue::hasStep(type, Step::SnmpMib);
}

// A trap row with fixed, accepted values except community and description, the two texts the tests
// vary.
SnmpTrapRow trapRow(const QString &community, const QString &description, bool writeList)
{
    SnmpTrapRow r;
    r.enable = QStringLiteral("Y");
    r.communityName = community;
    r.type = QStringLiteral("Int");
    r.position = QStringLiteral("0");
    r.bit = QStringLiteral("0");
    r.numBits = QStringLiteral("8");
    r.description = description;
    r.conversion = QStringLiteral("None");
    r.mnemonic = QStringLiteral("m");
    // Read rows also get their trigger switches off, a time and an IP address; write rows keep
    // whatever an untouched SnmpTrapRow holds for those fields.
    if (!writeList) {
        r.onChange = r.onCommand = r.onTimer = QStringLiteral("N");
        r.time = QStringLiteral("1000");
        r.ipAddress = QStringLiteral("192.168.0.10");
    }
    return r;
}

// Read rows then write rows, each "community/description".
SnmpTrapTables trapTables(const QStringList &read, const QStringList &write)
{
    // Each entry is split at its first '/': "public/abcdefghijklmnop" gives community "public" and
    // description "abcdefghijklmnop"; any later '/' stays in the description.
    SnmpTrapTables t;
    for (const QString &r : read)
        t.read.append(trapRow(r.section(QLatin1Char('/'), 0, 0), r.section(QLatin1Char('/'), 1), false));
    for (const QString &w : write)
        t.write.append(trapRow(w.section(QLatin1Char('/'), 0, 0), w.section(QLatin1Char('/'), 1), true));
    return t;
}

// --- the M-Bus network ---

QByteArray mbusNetwork(const QString &variableAttributes)
{
    // One enabled node with one enabled variable; the caller's attribute text is pasted raw into
    // the variable element, so each data row chooses type, length and VIF text.
    return "<" + MBusNetworkFile::rootName().toLatin1()
           + "><Nodo Enable_Node=\"1\" Descrizione=\"n\" Node_ID_Type=\"0\" ID_Primary=\"1\" ID_Secondary=\"1\">"
             "<Variabile Enable=\"1\" Desc=\"v\" Fun_Field=\"0\" Position=\"1\" "
           + variableAttributes.toLatin1() + "/></Nodo></" + MBusNetworkFile::rootName().toLatin1() + ">";
}

bool mbusType(int type)
{
    // A type counts as M-Bus when its table files include the M-Bus network file.
    return VariantCatalogue::tableFiles(type).contains(MBusNetworkFile::fileName());
}

// --- the CANopen SDO server ---

Cells serverRow(const QString &index, const QString &subIndex)
{
    // A four-byte object whose bytes go to addresses 0 to 3; only index and sub-index vary between
    // rows.
    return {{"Index", index}, {"SubIndex", subIndex}, {"NByte", "4"}, {"Address_B1", "0"}, {"Address_B2", "1"},
            {"Address_B3", "2"}, {"Address_B4", "3"}, {"Mnemonic", "m"}};
}

bool edsType(int type)
{
    // EDS tests need a CANopen type, since `describe`-style EDS writing is gated on that family.
    return VariantCatalogue::inFamily(Family::CANopen, type);
}

// --- DeviceNet ---

bool deviceNetType(int type)
{
    // DeviceNet types are those whose table files include the DeviceNet net file.
    return VariantCatalogue::tableFiles(type).contains(DeviceNetFiles::netFileName());
}

Cells slave(int id, int nbIn, int nbOut)
{
    // One slave row: its ID and input and output byte counts, with both reset switches off.
    return {{"ID", QString::number(id)}, {"NB_IN", QString::number(nbIn)}, {"NB_OUT", QString::number(nbOut)},
            {"Reset_DeviceNet", "N"}, {"Reset_PROFINET", "N"}};
}

// --- CAN frames ---

bool canType(int type)
{
    // SNMP agent types are left out, so the CAN frame type picked is a PROFINET one with the
    // receive info file.
    return VariantCatalogue::tableFiles(type).contains(CanFrameFiles::recInfoSpec().fileName)
           && !VariantCatalogue::record(type).snmpAgent;
}

// --- the general parameters ---

bool gsdmlStationName(int type)
{
    // True when the type writes a GSDML, is not an SNMP agent and shows the station name box on a
    // fresh form.
    ParGenForm form(type);
    return GsdmlWriter::writesGsdml(type) && !VariantCatalogue::record(type).snmpAgent
           && form.hasControl(QStringLiteral("E_Profinet_Name_Station")) && form.visible(QStringLiteral("E_Profinet_Name_Station"));
}

// Every SNMP text box on screen: version 3 with authentication and privacy chosen.
void snmpVersion3(ParGenForm &form)
{
    // Any control named like an SNMP version, and any security level, is set to list position 2.
    for (const QString &name : form.controlNames()) {
        if (name.endsWith(QLatin1String("_Version")) && name.contains(QLatin1String("SNMP")))
            form.setIndex(name, 2);
        if (name.endsWith(QLatin1String("_Secure_Lev")))
            form.setIndex(name, 2);
    }
    // The pass phrases are filled in a second walk, after every version and level choice has been
    // set.
    for (const QString &name : form.controlNames()) {
        if (name.endsWith(QLatin1String("_Auth_Pass")) || name.endsWith(QLatin1String("_Priv_Pass")))
            form.setText(name, QStringLiteral("passphrase"));
    }
}

// The letters of a text of `n` characters that a name, a pass phrase and a hexadecimal
// pass phrase all take.
QString sampleText(int n)
{
    // Cycles through "abcdef", letters that are valid in a name and also hexadecimal digits; for n
    // = 8 the text is "abcdefab".
    QString text;
    for (int i = 0; i < n; ++i)
        text += QLatin1Char("abcdef"[i % 6]);
    return text;
}

} // namespace

// Each pair of slots is a data table and a test; a data row names the input and the exact message
// expected, an empty message meaning the file must pass.
class TestChecksGateWriters : public QObject {
    Q_OBJECT
private slots:
    // A Community Name or Description of 16 characters: the window's cells take 15, the device
    // keeps 16 bytes ended by a zero, so the compile would run it into the next field.
    void snmpTrapTextLength_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("read");
        QTest::addColumn<QStringList>("write");
        QTest::addColumn<QString>("message");
        // The first compiled type with traps and a MIB; with none, the data function fails before
        // adding rows.
        const int type = firstTypeWhere(&hasMib);
        QVERIFY(type >= 0);
        const QString tail = QStringLiteral(" longer than 15 characters; the device keeps at most 16 bytes of it.");
        // "communitynameof4" is 16 characters, one past the 15 the window takes, and is refused in
        // row 1 of the read list.
        QTest::newRow("read community") << type << QStringList{"communitynameof4/temp"} << QStringList{}
                                        << "The file SNMP_Trap.xml: row 1 of [SNMP Read] holds a Community Name" + tail;
        QTest::newRow("read description") << type << QStringList{"public/temp", "public/abcdefghijklmnop"} << QStringList{}
                                          << "The file SNMP_Trap.xml: row 2 of [SNMP Read] holds a Description" + tail;
        QTest::newRow("write description") << type << QStringList{"public/temp"} << QStringList{"public/abcdefghijklmnop"}
                                           << "The file SNMP_Trap.xml: row 1 of [SNMP Write] holds a Description" + tail;
        // Both texts are exactly 15 characters, the longest the device field holds with its ending
        // zero.
        QTest::newRow("15 characters fit") << type << QStringList{"communitynameof/abcdefghijklmno"} << QStringList{}
                                           << QString();
    }

    void snmpTrapTextLength()
    {
        QFETCH(int, type);
        QFETCH(QStringList, read);
        QFETCH(QStringList, write);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(newProject(type, dir.path()));
        // The trap file is written through its own writer for the type, so only the texts under
        // test can make the check fail.
        QVERIFY(SnmpTrapFile::write(dir.filePath(SnmpTrapFile::fileName()), trapTables(read, write), type));
        const ProjectCheckResult checked = ProjectChecks::run(type, dir.path());
        QCOMPARE(checked.message, message);
        // An empty expected message means the file must pass; only then is the compile run.
        if (message.isEmpty()) {
            // The longest text is compiled whole, its field ended by a zero.
            const CompileResult compiled = Compiler::compile(type, dir.path());
            QVERIFY2(compiled.ok, qPrintable(compiled.message));
            // The 15-character community is followed by a zero byte in some bank, showing it was
            // compiled whole and ended inside its field.
            QVERIFY(banksContain(compiled, QByteArray("communitynameof") + '\0'));
            return;
        }
        // On refusal the check must also name the trap file as the file at fault.
        QCOMPARE(checked.file, SnmpTrapFile::fileName());
    }

    // Descriptions the MIB writer refuses: a fixed name of the module, two names that differ
    // only in letter case. The check refuses them with the writer's own message.
    void mibNames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("read");
        QTest::addColumn<QStringList>("write");
        QTest::addColumn<QString>("message");
        // Every type with a MIB gets the same rows: descriptions equal to fixed module names, a
        // letter-case clash, and a passing pair.
        for (int type : typesWhere(&hasMib)) {
            const QString t = QString::number(type);
            QTest::addRow("type %d gateway", type) << type << QStringList{"public/gateway"} << QStringList{}
                                                   << "SNMP Read row 1: the Description \"gateway\" gives the same MIB name as \"gateway\".";
            QTest::addRow("type %d traps", type) << type << QStringList{"public/temp", "public/traps"} << QStringList{}
                                                 << "SNMP Read row 2: the Description \"traps\" gives the same MIB name as \"traps\".";
            QTest::addRow("type %d trapval1", type) << type << QStringList{"public/trapval1"} << QStringList{}
                                                    << "SNMP Read row 1: the Description \"trapval1\" gives the same MIB name as \"trapval1\".";
            // The letter-case row needs a write list, since "tEMP" is a write row clashing with
            // the read row "temp".
            if (SnmpTrapFile::traits(type).writeList)
                QTest::addRow("type %d letter case", type)
                    << type << QStringList{"public/temp"} << QStringList{"public/tEMP"}
                    << "SNMP Write row 1: the Description \"tEMP\" gives the same MIB name as \"temp\".";
            QTest::addRow("type %d distinct names", type) << type << QStringList{"public/temp", "public/level"}
                                                          << QStringList{} << QString();
        }
    }

    void mibNames()
    {
        QFETCH(int, type);
        QFETCH(QStringList, read);
        QFETCH(QStringList, write);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(newProject(type, dir.path()));
        QVERIFY(SnmpTrapFile::write(dir.filePath(SnmpTrapFile::fileName()), trapTables(read, write), type));
        const ProjectCheckResult checked = ProjectChecks::run(type, dir.path());
        QCOMPARE(checked.message, message);
        // The MIB writer runs whatever the check said; it must fail exactly when a message is
        // expected, and then with the same text.
        const DescriptorResult mib = MibWriter::write(type, dir.path(), dir.filePath("out.mib"));
        QCOMPARE(mib.ok, message.isEmpty());
        if (!mib.ok) {
            QCOMPARE(checked.file, SnmpTrapFile::fileName());
            QCOMPARE(mib.message, message);
        }
    }

    // The name of station as the file holds it: capitals are refused (the GSDML writer refuses
    // them, the compile would write them), although the box folds what is typed.
    void stationNameAsStored_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("passes");
        // Each GSDML type with a visible station name box gets one refused name and one accepted
        // name.
        for (int type : typesWhere(&gsdmlStationName)) {
            // "Station-A" has capitals and is refused as stored, though the box would fold what is
            // typed.
            QTest::addRow("type %d Station-A", type) << type << "Station-A" << false;
            QTest::addRow("type %d station-a", type) << type << "station-a" << true;
        }
    }

    void stationNameAsStored()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(bool, passes);
        QTemporaryDir dir;
        QVERIFY(newProject(type, dir.path()));
        // Written with `setKey` so the capitals reach the file unchanged, as a hand edit would
        // leave them.
        QVERIFY(setKey(dir.path(), QStringLiteral("PROFINET_NAME_STA"), name));
        const ProjectCheckResult checked = ProjectChecks::run(type, dir.path());
        const DescriptorResult gsdml = GsdmlWriter::write(type, dir.path(), dir.filePath("out.xml"));
        if (passes) {
            QVERIFY2(checked.ok, qPrintable(checked.message));
            QVERIFY2(gsdml.ok, qPrintable(gsdml.message));
            return;
        }
        QCOMPARE(checked.file, QStringLiteral("ParGen.xml"));
        QCOMPARE(checked.control, QStringLiteral("E_Profinet_Name_Station"));
        QCOMPARE(checked.message,
                 "Error PROFINET!! PROFINET Name of Station \"" + name
                     + "\" is not valid: use lower-case letters a-z, digits 0-9 and \"-\", in labels separated by \".\" "
                       "(each label 1 to 63 characters, not beginning or ending with \"-\"), 240 characters at most; "
                       "no blanks, capitals or other signs.");
        // The GSDML refuses the name where it carries it.
        QVERIFY(!gsdml.ok || !TestSupport::readFile(dir.filePath("out.xml")).contains(name.toUtf8()));
    }

    // Every name and pass phrase box on screen, one character past its limit and at its limit:
    // the longer text is refused, the longest the box takes is compiled whole.
    void parGenTextLength_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        // Only compiled types are walked, with SNMP version 3 chosen so that pass phrase boxes are
        // shown.
        for (int type : VariantCatalogue::allTypes()) {
            if (!compiledType(type))
                continue;
            ParGenForm form(type);
            snmpVersion3(form);
            for (const ParGenKey &k : ParGenSchema::keys(type)) {
                // A key is tested when it is stored as text, its box has a length limit above 0
                // and the box is visible.
                if (k.encoding == ParGenEncoding::Text && form.maxLength(k.control) > 0 && form.visible(k.control))
                    QTest::addRow("type %d %s", type, qPrintable(k.key)) << type << k.control << k.key;
            }
        }
    }

    void parGenTextLength()
    {
        QFETCH(int, type);
        QFETCH(QString, control);
        QFETCH(QString, key);
        ParGenForm form(type);
        snmpVersion3(form);
        // The limit is read from a form prepared the same way as the saved project, so it matches
        // the box the project shows.
        const int limit = form.maxLength(control);
        // One character past the limit first, then exactly the limit, each in a fresh folder.
        for (const int length : {limit + 1, limit}) {
            QTemporaryDir dir;
            QVERIFY(newProject(type, dir.path(), &snmpVersion3));
            QVERIFY(setKey(dir.path(), key, sampleText(length)));
            const ProjectCheckResult checked = ProjectChecks::run(type, dir.path());
            if (length > limit) {
                QVERIFY2(!checked.ok, qPrintable(QStringLiteral("%1 characters pass").arg(length)));
                QCOMPARE(checked.control, control);
                // The refusal names the limit, or is the language table's text 1803.
                QVERIFY2(checked.message.endsWith(QStringLiteral(" must have at max %1 characters").arg(limit))
                             || checked.message == Lang::text(1803),
                         qPrintable(checked.message));
                continue;
            }
            QVERIFY2(checked.ok, qPrintable(checked.message));
            const CompileResult compiled = Compiler::compile(type, dir.path());
            QVERIFY2(compiled.ok, qPrintable(compiled.message));
            // Where the compile writes the text it writes all of it (a hexadecimal pass phrase
            // is written as its bytes).
            const QByteArray text = sampleText(length).toLatin1();
            if (banksContain(compiled, text.left(8)))
                QVERIFY(banksContain(compiled, text));
        }
    }

    // A list position the window cannot show: it would show and save the default, while the
    // compile takes the number as it stands (and 2147483647 overflowed its parity code).
    void parGenListPosition_data()
    {
        // The list holds positions 0 to 2, so "2" is the only value here that passes.
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("passes");
        QTest::newRow("largest 32-bit") << "2147483647" << false;
        QTest::newRow("negative") << "-1" << false;
        QTest::newRow("past the list") << "3" << false;
        QTest::newRow("text") << "odd" << false;
        QTest::newRow("beyond 64 bits") << "9223372036854775808" << false;
        QTest::newRow("last item") << "2" << true;
    }

    void parGenListPosition()
    {
        QFETCH(QString, value);
        QFETCH(bool, passes);
        // The first M-Bus type; its Meter_Par key is refused through the parity list control.
        const int type = firstTypeWhere(&mbusType);
        QVERIFY(type >= 0);
        QTemporaryDir dir;
        QVERIFY(newProject(type, dir.path()));
        QVERIFY(setKey(dir.path(), QStringLiteral("Meter_Par"), value));
        const ProjectCheckResult checked = ProjectChecks::run(type, dir.path());
        // The compile runs even on refused values, but only the check's result is compared for
        // them.
        const CompileResult compiled = Compiler::compile(type, dir.path());
        if (passes) {
            QVERIFY2(checked.ok, qPrintable(checked.message));
            QVERIFY2(compiled.ok, qPrintable(compiled.message));
            return;
        }
        QCOMPARE(checked.file, QStringLiteral("ParGen.xml"));
        QCOMPARE(checked.control, QStringLiteral("CB_Parity_Mbus"));
        QCOMPARE(checked.message, QStringLiteral("Error! ParGen.xml: the value of Meter_Par is not a position of its "
                                                 "list (0 to 2); the window would show and save another choice than "
                                                 "the compile takes."));
    }

    // M-Bus variables the device cannot read: the check and the compile refuse them alike, and
    // no length overflows the layout.
    void mbusVariable_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("checkMessage");
        QTest::addColumn<QString>("compileMessage");
        // The check's length message comes from the language table, while the compile words its
        // own; both must refuse the same lengths.
        const QString length = Lang::text(LangIndex::MBusNetwork::MsgLength);
        const QString compileLength =
            QStringLiteral("M_Bus.xml, node 1, variable 1: the attribute \"Length\" is not a data length from 0 to 191.");
        QTest::newRow("length 2147483647") << "Type=\"0\" Dim=\"7\" Length=\"2147483647\"" << length << compileLength;
        QTest::newRow("length 100000") << "Type=\"0\" Dim=\"7\" Length=\"100000\"" << length << compileLength;
        // 192 is the first length past the 0 to 191 range; 191 is the last that passes.
        QTest::newRow("length 192") << "Type=\"0\" Dim=\"7\" Length=\"192\"" << length << compileLength;
        QTest::newRow("length -2147483648") << "Type=\"0\" Dim=\"7\" Length=\"-2147483648\"" << length << compileLength;
        QTest::newRow("length 191") << "Type=\"0\" Dim=\"7\" Length=\"191\"" << QString() << QString();
        // Type 21 carries a VIF text; 255 characters pass and 256 are refused, with the same
        // message from check and compile.
        const QString vif = QStringLiteral("Type=\"21\" Dim=\"0\" VIF_ASCII=\"%1\"");
        const QString vifMessage =
            QStringLiteral("M_Bus.xml, node 1, variable 1: the attribute \"VIF_ASCII\" is longer than 255 characters.");
        QTest::newRow("VIF text of 256") << vif.arg(QString(256, QLatin1Char('v'))) << vifMessage << vifMessage;
        QTest::newRow("VIF text of 255") << vif.arg(QString(255, QLatin1Char('v'))) << QString() << QString();
    }

    void mbusVariable()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, checkMessage);
        QFETCH(QString, compileMessage);
        // Every M-Bus type is run, each in its own folder, since each reads the network file
        // through its own compile.
        const QList<int> types = typesWhere(&mbusType);
        QVERIFY(!types.isEmpty());
        for (int type : types) {
            QTemporaryDir dir;
            QVERIFY(newProject(type, dir.path()));
            QVERIFY(TestSupport::writeFile(dir.filePath(MBusNetworkFile::fileName()), mbusNetwork(attributes)));
            const ProjectCheckResult checked = ProjectChecks::run(type, dir.path());
            QCOMPARE(checked.message, checkMessage);
            const CompileResult compiled = Compiler::compile(type, dir.path());
            QCOMPARE(compiled.message, compileMessage);
            QCOMPARE(compiled.ok, compileMessage.isEmpty());
        }
    }

    // Two SDO server rows of one object: the EDS would describe it twice (the writer refuses)
    // and the device would answer it from one of them only.
    void sdoServerObjectTwice_data()
    {
        QTest::addColumn<QList<Cells>>("read");
        QTest::addColumn<QList<Cells>>("write");
        QTest::addColumn<QString>("message");
        // Two identical read rows serve index 0x2000, sub-index 1 twice; the second row is named.
        QTest::newRow("in one table") << QList<Cells>{serverRow("0x2000", "1"), serverRow("0x2000", "1")} << QList<Cells>{}
                                      << "Error row 2!! [SDO in Read] Index 0x2000 SubIndex 0x01 is already served by row 1 "
                                         "of [SDO in Read]";
        // The write row uses 8193 and "0x01", which are 0x2001 and 1, the object of read row 2, so
        // numbers are compared by value, not by text.
        QTest::newRow("across the tables, written otherwise")
            << QList<Cells>{serverRow("0x2000", "1"), serverRow("0x2001", "1")} << QList<Cells>{serverRow("8193", "0x01")}
            << "Error row 1!! [SDO in Write] Index 0x2001 SubIndex 0x01 is already served by row 2 of [SDO in Read]";
        // Same index, different sub-index: two objects, so the check passes and the EDS is
        // written.
        QTest::newRow("other sub-index") << QList<Cells>{serverRow("0x2000", "1")} << QList<Cells>{serverRow("0x2000", "2")}
                                         << QString();
    }

    void sdoServerObjectTwice()
    {
        QFETCH(QList<Cells>, read);
        QFETCH(QList<Cells>, write);
        QFETCH(QString, message);
        const int type = firstTypeWhere(&edsType);
        QVERIFY(type >= 0);
        QTemporaryDir dir;
        QVERIFY(newProject(type, dir.path()));
        QVERIFY(writeTable(dir.path(), CanopenFiles::sdoServerSpec(), {read, write}));
        const ProjectCheckResult checked = ProjectChecks::run(type, dir.path());
        QCOMPARE(checked.message, message);
        // The EDS writer must succeed exactly when the check passes.
        const DescriptorResult eds = EdsWriter::write(type, dir.path(), dir.filePath("out.eds"), QDateTime::currentDateTime());
        QCOMPARE(eds.ok, message.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(checked.file, CanopenFiles::sdoServerSpec().fileName);
    }

    // DeviceNet slaves whose data would start beyond the 16-bit positions of the gathered data:
    // the check refuses them with the compile's own message.
    void deviceNetPlacement_data()
    {
        QTest::addColumn<QList<Cells>>("slaves");
        QTest::addColumn<QString>("message");
        // Slaves 1 and 2 take 65535 input bytes each, so slave 3 would start at 65535 + 65535 =
        // 131070.
        QTest::newRow("input") << QList<Cells>{slave(1, 65535, 1), slave(2, 65535, 1), slave(3, 1, 1)}
                               << "DNETM_Net.xml, row 3: the slave would start at input position 131070 of the gathered "
                                  "data; the device counts positions up to 65535 only.";
        // Slave 1 takes 65535 output bytes and slave 2 one more, so slave 3 would start at 65535 +
        // 1 = 65536.
        QTest::newRow("output") << QList<Cells>{slave(1, 1, 65535), slave(2, 1, 1), slave(3, 1, 1)}
                                << "DNETM_Net.xml, row 3: the slave would start at output position 65536 of the gathered "
                                   "data; the device counts positions up to 65535 only.";
        // Slave 2 starts at 65535, the last position the device counts, so this file passes.
        QTest::newRow("the last start fits") << QList<Cells>{slave(1, 65535, 65535), slave(2, 65535, 65535)} << QString();
    }

    void deviceNetPlacement()
    {
        QFETCH(QList<Cells>, slaves);
        QFETCH(QString, message);
        const int type = firstTypeWhere(&deviceNetType);
        QVERIFY(type >= 0);
        QTemporaryDir dir;
        QVERIFY(newProject(type, dir.path()));
        QVERIFY(writeTable(dir.path(), DeviceNetFiles::netSpec(), {slaves}));
        const ProjectCheckResult checked = ProjectChecks::run(type, dir.path());
        QCOMPARE(checked.message, message);
        const CompileResult compiled = Compiler::compile(type, dir.path());
        // Check and compile must give the same message, empty when the slaves fit.
        QCOMPARE(compiled.message, message);
        if (!message.isEmpty())
            QCOMPARE(checked.file, DeviceNetFiles::netFileName());
    }

    // The compile reads the general parameters without the check (the command line compiles
    // on its own): areas of -2147483648 bytes are refused by the check, and the compile refuses
    // the byte mapped into them without a bound below 0 and without overflowing.
    void compileAreaOfNoByte_data()
    {
        QTest::addColumn<bool>("deviceNet");
        QTest::addColumn<QString>("message");
        QTest::newRow("CAN frame byte") << false
                                        << "CAN_Rec_Info.xml, row 1: byte 1 of the frame 0x101 goes to 0, outside the data "
                                           "area of 0 bytes (only 65535 for none).";
        QTest::newRow("DeviceNet slave byte")
            << true
            << "DNETM_DefOff.xml: Error in ByteIN! The offset 5 of byte 0 of the slave ID = 1 is outside the PROFINET "
               "array, which holds no byte.";
    }

    void compileAreaOfNoByte()
    {
        QFETCH(bool, deviceNet);
        QFETCH(QString, message);
        const int type = deviceNet ? firstTypeWhere(&deviceNetType) : firstTypeWhere(&canType);
        QVERIFY(type >= 0);
        QTemporaryDir dir;
        QVERIFY(newProject(type, dir.path()));
        // Both PROFINET areas get the smallest 32-bit value, written raw so the form cannot
        // correct it.
        QVERIFY(setKey(dir.path(), QStringLiteral("PROFINET_NB_IN"), QStringLiteral("-2147483648")));
        QVERIFY(setKey(dir.path(), QStringLiteral("PROFINET_NB_OUT"), QStringLiteral("-2147483648")));
        if (deviceNet) {
            // One slave with one input byte and an offset file mapping that byte to position 5.
            QVERIFY(writeTable(dir.path(), DeviceNetFiles::netSpec(), {{slave(1, 1, 0)}}));
            QVERIFY(TestSupport::writeFile(dir.filePath(DeviceNetFiles::offsetFileName()),
                                           "<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"5\" Mnemonic=\"\"/></ByteIN>"
                                           "<ByteOUT/></Nodo_DNET></Define_Offset>"));
        } else {
            // One 11-bit receive frame 0x101 of one byte, with byte 1 of its info row mapped to
            // position 0.
            QVERIFY(writeTable(dir.path(), CanFrameFiles::recFramesSpec(),
                               {{{{"Cob_Id", "0x101"}, {"Type", "2.0A (11 bits)"}, {"Dimension", "1"}, {"TimeOut", "0"},
                                  {"Mnemonic", "m"}}}}));
            QVERIFY(writeTable(dir.path(), CanFrameFiles::recInfoSpec(), {{{{"B1", "0"}}}}));
        }
        const ProjectCheckResult checked = ProjectChecks::run(type, dir.path());
        // The check stops at ParGen.xml because of the areas, before reading the mapping files.
        QVERIFY(!checked.ok);
        QCOMPARE(checked.file, QStringLiteral("ParGen.xml"));
        // The compile runs anyway and must refuse the mapped byte with a message that shows no
        // negative bound.
        const CompileResult compiled = Compiler::compile(type, dir.path());
        QCOMPARE(compiled.message, message);
    }

    // A range whose upper bound is an area less what the value reserves: an area smaller than
    // that is named with the bytes it needs, never with a bound below 0.
    void noNegativeBound_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<int>("modbusPolls");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("control");
        // An output area of 7 bytes with diagnosis ticked must be named as needing 8, not given an
        // empty range.
        QTest::newRow("diagnosis") << 8 << QStringList{"CB_PROFINET_En_Diagnostic"} << QStringList{"E_NB_OUT_PROFINET=7"} << 0
                                   << "Error PROFINET!! To use the Diagnosis Address the Profinet needs in Output at least 8 bytes"
                                   << "E_NB_OUT_PROFINET";
        QTest::newRow("CANopen command") << 8 << QStringList{"CB_PROFINET_CANopen_CMD"} << QStringList{"E_NB_OUT_PROFINET=13"} << 0
                                         << "Error PROFINET!! To use the CANopen CMD Index the Profinet needs in Output at least 14 bytes"
                                         << "E_NB_OUT_PROFINET";
        QTest::newRow("status byte") << 8 << QStringList{"CB_PROFINET_En_Status_Byte"} << QStringList{"E_NB_OUT_PROFINET=1"} << 0
                                     << "Error PROFINET!! To use the Status Byte the Profinet needs in Output at least 2 bytes"
                                     << "E_NB_OUT_PROFINET";
        QTest::newRow("ID and baud rate") << 8 << QStringList{"CB_CANopen_ID_BAUD_Profinet"} << QStringList{"E_NB_IN_PROFINET=1"}
                                          << 0
                                          << "Error CANopen!! To use the Address of ID Device and Baudrate the Profinet needs "
                                             "in Input at least 2 bytes"
                                          << "E_NB_IN_PROFINET";
        // A captureless lambda converts to the function pointer `firstTypeWhere` takes; it picks a
        // PROFINET type whose polls are counted by Modbus access.
        const int modbus = firstTypeWhere([](int type) {
            return VariantCatalogue::record(type).pollCount == PollCount::ModbusAccess
                   && !VariantCatalogue::record(type).snmpAgent;
        });
        QVERIFY(modbus >= 0);
        // 65661 polls with a 135-byte input area: 135 less 65661 would be a bound below 0, so the
        // message names the 65661 bytes needed instead.
        QTest::newRow("Modbus polls") << modbus << QStringList{"CB_PROFINET_En_Modbus_Poll"}
                                      << QStringList{"E_NB_IN_PROFINET=135", "E_PROFINET_ModPolls_Address=0"} << 65661
                                      << "Error PROFINET!! To use the Modbus Polls Address the Profinet needs in Input at "
                                         "least 65661 bytes"
                                      << "E_NB_IN_PROFINET";
        // One poll leaves 135 - 1 = 134 as the upper bound, so address 136 is refused with the
        // range 0 to 134.
        QTest::newRow("Modbus polls that fit") << modbus << QStringList{"CB_PROFINET_En_Modbus_Poll"}
                                               << QStringList{"E_NB_IN_PROFINET=135", "E_PROFINET_ModPolls_Address=136"} << 1
                                               << "Error PROFINET!! Modbus Polls Address must be between 0 and 134"
                                               << "E_PROFINET_ModPolls_Address";
    }

    void noNegativeBound()
    {
        QFETCH(int, type);
        QFETCH(QStringList, ticks);
        QFETCH(QStringList, edits);
        QFETCH(int, modbusPolls);
        QFETCH(QString, message);
        QFETCH(QString, control);
        // No files are written here; the general check runs directly on a form built from the
        // ticks and edits.
        ParGenForm form(type);
        for (const QString &tick : ticks)
            form.setChecked(tick, true);
        for (const QString &edit : edits)
            form.setText(edit.section(QLatin1Char('='), 0, 0), edit.section(QLatin1Char('='), 1));
        // The poll count is set on the form, since the polls bound depends on it.
        form.setNumModbusPolls(modbusPolls);
        const ParGenCheckResult r = Controllo_Dati(form);
        QCOMPARE(r.message, message);
        QCOMPARE(r.control, control);
    }
};

QTEST_GUILESS_MAIN(TestChecksGateWriters)
#include "tst_checks_gate_writers.moc"
