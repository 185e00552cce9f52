/*
 * Reads and writes M_Bus.xml as a list of TNodo, each holding its TVariabile list. read loads the
 * bytes and parse first tries a single streaming pass. When that pass gives up, parseTree reads
 * the file through the DOM tree instead. Both paths fill nodes through the same templated readers,
 * readNodeFields and readVariable, over either a QDomElement or a StreamElement, which keeps them
 * in agreement. A node or variable that cannot be read makes the whole result Unreadable with no
 * nodes. toXml writes every field back and write replaces the file atomically.
 */
#include "core/mbus/MBusNetworkFile.h"

#include <QDomElement>
#include <QXmlStreamReader>

#include <optional>

#include "core/shell/AtomicFile.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/ProjectXml.h"

namespace {

using L = QLatin1StringView;

// A row element of the streaming pass: its attributes, asked for as a tree element's are.
struct StreamElement {
    // The attributes are held by value, so the element stays usable after the reader moves on.
    QXmlStreamAttributes attributes;

    // A missing attribute gives an empty string, the same as QDomElement::attribute without a
    // default, so both paths take the same defaults.
    QString attribute(L name) const { return attributes.value(name).toString(); }
    QString attribute(const QString &name) const { return attributes.value(name).toString(); }
    bool hasAttribute(L name) const { return attributes.hasAttribute(name); }
    bool hasAttribute(const QString &name) const { return attributes.hasAttribute(name); }
};

// The readers below take a tree element or a streamed one alike.
template <typename E>
qint32 intOr(const E &e, L name, qint32 def)
{
    // The default `def` goes to IntegerRule::toInt32, which the readers rely on for missing or
    // unreadable attributes.
    return IntegerRule::toInt32(e.attribute(name), def);
}

template <typename E>
bool isOne(const E &e, L name)
{
    // Only the exact text "1" is true: "true", "01" or a missing attribute read as false.
    return e.attribute(name) == QLatin1String("1");
}

// An SNMP flag is on unless it reads "0"; a missing one is off, as on a new node.
template <typename E>
bool snmpFlag(const E &e, L name)
{
    // For example, "2" and an empty but present attribute are on, "0" is off, and an absent
    // attribute is off.
    return e.hasAttribute(name) && e.attribute(name) != QLatin1String("0");
}

template <typename E>
quint32 timer(const E &e, L name)
{
    // The value is read in 64 bits with 0 as the default, then truncated to 32 bits unsigned.
    return quint32(IntegerRule::toInt64(e.attribute(name), 0));
}

QString where(int node, int variable)
{
    // The indexes are 0-based and shown from 1. A negative variable leaves the text at node level,
    // for example "M_Bus.xml, node 1".
    QString s = QStringLiteral("%1, node %2").arg(MBusNetworkFile::fileName()).arg(node + 1);
    if (variable >= 0)
        s += QStringLiteral(", variable %1").arg(variable + 1);
    return s;
}

template <typename E>
bool required(const E &e, L name, int node, int variable, int &value, QString *error)
{
    // On failure `value` is left untouched and *error is written, with a different wording for a
    // missing attribute and a non-integer one. Callers must therefore pass a non-null error
    // pointer.
    const std::optional<qint32> v = IntegerRule::toInt32(e.attribute(name));
    if (v) {
        value = *v;
        return true;
    }
    if (!e.hasAttribute(name))
        *error = QStringLiteral("%1: the attribute \"%2\" is missing.").arg(where(node, variable), name);
    else
        *error = QStringLiteral("%1: the attribute \"%2\" is not an integer: \"%3\".")
                     .arg(where(node, variable), name, e.attribute(name));
    return false;
}

template <typename E>
bool readVariable(const E &e, bool snmp, int node, int index, TVariabile &v, QString *error)
{
    v.Enable = isOne(e, L("Enable"));
    v.Description = e.attribute(QStringLiteral("Desc"));
    // The first missing or non-integer one of Type, Fun_Field and Dim stops the read, leaving `v`
    // half filled. Both callers then drop it.
    if (!required(e, L("Type"), node, index, v.Type_Of_Data, error)
        || !required(e, L("Fun_Field"), node, index, v.Function_Field, error)
        || !required(e, L("Dim"), node, index, v.Dimension, error))
        return false;
    v.Unita = intOr(e, L("Unit"), 0);
    v.Scale = isOne(e, L("Scale"));
    // Storage number and tariff are read in 64 bits and kept in 32.
    v.Storage_Number = quint32(IntegerRule::toInt64(e.attribute(QStringLiteral("StoNumber")), 0));
    // The cast goes through quint32, so a Tariff of "4294967295" is kept in the qint32 field as
    // -1.
    v.Tariff = qint32(quint32(IntegerRule::toInt64(e.attribute(QStringLiteral("Tariff")), 0)));
    v.VIFE = quint8(intOr(e, L("VIFE"), 0));
    v.BCDtoINT = isOne(e, L("BCDtoINT")) ? 1 : 0;
    v.SWAP = quint8(intOr(e, L("SWAP"), 0));
    v.VIF_ASCII = e.attribute(QStringLiteral("VIF_ASCII"));
    v.Length = intOr(e, L("Length"), 0);
    v.TP_Mod_Regs = isOne(e, L("TP_Mod_Regs")) ? 1 : 0;
    v.ForceInteger32 = isOne(e, L("ForceInteger32")) ? 1 : 0;
    // A Position wider than 8 bits wraps here. The range check in MBusNetworkChecks reads the text
    // instead.
    v.Position = quint8(intOr(e, L("Position"), 1));
    v.Post_Operation = quint8(intOr(e, L("Post_Operation"), 0));
    // Without `snmp` these fields keep the TVariabile defaults.
    if (snmp) {
        v.Conv_Float = isOne(e, L("Conv_Float")) ? 1 : 0;
        v.Var_CommName = e.attribute(QStringLiteral("Var_Community_Name"));
        v.Var_OnChange = snmpFlag(e, L("Var_OnChange"));
        v.Var_OnTimer = snmpFlag(e, L("Var_OnTimer"));
        v.Var_Timer = timer(e, L("Var_Timer"));
        v.Var_Desc = e.attribute(QStringLiteral("Var_Desc"));
        v.Var_IP_Add = e.attribute(QStringLiteral("Var_IP_Add"));
        v.Var_Mnemonic = e.attribute(QStringLiteral("Var_Mnemonic"));
    }
    return true;
}

// The node's own attributes; its variables are read apart.
template <typename E>
void readNodeFields(const E &e, bool snmp, TNodo &n)
{
    // A node is enabled unless the attribute is exactly "0", so a missing Enable_Node means
    // enabled. A variable's Enable, by contrast, needs an exact "1".
    n.Enable = e.attribute(QStringLiteral("Enable_Node")) != QLatin1String("0");
    n.Description = e.attribute(QStringLiteral("Descrizione"));
    n.Node_ID_Type = quint8(intOr(e, L("Node_ID_Type"), 0));
    if (e.hasAttribute(QStringLiteral("ID"))) {
        // Older files keep the one address the node is polled by.
        const qint32 id = intOr(e, L("ID"), 1);
        // For example, Node_ID_Type 1 with ID 12345678 gives primary 1 and secondary 12345678.
        // Type 0 with ID 5 gives primary 5 and secondary 1.
        n.Node_ID_Primary = n.Node_ID_Type != 0 ? 1 : id;
        n.Node_ID_Secondary = n.Node_ID_Type != 0 ? id : 1;
    } else {
        n.Node_ID_Primary = intOr(e, L("ID_Primary"), 1);
        n.Node_ID_Secondary = intOr(e, L("ID_Secondary"), 1);
    }
    n.Send_SNK = quint8(intOr(e, L("Send_SND_NKE"), 0));
    n.Reset_App = quint8(intOr(e, L("Reset_App"), 0));
    n.Node_State = quint8(intOr(e, L("Node_State"), 0));
    n.Ident_Num = quint8(intOr(e, L("Ident_Num"), 0));
    n.BCDtoINT_IN = quint8(intOr(e, L("BCDtoINT_IN"), 0));
    n.Swap_Ident = intOr(e, L("Swap_IN"), 0);
    n.Var_List_Type = quint8(intOr(e, L("Var_List_Type"), 0));
    // The telegram count is Cut_After + 1, at most 250.
    n.Cut_After = quint8(qBound(0, intOr(e, L("Cut_After"), 0), 249));
    if (snmp) {
        n.NS_CommName = e.attribute(QStringLiteral("NS_Community_Name"));
        n.NS_OnChange = snmpFlag(e, L("NS_OnChange"));
        n.NS_OnTimer = snmpFlag(e, L("NS_OnTimer"));
        n.NS_Timer = timer(e, L("NS_Timer"));
        n.NS_Desc = e.attribute(QStringLiteral("NS_Desc"));
        n.NS_IP_Add = e.attribute(QStringLiteral("NS_IP_Add"));
        n.NS_Mnemonic = e.attribute(QStringLiteral("NS_Mnemonic"));
        n.IN_CommName = e.attribute(QStringLiteral("IN_Community_Name"));
        n.IN_OnChange = snmpFlag(e, L("IN_OnChange"));
        n.IN_OnTimer = snmpFlag(e, L("IN_OnTimer"));
        n.IN_Timer = timer(e, L("IN_Timer"));
        n.IN_Desc = e.attribute(QStringLiteral("IN_Desc"));
        n.IN_IP_Add = e.attribute(QStringLiteral("IN_IP_Add"));
        n.IN_Mnemonic = e.attribute(QStringLiteral("IN_Mnemonic"));
    }
}

// Variables are counted from 0 for the fault messages. The first variable that cannot be read
// aborts the whole node.
bool readNode(const QDomElement &e, bool snmp, int index, TNodo &n, QString *error)
{
    readNodeFields(e, snmp, n);
    int v = 0;
    for (QDomElement ve = e.firstChildElement(QStringLiteral("Variabile")); !ve.isNull();
         ve = ve.nextSiblingElement(QStringLiteral("Variabile")), ++v) {
        TVariabile var;
        if (!readVariable(ve, snmp, index, v, var, error))
            return false;
        n.Var_List.append(var);
    }
    return true;
}

// A missing document returns the default status, Missing. An unreadable one has the file name put
// before its error. A root with another name is still read; only networkRoot records the
// difference.
MBusNetworkFile::ReadResult fromDocument(const ProjectXml::ReadResult &doc, bool snmp)
{
    MBusNetworkFile::ReadResult r;
    if (doc.missing())
        return r;
    if (!doc.ok()) {
        r.status = MBusNetworkFile::ReadResult::Unreadable;
        r.error = QStringLiteral("%1: %2").arg(MBusNetworkFile::fileName(), doc.error);
        return r;
    }
    r.networkRoot = doc.root.tagName() == MBusNetworkFile::rootName();
    int n = 0;
    for (QDomElement e = doc.root.firstChildElement(QStringLiteral("Nodo")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("Nodo")), ++n) {
        TNodo node;
        // The nodes are cleared so that callers never see a partial list along with an error.
        if (!readNode(e, snmp, n, node, &r.error)) {
            r.status = MBusNetworkFile::ReadResult::Unreadable;
            r.nodes.clear();
            return r;
        }
        r.nodes.append(node);
    }
    r.status = MBusNetworkFile::ReadResult::Ok;
    return r;
}

// The network in one streaming pass, without building the document tree (the compile, the
// byte count and the window read it, and the tree of a network of hundreds of meters costs
// far more than the pass). Whatever the pass does not read exactly as the tree does (a
// syntax fault, too deep a nesting, a DTD, an entity reference) gives nothing, and the tree
// reads the file, which also words the fault.
std::optional<MBusNetworkFile::ReadResult> streamNetwork(const QByteArray &bytes, bool snmp)
{
    // An oversized input is left to the tree path.
    if (bytes.size() > InputFile::MaxXmlBytes)
        return std::nullopt;
    MBusNetworkFile::ReadResult r;
    QXmlStreamReader xml(bytes);
    // With namespace processing off, qualifiedName is the tag as written and can be compared with
    // the plain names the tree path looks up.
    xml.setNamespaceProcessing(false);
    int depth = 0;
    bool root = false;
    bool inNode = false;      // inside a "Nodo" directly under the root
    int node = -1;
    int variable = 0;
    TNodo current;
    QString fault;            // the first node or variable that cannot be read
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > InputFile::MaxXmlDepth)
                return std::nullopt;
            if (depth == 1) {
                // A second top-level element hands the file over to the tree.
                if (root)
                    return std::nullopt;
                root = true;
                r.networkRoot = xml.qualifiedName() == MBusNetworkFile::rootName();
            } else if (depth == 2 && xml.qualifiedName() == QLatin1String("Nodo")) {
                inNode = true;
                ++node;
                variable = 0;
                current = TNodo();
                // After a fault the rest of the file is still scanned but not read. A later syntax
                // error can then still send the file to the tree path.
                if (fault.isEmpty())
                    readNodeFields(StreamElement{xml.attributes()}, snmp, current);
            } else if (depth == 3 && inNode && xml.qualifiedName() == QLatin1String("Variabile")) {
                if (fault.isEmpty()) {
                    TVariabile var;
                    if (readVariable(StreamElement{xml.attributes()}, snmp, node, variable, var, &fault))
                        current.Var_List.append(var);
                }
                // The counter advances even for variables that are not read, as readNode's counter
                // does, so messages number variables by their place in the file.
                ++variable;
            }
            break;
        case QXmlStreamReader::EndElement:
            // Depth still counts this node's end element here and is lowered just after.
            if (depth == 2 && inNode) {
                inNode = false;
                if (fault.isEmpty())
                    r.nodes.append(current);
            }
            --depth;
            break;
        // DTDs and entity references may change the text the tree would see, so the file is left
        // to the tree.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return std::nullopt;
        default:
            break;
        }
    }
    // hasError also covers a document that ends early. A file with no element at all is left to
    // the tree to word.
    if (xml.hasError() || !root)
        return std::nullopt;
    // The fault is reported the same way as in fromDocument: Unreadable, with the first message
    // and no nodes.
    if (!fault.isEmpty()) {
        r.status = MBusNetworkFile::ReadResult::Unreadable;
        r.error = fault;
        r.nodes.clear();
        return r;
    }
    r.status = MBusNetworkFile::ReadResult::Ok;
    return r;
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString num(qint64 v)
{
    return QString::number(v);
}

} // namespace

