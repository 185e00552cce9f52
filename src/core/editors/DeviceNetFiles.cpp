/*
 * Reads and writes the DeviceNet master's two files. The network table goes through TableFile,
 * using the spec taken from kNet. The offset file goes through TableXml at group depth, one node
 * per root child. slavesFromNet turns network rows into slave records with clamped counts, and
 * applyOffsets then attaches each node's offsets and mnemonics to the slave of the same index. The
 * project check and placeOffsets both follow this path. Saving offsets builds the bytes in
 * offsetsToXml, by hand for plain ASCII and through the stream writer otherwise, and AtomicFile
 * replaces the file. The two registrations put the file names, shapes, checks and placement into
 * the catalogue.
 */
#include "core/editors/DeviceNetFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include "core/editors/DeviceNetChecks.h"
#include "core/editors/TableXml.h"
#include "core/shell/AtomicFile.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/InputFile.h"
#include "core/shell/ProjectXml.h"
#include "core/shell/VariantCatalogue.h"

using TableFile::Attribute;
using TableFile::Missing;
using TableFile::Row;

namespace {

QString at(const Row &cells, int i)
{
    // A row with fewer cells yields empty text for the cells it lacks.
    return i < cells.size() ? cells.at(i) : QString();
}

// A size or ID cell as the slave record holds it; out of range gives 0.
int inRange(const QString &text, int high)
{
    // Text that does not convert gives -1 and so 0, as does a value above high. For example, "300"
    // against 255 gives 0.
    const qint32 v = IntegerRule::toInt32(text, -1);
    return v >= 0 && v <= high ? v : 0;
}

// The rows of one "ByteIN" or "ByteOUT" element: every child element, in order.
void readRows(const TableXmlShape &shape, const TableXmlGroup &group, QStringList &offsets, QStringList &mnemonics)
{
    offsets.reserve(group.rows.size());
    mnemonics.reserve(group.rows.size());
    for (const TableXmlRecord &row : group.rows) {
        const TableXmlAttribute *offset = shape.find(row, QLatin1StringView("Offset"));
        const TableXmlAttribute *mnemonic = shape.find(row, QLatin1StringView("Mnemonic"), 1);
        // A row without an Offset attribute counts as "None", and one without a Mnemonic counts as
        // empty.
        offsets.append(offset ? shape.string(*offset) : DeviceNetFiles::none());
        mnemonics.append(mnemonic ? shape.string(*mnemonic) : QString());
    }
}

// One child of the root: the first "ByteIN" and the first "ByteOUT" among its children.
DNetOffsetNode readNode(const TableXmlShape &shape, const TableXmlElement &element)
{
    DNetOffsetNode node;
    for (const TableXmlGroup &group : element.groups) {
        // Only the first group of each name is read. Later duplicates and groups with other names
        // are ignored.
        if (!node.hasByteIn && group.name == QLatin1String("ByteIN")) {
            node.hasByteIn = true;
            readRows(shape, group, node.inOffset, node.inMnemonic);
        } else if (!node.hasByteOut && group.name == QLatin1String("ByteOUT")) {
            node.hasByteOut = true;
            readRows(shape, group, node.outOffset, node.outMnemonic);
        }
    }
    return node;
}

DNetOffsetRead fromTableXml(const TableXml::File &file)
{
    DNetOffsetRead out;
    out.status = file.status;
    out.error = file.error;
    // A file that is missing or unreadable gives no nodes.
    if (file.status != TableFile::Status::Ok)
        return out;
    out.nodes.reserve(file.shape.elements.size());
    for (const TableXmlElement &element : file.shape.elements)
        out.nodes.append(readNode(file.shape, element));
    return out;
}

void writeRows(QXmlStreamWriter &xml, const QString &element, int count, const QStringList &offsets,
               const QStringList &mnemonics)
{
    xml.writeStartElement(element);
    for (int i = 0; i < count; ++i) {
        xml.writeStartElement(QStringLiteral("row"));
        // The count comes from the slave record. Positions past the end of the lists are written
        // as "None" with an empty mnemonic.
        xml.writeAttribute(QStringLiteral("Offset"), TableFile::cleanCell(offsets.value(i, DeviceNetFiles::none())));
        xml.writeAttribute(QStringLiteral("Mnemonic"), TableFile::cleanCell(mnemonics.value(i)));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

namespace Net = LangIndex::DNetNetwork;
using K = ColumnKind;

QString checkNet(const TableCheckInput &in)
{
    return DeviceNetChecks::checkNetFile(in.path);
}

QString checkOffsets(const TableCheckInput &in)
{
    // The network file is looked up in the same directory as the offsets file.
    return DeviceNetChecks::checkOffsetsFile(in.path, QFileInfo(in.path).dir().filePath(DeviceNetFiles::netFileName()),
                                             in.sizes.in, in.sizes.out);
}

// Placement: each byte of each slave goes to its offset, the ByteIN bytes in the area the check
// bounds them by (`in`), the ByteOUT bytes in `out`; "None" and negative offsets take
// nothing. A byte is named by its own mnemonic; its section is the slave's direction.
Placement placeOffsets(const TableCheckInput &in)
{
    Placement out;
    const DNetOffsetRead r = DeviceNetFiles::readOffsets(in.path);
    // A missing or unreadable offsets file places nothing.
    if (!r.ok())
        return out;
    QList<TSlave_DN> slaves = DeviceNetFiles::slavesFromNet(
        DeviceNetFiles::readNet(QFileInfo(in.path).dir().filePath(DeviceNetFiles::netFileName())).rows.mid(0, DeviceNetFiles::NetRows));
    DeviceNetFiles::applyOffsets(slaves, r.nodes);
    for (const TSlave_DN &slave : std::as_const(slaves)) {
        for (const bool input : {true, false}) {
            const QStringList &offsets = input ? slave.SL_ByteIN : slave.SL_ByteOUT;
            const QStringList &names = input ? slave.SL_ByteIN_M : slave.SL_ByteOUT_M;
            const int bytes = qMin(int(input ? slave.ByteIN : slave.ByteOUT), int(offsets.size()));
            const QString section = QStringLiteral("ID %1 %2").arg(slave.ID).arg(input ? QStringLiteral("ByteIN") : QStringLiteral("ByteOUT"));
            for (int i = 0; i < bytes; ++i) {
                const QString text = offsets.at(i).trimmed();
                const auto offset = IntegerRule::toInt32(text);
                // Text that does not convert is skipped. Only texts other than "None" and empty
                // are listed as skipped, with the reason.
                if (!offset) {
                    if (text.compare(DeviceNetFiles::none(), Qt::CaseInsensitive) != 0 && !text.isEmpty())
                        out.skipped.append({section, i, QStringLiteral("Offset \"%1\" is not a number").arg(text)});
                    continue;
                }
                if (*offset < 0)
                    continue;
                // The area key and size follow the byte's direction. The offset is the converted
                // value and the name is the trimmed mnemonic.
                out.rows.append({QString::fromLatin1(input ? in.sizeKeys.in : in.sizeKeys.out), input ? in.sizes.in : in.sizes.out, section, i, {*offset}, -1, 0,
                                 names.value(i).trimmed()});
            }
        }
    }
    return out;
}

// ID, NB_IN and NB_OUT are required, and a missing Mnemonic reads as empty. The table holds
// NetRows rows.
const TableRegistration kNet{
    "DNETM_Net.xml", "DNET_Net",
    {{"",
      {{"ID", K::Integer, Missing::Required, Net::HeaderId},
       {"NB_IN", K::Integer, Missing::Required, Net::HeaderByteIn},
       {"NB_OUT", K::Integer, Missing::Required, Net::HeaderByteOut},
       {"Reset_DeviceNet", K::Check, Missing::No, LangIndex::Extra::DNetHeaderResetDeviceNet},
       {"Reset_PROFINET", K::Check, Missing::No, LangIndex::Extra::DNetHeaderResetProfinet},
       {"Mnemonic", K::Text, Missing::Empty, Net::HeaderMnemonic}},
      DeviceNetFiles::NetRows}},
    &DeviceNetFiles::swVersion, &checkNet, Step::DNetNet, DeviceNetChecks::DefaultAreaSize};

// No sections are given: this file is read through TableXml rather than TableFile, and
// placeOffsets supplies its placement.
const TableRegistration kOffsets{"DNETM_DefOff.xml", "Define_Offset", {}, &DeviceNetFiles::swVersion,
                                 &checkOffsets, Step::DNetOffset, DeviceNetChecks::DefaultAreaSize, false,
                                 &placeOffsets};

} // namespace

Row DNetNetRow::cells() const
{
    // The cells are in the attribute order of kNet, which both readNet and writeNet rely on.
    return Row{id, nbIn, nbOut, resetDeviceNet, resetProfinet, mnemonic};
}

DNetNetRow DNetNetRow::fromCells(const Row &c)
{
    DNetNetRow r;
    r.id = at(c, 0);
    r.nbIn = at(c, 1);
    r.nbOut = at(c, 2);
    // A missing reset cell reads as "N", which is unchecked.
    r.resetDeviceNet = c.size() > 3 ? c.at(3) : QStringLiteral("N");
    r.resetProfinet = c.size() > 4 ? c.at(4) : QStringLiteral("N");
    r.mnemonic = at(c, 5);
    return r;
}

namespace DeviceNetFiles {

const QList<const TableRegistration *> &registrations()
{
    static const QList<const TableRegistration *> list{&kNet, &kOffsets};
    return list;
}

const TableRegistration &net()
{
    return kNet;
}

const TableRegistration &offsets()
{
    return kOffsets;
}

QString netFileName()
{
    return kNet.name();
}

QString offsetFileName()
{
    return kOffsets.name();
}

QString swVersion(int converterType)
{
    return VariantCatalogue::record(converterType).firmwareVersion;
}

const TableFileSpec &netSpec()
{
    // Built once, on the first call.
    static const TableFileSpec spec = kNet.spec();
    return spec;
}

NetRead readNet(const QString &path)
{
    // The incomplete-row details are passed on unchanged, and rows are taken from the first (only)
    // section whenever one was read.
    const TableFile::ReadResult r = TableFile::read(path, netSpec().sections);
    NetRead out;
    out.status = r.status;
    out.error = r.error;
    out.incompleteRow = r.incompleteRow;
    out.incompleteAttribute = r.incompleteAttribute;
    if (!r.sections.isEmpty()) {
        out.rows.reserve(r.sections.first().size());
        for (const Row &cells : r.sections.first())
            out.rows.append(DNetNetRow::fromCells(cells));
    }
    return out;
}

bool writeNet(const QString &path, const QList<DNetNetRow> &rows, const QString &swVersion, QString *error)
{
    TableFile::Rows cells;
    cells.reserve(rows.size());
    for (const DNetNetRow &r : rows)
        cells.append(r.cells());
    return TableFile::write(path, netSpec().root, netSpec().sections, {cells}, swVersion, error);
}

// Reports whether a loaded row ended up at another index: a loaded row that differs from the saved
// row at its own index but equals a saved row elsewhere. For example, loaded [A,B] and saved [B]
// gives true, because B moved from 1 to 0. Editing a row in place gives false unless the old row
// also appears elsewhere.
bool slavesShifted(const QList<DNetNetRow> &loaded, const QList<DNetNetRow> &saved)
{
    QList<Row> after;
    after.reserve(saved.size());
    for (const DNetNetRow &r : saved)
        after.append(r.cells());
    for (int i = 0; i < loaded.size(); ++i) {
        const Row before = loaded.at(i).cells();
        if (i < after.size() && after.at(i) == before)
            continue;
        for (int j = 0; j < after.size(); ++j) {
            if (j != i && after.at(j) == before)
                return true;
        }
    }
    return false;
}

DNetOffsetRead offsetsFromXml(const QByteArray &bytes)
{
    return fromTableXml(TableXml::readDocument(bytes, TableXml::Depth::Groups));
}

DNetOffsetRead readOffsets(const QString &path)
{
    return fromTableXml(TableXml::readFile(path, TableXml::Depth::Groups));
}

QList<TSlave_DN> slavesFromNet(const QList<DNetNetRow> &rows)
{
    QList<TSlave_DN> slaves;
    slaves.reserve(rows.size());
    for (const DNetNetRow &r : rows) {
        TSlave_DN s;
        // An ID is clamped to 0..255 here, and anything out of range becomes 0. The network check
        // separately holds IDs to 0..63.
        s.ID = quint8(inRange(r.id, 255));
        s.ByteIN = quint16(inRange(r.nbIn, 65535));
        s.ByteOUT = quint16(inRange(r.nbOut, 65535));
        slaves.append(s);
    }
    return slaves;
}

void applyOffsets(QList<TSlave_DN> &slaves, const QList<DNetOffsetNode> &nodes)
{
    // Nodes and slaves are paired by index. Extra nodes or slaves are left alone.
    for (int n = 0; n < nodes.size() && n < slaves.size(); ++n) {
        const DNetOffsetNode &node = nodes.at(n);
        TSlave_DN &s = slaves[n];
        // mid cuts each list to the slave's count. A shorter list stays short, which the walk's
        // qMin and the writers' defaults allow for.
        s.SL_ByteIN = node.inOffset.mid(0, s.ByteIN);
        s.SL_ByteIN_M = node.inMnemonic.mid(0, s.ByteIN);
        s.SL_ByteOUT = node.outOffset.mid(0, s.ByteOUT);
        s.SL_ByteOUT_M = node.outMnemonic.mid(0, s.ByteOUT);
    }
}

namespace {

// The document through the stream writer: any text, escaped as the writer escapes it.
QByteArray offsetsToXmlWriter(const QList<TSlave_DN> &slaves, const QString &swVersion)
{
    ProjectXml::Writer w;
    QXmlStreamWriter &xml = w.xml();
    xml.writeStartElement(QStringLiteral("Define_Offset"));
    for (const TSlave_DN &s : slaves) {
        xml.writeStartElement(QStringLiteral("Nodo_DNET"));
        writeRows(xml, QStringLiteral("ByteIN"), s.ByteIN, s.SL_ByteIN, s.SL_ByteIN_M);
        writeRows(xml, QStringLiteral("ByteOUT"), s.ByteOUT, s.SL_ByteOUT, s.SL_ByteOUT_M);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    return w.finish(swVersion);
}

// Printable ASCII that needs no escaping in an attribute value.
bool plainValue(const QString &text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Rejects control characters, anything outside ASCII, and the four characters that would
        // need escaping inside a double-quoted value. An apostrophe is allowed.
        if (u < 0x20 || u > 0x7E || u == '<' || u == '>' || u == '&' || u == '"')
            return false;
    }
    return true;
}

bool plainRows(int count, const QStringList &offsets, const QStringList &mnemonics)
{
    for (int i = 0; i < count; ++i) {
        // Uses the same defaults as the writers, so the test matches exactly the text that will be
        // written.
        if (!plainValue(offsets.value(i, DeviceNetFiles::none())) || !plainValue(mnemonics.value(i)))
            return false;
    }
    return true;
}

void appendRows(QByteArray &out, const char *element, int count, const QStringList &offsets,
                const QStringList &mnemonics)
{
    // An element with no rows is written as an empty element.
    if (count == 0) {
        out += "    <";
        out += element;
        out += "/>\n";
        return;
    }
    out += "    <";
    out += element;
    out += ">\n";
    for (int i = 0; i < count; ++i) {
        out += "      <row Offset=\"";
        // toLatin1 loses nothing here, because plainRows has limited every value to printable
        // ASCII.
        out += offsets.value(i, DeviceNetFiles::none()).toLatin1();
        out += "\" Mnemonic=\"";
        out += mnemonics.value(i).toLatin1();
        out += "\"/>\n";
    }
    out += "    </";
    out += element;
    out += ">\n";
}

} // namespace

QByteArray offsetsToXml(const QList<TSlave_DN> &slaves, const QString &swVersion)
{
    // A file of 64 slaves with thousands of bytes each is written on every OK, so the plain case
    // (printable ASCII, nothing to escape) is laid out directly, byte for byte as the stream
    // writer lays it out; any other text goes through the stream writer.
    qsizetype rows = 0;
    for (const TSlave_DN &s : slaves) {
        // One value that is not plain in any slave sends the whole document through the stream
        // writer.
        if (!plainRows(s.ByteIN, s.SL_ByteIN, s.SL_ByteIN_M) || !plainRows(s.ByteOUT, s.SL_ByteOUT, s.SL_ByteOUT_M))
            return offsetsToXmlWriter(slaves, swVersion);
        rows += s.ByteIN + s.ByteOUT;
    }
    QByteArray out;
    // Only a size estimate to limit reallocations; the text may be longer or shorter.
    out.reserve(64 + slaves.size() * 80 + rows * 48);
    if (slaves.isEmpty()) {
        out += "<Define_Offset/>\n";
    } else {
        out += "<Define_Offset>\n";
        for (const TSlave_DN &s : slaves) {
            out += "  <Nodo_DNET>\n";
            appendRows(out, "ByteIN", s.ByteIN, s.SL_ByteIN, s.SL_ByteIN_M);
            appendRows(out, "ByteOUT", s.ByteOUT, s.SL_ByteOUT, s.SL_ByteOUT_M);
            out += "  </Nodo_DNET>\n";
        }
        out += "</Define_Offset>\n";
    }
    // An empty version writes no trailing comment.
    if (!swVersion.isEmpty())
        out += "<!--" + ProjectXml::swVersionComment(swVersion).toUtf8() + "-->\n";
    return out;
}

bool writeOffsets(const QString &path, const QList<TSlave_DN> &slaves, const QString &swVersion, QString *error)
{
    return AtomicFile::write(path, offsetsToXml(slaves, swVersion), error);
}

} // namespace DeviceNetFiles
