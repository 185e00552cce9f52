#include "core/editors/DeviceNetFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "core/editors/DeviceNetChecks.h"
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
    return i < cells.size() ? cells.at(i) : QString();
}

// A size or ID cell as the slave record holds it; out of range gives 0.
int inRange(const QString &text, int high)
{
    const qint32 v = IntegerRule::toInt32(text, -1);
    return v >= 0 && v <= high ? v : 0;
}

// The rows of one "ByteIN" or "ByteOUT" element: every child element, in order.
void readRows(QXmlStreamReader &xml, QStringList &offsets, QStringList &mnemonics)
{
    while (xml.readNextStartElement()) {
        const QXmlStreamAttributes a = xml.attributes();
        offsets.append(a.hasAttribute(QLatin1String("Offset")) ? a.value(QLatin1String("Offset")).toString()
                                                                : DeviceNetFiles::none());
        mnemonics.append(a.value(QLatin1String("Mnemonic")).toString());
        xml.skipCurrentElement();
    }
}

// One child of the root: the first "ByteIN" and the first "ByteOUT" among its children.
DNetOffsetNode readNode(QXmlStreamReader &xml)
{
    DNetOffsetNode node;
    while (xml.readNextStartElement()) {
        if (!node.hasByteIn && xml.name() == QLatin1String("ByteIN")) {
            node.hasByteIn = true;
            readRows(xml, node.inOffset, node.inMnemonic);
        } else if (!node.hasByteOut && xml.name() == QLatin1String("ByteOUT")) {
            node.hasByteOut = true;
            readRows(xml, node.outOffset, node.outMnemonic);
        } else {
            xml.skipCurrentElement();
        }
    }
    return node;
}

void writeRows(QXmlStreamWriter &xml, const QString &element, int count, const QStringList &offsets,
               const QStringList &mnemonics)
{
    xml.writeStartElement(element);
    for (int i = 0; i < count; ++i) {
        xml.writeStartElement(QStringLiteral("row"));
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
    return DeviceNetChecks::checkOffsetsFile(in.path, QFileInfo(in.path).dir().filePath(DeviceNetFiles::netFileName()),
                                             in.sizes.in, in.sizes.out);
}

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

const TableRegistration kOffsets{"DNETM_DefOff.xml", "Define_Offset", {}, &DeviceNetFiles::swVersion,
                                 &checkOffsets, Step::DNetOffset, DeviceNetChecks::DefaultAreaSize};

} // namespace

Row DNetNetRow::cells() const
{
    return Row{id, nbIn, nbOut, resetDeviceNet, resetProfinet, mnemonic};
}

DNetNetRow DNetNetRow::fromCells(const Row &c)
{
    DNetNetRow r;
    r.id = at(c, 0);
    r.nbIn = at(c, 1);
    r.nbOut = at(c, 2);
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
    static const TableFileSpec spec = kNet.spec();
    return spec;
}

NetRead readNet(const QString &path)
{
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
    DNetOffsetRead out;
    QXmlStreamReader xml(bytes);
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement())
            out.nodes.append(readNode(xml));
        // Whatever follows the root (the SW_VERSION comment) must still be well formed.
        while (!xml.atEnd())
            xml.readNext();
    }
    if (xml.hasError()) {
        out.status = TableFile::Status::Unreadable;
        out.error = QStringLiteral("line %1, column %2: %3")
                        .arg(xml.lineNumber())
                        .arg(xml.columnNumber())
                        .arg(xml.errorString());
        out.nodes.clear();
    } else if (out.nodes.isEmpty() && xml.tokenType() == QXmlStreamReader::Invalid) {
        out.status = TableFile::Status::Unreadable;
        out.error = QStringLiteral("the document has no root element");
    } else {
        out.status = TableFile::Status::Ok;
    }
    return out;
}

DNetOffsetRead readOffsets(const QString &path)
{
    DNetOffsetRead out;
    const QString actual = ProjectXml::existingPath(path);
    if (actual.isEmpty())
        return out;
    const InputFile::Result file = InputFile::read(actual, InputFile::MaxXmlBytes);
    if (file.status == InputFile::Result::Missing)
        return out;
    if (!file.ok()) {
        out.status = TableFile::Status::Unreadable;
        out.error = file.error;
        return out;
    }
    return offsetsFromXml(file.bytes);
}

QList<TSlave_DN> slavesFromNet(const QList<DNetNetRow> &rows)
{
    QList<TSlave_DN> slaves;
    slaves.reserve(rows.size());
    for (const DNetNetRow &r : rows) {
        TSlave_DN s;
        s.ID = quint8(inRange(r.id, 255));
        s.ByteIN = quint16(inRange(r.nbIn, 65535));
        s.ByteOUT = quint16(inRange(r.nbOut, 65535));
        slaves.append(s);
    }
    return slaves;
}

void applyOffsets(QList<TSlave_DN> &slaves, const QList<DNetOffsetNode> &nodes)
{
    for (int n = 0; n < nodes.size() && n < slaves.size(); ++n) {
        const DNetOffsetNode &node = nodes.at(n);
        TSlave_DN &s = slaves[n];
        s.SL_ByteIN = node.inOffset.mid(0, s.ByteIN);
        s.SL_ByteIN_M = node.inMnemonic.mid(0, s.ByteIN);
        s.SL_ByteOUT = node.outOffset.mid(0, s.ByteOUT);
        s.SL_ByteOUT_M = node.outMnemonic.mid(0, s.ByteOUT);
    }
}

QByteArray offsetsToXml(const QList<TSlave_DN> &slaves, const QString &swVersion)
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

bool writeOffsets(const QString &path, const QList<TSlave_DN> &slaves, const QString &swVersion, QString *error)
{
    return AtomicFile::write(path, offsetsToXml(slaves, swVersion), error);
}

} // namespace DeviceNetFiles
