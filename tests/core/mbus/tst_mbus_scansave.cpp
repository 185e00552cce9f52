/*
 * Tests saving scanned M-Bus meters. Meters and values are built in memory, written by
 * MBusScanSave::write into an M_Bus.xml in a temporary folder, and read back four ways: through
 * ProjectXml, as raw text to check attribute order, through the editor's MBusNetworkFile reader,
 * and through the compiler. Separate cases pin the data-field to Dim and register mapping, Add
 * versus Replace on an existing file, and the quoting used by the CSV export.
 */
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/compiler/Compiler.h"
#include "core/mbus/MBusDecoder.h"
#include "core/mbus/MBusNetworkFile.h"
#include "core/mbus/MBusScanSave.h"
#include "core/shell/ProjectXml.h"
#include "support/TestSupport.h"

namespace {

// Builds one scanned value from its M-Bus data field, function field and errata flag; the
// description is fixed, and nbyte is 5, the length the dimension table also passes to registersOf.
TVariable_MBus value(int dataField, int function = 0, bool errata = false)
{
    TVariable_MBus v;
    v.dimension = dataField;
    v.function_fild = function;
    v.errata = errata;
    v.type_data = 0;
    v.Desc_Type_Data = QStringLiteral("Energy (Wh)");
    v.nbyte = 5;
    return v;
}

// Wraps values into a meter with the given primary and secondary address; the primary is narrowed
// to quint16.
TSlave_MBus meter(int primary, const QString &secondary, const QList<TVariable_MBus> &values)
{
    TSlave_MBus m;
    m.Primary_Addresss = quint16(primary);
    m.Secondary_Addresss = secondary;
    m.List_Var = values;
    return m;
}

// The read result is held in a static so that the document behind the returned element outlives
// this call; each call overwrites it.
QDomElement rootOf(const QString &path)
{
    static ProjectXml::ReadResult keep;
    keep = ProjectXml::read(path);
    return keep.root;
}

// The attribute names of the first start tag `<tag ` in the file, in the order written.
QStringList attributes(const QString &path, const char *tag)
{
    // Text is searched for "<tag " with the trailing space, so a longer tag name that starts with
    // the same letters does not match.
    const QString text = QString::fromUtf8(TestSupport::readFile(path));
    const qsizetype at = text.indexOf(QLatin1Char('<') + QLatin1String(tag) + QLatin1Char(' '));
    const QString start = text.mid(at, text.indexOf(QLatin1Char('>'), at) - at);
    QStringList names;
    // A DOM element does not report attribute order, so names are taken from the raw start tag as
    // each word directly followed by =".
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("(\\w+)=\"")).globalMatch(start);
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

} // namespace

