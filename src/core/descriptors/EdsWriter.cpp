/*
 * Builds the CANopen EDS text for a converter from the project's PDO and SDO-server tables and
 * writes it out. `write` runs the steps in the order they depend on: `readProject` fills an
 * `Input` from the two XML files, `check` rejects input that would give an invalid or ambiguous
 * file, and `document` renders it. `buildSections` alone decides the file's layout. It turns the
 * input into an ordered list of `Section`s, which `document` prints and `check` also walks to find
 * repeated section names. The PDO lists are cut to `MaxPdos` before anything is laid out.
 */
#include "core/descriptors/EdsWriter.h"

#include <QDir>
#include <QSet>
#include <algorithm>

#include "core/editors/CanopenFiles.h"
#include "core/project/ExportTarget.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/VariantCatalogue.h"

namespace {

using EdsWriter::Pdo;

// One bracketed block of the file. `name` includes the brackets, `entries` are printed one per
// line, and `blankAfter` decides whether `document` prints an empty line after the block.
struct Section {
    QString name;
    QStringList entries;
    bool blankAfter = true;
};

// Upper-case hex of `value`, zero-padded to `digits`. The mask keeps only the low 4*digits bits,
// so a negative number wraps: hex(-1, 2) is "FF" and hex(0x1403, 4) is "1403".
QString hex(qint64 value, int digits)
{
    return QStringLiteral("%1").arg(quint64(value) & ((quint64(1) << (4 * digits)) - 1), digits, 16, QLatin1Char('0')).toUpper();
}

QString dec(qint64 value)
{
    return QString::number(value);
}

// The identity texts printed in [FileInfo] and [DeviceInfo], all taken from the catalogue row of
// the converter type.
struct Identity {
    QString fileName;
    QString description;
    QString productNumber;
    QString orderCode;
};

// The converter as its catalogue row names it: the file is named after the protocol pair
// ("PROFINET / CANopen" gives "PROFINET_CANopen.eds").
Identity identityOf(int type)
{
    const VariantRecord &r = VariantCatalogue::record(type);
    QString file = r.titleProtocol;
    // The separator is replaced first and any remaining blanks after it, so "A B / C" becomes
    // "A_B_C".
    file.replace(QStringLiteral(" / "), QStringLiteral("_")).replace(QLatin1Char(' '), QLatin1Char('_'));
    return {file + QStringLiteral(".eds"), QStringLiteral("Converter ") + r.titleProtocol,
            QString::number(r.variantNumber), r.hardwareCode};
}

// A variable entry: ParameterName, ObjectType 0x07, DataType, AccessType, DefaultValue (when
// given) and PDOMapping.
QStringList var(const QString &name, const char *dataType, const char *access, const QString &def,
                const char *pdoMapping = "0")
{
    QStringList e{QStringLiteral("ParameterName=") + name, QStringLiteral("ObjectType=0x07"),
                  QStringLiteral("DataType=") + QLatin1String(dataType),
                  QStringLiteral("AccessType=") + QLatin1String(access)};
    // An empty but non-null string would still print "DefaultValue="; only a null one leaves the
    // line out.
    if (!def.isNull())
        e.append(QStringLiteral("DefaultValue=") + def);
    e.append(QStringLiteral("PDOMapping=") + QLatin1String(pdoMapping));
    return e;
}

// Header of a record or array object. `subNumber` counts all its sub-entries including sub0; for
// example, record(3, ...) for [1016] is followed by sub0, sub1 and sub2.
QStringList record(int subNumber, const QString &name, const char *objectType)
{
    return {QStringLiteral("SubNumber=") + dec(subNumber), QStringLiteral("ParameterName=") + name,
            QStringLiteral("ObjectType=") + QLatin1String(objectType)};
}

// Appends the objects every file carries whatever the input, in index order from 1000 to 1280.
// Their texts are literal.
void fixedObjects(QList<Section> &s)
{
    const QString none;  // null: no DefaultValue line
    s.append({"[1000]", var("Device Type", "0x0007", "const", "0x000101A4")});
    s.append({"[1001]", var("Error Register", "0x0005", "ro", "0x00")});
    s.append({"[1005]", var("COB-ID SYNC", "0x0007", "rw", "0x80000080")});
    s.append({"[1006]", var("Communication Cycle Period", "0x0007", "rw", "0x00000000")});
    s.append({"[1008]", var("Manufacturer Device Name", "0x0009", "const", "s1")});
    s.append({"[1014]", var("COB-ID EMCY", "0x0007", "ro", "$NODEID+0x80")});
    s.append({"[1016]", record(3, "Heartbeat Consumer Entries", "0x08")});
    s.append({"[1016sub0]", var("Number of Entries", "0x0005", "ro", "0x02")});
    s.append({"[1016sub1]", var("Consumer Heartbeat Time 1", "0x0007", "rw", "0x00000000")});
    s.append({"[1016sub2]", var("Consumer Heartbeat Time 2", "0x0007", "rw", "0x00000000")});
    s.append({"[1017]", var("Producer Heartbeat Time", "0x0006", "rw", "0x000003E8")});
    s.append({"[1018]", record(5, "Identity Object", "0x09")});
    s.append({"[1018sub0]", var("number of entries", "0x0005", "ro", "0x4")});
    s.append({"[1018sub1]", var("Vendor Id", "0x0007", "ro", none)});
    s.append({"[1018sub2]", var("Product Code", "0x0007", "ro", none)});
    s.append({"[1018sub3]", var("Revision number", "0x0007", "ro", none)});
    s.append({"[1018sub4]", var("Serial number", "0x0007", "ro", none)});
    s.append({"[1029]", record(2, "Error Behaviour", "0x08")});
    s.append({"[1029sub0]", var("Number of Entries", "0x0005", "ro", "1")});
    s.append({"[1029sub1]", var("Communication Error", "0x0005", "rw", "0x0")});
    s.append({"[1280]", record(4, "Client SDO Parameter 1", "0x09")});
    s.append({"[1280sub0]", var("Number of Entries", "0x0005", "ro", "0x03")});
    s.append({"[1280sub1]", var("COB-ID Client -> Server", "0x0007", "rw", none)});
    s.append({"[1280sub2]", var("COB-ID Server -> Client", "0x0007", "rw", none)});
    // The last fixed section is written without the empty line after it.
    s.append({"[1280sub3]", var("Node ID of the SDO Server", "0x0005", "rw", none), false});
}

// Name prefixes of the application object entries, indexed by PDO number. `described` caps each
// list at `MaxPdos`, so every index used stays inside these arrays.
const char *const kReceiveLetters[EdsWriter::MaxPdos] = {
    "b", "c", "d", "e", "f", "g", "h", "j", "k", "i", "aa", "ab", "ac", "ad", "ae",
    "af", "ag", "ah", "ai", "al", "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av"};
const char *const kTransmitLetters[EdsWriter::MaxPdos] = {
    "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "ca", "cb", "cc", "cd", "ce",
    "cf", "cg", "ch", "ci", "cl", "cm", "cn", "co", "cp", "cq", "cr", "cs", "ct", "cu", "cv"};

// Communication parameter record at base+n, with sub0 to sub3. For example, receive PDO n=0 with
// COB-ID 0x181 gives [1400], titled "Receive PDO Communication Parameter 1", with
// "DefaultValue=0x00000181" in sub1.
void communication(QList<Section> &s, int base, int n, const QString &title, const Pdo &pdo)
{
    const QString i = QLatin1Char('[') + hex(base + n, 4);
    s.append({i + "]", record(4, title + dec(n + 1), "0x09")});
    s.append({i + "sub0]", var("Number of Entries", "0x0005", "ro", "0x03")});
    s.append({i + "sub1]", var("COB-ID", "0x0007", "rw", "0x" + hex(pdo.cobId, 8))});
    s.append({i + "sub2]", var("Transmission Type", "0x0005", "rw", "0xFE")});
    s.append({i + "sub3]", var("Inhibit Time", "0x0006", "rw", "0x0")});
}

// Mapping record at base+n. Sub0 holds the dimension, and each sub j maps one byte of the matching
// application object at appBase+n. In the CANopen mapping format the value is the index, then the
// sub-index, then the bit length, so receive n=0, j=2 gives 0x70000208.
void mapping(QList<Section> &s, int base, int appBase, int n, const QString &name, const Pdo &pdo)
{
    const QString m = QLatin1Char('[') + hex(base + n, 4);
    const int d = pdo.dimension;
    // SubNumber d+1 counts sub0 plus the d mapping entries. With dimension 0, only sub0 is
    // written.
    s.append({m + "]", record(d + 1, name, "0x09")});
    s.append({m + "sub0]", var("Number of Entries", "0x0005", "ro", "0x" + hex(d, 2))});
    for (int j = 1; j <= d; ++j) {
        s.append({m + "sub" + dec(j) + "]",
                  var("Mapping Entry " + dec(j), "0x0007", "ro", "0x" + hex(appBase + n, 4) + hex(j, 2) + "08")});
    }
}

// Application object at base+n, whose d byte entries are what the mapping objects point to. Each
// entry is named by the PDO's prefix and the entry number (prefix p with j=3 gives p3). Unlike
// every other entry in the file, these are mappable (PDOMapping=1).
void application(QList<Section> &s, int base, int n, const QString &name, const char *letter,
                 const char *countAccess, const char *entryAccess, const Pdo &pdo)
{
    const QString a = QLatin1Char('[') + hex(base + n, 4);
    const int d = pdo.dimension;
    s.append({a + "]", record(d + 1, name + dec(n + 1), "0x08")});
    s.append({a + "sub0]", var("Number of Entries", "0x0005", countAccess, "0x" + hex(d, 2))});
    for (int j = 1; j <= d; ++j)
        s.append({a + "sub" + dec(j) + "]", var(QLatin1String(letter) + dec(j), "0x0005", entryAccess, "0x00", "1")});
}

// All server rows that share one object index; together they become one record section.
struct ManufacturerObject {
    qint32 index;
    QList<EdsWriter::ServerRow> subs;
};

// Objects in order of first appearance, each with its sub-entries sorted by sub-index.
QList<ManufacturerObject> manufacturerObjects(const QList<EdsWriter::ServerRow> &rows)
{
    QList<ManufacturerObject> objects;
    // A linear search over the objects found so far keeps them in order of first appearance. That
    // order fixes both the [ManufacturerObjects] list and the order of the object sections in the
    // body.
    for (const EdsWriter::ServerRow &row : rows) {
        auto it = std::find_if(objects.begin(), objects.end(),
                               [&](const ManufacturerObject &o) { return o.index == row.index; });
        if (it == objects.end())
            objects.append({row.index, {row}});
        else
            it->subs.append(row);
    }
    for (ManufacturerObject &o : objects) {
        // stable_sort keeps rows with equal sub-indexes in input order. `check` rejects such
        // duplicates before any document is built.
        std::stable_sort(o.subs.begin(), o.subs.end(),
                         [](const EdsWriter::ServerRow &a, const EdsWriter::ServerRow &b) { return a.subIndex < b.subIndex; });
    }
    return objects;
}

// Rows past `MaxPdos` are dropped here, and `check` warns about them. mid() with a length beyond
// the list returns the whole list.
QList<Pdo> described(const QList<Pdo> &list)
{
    return list.mid(0, EdsWriter::MaxPdos);
}

// Lays out the whole file in print order. Section names depend only on `input`; `type` and `now`
// change only entry texts. `check` relies on this when it builds the layout with fixed arguments.
QList<Section> buildSections(int type, const EdsWriter::Input &input, const QDateTime &now)
{
    const Identity id = identityOf(type);
    const QList<Pdo> rx = described(input.receive);
    const QList<Pdo> tx = described(input.transmit);
    const QList<ManufacturerObject> objects = manufacturerObjects(input.serverRows);
    // The same date and time stamp is written both as the creation time and as the modification
    // time.
    const QString date = EdsWriter::dateText(now.date());
    const QString time = EdsWriter::timeText(now.time());
    const QString description = id.description;

    QList<Section> s;
    s.append({"[FileInfo]",
              {"FileName=" + id.fileName, "FileVersion=1", "FileRevision=0", "EDSVersion=4.0",
               "Description=" + description, "CreationTime=" + time, "CreationDate=" + date, "CreatedBy=Tornav",
               "ModificationTime=" + time, "ModificationDate=" + date, "ModifiedBy=Tornav"}});
    s.append({"[DeviceInfo]",
              {"VendorName=Tornav", "VendorNumber=0x00", "ProductName=" + description,
               "ProductNumber=" + id.productNumber, "RevisionNumber=0x0",
               "OrderCode=" + id.orderCode, "BaudRate_10=1", "BaudRate_20=1", "BaudRate_50=1",
               "BaudRate_125=1", "BaudRate_250=1", "BaudRate_500=1", "BaudRate_800=0", "BaudRate_1000=1",
               "DynamicChannelsSupported=0", "GroupMessaging=0", "LSS_Supported=0", "Granularity=0",
               "SimpleBootUpSlave=1", "SimpleBootUpMaster=0", "NrOfRXPDO=" + dec(rx.size()),
               "NrOfTXPDO=" + dec(tx.size())}});
    s.append(Section{"[Comments]", {"Lines=0"}});
    s.append({"[DummyUsage]",
              {"Dummy0001=0", "Dummy0002=0", "Dummy0003=0", "Dummy0004=0", "Dummy0005=0", "Dummy0006=0", "Dummy0007=0"}});
    s.append({"[MandatoryObjects]", {"SupportedObjects=3", "1=0x1000", "2=0x1001", "3=0x1018"}});

    // Eight fixed optional objects plus three per PDO. Each receive PDO adds 0x1400+n, 0x1600+n
    // and 0x7000+n; each transmit PDO adds 0x1800+n, 0x1A00+n and 0x7050+n. For example, 2 receive
    // and 1 transmit PDO give SupportedObjects=17, numbered 1 to 17.
    QStringList optional{"SupportedObjects=" + dec(3 * rx.size() + 3 * tx.size() + 8),
                         "1=0x1005", "2=0x1006", "3=0x1008", "4=0x1014", "5=0x1016", "6=0x1017", "7=0x1029", "8=0x1280"};
    // Running entry number, continuing after the eight fixed entries. `list` advances it across
    // all six calls, so the numbering has no gaps.
    int k = 9;
    auto list = [&](int base, qsizetype count) {
        for (int n = 0; n < count; ++n)
            optional.append(dec(k++) + "=0x" + hex(base + n, 4));
    };
    list(0x1400, rx.size());
    list(0x1600, rx.size());
    list(0x1800, tx.size());
    list(0x1A00, tx.size());
    list(0x7000, rx.size());
    // Transmit application objects start at 0x7050. With at most 30 PDOs the receive ones end at
    // 0x701D, so the two ranges never meet.
    list(0x7050, tx.size());
    s.append({"[OptionalObjects]", optional});

    // Each manufacturer object is listed once per index, in order of first appearance.
    QStringList manufacturer{"SupportedObjects=" + dec(objects.size())};
    for (int i = 0; i < objects.size(); ++i)
        manufacturer.append(dec(i + 1) + "=0x" + hex(objects.at(i).index, 4));
    s.append({"[ManufacturerObjects]", manufacturer});

    // The fixed objects precede the PDO objects. The last fixed section has no blank line after
    // it, so whatever section comes next follows it directly.
    fixedObjects(s);

    // Objects are written grouped by kind (all receive communication records, then all receive
    // mappings, and so on), not per PDO. This keeps the body in the same ascending index order as
    // [OptionalObjects].
    for (int n = 0; n < rx.size(); ++n)
        communication(s, 0x1400, n, "Receive PDO Communication Parameter ", rx.at(n));
    for (int n = 0; n < rx.size(); ++n)
        mapping(s, 0x1600, 0x7000, n, "Receive PDO Mapping Parameter", rx.at(n));
    for (int n = 0; n < tx.size(); ++n)
        communication(s, 0x1800, n, "Transmit PDO Communication Parameter ", tx.at(n));
    for (int n = 0; n < tx.size(); ++n)
        mapping(s, 0x1A00, 0x7050, n, "Transmit PDO Mapping Parameter " + dec(n + 1), tx.at(n));
    for (int n = 0; n < rx.size(); ++n)
        application(s, 0x7000, n, "RPDO", kReceiveLetters[n], "ro", "rww", rx.at(n));
    for (int n = 0; n < tx.size(); ++n)
        application(s, 0x7050, n, "TPDO", kTransmitLetters[n], "rw", "rwr", tx.at(n));

    for (const ManufacturerObject &o : objects) {
        const QString x = QLatin1Char('[') + hex(o.index, 4);
        // `subs` is never empty, because each object is created with its first row. After the
        // sort, first and last are the lowest and highest sub-index.
        const qint32 first = o.subs.first().subIndex;
        const qint32 last = o.subs.last().subIndex;
        const qsizetype count = o.subs.size();
        // When the lowest sub-index is not 0, an extra sub0 giving the highest sub-index is added
        // and counted. For example, subs 1, 2 and 5 give SubNumber=4 and a sub0 with
        // DefaultValue=0x05. When a row uses sub 0 itself, no extra sub0 is written.
        s.append({x + "]", {"SubNumber=" + dec(first != 0 ? count + 1 : count), "ParameterName=App Vars",
                            "ObjectType=0x9"}});
        if (first != 0) {
            s.append({x + "sub0]", {"ParameterName=Largest Sub-Index supported", "ObjectType=0x7", "DataType=0x0005",
                                    "AccessType=ro", "DefaultValue=0x" + hex(last, 2), "PDOMapping=0"}});
        }
        for (const EdsWriter::ServerRow &sub : o.subs) {
            QStringList e{"ParameterName=Application Variable", "ObjectType=0x7"};
            // Any size other than 1 or 2 bytes is described as 32 bits; `check` has already
            // limited sizes to 1, 2 or 4.
            if (sub.nByte == 1)
                e += {"DataType=0x0005", "LowLimit=0x00", "HighLimit=0xFF", "DefaultValue=0x00"};
            else if (sub.nByte == 2)
                e += {"DataType=0x0006", "LowLimit=0x0000", "HighLimit=0xFFFF", "DefaultValue=0x0000"};
            else
                e += {"DataType=0x0007", "LowLimit=0x00000000", "HighLimit=0xFFFFFFFF", "DefaultValue=0x00000000"};
            e.append(sub.readOnly ? QStringLiteral("AccessType=ro") : QStringLiteral("AccessType=rw"));
            e.append(QStringLiteral("PDOMapping=0"));
            // Sub-entry names use unpadded upper-case hex, as the fixed sections do: index 0x2000
            // with sub-index 10 gives [2000subA].
            s.append({x + "sub" + QString::number(sub.subIndex, 16).toUpper() + "]", e});
        }
    }
    return s;
}

QString pdoListName(bool transmit)
{
    return transmit ? QStringLiteral("Transmit PDO") : QStringLiteral("Receive PDO");
}

} // namespace

