/*
 * Gathers what the M-Bus network editor, the compile and the exports need from a project folder.
 * settings() reads the layout inputs from ParGen.xml. From those settings and the network's nodes,
 * MBusLayout computes addresses that feed the byte count, the CSV address map and the table
 * placement rows. setDataAreaSize() writes the computed size back into ParGen.xml, and
 * importNetwork() replaces the network file after keeping the old one as a .bak file. Both
 * ParGen.xml and the network file are located through ProjectXml::existingPath.
 */
#include "core/project/MBusProject.h"

#include <QDir>
#include <QFileInfo>

#include "core/mbus/MBusNetworkFile.h"
#include "core/params/ParGenKeys.h"
#include "core/params/SnmpMapType.h"
#include "core/shell/AtomicFile.h"
#include "core/shell/InputFile.h"
#include "core/shell/ProjectXml.h"
#include "core/shell/VariantCatalogue.h"

// The compiled and counted modes take the same three settings. The compiled mode drives the
// address map and placement, and the counted mode drives bytesUsed().
MBusLayout::Mode MBusSettings::compiledMode() const
{
    return MBusLayout::Mode::compiled(snmpAgent, mapType, workingMode);
}

MBusLayout::Mode MBusSettings::countedMode() const
{
    return MBusLayout::Mode::counted(snmpAgent, mapType, workingMode);
}

namespace MBusProject {

QString networkPath(const QString &projectFolder)
{
    // When existingPath finds no file, the plain joined path is returned, so a caller can create
    // the file there.
    const QString path = QDir(projectFolder).filePath(MBusNetworkFile::fileName());
    const QString existing = ProjectXml::existingPath(path);
    return existing.isEmpty() ? path : existing;
}

QString parGenPath(const QString &projectFolder)
{
    const QString path = QDir(projectFolder).filePath(QStringLiteral("ParGen.xml"));
    const QString existing = ProjectXml::existingPath(path);
    return existing.isEmpty() ? path : existing;
}

MBusSettings settings(int type, const QString &projectFolder)
{
    MBusSettings s;
    s.snmpAgent = VariantCatalogue::record(type).snmpAgent;
    // The keys are read even when the file is absent. The readers below then fall back to their
    // defaults.
    const ParGenKeys keys = ParGenKeys::read(parGenPath(projectFolder));
    if (s.snmpAgent) {
        s.mapType = SnmpMapType::ofMBusKeys(keys);
        // SNMP agent types take their map type from SNMP_MAP and always have a 1024-byte limit.
        // Their other fields are left as MBusSettings sets them.
        s.byteLimit = 1024;
        return s;
    }
    s.mapType = 1;
    s.byteLimit = keys.toInt(QStringLiteral("PROFINET_NB_OUT"), 1439);
    // Auto count is on only for the exact text "1".
    s.autoCount = keys.text(QStringLiteral("PROFINET_AUTO_CALC_BYTE")) == QLatin1String("1");
    s.workingMode = keys.toInt(QStringLiteral("Working_mode"), 0);
    return s;
}

int bytesUsed(const QList<TNodo> &nodes, const MBusSettings &settings)
{
    return MBusLayout::compute(nodes, settings.countedMode()).bytesUsed();
}

QByteArray addressMap(const QList<TNodo> &nodes, const MBusSettings &settings)
{
    const QString sep = QStringLiteral("; ");
    // Each line is a CSV record separated by "; " and ending with ";" and CRLF. For example, node
    // address 5, node "Meter" and variable "Energy" at offset 10 with length 4 give "5; Meter;
    // Energy; 10; 4;".
    QString text = QStringLiteral("ID Node; Node Description; Variable Description; Position; Length;\r\n");
    auto line = [&](const TNodo &node, const QString &what, int offset, int size) {
        text += QString::number(MBusNetworkFile::nodeAddress(node)) + sep + node.Description + sep + what + sep
                + QString::number(offset) + sep + QString::number(size) + QStringLiteral(";\r\n");
    };
    const MBusLayout::Layout layout = MBusLayout::compute(nodes, settings.compiledMode());
    for (const MBusLayout::Node &n : layout.nodes) {
        // n.index points back into nodes, so nodes must be the same list the layout was computed
        // from.
        const TNodo &node = nodes.at(n.index);
        if (n.status)
            line(node, QStringLiteral("Node State"), n.statusAddress, n.statusSize);
        if (n.ident)
            line(node, QStringLiteral("Identification Number"), n.identAddress, n.identSize);
        for (const MBusLayout::Variable &v : n.variables) {
            const QString description = node.Var_List.at(v.index).Description;
            line(node, description, v.address, v.size);
            if (v.scale)
                line(node, QStringLiteral("Scale - ") + description, v.end, 1);
        }
    }
    // The text is converted with the local 8-bit encoding.
    return text.toLocal8Bit();
}

Placement placement(const QList<TNodo> &nodes, const MBusSettings &settings)
{
    Placement out;
    const MBusLayout::Mode mode = settings.compiledMode();
    const MBusLayout::Layout layout = MBusLayout::compute(nodes, mode);
    const QString key = QStringLiteral("PROFINET_NB_OUT");
    for (const MBusLayout::Node &n : layout.nodes) {
        const TNodo &node = nodes.at(n.index);
        // Sections are numbered from one, so index 0 becomes "Node 1". Row numbers restart at 1 in
        // each node because row is declared inside the loop.
        const QString section = QStringLiteral("Node %1").arg(n.index + 1);
        const QString prefix = node.Description.trimmed().isEmpty() ? QString() : node.Description.trimmed() + QLatin1Char(' ');
        int row = 0;
        auto add = [&](const QString &what, int address, int size, PlacedType type = PlacedType::Sized) {
            PlacedRow r{key, settings.byteLimit, section, ++row, TablePlacementRules::span(address, size), -1, 0,
                        prefix + what, type};
            // overlay carries the node index only when the mode restarts addresses per node;
            // otherwise it is -1.
            r.overlay = mode.restartPerNode ? n.index : -1;
            out.rows.append(r);
        };
        if (n.status)
            add(QStringLiteral("Node State"), n.statusAddress, n.statusSize);
        if (n.ident)
            add(QStringLiteral("Identification Number"), n.identAddress, n.identSize);
        for (const MBusLayout::Variable &v : n.variables) {
            const TVariabile &var = node.Var_List.at(v.index);
            PlacedType type = PlacedType::Sized;
            // Only 4-byte variables change type, and the float conversion wins over ForceInteger32
            // when both are set.
            if (v.size == 4 && mode.convFloat && var.Conv_Float == 1)
                type = PlacedType::Real;
            else if (v.size == 4 && mode.optionBits && var.ForceInteger32 == 1)
                type = PlacedType::DInt;
            add(var.Description.trimmed(), v.address, v.size, type);
            if (v.scale)
                add(QStringLiteral("Scale - ") + var.Description.trimmed(), v.end, 1);
        }
    }
    return out;
}

Placement placement(int type, const QString &projectFolder)
{
    const MBusNetworkFile::ReadResult r = MBusNetworkFile::read(networkPath(projectFolder), VariantCatalogue::record(type).snmpAgent);
    // A network file that cannot be read gives an empty placement rather than an error.
    return r.ok() ? placement(r.nodes, settings(type, projectFolder)) : Placement();
}

QString addressMapName(const QString &chosen)
{
    // The test is case-insensitive and matches ".csv" anywhere in the name. So "map" becomes
    // "map.csv", while "map.CSV" and "map.csv.old" are kept as they are.
    return chosen.toUpper().contains(QLatin1String(".CSV")) ? chosen : chosen + QStringLiteral(".csv");
}

bool setDataAreaSize(const QString &projectFolder, int bytes, QString *error)
{
    const QString path = parGenPath(projectFolder);
    ProjectXml::ReadResult doc = ProjectXml::read(path);
    // A project without ParGen.xml counts as success and nothing is written. On a read failure,
    // error is written without a null check.
    if (doc.missing())
        return true;
    if (!doc.ok()) {
        *error = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), doc.error);
        return false;
    }
    const QString key = QStringLiteral("PROFINET_NB_OUT");
    QDomElement e = doc.root.firstChildElement(key);
    // A missing element is appended as the root's last child.
    if (e.isNull())
        e = doc.root.appendChild(doc.document.createElement(key)).toElement();
    // All existing children are removed, so the element ends up holding exactly one text node with
    // the number.
    while (e.hasChildNodes())
        e.removeChild(e.firstChild());
    e.appendChild(doc.document.createTextNode(QString::number(bytes)));
    return AtomicFile::write(path, doc.document.toByteArray(2), error);
}