class TestMBusScanSave : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a data field, the Dim code it maps to, and its register count at length 5;
    // for example, 24-bit (3) gives Dim 4 and two registers, while no data (0) and special (15)
    // give Dim 255 and zero registers.
    void dimensionAndRegisters_data()
    {
        QTest::addColumn<int>("dataField");
        QTest::addColumn<int>("dim");
        QTest::addColumn<int>("registers");
        QTest::newRow("8-bit") << 1 << 0 << 1;
        QTest::newRow("2-digit BCD") << 9 << 0 << 1;
        QTest::newRow("16-bit") << 2 << 1 << 1;
        QTest::newRow("24-bit") << 3 << 4 << 2;
        QTest::newRow("6-digit BCD") << 11 << 4 << 2;
        QTest::newRow("32-bit real") << 5 << 6 << 2;
        QTest::newRow("48-bit") << 6 << 5 << 3;
        QTest::newRow("12-digit BCD") << 14 << 5 << 3;
        QTest::newRow("64-bit") << 7 << 3 << 4;
        QTest::newRow("variable length 5: 3") << 13 << 7 << 3;
        QTest::newRow("no data") << 0 << 255 << 0;
        QTest::newRow("special") << 15 << 255 << 0;
    }
    void dimensionAndRegisters()
    {
        QFETCH(int, dataField);
        QFETCH(int, dim);
        QFETCH(int, registers);
        QCOMPARE(MBusScanSave::dimOf(dataField), dim);
        QCOMPARE(MBusScanSave::registersOf(dataField, 5), registers);
    }

    // For variable length (13), registers are half the length with ties rounded to even, so the
    // results are 2, 2 and 4 rather than a plain round up.
    void variableLengthRoundsHalvesToEven()
    {
        QCOMPARE(MBusScanSave::registersOf(13, 2), 2);   // 1.5 -> 2
        QCOMPARE(MBusScanSave::registersOf(13, 4), 2);   // 2.5 -> 2
        QCOMPARE(MBusScanSave::registersOf(13, 6), 4);   // 3.5 -> 4
    }

    void writesNodesAndVariables()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("M_Bus.xml");
        // Index 0 is 6-digit BCD, 1 is 16-bit with function 1, 2 has errata set, 3 is the special
        // field and 4 is 8-bit.
        QList<TVariable_MBus> values{value(11), value(2, 1), value(4, 0, true), value(15), value(1)};
        values[1].Enable = false;
        values[0].Is_BCD = true;
        QList<TVariable_MBus> many;
        // A third meter carries 101 values; all are expected in the file, with the last one
        // disabled.
        for (int i = 0; i < 101; ++i)
            many << value(1);
        MBusScanSave::Options o;
        // cutAfter counts telegrams, and the file stores one less, so 3 reads back as 2 both here
        // and in the editor's model.
        o.cutAfter = 3;
        o.sndNke = true;
        o.bcdToInt = true;
        const MBusScanSave::Result r = MBusScanSave::write(
            path, {meter(5, "12345678", values), meter(7, "1234ABCD", {value(1)}), meter(9, "00000009", many)},
            {true, true, false}, o, MBusScanSave::Mode::Replace);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.nodes, 3);
        // Only the meter with a hexadecimal secondary address raises a warning, and the warning
        // names that address.
        QCOMPARE(r.warnings.size(), 1);
        QVERIFY(r.warnings.first().contains("1234ABCD"));

        const QDomElement root = rootOf(path);
        QCOMPARE(root.tagName(), QString("M-Bus_Network"));
        QDomElement n1 = root.firstChildElement("Nodo");
        // Attribute order is checked on the raw text, because the DOM loses it.
        QCOMPARE(attributes(path, "Nodo"), (QStringList{"Enable_Node", "ID_Primary", "ID_Secondary", "Node_ID_Type", "Descrizione",
                                             "Send_SND_NKE", "Reset_App", "Cut_After"}));
        QCOMPARE(n1.attribute("Enable_Node"), QString("1"));
        QCOMPARE(n1.attribute("Cut_After"), QString("2"));   // three telegrams typed
        QCOMPARE(n1.attribute("Send_SND_NKE"), QString("1"));
        QDomElement v = n1.firstChildElement("Variabile");
        QCOMPARE(attributes(path, "Variabile"), (QStringList{"Enable", "Position", "Desc", "Type", "VIF_ASCII", "Fun_Field", "Length", "ModReg",
                                            "Dim", "Unit", "StoNumber", "Tariff", "VIFE", "ModScale", "BCDtoINT", "SWAP"}));
        // 6-digit BCD: Dim 4, two registers.
        QCOMPARE(v.attribute("Dim"), QString("4"));
        QCOMPARE(v.attribute("ModReg"), QString("1"));
        QCOMPARE(v.attribute("BCDtoINT"), QString("1"));
        QCOMPARE(v.attribute("Desc"), QString("Energy (Wh) (U0S0T0)"));
        v = v.nextSiblingElement("Variabile");
        // ModReg advances by the previous variable's registers: the BCD value took two starting at
        // 1, so this one starts at 3.
        QCOMPARE(v.attribute("ModReg"), QString("3"));
        QCOMPARE(v.attribute("Fun_Field"), QString("2"));   // maximum
        QCOMPARE(v.attribute("Enable"), QString("0"));      // unticked
        v = v.nextSiblingElement("Variabile");              // the undecodable record is left out
        // Position keeps the record's 1-based index in the meter, so skipping the errata record
        // leaves a gap between 2 and 4.
        QCOMPARE(v.attribute("Position"), QString("4"));
        // The special data field maps to Dim 255, as in the table, and is written disabled.
        QCOMPARE(v.attribute("Dim"), QString("255"));
        QCOMPARE(v.attribute("Enable"), QString("0"));
        v = v.nextSiblingElement("Variabile");
        QCOMPARE(v.attribute("Position"), QString("5"));
        QCOMPARE(v.attribute("Enable"), QString("1"));

        const QDomElement n2 = n1.nextSiblingElement("Nodo");
        QCOMPARE(n2.attribute("Enable_Node"), QString("0"));   // hexadecimal identification
        const QDomElement n3 = n2.nextSiblingElement("Nodo");
        QCOMPARE(n3.attribute("Enable_Node"), QString("0"));   // unticked, its variables kept
        QCOMPARE(n3.elementsByTagName("Variabile").size(), 101);
        QCOMPARE(n3.lastChildElement("Variabile").attribute("Position"), QString("101"));
        QCOMPARE(n3.lastChildElement("Variabile").attribute("Enable"), QString("0"));

        // The editor loads it: nodes enabled as written.
        const MBusNetworkFile::ReadResult model = MBusNetworkFile::read(path, false);
        QVERIFY2(model.ok(), qPrintable(model.error));
        QVERIFY(model.nodes.at(0).Enable);
        QVERIFY(!model.nodes.at(1).Enable);
        QCOMPARE(model.nodes.at(0).Cut_After, quint8(2));
        // Four variables: the five values less the errata record.
        QCOMPARE(model.nodes.at(0).Var_List.size(), 4);
    }

    void addAppendsReplaceReplaces()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("M_Bus.xml");
        MBusScanSave::Options o;
        // Add on a missing file creates it, and a second Add appends a node.
        QVERIFY(MBusScanSave::write(path, {meter(1, "00000001", {value(1)})}, {}, o, MBusScanSave::Mode::Add).ok);
        QVERIFY(MBusScanSave::write(path, {meter(2, "00000002", {value(1)})}, {}, o, MBusScanSave::Mode::Add).ok);
        QCOMPARE(rootOf(path).elementsByTagName("Nodo").size(), 2);
        // Replace drops both earlier nodes and leaves only the new one.
        QVERIFY(MBusScanSave::write(path, {meter(3, "00000003", {value(1)})}, {}, o, MBusScanSave::Mode::Replace).ok);
        QCOMPARE(rootOf(path).elementsByTagName("Nodo").size(), 1);
        QCOMPARE(rootOf(path).firstChildElement("Nodo").attribute("ID_Primary"), QString("3"));

        // Nothing found: nothing written.
        const QByteArray before = TestSupport::readFile(path);
        // An empty meter list succeeds with zero nodes and leaves the file byte for byte
        // unchanged, even in Replace mode.
        const MBusScanSave::Result none = MBusScanSave::write(path, {}, {}, o, MBusScanSave::Mode::Replace);
        QVERIFY(none.ok);
        QCOMPARE(none.nodes, 0);
        QCOMPARE(TestSupport::readFile(path), before);

        // Adding to a file that does not load is refused and leaves it.
        QVERIFY(TestSupport::writeFile(path, "<M-Bus_Network><Nodo>"));
        // Add refuses the unloadable file; the error names M_Bus.xml and the bytes stay as they
        // were.
        const MBusScanSave::Result refused = MBusScanSave::write(path, {meter(4, "4", {value(1)})}, {}, o, MBusScanSave::Mode::Add);
        QVERIFY(!refused.ok);
        QVERIFY(refused.error.contains("M_Bus.xml"));
        QCOMPARE(TestSupport::readFile(path), QByteArray("<M-Bus_Network><Nodo>"));
    }

    void scannedMeterCompiles()
    {
        QByteArray hex, frame;
        // Takes the path of a shared telegram file, or skips this test when it is not available.
        CORMANDER_SHARED_OR_SKIP(telegram, "mbus-frames/ELS_Elster-F96-Plus.hex", "a scanned real meter compiles");
        hex = TestSupport::readFile(telegram);
        QVERIFY(!hex.isEmpty());
        // Hex text is parsed into a frame and decoded into a meter, so the write starts from real
        // decoded values rather than helper-built ones.
        QVERIFY(MBusDecoder::parseHex(hex, frame));
        TSlave_MBus m;
        QVERIFY(MBusDecoder::decodeTelegram(frame, m, MBusDecoder::Context()));
        QVERIFY(!m.List_Var.isEmpty());
        QTemporaryDir dir;
        MBusScanSave::Options o;
        o.cutAfter = 1;
        QVERIFY(MBusScanSave::write(dir.filePath("M_Bus.xml"), {m}, {}, o, MBusScanSave::Mode::Replace).ok);
        const CompileResult r = Compiler::compile(10, dir.path());
        QVERIFY2(r.ok, qPrintable(r.message));
        // bank2.bin is expected as the third compiled file, and it must hold more than a bare node
        // record.
        const QByteArray bank2 = r.files.at(2).bytes;
        QCOMPARE(r.files.at(2).name, QString("bank2.bin"));
        QVERIFY(bank2.size() > 9 + 23);   // one node record and its variables
    }

    // The CSV uses ';' separators and CRLF line ends; a field containing ';', a quote or a newline
    // is quoted, with inner quotes doubled.
    void csvQuotesWhatNeedsIt()
    {
        TSlave_MBus m = meter(5, "12345678", {value(1), value(2)});
        m.descManufacture = "ELS";
        m.descmedium = "Heat; outlet";
        m.List_Var[0].ValueStr = "say \"hi\"";
        m.List_Var[1].ValueStr = "two\nlines";
        m.List_Var[1].storage_number = 3;
        const QByteArray text = MBusScanSave::csv({m});
        // Splitting on '\n' leaves the '\r' at the end of each line.
        const QList<QByteArray> lines = text.split('\n');
        QCOMPARE(lines.first(), QByteArray("Primary;Secondary;Manufacturer;Medium;Value;Storage;Tariff;Subunit;Function;Description;Reading\r"));
        QCOMPARE(lines.at(1), QByteArray("5;12345678;ELS;\"Heat; outlet\";1;0;0;0;;Energy (Wh);\"say \"\"hi\"\"\"\r"));
        // The embedded newline splits this row across two parts, so it is found with contains on
        // the whole text.
        QVERIFY(text.contains("5;12345678;ELS;\"Heat; outlet\";2;3;0;0;;Energy (Wh);\"two\nlines\"\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestMBusScanSave)
#include "tst_mbus_scansave.moc"