namespace EdsWriter {

// Fills `input` from the project's two tables. Only the Unreadable status stops the read early;
// bad cells are collected and judged after every row has been read.
DescriptorResult readProject(const QString &projectFolder, Input *input)
{
    *input = Input();
    const QDir folder(projectFolder);
    const auto pdo = CanopenFiles::readPdo(folder.filePath(QStringLiteral("PDO_CANopen.xml")));
    if (pdo.status == TableFile::Status::Unreadable) {
        return DescriptorResult::failure(
            QStringLiteral("Error! PDO_CANopen.xml cannot be read (%1). No EDS file was written").arg(pdo.error));
    }
    const auto sdo = CanopenFiles::readSdoServer(folder.filePath(QStringLiteral("SDO_Server_CANopen.xml")));
    if (sdo.status == TableFile::Status::Unreadable) {
        return DescriptorResult::failure(
            QStringLiteral("Error! SDO_Server_CANopen.xml cannot be read (%1). No EDS file was written").arg(sdo.error));
    }
    // Only the cells the EDS describes are read. A cell that does not convert (an empty one
    // included) would be described as a made-up value, so the file is refused instead.
    QString refusal;
    // Converts one cell. On failure only the first bad cell's message is kept, and 0 is returned
    // so the loops can finish; the whole input is then discarded below.
    auto number = [&refusal](const QString &text, const char *file, const QString &table, int row,
                             const char *attribute) {
        const std::optional<qint32> v = IntegerRule::toInt32(text);
        if (!v && refusal.isEmpty()) {
            refusal = QStringLiteral("Error! %1: row %2 of [%3] has the %4 \"%5\", which is not a number. "
                                     "No EDS file was written")
                          .arg(QLatin1String(file)).arg(row).arg(table, QLatin1String(attribute), text);
        }
        return v.value_or(0);
    };
    // Receive rows are read first, then transmit rows. Row numbers in messages count from 1 within
    // each table.
    for (const bool transmit : {false, true}) {
        const QList<PdoRow> &rows = transmit ? pdo.data.transmit : pdo.data.receive;
        QList<Pdo> &list = transmit ? input->transmit : input->receive;
        for (int n = 0; n < rows.size(); ++n) {
            const QString table = pdoListName(transmit);
            list.append(Pdo{number(rows.at(n).cobId, "PDO_CANopen.xml", table, n + 1, "COB-ID"),
                            number(rows.at(n).dimension, "PDO_CANopen.xml", table, n + 1, "Dimension")});
        }
    }
    // Read rows are appended before write rows. Each row records its table, which later picks the
    // message wording and the AccessType.
    for (const bool readOnly : {true, false}) {
        const QList<SdoServerRow> &rows = readOnly ? sdo.data.read : sdo.data.write;
        const QString table = readOnly ? QStringLiteral("SDO in Read") : QStringLiteral("SDO in Write");
        for (int n = 0; n < rows.size(); ++n) {
            const SdoServerRow &row = rows.at(n);
            input->serverRows.append(ServerRow{number(row.index, "SDO_Server_CANopen.xml", table, n + 1, "Index"),
                                               number(row.subIndex, "SDO_Server_CANopen.xml", table, n + 1, "SubIndex"),
                                               number(row.nByte, "SDO_Server_CANopen.xml", table, n + 1, "NByte"),
                                               readOnly});
        }
    }
    // A refused read leaves `input` empty, rather than holding zeros in place of the bad cells.
    if (!refusal.isEmpty()) {
        *input = Input();
        return DescriptorResult::failure(refusal);
    }
    return DescriptorResult::success();
}

QString fileName(int type)
{
    return identityOf(type).fileName;
}

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("MM-dd-yyyy"));
}