namespace MBusNetworkFile {

QString fileName() { return QStringLiteral("M_Bus.xml"); }
QString swVersion() { return QStringLiteral("1.310"); }
QString rootName() { return QStringLiteral("M-Bus_Network"); }

// A missing file returns the default result, whose status is Missing. Any other read failure
// becomes Unreadable with the file name in front of the error.
ReadResult read(const QString &path, bool snmp)
{
    const InputFile::Result file = ProjectXml::readBytes(path);
    if (file.status == InputFile::Result::Missing)
        return {};
    if (!file.ok()) {
        ReadResult r;
        r.status = ReadResult::Unreadable;
        r.error = QStringLiteral("%1: %2").arg(fileName(), file.error);
        return r;
    }
    return parse(file.bytes, snmp);
}

ReadResult parse(const QByteArray &bytes, bool snmp)
{
    // The stream's answer is used whenever it gives one, including an Unreadable result with a
    // worded fault. Only a nullopt falls back to the tree.
    if (std::optional<ReadResult> streamed = streamNetwork(bytes, snmp))
        return *streamed;
    return parseTree(bytes, snmp);
}

ReadResult parseTree(const QByteArray &bytes, bool snmp)
{
    return fromDocument(ProjectXml::parse(bytes), snmp);
}

qint64 nodeAddress(const TNodo &node)
{
    // For example, Node_ID_Type 0 with primary 5 and secondary 1 gives 5. Any nonzero type gives
    // the secondary address.
    return node.Node_ID_Type != 0 ? node.Node_ID_Secondary : node.Node_ID_Primary;
}

// Both ID_Primary and ID_Secondary are always written and the older single "ID" never is, so a
// rewritten file always takes readNodeFields' two-address branch. Every attribute is written even
// at its default value.
QByteArray toXml(const QList<TNodo> &nodes, bool snmp)
{
    ProjectXml::Writer w;
    QXmlStreamWriter &xml = w.xml();
    xml.writeStartElement(rootName());
    for (const TNodo &n : nodes) {
        xml.writeStartElement(QStringLiteral("Nodo"));
        xml.writeAttribute(QStringLiteral("Enable_Node"), flag(n.Enable));
        xml.writeAttribute(QStringLiteral("ID_Primary"), num(n.Node_ID_Primary));
        xml.writeAttribute(QStringLiteral("ID_Secondary"), num(n.Node_ID_Secondary));
        xml.writeAttribute(QStringLiteral("Descrizione"), n.Description);
        xml.writeAttribute(QStringLiteral("Send_SND_NKE"), num(n.Send_SNK));
        xml.writeAttribute(QStringLiteral("Reset_App"), num(n.Reset_App));
        xml.writeAttribute(QStringLiteral("Node_State"), num(n.Node_State));
        xml.writeAttribute(QStringLiteral("Ident_Num"), num(n.Ident_Num));
        xml.writeAttribute(QStringLiteral("BCDtoINT_IN"), num(n.BCDtoINT_IN));
        xml.writeAttribute(QStringLiteral("Swap_IN"), num(n.Swap_Ident));
        xml.writeAttribute(QStringLiteral("Node_ID_Type"), num(n.Node_ID_Type));
        xml.writeAttribute(QStringLiteral("Var_List_Type"), num(n.Var_List_Type));
        xml.writeAttribute(QStringLiteral("Cut_After"), num(n.Cut_After));
        if (snmp) {
            xml.writeAttribute(QStringLiteral("NS_Community_Name"), n.NS_CommName);
            xml.writeAttribute(QStringLiteral("NS_OnChange"), flag(n.NS_OnChange));
            xml.writeAttribute(QStringLiteral("NS_OnTimer"), flag(n.NS_OnTimer));
            xml.writeAttribute(QStringLiteral("NS_Timer"), num(n.NS_Timer));
            xml.writeAttribute(QStringLiteral("NS_Desc"), n.NS_Desc);
            xml.writeAttribute(QStringLiteral("NS_IP_Add"), n.NS_IP_Add);
            xml.writeAttribute(QStringLiteral("NS_Mnemonic"), n.NS_Mnemonic);
            xml.writeAttribute(QStringLiteral("IN_Community_Name"), n.IN_CommName);
            xml.writeAttribute(QStringLiteral("IN_OnChange"), flag(n.IN_OnChange));
            xml.writeAttribute(QStringLiteral("IN_OnTimer"), flag(n.IN_OnTimer));
            xml.writeAttribute(QStringLiteral("IN_Timer"), num(n.IN_Timer));
            xml.writeAttribute(QStringLiteral("IN_Desc"), n.IN_Desc);
            xml.writeAttribute(QStringLiteral("IN_IP_Add"), n.IN_IP_Add);
            xml.writeAttribute(QStringLiteral("IN_Mnemonic"), n.IN_Mnemonic);
        }
        for (const TVariabile &v : n.Var_List) {
            xml.writeStartElement(QStringLiteral("Variabile"));
            xml.writeAttribute(QStringLiteral("Enable"), flag(v.Enable));
            xml.writeAttribute(QStringLiteral("Desc"), v.Description);
            xml.writeAttribute(QStringLiteral("Type"), num(v.Type_Of_Data));
            xml.writeAttribute(QStringLiteral("Fun_Field"), num(v.Function_Field));
            xml.writeAttribute(QStringLiteral("Dim"), num(v.Dimension));
            xml.writeAttribute(QStringLiteral("Unit"), num(v.Unita));
            xml.writeAttribute(QStringLiteral("Scale"), flag(v.Scale));
            xml.writeAttribute(QStringLiteral("StoNumber"), num(v.Storage_Number));
            xml.writeAttribute(QStringLiteral("Tariff"), num(v.Tariff));
            xml.writeAttribute(QStringLiteral("VIFE"), num(v.VIFE));
            // The field is written as "1" when nonzero and read back with isOne, so any nonzero
            // value comes back as 1.
            xml.writeAttribute(QStringLiteral("BCDtoINT"), flag(v.BCDtoINT != 0));
            xml.writeAttribute(QStringLiteral("SWAP"), num(v.SWAP));
            xml.writeAttribute(QStringLiteral("VIF_ASCII"), v.VIF_ASCII);
            xml.writeAttribute(QStringLiteral("Length"), num(v.Length));
            xml.writeAttribute(QStringLiteral("TP_Mod_Regs"), flag(v.TP_Mod_Regs != 0));
            xml.writeAttribute(QStringLiteral("ForceInteger32"), flag(v.ForceInteger32 != 0));
            xml.writeAttribute(QStringLiteral("Position"), num(v.Position));
            xml.writeAttribute(QStringLiteral("Post_Operation"), num(v.Post_Operation));
            if (snmp) {
                xml.writeAttribute(QStringLiteral("Conv_Float"), flag(v.Conv_Float != 0));
                xml.writeAttribute(QStringLiteral("Var_Community_Name"), v.Var_CommName);
                xml.writeAttribute(QStringLiteral("Var_OnChange"), flag(v.Var_OnChange));
                xml.writeAttribute(QStringLiteral("Var_OnTimer"), flag(v.Var_OnTimer));
                xml.writeAttribute(QStringLiteral("Var_Timer"), num(v.Var_Timer));
                xml.writeAttribute(QStringLiteral("Var_Desc"), v.Var_Desc);
                xml.writeAttribute(QStringLiteral("Var_IP_Add"), v.Var_IP_Add);
                xml.writeAttribute(QStringLiteral("Var_Mnemonic"), v.Var_Mnemonic);
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    return w.finish(swVersion());
}

// The error, when asked for, comes from AtomicFile::write.
bool write(const QString &path, const QList<TNodo> &nodes, bool snmp, QString *error)
{
    return AtomicFile::write(path, toXml(nodes, snmp), error);
}

} // namespace MBusNetworkFile
