/*
 * Turns the meters found by a scan into the "Nodo" and "Variabile" elements of M_Bus.xml and
 * exports them as CSV. write either builds a new document or, in Mode::Add, inserts the new nodes
 * into the existing file's text before the root's end. writeMeter serves both paths and fills the
 * Result's warnings and node count. dimOf and registersOf map each variable's data field code to
 * its Dim index and to the register count that advances ModReg.
 */
#include "core/mbus/MBusScanSave.h"

#include <QRegularExpression>
#include <QXmlStreamWriter>
#include <cmath>

#include "core/mbus/MBusNetworkFile.h"
#include "core/mbus/MBusTables.h"
#include "core/shell/AtomicFile.h"
#include "core/shell/InputFile.h"
#include "core/shell/ProjectXml.h"

namespace {

// Variables past this position are written disabled, matching the 1..100 position range
// MBusNetworkChecks accepts.
constexpr int MaxPosition = 100;
// This data field code is the one that maps to Dim 7, the value checkFile takes as variable
// length.
constexpr int VariableLength = 13;

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

int functionIndex(int function)
{
    // Codes 1 and 2 swap and every other code passes through: 1 becomes 2, 2 becomes 1, and 3
    // stays 3.
    return function == 1 ? 2 : function == 2 ? 1 : function;
}

bool decimalDigitsOnly(const QString &text)
{
    for (QChar c : text) {
        if (!c.isDigit())
            return false;
    }
    // An empty identification fails too, so a meter without one is written disabled.
    return !text.isEmpty();
}

QString quoted(const QString &field)
{
    // A field is quoted only when it holds a separator, a quote or a line break. Quotes inside are
    // doubled, so a"b becomes "a""b".
    if (!field.contains(QLatin1Char(';')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n'))
        && !field.contains(QLatin1Char('\r')))
        return field;
    QString q = field;
    q.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

} // namespace

namespace MBusScanSave {

// For example, 9 gives 0 and 13 gives 7. An unmapped code such as 8 gives 255, which writeMeter
// writes as a disabled variable.
int dimOf(int dataField)
{
    switch (dataField) {
    case 1: case 9: return 0;
    case 2: case 10: return 1;
    case 4: case 12: return 2;
    case 7: return 3;
    case 3: case 11: return 4;
    case 6: case 14: return 5;
    case 5: return 6;
    case VariableLength: return 7;
    default: return 255;
    }
}

int registersOf(int dataField, int length)
{
    switch (dataField) {
    case 1: case 2: case 9: case 10: return 1;
    case 3: case 4: case 5: case 11: case 12: return 2;
    case 6: case 14: return 3;
    case 7: return 4;
    // Length 3 gives 2.0, so 2. Length 4 gives 2.5, which rounds to 2. Length 5 gives 3.0, so 3.
    // Unmapped codes add no registers.
    case VariableLength: return int(std::nearbyint((length + 1) / 2.0));   // halves to the even neighbour
    default: return 0;
    }
}

namespace {

void writeMeter(QXmlStreamWriter &xml, const TSlave_MBus &meter, bool ticked, const Options &options, Result &result)
{
    const bool decimal = decimalDigitsOnly(meter.Secondary_Addresss);
    if (!decimal)
        result.warnings.append(QStringLiteral("The meter at primary address %1 has the identification %2, which is not a "
                                              "decimal secondary address: it is written disabled.")
                                   .arg(meter.Primary_Addresss)
                                   .arg(meter.Secondary_Addresss));
    // The editor reads Cut_After as the index of the telegram count.
    const int cutAfter = qBound(0, options.cutAfter - 1, 249);
    xml.writeStartElement(QStringLiteral("Nodo"));
    // The node is enabled only when it is ticked and its identification is all digits.
    xml.writeAttribute(QStringLiteral("Enable_Node"), flag(ticked && decimal));
    xml.writeAttribute(QStringLiteral("ID_Primary"), QString::number(meter.Primary_Addresss));
    xml.writeAttribute(QStringLiteral("ID_Secondary"), meter.Secondary_Addresss);
    // Both addresses are written, and the scan kind chooses which one nodeAddress will publish.
    xml.writeAttribute(QStringLiteral("Node_ID_Type"), options.secondaryScan ? QStringLiteral("1") : QStringLiteral("0"));
    xml.writeAttribute(QStringLiteral("Descrizione"), meter.description);
    xml.writeAttribute(QStringLiteral("Send_SND_NKE"), flag(options.sndNke));
    xml.writeAttribute(QStringLiteral("Reset_App"), flag(options.appReset));
    xml.writeAttribute(QStringLiteral("Cut_After"), QString::number(cutAfter));
    int modReg = 1;
    for (int i = 0; i < meter.List_Var.size(); ++i) {
        const TVariable_MBus &v = meter.List_Var.at(i);
        if (v.errata)
            continue;   // its place still counts in the Positions after it
        // Positions come from the list index, so a variable after a skipped one keeps its own
        // place. For example, i = 2 still gives position 3.
        const int position = i + 1;
        const int dim = dimOf(v.dimension);
        xml.writeStartElement(QStringLiteral("Variabile"));
        // A variable is disabled when the scan disabled it, its data field has no Dim index, or
        // its position is past 100.
        xml.writeAttribute(QStringLiteral("Enable"), flag(v.Enable && dim != 255 && position <= MaxPosition));
        xml.writeAttribute(QStringLiteral("Position"), QString::number(position));
        xml.writeAttribute(QStringLiteral("Desc"), QStringLiteral("%1 (U%2S%3T%4)")
                                                       .arg(v.Desc_Type_Data)
                                                       .arg(v.device)
                                                       .arg(v.storage_number)
                                                       .arg(v.tarif));
        xml.writeAttribute(QStringLiteral("Type"), QString::number(v.type_data));
        xml.writeAttribute(QStringLiteral("VIF_ASCII"), v.type_data == MBusTables::TodAscii ? v.VIF_ASCII : QString());
        xml.writeAttribute(QStringLiteral("Fun_Field"), QString::number(functionIndex(v.function_fild)));
        // Length is written only for variable-length data and is 0 otherwise.
        xml.writeAttribute(QStringLiteral("Length"), QString::number(v.dimension == VariableLength ? v.nbyte : 0));
        xml.writeAttribute(QStringLiteral("ModReg"), QString::number(modReg));
        xml.writeAttribute(QStringLiteral("Dim"), QString::number(dim));
        xml.writeAttribute(QStringLiteral("Unit"), QString::number(v.device));
        xml.writeAttribute(QStringLiteral("StoNumber"), QString::number(v.storage_number));
        xml.writeAttribute(QStringLiteral("Tariff"), QString::number(v.tarif));
        xml.writeAttribute(QStringLiteral("VIFE"), QString::number(v.Type_Data_Vife));
        xml.writeAttribute(QStringLiteral("ModScale"), QStringLiteral("0"));
        xml.writeAttribute(QStringLiteral("BCDtoINT"), flag(v.Is_BCD && options.bcdToInt));
        xml.writeAttribute(QStringLiteral("SWAP"), QStringLiteral("0"));
        xml.writeEndElement();
        // ModReg starts at 1 and grows by each written variable's register count. For example,
        // codes 2 then 4 get ModReg 1 then 2, and the next variable gets 4. Skipped variables do
        // not advance it.
        modReg += registersOf(v.dimension, v.nbyte);
    }
    xml.writeEndElement();
    ++result.nodes;
}

} // namespace

Result write(const QString &path, const QList<TSlave_MBus> &meters, const QList<bool> &meterTicked, const Options &options,
             Mode mode)
{
    Result result;
    // With no meters, nothing is written and the result is ok.
    if (meters.isEmpty()) {
        result.ok = true;
        return result;
    }
    QByteArray bytes;
    if (mode == Mode::Add) {
        const ProjectXml::ReadResult existing = ProjectXml::read(path);
        // A file that exists but cannot be read is reported and left untouched, rather than
        // overwritten.
        if (!existing.ok() && !existing.missing()) {
            result.error = QStringLiteral("%1 cannot be added to: %2").arg(MBusNetworkFile::fileName(), existing.error);
            return result;
        }
        if (existing.ok()) {
            // The new nodes go in before the root's end, the file's own text kept as it is.
            const InputFile::Result file = InputFile::read(ProjectXml::existingPath(path), InputFile::MaxXmlBytes);
            QByteArray nodes;
            QXmlStreamWriter xml(&nodes);
            xml.setAutoFormatting(true);
            xml.setAutoFormattingIndent(2);
            for (int m = 0; m < meters.size(); ++m)
                writeMeter(xml, meters.at(m), meterTicked.value(m, true), options, result);
            const QByteArray tag = existing.root.tagName().toUtf8();
            bytes = file.bytes;
            // The nodes go before the last end tag of the root's name.
            const qsizetype end = bytes.lastIndexOf("</" + tag);
            const QRegularExpression empty(QStringLiteral("<%1\\s*/>").arg(QRegularExpression::escape(existing.root.tagName())));
            const QRegularExpressionMatch match = empty.match(QString::fromUtf8(bytes));
            if (end >= 0) {
                bytes.insert(end, nodes);
            } else if (match.hasMatch()) {
                // The match position is counted in UTF-16 units, so the prefix is converted back
                // to UTF-8 to find the byte offset. The self-closing root is then replaced by an
                // open tag, the nodes and an end tag.
                const qsizetype at = QString::fromUtf8(bytes).left(match.capturedStart()).toUtf8().size();
                const qsizetype length = match.captured().toUtf8().size();
                bytes.replace(at, length, "<" + tag + ">\n" + nodes + "</" + tag + ">");
            } else {
                result.error = QStringLiteral("%1 cannot be added to: its root element has no end.").arg(MBusNetworkFile::fileName());
                return result;
            }
        }
    }
    // The bytes are still empty when the mode is not Add or the file is missing, so a new document
    // is built. Its count and warnings start over so that they cover only the nodes it holds.
    if (bytes.isEmpty()) {
        result.nodes = 0;
        result.warnings.clear();
        ProjectXml::Writer w;
        QXmlStreamWriter &xml = w.xml();
        xml.writeStartElement(MBusNetworkFile::rootName());
        for (int m = 0; m < meters.size(); ++m)
            writeMeter(xml, meters.at(m), meterTicked.value(m, true), options, result);
        xml.writeEndElement();
        bytes = w.finish(MBusNetworkFile::swVersion());
    }
    // On failure result.error holds AtomicFile's message and ok stays false.
    if (!AtomicFile::write(path, bytes, &result.error))
        return result;
    result.ok = true;
    return result;
}

QByteArray csv(const QList<TSlave_MBus> &meters)
{
    // Each variable of each meter is one row, including variables flagged errata. The Value column
    // is the variable's 1-based index. Fields are separated by ';', rows end in CRLF, and the text
    // is encoded as UTF-8.
    QString text = QStringLiteral("Primary;Secondary;Manufacturer;Medium;Value;Storage;Tariff;Subunit;Function;Description;"
                                  "Reading\r\n");
    for (const TSlave_MBus &m : meters) {
        for (int i = 0; i < m.List_Var.size(); ++i) {
            const TVariable_MBus &v = m.List_Var.at(i);
            const QStringList fields{QString::number(m.Primary_Addresss), m.Secondary_Addresss, m.descManufacture,
                                     m.descmedium, QString::number(i + 1), QString::number(v.storage_number),
                                     QString::number(v.tarif), QString::number(v.device), v.FunctionFieldStr,
                                     v.Desc_Type_Data, v.ValueStr};
            QStringList out;
            for (const QString &f : fields)
                out << quoted(f);
            text += out.join(QLatin1Char(';')) + QStringLiteral("\r\n");
        }
    }
    return text.toUtf8();
}

} // namespace MBusScanSave