bool importNetwork(const QString &projectFolder, const QString &source, bool snmpAgent, QString *error)
{
    // The source is read with the MaxXmlBytes cap before it is parsed.
    const InputFile::Result in = InputFile::read(source, InputFile::MaxXmlBytes);
    if (!in.ok()) {
        *error = QStringLiteral("%1 cannot be read: %2")
                     .arg(QFileInfo(source).fileName(), in.status == InputFile::Result::Missing ? QStringLiteral("it does not exist")
                                                                                                 : in.error);
        return false;
    }
    const MBusNetworkFile::ReadResult parsed = MBusNetworkFile::parse(in.bytes, snmpAgent);
    if (!parsed.ok()) {
        *error = QStringLiteral("%1 is not an M-Bus network: %2").arg(QFileInfo(source).fileName(), parsed.error);
        return false;
    }
    // A file that parses but has a different root element is still refused.
    if (!parsed.networkRoot) {
        *error = QStringLiteral("%1 is not an M-Bus network: its root element is not \"%2\".")
                     .arg(QFileInfo(source).fileName(), MBusNetworkFile::rootName());
        return false;
    }
    const QString target = networkPath(projectFolder);
    const InputFile::Result old = InputFile::read(target, InputFile::MaxXmlBytes);
    // A backup is made only when the target exists. If the old file cannot be read, the import
    // stops before anything is written.
    if (old.status != InputFile::Result::Missing) {
        if (!old.ok()) {
            *error = QStringLiteral("%1 cannot be kept as %1.bak: %2").arg(QFileInfo(target).fileName(), old.error);
            return false;
        }
        // The .bak file is written before the target, so the old content survives even if the
        // second write fails.
        if (!AtomicFile::write(target + QStringLiteral(".bak"), old.bytes, error))
            return false;
    }
    // The source's bytes are written exactly as read, not as re-serialized parse output.
    return AtomicFile::write(target, in.bytes, error);
}

} // namespace MBusProject
