/*
 * Validates M-Bus node addresses and variable values and returns the language table's message for
 * the first fault, or an empty string when the value passes. The editor uses checkAddress,
 * checkUnique and checkVariable on typed text. checkFile runs three passes over M_Bus.xml and
 * stops at the first message. It checks node addresses on the read model, then each variable's
 * attribute text as written, then variableFault on the model's variables.
 */
#include "core/mbus/MBusNetworkChecks.h"

#include <QDomElement>

#include "core/mbus/MBusNetworkFile.h"
#include "core/mbus/MBusTables.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/ProjectXml.h"

namespace {

namespace Msg = LangIndex::MBusNetwork;

// Parses the text as a 64-bit integer and accepts it only inside the inclusive range [low, high].
// For example, "256" against 0..255 fails. *value is written only on success, so a caller's
// earlier value survives a failed check.
bool inRange(const QString &text, qint64 low, qint64 high, qint64 *value = nullptr)
{
    const std::optional<qint64> v = IntegerRule::toInt64(text);
    if (!v || *v < low || *v > high)
        return false;
    if (value)
        *value = *v;
    return true;
}

// An attribute of the file as the editor would show it in its box: the default when missing.
QString shown(const QDomElement &e, const QString &name, const QString &def)
{
    return e.hasAttribute(name) ? e.attribute(name) : def;
}

} // namespace

namespace MBusNetworkChecks {

// The upper bound depends on the addressing kind: "99999999" passes as secondary, while "256"
// fails as primary with the primary-address message. The narrowing to qint32 cannot overflow
// because the largest accepted value is 99999999.
QString checkAddress(bool secondary, const QString &text, qint32 *value)
{
    qint64 v = 0;
    if (!inRange(text, 0, secondary ? 99999999 : 255, &v))
        return Lang::text(secondary ? Msg::MsgSecondaryId : Msg::MsgPrimaryId);
    if (value)
        *value = qint32(v);
    return {};
}

QString checkUnique(const QList<TNodo> &nodes, qint64 address, bool secondary, bool sameKindOnly, int skip)
{
    for (int i = 0; i < nodes.size(); ++i) {
        if (i == skip)
            continue;
        const TNodo &n = nodes.at(i);
        // The kind is compared as "Node_ID_Type is nonzero" against `secondary`. With sameKindOnly
        // true, a primary-addressed node numbered 5 does not clash with a secondary address 5.
        if (sameKindOnly && (n.Node_ID_Type != 0) != secondary)
            continue;
        // Only each node's published address (nodeAddress) is compared, so the unused address a
        // node also stores never counts as taken.
        if (MBusNetworkFile::nodeAddress(n) == address)
            return Lang::text(Msg::MsgIdUsed);
    }
    return {};
}

// The checks run in a fixed order and the first failure wins. The storage number may use the full
// unsigned 32-bit range, and the tariff may go up to 0xFFFFF (1048575). Length is tested only when
// the dimension is variable length.
QString checkVariable(const VariableTexts &t)
{
    if (!inRange(t.storageNumber, 0, 4294967295LL))
        return Lang::text(Msg::MsgStorageNumber);
    if (!inRange(t.tariff, 0, 0xFFFFF))
        return Lang::text(Msg::MsgTariff);
    if (t.variableLength && !inRange(t.length, 0, MBusTables::MaxVariableLength))
        return Lang::text(Msg::MsgLength);
    if (!inRange(t.position, 1, 100))
        return Lang::text(Msg::MsgPosition);
    return {};
}

QString variableFault(int node, int variable, const TVariabile &v)
{
    const QString where = QStringLiteral("%1, node %2, variable %3: the attribute ")
                              .arg(MBusNetworkFile::fileName())
                              .arg(node + 1)
                              .arg(variable + 1);
    // Both tests read the model's values, so `where` names the file and the 1-based node and
    // variable. For example, indexes 0 and 2 read "node 1, variable 3".
    if (v.Dimension == MBusTables::VariableLengthIndex && (v.Length < 0 || v.Length > MBusTables::MaxVariableLength))
        return where + QStringLiteral("\"Length\" is not a data length from 0 to %1.").arg(MBusTables::MaxVariableLength);
    if (v.Type_Of_Data == MBusTables::TodAscii && v.VIF_ASCII.size() > MBusTables::MaxVifText)
        return where + QStringLiteral("\"VIF_ASCII\" is longer than %1 characters.").arg(MBusTables::MaxVifText);
    return {};
}

QString checkFile(const QString &path, bool snmp)
{
    const MBusNetworkFile::ReadResult model = MBusNetworkFile::read(path, snmp);
    if (model.missing())
        return {};
    if (!model.ok())
        return model.error;
    for (int i = 0; i < model.nodes.size(); ++i) {
        const TNodo &n = model.nodes.at(i);
        const bool secondary = n.Node_ID_Type != 0;
        // The address is turned back into text so that the same range check as the editor's is
        // applied to the published address.
        QString m = checkAddress(secondary, QString::number(MBusNetworkFile::nodeAddress(n)));
        if (m.isEmpty())
            m = checkUnique(model.nodes.mid(0, i), MBusNetworkFile::nodeAddress(n), secondary, true, -1);
        if (!m.isEmpty())
            return m;
    }
    // The variable values as written, before they are narrowed to the fields of the model.
    const ProjectXml::ReadResult doc = ProjectXml::read(path);
    for (QDomElement node = doc.root.firstChildElement(QStringLiteral("Nodo")); !node.isNull();
         node = node.nextSiblingElement(QStringLiteral("Nodo"))) {
        for (QDomElement var = node.firstChildElement(QStringLiteral("Variabile")); !var.isNull();
             var = var.nextSiblingElement(QStringLiteral("Variabile"))) {
            VariableTexts t;
            // These defaults are the same as readVariable's for missing attributes: StoNumber and
            // Tariff 0, Length 0, Position 1.
            t.storageNumber = shown(var, QStringLiteral("StoNumber"), QStringLiteral("0"));
            t.tariff = shown(var, QStringLiteral("Tariff"), QStringLiteral("0"));
            // A missing or non-integer Dim parses to -1 here, so it never counts as variable
            // length.
            t.variableLength = IntegerRule::toInt32(var.attribute(QStringLiteral("Dim")), -1) == 7;
            t.length = shown(var, QStringLiteral("Length"), QStringLiteral("0"));
            t.position = shown(var, QStringLiteral("Position"), QStringLiteral("1"));
            const QString m = checkVariable(t);
            if (!m.isEmpty())
                return m;
        }
    }
    // The third pass runs only when every address and every text value has passed.
    for (int n = 0; n < model.nodes.size(); ++n) {
        const QList<TVariabile> &variables = model.nodes.at(n).Var_List;
        for (int v = 0; v < variables.size(); ++v) {
            const QString m = variableFault(n, v, variables.at(v));
            if (!m.isEmpty())
                return m;
        }
    }
    return {};
}

} // namespace MBusNetworkChecks