// Worked cases: 15:05 gives "03:05PM", 00:10 gives "00:10AM" and 23:59 gives "11:59PM".
QString timeText(const QTime &time)
{
    int hour = time.hour();
    const int minute = time.minute();
    bool pm = false;
    if (hour == 12) {
        // Noon sharp counts as 12:00AM; later minutes of that hour as 00:mmPM.
        if (minute != 0) {
            hour = 0;
            pm = true;
        }
    } else if (hour > 12) {
        hour -= 12;
        pm = true;
    }
    return QStringLiteral("%1:%2%3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(pm ? QStringLiteral("PM") : QStringLiteral("AM"));
}

// Stops at the first problem found, checking in this order: PDO dimensions, server row ranges,
// sizes and duplicates, then section collisions. Warnings are returned only when every check
// passes.
DescriptorResult check(const Input &input)
{
    QStringList warnings;
    for (const bool transmit : {false, true}) {
        const QList<Pdo> &list = transmit ? input.transmit : input.receive;
        // Only the PDOs that will be described are checked. A bad dimension past row `MaxPdos` is
        // not reported, because that row is dropped with a warning.
        for (int n = 0; n < qMin<qsizetype>(list.size(), MaxPdos); ++n) {
            const qint32 d = list.at(n).dimension;
            if (d < 0 || d > 8) {
                return DescriptorResult::failure(
                    QStringLiteral("Error! %1 %2 has the dimension %3; a PDO maps 0 to 8 bytes. No EDS file was written")
                        .arg(pdoListName(transmit)).arg(n + 1).arg(d));
            }
        }
        if (list.size() > MaxPdos) {
            warnings.append(QStringLiteral("Warning! PDO_CANopen.xml holds %1 %2 rows; only the first %3 are described in the EDS file")
                                .arg(list.size()).arg(pdoListName(transmit)).arg(MaxPdos));
        }
    }
    QSet<qint64> seen;
    for (const ServerRow &row : input.serverRows) {
        const QString table = row.readOnly ? QStringLiteral("SDO in Read") : QStringLiteral("SDO in Write");
        // Ranges are checked before the key is built, so the index fits in 16 bits and the
        // sub-index in 8 bits.
        if (row.index < 0 || row.index > 0xFFFF || row.subIndex < 0 || row.subIndex > 0xFF) {
            return DescriptorResult::failure(
                QStringLiteral("Error! An SDO server row [%1] has an index or sub-index out of range. No EDS file was written")
                    .arg(table));
        }
        if (row.nByte != 1 && row.nByte != 2 && row.nByte != 4) {
            return DescriptorResult::failure(
                QStringLiteral("Error! An SDO server row [%1] has %2 bytes; an entry holds 1, 2 or 4. No EDS file was written")
                    .arg(table).arg(row.nByte));
        }
        // Packs the index and sub-index into one key: index 0x2000 with sub-index 3 gives
        // 0x200003. Because the sub-index is at most 0xFF, different pairs never share a key.
        const qint64 key = (qint64(row.index) << 8) | row.subIndex;
        if (seen.contains(key)) {
            return DescriptorResult::failure(
                QStringLiteral("Error! Two SDO server rows have the index 0x%1 and the sub-index 0x%2; the EDS would "
                               "describe the entry [%3sub%4] twice. No EDS file was written")
                    .arg(hex(row.index, 4), hex(row.subIndex, 2), hex(row.index, 4),
                         QString::number(row.subIndex, 16).toUpper()));
        }
        seen.insert(key);
    }
    // A server object that falls on a fixed or PDO object would give that section twice.
    QSet<QString> names;
    // Builds the full layout and looks for a repeated section name. For example, a server row at
    // index 0x1018 yields a second [1018], and one at 0x1400 yields a second [1400] when a receive
    // PDO exists.
    for (const Section &section : buildSections(8, input, QDateTime())) {
        if (names.contains(section.name)) {
            return DescriptorResult::failure(
                QStringLiteral("Error! The SDO server objects collide with the object %1 of the EDS. No EDS file was written")
                    .arg(section.name));
        }
        names.insert(section.name);
    }
    return DescriptorResult::success(warnings);
}

// Prints the sections in order, each name and each entry on its own CR LF line, followed by the
// optional blank line. One more CR LF ends the file.
QByteArray document(int type, const Input &input, const QDateTime &now)
{
    QString text;
    for (const Section &section : buildSections(type, input, now)) {
        text += section.name + QStringLiteral("\r\n");
        for (const QString &entry : section.entries)
            text += entry + QStringLiteral("\r\n");
        if (section.blankAfter)
            text += QStringLiteral("\r\n");
    }
    text += QStringLiteral("\r\n");
    // Every character is ASCII, which the 8-bit code page holds unchanged.
    return text.toLatin1();
}

// On success this returns the result of `check`, so its warnings reach the caller.
DescriptorResult write(int type, const QString &projectFolder, const QString &path, const QDateTime &now)
{
    Input input;
    DescriptorResult r = readProject(projectFolder, &input);
    if (!r.ok)
        return r;
    r = check(input);
    if (!r.ok)
        return r;
    QString error;
    if (!ExportTarget::write(projectFolder, path, document(type, input, now), &error))
        return DescriptorResult::failure(QStringLiteral("Error! Cannot write %1: %2").arg(QDir::toNativeSeparators(path), error));
    return r;
}

} // namespace EdsWriter
