/*
 * Turns a built process image into output for people and PLC tools: a plain listing, JSON, CSV,
 * IEC 61131-3 Structured Text and PLCopen XML, plus the check's warnings. tags() is the shared
 * step of the two PLC formats. It gives each entry a unique identifier and a located address
 * offset by the addressing's bases, and it folds entries that land on one address into the first
 * tag's comment. Overlaps are reported as ranges of consecutive bytes claimed by the same entries,
 * which relies on the image listing them per area in byte order.
 */
#include "core/project/ProcessImageExport.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QXmlStreamWriter>

namespace {

// Names of the configuration skeleton written by both PLC exports; tags() reserves them, together
// with Cycle, so that no variable can clash with them.
const QString kConfiguration = QStringLiteral("Gateway");
const QString kResource = QStringLiteral("GatewayResource");
const QString kTask = QStringLiteral("GatewayTask");
const QString kProgram = QStringLiteral("GatewayProgram");
const QString kInstance = QStringLiteral("GatewayMain");

// The words of IEC 61131-3 (and the data type names) that cannot name a variable.
const QStringList &keywords()
{
    // Split into a list once, on first use. identifier() upper-cases a name before looking it up
    // here, so the match ignores case.
    static const QStringList list = QStringLiteral(
        "ABS ACOS ACTION ADD AND ANY ARRAY ASIN AT ATAN BOOL BY BYTE CASE CONCAT CONFIGURATION CONSTANT COS DATE "
        "DATE_AND_TIME DELETE DINT DIV DO DT DWORD ELSE ELSIF EN END_ACTION END_CASE END_CONFIGURATION END_FOR "
        "END_FUNCTION END_FUNCTION_BLOCK END_IF END_PROGRAM END_REPEAT END_RESOURCE END_STEP END_STRUCT "
        "END_TRANSITION END_TYPE END_VAR END_WHILE ENO EQ EXIT EXP EXPT F_EDGE F_TRIG FALSE FIND FOR FROM FUNCTION "
        "FUNCTION_BLOCK GE GT IF INITIAL_STEP INSERT INT INTERVAL LE LEFT LEN LIMIT LINT LN LOG LREAL LT LWORD MAX "
        "MID MIN MOD MOVE MUL MUX NE NON_RETAIN NOT OF ON OR PRIORITY PROGRAM R_EDGE R_TRIG READ_ONLY READ_WRITE "
        "REAL REPEAT REPLACE RESOURCE RETAIN RETURN RIGHT ROL ROR RS SEL SHL SHR SIN SINGLE SINT SQRT SR STEP "
        "STRING STRUCT SUB TAN TASK THEN TIME TIME_OF_DAY TO TOD TON TOF TP TRANSITION TRUE TRUNC TYPE UDINT UINT "
        "ULINT UNTIL USINT VAR VAR_ACCESS VAR_CONFIG VAR_EXTERNAL VAR_GLOBAL VAR_IN_OUT VAR_INPUT VAR_OUTPUT "
        "VAR_TEMP WCHAR WHILE WITH WORD WSTRING XOR").split(QLatin1Char(' '));
    return list;
}

QString directionText(AreaDirection d)
{
    return d == AreaDirection::Input ? QStringLiteral("%I") : QStringLiteral("%Q");
}

// The entry's bytes (and bits) as the map shows them: "12", "12..15", "12.3", "12.3 (5 bits)".
QString span(const ImageEntry &e)
{
    // The bit's byte is the first byte plus the whole bytes in firstBit. For example, firstBit 11
    // on byte 12 shows "13.3". A single bit shows no count.
    if (e.firstBit >= 0) {
        const int byte = e.first() + e.firstBit / 8;
        QString t = QStringLiteral("%1.%2").arg(byte).arg(e.firstBit % 8);
        if (e.bitCount != 1)
            t += QStringLiteral(" (%1 bits)").arg(e.bitCount);
        return t;
    }
    return e.bytes.size() == 1 ? QString::number(e.first()) : QStringLiteral("%1..%2").arg(e.first()).arg(e.last());
}

// Comment text that cannot end the comment it sits in.
QString commentText(QString text)
{
    // Breaking the comment delimiters with a blank keeps a row name that contains "*)" from
    // closing the comment early. Line breaks become blanks so that each variable stays on one
    // line.
    text.replace(QLatin1String("(*"), QLatin1String("( *")).replace(QLatin1String("*)"), QLatin1String("* )"));
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

QJsonArray overlapsJson(const ProcessImage &image, const QList<ImageOverlap> &list)
{
    // Each overlap lists its entries twice, once as indexes into the entries array and once as the
    // rows they name, in the same order.
    QJsonArray out;
    for (const ImageOverlap &o : list) {
        QJsonArray rows, entries;
        for (int e : o.entries) {
            rows.append(image.entries.at(e).where());
            entries.append(e);
        }
        out.append(QJsonObject{{"key", o.key}, {"byte", o.byte}, {"entries", entries}, {"rows", rows}});
    }
    return out;
}

// Consecutive overlapping bytes of the same rows, as one range each.
struct OverlapRange {
    QString key;
    int first = 0;
    int last = 0;
    QList<int> entries;
};

// Merges an overlap into the previous range only when the key and the entry list match and the
// byte follows directly. Overlaps at 10, 11 and 12 of the same two entries give one range 10..12,
// while a different entry set at 11 splits it.
QList<OverlapRange> ranges(const QList<ImageOverlap> &list)
{
    QList<OverlapRange> out;
    for (const ImageOverlap &o : list) {
        if (!out.isEmpty() && out.last().key == o.key && out.last().last + 1 == o.byte && out.last().entries == o.entries)
            out.last().last = o.byte;
        else
            out.append({o.key, o.byte, o.byte, o.entries});
    }
    return out;
}

// Several runs of one row share its where text, so duplicates are dropped and the first-seen order
// is kept.
QString rowList(const ProcessImage &image, const QList<int> &entries)
{
    QStringList rows;
    for (int e : entries) {
        const QString w = image.entries.at(e).where();
        if (!rows.contains(w))
            rows << w;
    }
    return rows.join(QStringLiteral("; "));
}

QString byteRange(const OverlapRange &r)
{
    return r.first == r.last ? QStringLiteral("byte %1").arg(r.first) : QStringLiteral("bytes %1..%2").arg(r.first).arg(r.last);
}

} // namespace

namespace ProcessImageExport {

// Keeps ASCII letters and digits and folds every other run of characters, non-ASCII letters
// included, into one underscore; leading and trailing underscores are dropped. An empty result
// becomes V, and a leading digit gets V_ in front: "3 Temp (C)" gives V_3_Temp_C.
QString identifier(const QString &text, QStringList &taken)
{
    QString id;
    for (QChar c : text) {
        const bool ok = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                        || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        // Blanks and signs become one underscore: IEC allows no two in a row, none at the end.
        if (ok)
            id += c;
        else if (!id.isEmpty() && !id.endsWith(QLatin1Char('_')))
            id += QLatin1Char('_');
    }
    while (id.endsWith(QLatin1Char('_')))
        id.chop(1);
    if (id.isEmpty())
        id = QStringLiteral("V");
    else if (id.at(0).isDigit())
        id.prepend(QStringLiteral("V_"));
    // A name is taken when it is a keyword or matches a name already given, ignoring case. A clash
    // gets _2, _3 and so on until the name is free, so a second Temp becomes Temp_2.
    auto used = [&taken](const QString &name) {
        if (keywords().contains(name.toUpper()))
            return true;
        for (const QString &t : taken) {
            if (t.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    };
    QString unique = id;
    for (int n = 2; used(unique); ++n)
        unique = id + QLatin1Char('_') + QString::number(n);
    // The chosen name joins taken, so later calls with the same list avoid it.
    taken << unique;
    return unique;
}

// Produces one tag per distinct location, in entry order. An entry that lands on a location
// already given only appends its row to the first tag's comment, so overlapping rows yield a
// single variable.
QList<Tag> tags(const ProcessImage &image, const Addressing &addressing)
{
    QList<Tag> out;
    // Maps a location string to the index of its tag in out.
    QHash<QString, int> byLocation;
    QStringList taken{kConfiguration, kResource, kTask, kProgram, kInstance, QStringLiteral("Cycle")};
    for (int i = 0; i < image.entries.size(); ++i) {
        const ImageEntry &e = image.entries.at(i);
        const bool input = e.direction == AreaDirection::Input;
        const QString prefix = input ? QStringLiteral("%I") : QStringLiteral("%Q");
        // The area byte is shifted by the base of the entry's direction, so one image can be
        // mapped at different PLC start addresses.
        const int byte = e.first() + (input ? addressing.inBase : addressing.outBase);
        QString type = e.typeName();
        // arrayLength is the entry's byte count for arrays and 0 otherwise; plcopen writes an
        // array type only when it is positive.
        int arrayLength = type.startsWith(QLatin1String("ARRAY")) ? int(e.bytes.size()) : 0;
        QString location;
        if (e.type == PlacedType::Bool) {
            // A BOOL is addressed down to its bit: firstBit 10 on byte 4 with an input base of 0
            // gives %IX5.2. A whole-byte BOOL takes bit 0.
            const int bit = e.firstBit < 0 ? 0 : e.firstBit;
            location = QStringLiteral("%1X%2.%3").arg(prefix).arg(byte + bit / 8).arg(bit % 8);
        } else {
            // An array is addressed through its first byte. Other values pick B, W or D by length,
            // and any length other than 1 or 2 takes D.
            const int size = arrayLength > 0 ? 1 : int(e.bytes.size());
            const QChar letter = size == 1 ? QLatin1Char('B') : size == 2 ? QLatin1Char('W') : QLatin1Char('D');
            // With word addressing the index is the byte divided by the size, so a WORD at byte 6
            // becomes %IW3. A WORD at byte 5 cannot be addressed that way and is exported as a
            // two-byte array at %IB5.
            if (addressing.byWord && size > 1 && byte % size != 0) {
                // Not aligned to its size: exported as its bytes.
                type = QStringLiteral("ARRAY [0..%1] OF BYTE").arg(size - 1);
                arrayLength = size;
                location = QStringLiteral("%1B%2").arg(prefix).arg(byte);
            } else {
                // Without word addressing, a DWORD at output byte 4 gives %QD4; with word
                // addressing, a DWORD at byte 8 gives %QD2.
                location = QStringLiteral("%1%2%3").arg(prefix, letter).arg(addressing.byWord ? byte / size : byte);
            }
        }
        const QString where = e.where();
        // A second entry at an existing location adds only its row and name to the first tag's
        // comment and gets no identifier of its own.
        if (auto it = byLocation.constFind(location); it != byLocation.constEnd()) {
            Tag &first = out[*it];
            first.comment += QStringLiteral("; also ") + where + QStringLiteral(" (") + e.name + QLatin1Char(')');
            continue;
        }
        Tag t;
        // Identifiers are made only for kept tags, so a folded entry reserves no name.
        t.identifier = identifier(e.name, taken);
        t.location = location;
        t.type = type;
        t.arrayLength = arrayLength;
        t.comment = where;
        t.entry = i;
        byLocation.insert(location, int(out.size()));
        out.append(t);
    }
    return out;
}

// Lists each area with its entries in entry order, in columns padded on the right to fixed widths.
// Then come overlaps merged into ranges, entries past their area, and skipped rows.
QString text(const ProcessImage &image)
{
    QString out;
    for (const ImageArea &a : image.areas) {
        out += QStringLiteral("%1 area %2, %3 bytes\n").arg(directionText(a.direction), a.key).arg(a.size);
        for (const ImageEntry &e : image.entries) {
            if (e.key != a.key)
                continue;
            out += QStringLiteral("  %1  %2  %3  %4\n").arg(span(e), -16).arg(e.name, -32).arg(e.typeName(), -10).arg(e.where());
        }
    }
    // Collisions and shared bytes are printed as merged ranges, so a multi-byte value that
    // collides gives one line rather than one line per byte.
    for (const OverlapRange &r : ranges(image.collisions))
        out += QStringLiteral("Collision: %1 of %2: %3\n").arg(byteRange(r), r.key, rowList(image, r.entries));
    for (const OverlapRange &r : ranges(image.shared))
        out += QStringLiteral("Shared: %1 of %2: %3\n").arg(byteRange(r), r.key, rowList(image, r.entries));
    for (int e : image.pastArea) {
        const ImageEntry &entry = image.entries.at(e);
        out += QStringLiteral("Past the area: %1 reaches byte %2 of %3\n").arg(entry.where()).arg(entry.last()).arg(entry.key);
    }
    for (const ImageSkip &s : image.skipped)
        out += QStringLiteral("Skipped: %1: %2\n").arg(s.where(), s.reason);
    return out;
}

QJsonObject json(const ProcessImage &image)
{
    QJsonArray areas, entries, past, skipped;
    for (const ImageArea &a : image.areas)
        areas.append(QJsonObject{{"key", a.key}, {"direction", directionText(a.direction)}, {"size", a.size}});
    // bits is null for whole-byte entries and [firstBit, bitCount] otherwise, so readers can tell
    // the two apart without checking the type.
    for (const ImageEntry &e : image.entries) {
        QJsonArray bytes;
        for (int b : e.bytes)
            bytes.append(b);
        QJsonValue bits = QJsonValue::Null;
        if (e.firstBit >= 0)
            bits = QJsonArray{e.firstBit, e.bitCount};
        entries.append(QJsonObject{{"file", e.file}, {"section", e.section}, {"row", e.row}, {"key", e.key},
                                   {"direction", directionText(e.direction)}, {"bytes", bytes}, {"bits", bits},
                                   {"name", e.name}, {"type", e.typeName()}});
    }
    // pastArea holds indexes into the entries array written above.
    for (int e : image.pastArea)
        past.append(e);
    for (const ImageSkip &s : image.skipped)
        skipped.append(QJsonObject{{"file", s.file}, {"section", s.section}, {"row", s.row}, {"reason", s.reason}});
    return QJsonObject{{"areas", areas},
                       {"entries", entries},
                       {"collisions", overlapsJson(image, image.collisions)},
                       {"shared", overlapsJson(image, image.shared)},
                       {"pastArea", past},
                       {"skipped", skipped}};
}

// A leading =, +, - or @ gets an apostrophe so that a spreadsheet takes the cell as text. Cells
// with a comma, a quote or a line break are then quoted, with inner quotes doubled; for example,
// a,b becomes "a,b".
QString csvCell(const QString &text)
{
    QString cell = text;
    if (!cell.isEmpty() && QStringLiteral("=+-@").contains(cell.at(0)))
        cell.prepend(QLatin1Char('\''));
    if (cell.contains(QLatin1Char(',')) || cell.contains(QLatin1Char('"')) || cell.contains(QLatin1Char('\n'))
        || cell.contains(QLatin1Char('\r')))
        cell = QLatin1Char('"') + cell.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    return cell;
}

// Byte and Bit follow span(): for bits they give the bit's own byte and its position in it, and
// Length counts bits. Whole-byte rows leave Bit empty and give Length in bytes.
QByteArray csv(const ProcessImage &image)
{
    QString out = QStringLiteral("Name,Direction,Byte,Bit,Length,Type,Source row\r\n");
    for (const ImageEntry &e : image.entries) {
        const bool bits = e.firstBit >= 0;
        const QStringList cells{e.name,
                                directionText(e.direction),
                                QString::number(e.first() + (bits ? e.firstBit / 8 : 0)),
                                bits ? QString::number(e.firstBit % 8) : QString(),
                                bits ? QStringLiteral("%1 bits").arg(e.bitCount) : QStringLiteral("%1 bytes").arg(e.bytes.size()),
                                e.typeName(),
                                e.where()};
        QStringList quoted;
        for (const QString &c : cells)
            quoted << csvCell(c);
        out += quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // UTF-8 with CR LF line ends; no byte order mark is added.
    return out.toUtf8();
}

// Writes a minimal program that toggles Cycle, then a configuration whose resource declares every
// tag as a located global with its rows as comment, then a 100 ms task running the program
// instance. The VAR_GLOBAL block is left out when there are no tags.
QByteArray structuredText(const ProcessImage &image, const Addressing &addressing)
{
    const QList<Tag> list = tags(image, addressing);
    QString out = QStringLiteral("(* The gateway's process image: one located variable per value *)\n\n");
    out += QStringLiteral("PROGRAM %1\n  VAR\n    Cycle : BOOL;\n  END_VAR\n  Cycle := NOT Cycle;\nEND_PROGRAM\n\n").arg(kProgram);
    out += QStringLiteral("CONFIGURATION %1\n  RESOURCE %2 ON PLC\n").arg(kConfiguration, kResource);
    if (!list.isEmpty()) {
        out += QStringLiteral("    VAR_GLOBAL\n");
        // Each tag gives one line, for example "Temp AT %IW3 : WORD; (* file, row 2 *)".
        for (const Tag &t : list)
            out += QStringLiteral("      %1 AT %2 : %3; (* %4 *)\n").arg(t.identifier, t.location, t.type, commentText(t.comment));
        out += QStringLiteral("    END_VAR\n");
    }
    out += QStringLiteral("    TASK %1(INTERVAL := T#100ms, PRIORITY := 0);\n").arg(kTask);
    out += QStringLiteral("    PROGRAM %1 WITH %2 : %3;\n").arg(kInstance, kTask, kProgram);
    out += QStringLiteral("  END_RESOURCE\nEND_CONFIGURATION\n");
    return out.toUtf8();
}

// Writes the same tags as PLCopen XML: empty type and POU lists, then a configuration and resource
// holding the tags as global variables. Each variable is typed by an element named after its type,
// or by a 0-based BYTE array, and carries its comment as an XHTML paragraph.
QByteArray plcopen(const ProcessImage &image, const Addressing &addressing)
{
    const QList<Tag> list = tags(image, addressing);
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    const QString ns = QStringLiteral("http://www.plcopen.org/xml/tc6_0201");
    const QString xhtml = QStringLiteral("http://www.w3.org/1999/xhtml");
    xml.writeDefaultNamespace(ns);
    xml.writeNamespace(xhtml, QStringLiteral("xhtml"));
    xml.writeStartElement(ns, QStringLiteral("project"));
    xml.writeEmptyElement(ns, QStringLiteral("fileHeader"));
    xml.writeAttribute(QStringLiteral("companyName"), QStringLiteral("Tornav"));
    xml.writeAttribute(QStringLiteral("productName"), QStringLiteral("Cormander"));
    xml.writeAttribute(QStringLiteral("productVersion"), QStringLiteral("1"));
    // Stamped with the current UTC time, so two exports of one image differ in this attribute.
    xml.writeAttribute(QStringLiteral("creationDateTime"),
                       QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    xml.writeStartElement(ns, QStringLiteral("contentHeader"));
    xml.writeAttribute(QStringLiteral("name"), kConfiguration);
    xml.writeStartElement(ns, QStringLiteral("coordinateInfo"));
    // Each of the three graphical languages gets a scaling of 1 by 1.
    for (const char *language : {"fbd", "ld", "sfc"}) {
        xml.writeStartElement(ns, QLatin1StringView(language));
        xml.writeEmptyElement(ns, QStringLiteral("scaling"));
        xml.writeAttribute(QStringLiteral("x"), QStringLiteral("1"));
        xml.writeAttribute(QStringLiteral("y"), QStringLiteral("1"));
        xml.writeEndElement();
    }
    xml.writeEndElement(); // coordinateInfo
    xml.writeEndElement(); // contentHeader
    xml.writeStartElement(ns, QStringLiteral("types"));
    xml.writeEmptyElement(ns, QStringLiteral("dataTypes"));
    xml.writeEmptyElement(ns, QStringLiteral("pous"));
    xml.writeEndElement(); // types
    xml.writeStartElement(ns, QStringLiteral("instances"));
    xml.writeStartElement(ns, QStringLiteral("configurations"));
    xml.writeStartElement(ns, QStringLiteral("configuration"));
    xml.writeAttribute(QStringLiteral("name"), kConfiguration);
    xml.writeStartElement(ns, QStringLiteral("resource"));
    xml.writeAttribute(QStringLiteral("name"), kResource);
    // globalVars is written only when there are tags, matching the Structured Text export.
    if (!list.isEmpty()) {
        xml.writeStartElement(ns, QStringLiteral("globalVars"));
        for (const Tag &t : list) {
            xml.writeStartElement(ns, QStringLiteral("variable"));
            xml.writeAttribute(QStringLiteral("name"), t.identifier);
            xml.writeAttribute(QStringLiteral("address"), t.location);
            xml.writeStartElement(ns, QStringLiteral("type"));
            if (t.arrayLength > 0) {
                xml.writeStartElement(ns, QStringLiteral("array"));
                xml.writeEmptyElement(ns, QStringLiteral("dimension"));
                xml.writeAttribute(QStringLiteral("lower"), QStringLiteral("0"));
                xml.writeAttribute(QStringLiteral("upper"), QString::number(t.arrayLength - 1));
                xml.writeStartElement(ns, QStringLiteral("baseType"));
                xml.writeEmptyElement(ns, QStringLiteral("BYTE"));
                xml.writeEndElement();
                xml.writeEndElement();
            } else {
                xml.writeEmptyElement(ns, t.type);
            }
            xml.writeEndElement(); // type
            xml.writeStartElement(ns, QStringLiteral("documentation"));
            xml.writeTextElement(xhtml, QStringLiteral("p"), t.comment);
            xml.writeEndElement();
            xml.writeEndElement(); // variable
        }
        xml.writeEndElement(); // globalVars
    }
    xml.writeEndElement(); // resource
    xml.writeEndElement(); // configuration
    xml.writeEndElement(); // configurations
    xml.writeEndElement(); // instances
    xml.writeEndElement(); // project
    xml.writeEndDocument();
    return bytes;
}

// Warns only about input collisions and entries past their area; shared output bytes and skipped
// rows give no warning. The area size prints as 0 when the entry's key has no area.
QStringList warnings(const ProcessImage &image)
{
    QStringList out;
    for (const OverlapRange &r : ranges(image.collisions))
        out << QStringLiteral("Warning: %1 of the PLC input area %2 is written by more than one row: %3")
                   .arg(byteRange(r), r.key, rowList(image, r.entries));
    for (int e : image.pastArea) {
        const ImageEntry &entry = image.entries.at(e);
        const ImageArea *area = image.area(entry.key);
        out << QStringLiteral("Warning: %1 reaches byte %2, past the %3 bytes of the area %4")
                   .arg(entry.where())
                   .arg(entry.last())
                   .arg(area ? area->size : 0)
                   .arg(entry.key);
    }
    return out;
}

} // namespace ProcessImageExport
