/*
 * Registers the four frame files (J1939 and NMEA 2000, receive and send) with their columns,
 * defaults and language texts, and ties each to its command-line check in J1939Checks and to its
 * placement function. placeFrames reads a file through read(), sizes each row with receiveBytes or
 * sendBytes and lays the rows' bytes end to end. read() parses through TableFile with the file's
 * spec and, for the J1939 send file alone, turns an older T_Type attribute into the three sending
 * check boxes. registrationOf, specOf and the public getters identify a file by the address of one
 * of the four registration objects here.
 */
#include "core/editors/J1939Files.h"

#include "core/editors/J1939Checks.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/LanguageIndex.h"
#include "core/shell/VariantCatalogue.h"

using TableFile::Missing;

namespace {

using K = ColumnKind;
namespace JR = LangIndex::J1939Receive;
namespace JS = LangIndex::J1939Transmit;
namespace JX = LangIndex::J1939Extra;
namespace NRT = LangIndex::NmeaReceive;
namespace NST = LangIndex::NmeaTransmit;

// Each check reads the file again from in.path and uses nothing else of the input.
QString checkJ1939Rec(const TableCheckInput &in) { return J1939Checks::checkFile(J1939Files::j1939Rec(), in.path); }
QString checkJ1939Send(const TableCheckInput &in) { return J1939Checks::checkFile(J1939Files::j1939Send(), in.path); }
QString checkNmeaRec(const TableCheckInput &in) { return J1939Checks::checkFile(J1939Files::nmeaRec(), in.path); }
QString checkNmeaSend(const TableCheckInput &in) { return J1939Checks::checkFile(J1939Files::nmeaSend(), in.path); }

// Declared ahead because placeFrames, above the registrations, needs it.
const TableRegistration &registrationOf(bool nmea, bool receive);

// Placement: each record takes its data bytes at the running sum of the records before it,
// receive and send counted apart, in the area each file's total sizes (the compile's layout).
Placement placeFrames(const TableCheckInput &in, bool nmea, bool receive)
{
    Placement out;
    const TableRegistration &file = registrationOf(nmea, receive);
    const TableFile::ReadResult r = J1939Files::read(file, in.path);
    // A file that fails to read, or holds no section, places nothing and reports no skipped row.
    if (!r.ok() || r.sections.isEmpty())
        return out;
    // Only the first J1939Files::Records rows are placed; any further rows count toward no offset.
    const TableFile::Rows rows = r.sections.first().mid(0, J1939Files::Records);
    const TableSectionRegistration &section = file.sections.first();
    // Cells are found by attribute name, so the row's column order does not matter; row.value
    // gives an empty text past the row's end.
    auto cell = [&section](const TableFile::Row &row, const char *attribute) {
        return row.value(section.column(QLatin1StringView(attribute)));
    };
    int offset = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const TableFile::Row &row = rows.at(i);
        // A receive row without TP or FP and with start "2", count "3" takes 3 bytes; with an
        // empty start it takes 8. A send row with an empty count takes 8.
        const qint64 n = receive ? J1939Files::receiveBytes(nmea, cell(row, "TP"), cell(row, "FP"), cell(row, "TP_Start"),
                                                            cell(row, "TP_NByte"))
                                 : J1939Files::sendBytes(cell(row, "TP_NByte"));
        // Only a count that converts to a negative number lands here; the row is listed 1-based
        // and the offset does not move, so later rows close the gap.
        if (n < 0) {
            out.skipped.append({QString(), i + 1, QStringLiteral("TP_NByte \"%1\" is negative").arg(n)});
            continue;
        }
        // Rows of 8, 4 and 8 bytes get spans starting at 0, 8 and 12.
        out.rows.append({file.name(), 0, QString(), i + 1, TablePlacementRules::span(offset, int(n)), -1, 0,
                         cell(row, "Mnemonic").trimmed()});
        offset += int(n);
    }
    // The area size is the sum of every placed row, known only after the loop: 20 in the example
    // above.
    for (PlacedRow &row : out.rows)
        row.areaSize = offset;
    return out;
}

Placement placeJ1939Rec(const TableCheckInput &in) { return placeFrames(in, false, true); }
Placement placeJ1939Send(const TableCheckInput &in) { return placeFrames(in, false, false); }
Placement placeNmeaRec(const TableCheckInput &in) { return placeFrames(in, true, true); }
Placement placeNmeaSend(const TableCheckInput &in) { return placeFrames(in, true, false); }

// "On Request" and "Time(ms)" of the receive window, "Request", "Data Change" and "On Timer"
// of the transmit window are later entries of the language table.
const TableRegistration kJ1939Rec{
    "J1939_Rec_Frames.xml", "Receive_J1939",
    {{"",
      {{"DP", K::Choice, Missing::Empty, JR::HeaderDataPage},
       {"PGN", K::Integer, Missing::Empty, JR::HeaderPgn},
       {"SA", K::Integer, Missing::Empty, JR::HeaderSourceAddress},
       {"TP", K::Check, Missing::No, JR::HeaderTransportProtocol},
       {"TP_Start", K::Integer, Missing::Empty, JR::HeaderStartByte},
       {"TP_NByte", K::Integer, Missing::Empty, JR::HeaderNumByte},
       {"Delete", K::Check, Missing::No, JR::HeaderCancelData},
       {"OnRequest", K::Check, Missing::No, JX::ReceiveHeaderOnRequest},
       {"OnReq_Time", K::Integer, Missing::Default, JX::ReceiveHeaderTime, -1, "1000"},
       {"Mnemonic", K::Text, Missing::Empty, JR::HeaderMnemonic}},
      J1939Files::Rows, JR::Description}},
    &J1939Files::swVersion, &checkJ1939Rec, Step::J1939Rec, AreaSizes::Default, false, &placeJ1939Rec};

// An empty TP_NByte reads as "8", one whole frame; the older T_Type attribute is not a column here
// but is mapped by read().
const TableRegistration kJ1939Send{
    "J1939_Send_Frames.xml", "Receive_J1939",
    {{"",
      {{"Priority", K::Integer, Missing::Empty, JS::HeaderPriority},
       {"DP", K::Choice, Missing::Empty, JS::HeaderDataPage},
       {"PGN", K::Integer, Missing::Empty, JS::HeaderPgn},
       {"SA", K::Integer, Missing::Empty, JS::HeaderSourceAddress},
       {"TP_NByte", K::Integer, Missing::DefaultIfEmpty, JS::HeaderNumByte, -1, "8"},
       {"On_Request", K::Check, Missing::No, JX::TransmitHeaderRequest},
       {"On_Data_Change", K::Check, Missing::No, JX::TransmitHeaderDataChange},
       {"On_Timer", K::Check, Missing::No, JX::TransmitHeaderOnTimer},
       {"SendTimer", K::Integer, Missing::Empty, JS::HeaderSendTimer},
       {"Mnemonic", K::Text, Missing::Empty, JS::HeaderMnemonic}},
      J1939Files::Rows, JS::Description}},
    &J1939Files::swVersion, &checkJ1939Send, Step::J1939Send, AreaSizes::Default, false, &placeJ1939Send};

// NMEA receive has no Data Page or On Request columns; FP stands beside TP.
const TableRegistration kNmeaRec{
    "NMEA_Rec_Frames.xml", "Receive_NMEA_2000",
    {{"",
      {{"PGN", K::Integer, Missing::Empty, NRT::HeaderPgn},
       {"SA", K::Integer, Missing::Empty, NRT::HeaderSourceAddress},
       {"TP", K::Check, Missing::No, NRT::HeaderTransportProtocol},
       {"FP", K::Check, Missing::No, NRT::HeaderFastPacket},
       {"TP_Start", K::Integer, Missing::Empty, NRT::HeaderStartByte},
       {"TP_NByte", K::Integer, Missing::Empty, NRT::HeaderNumByte},
       {"Delete", K::Check, Missing::No, NRT::HeaderCancelData},
       {"Mnemonic", K::Text, Missing::Empty, NRT::HeaderMnemonic}},
      J1939Files::Rows, NRT::Description}},
    &J1939Files::swVersion, &checkNmeaRec, Step::NmeaRec, AreaSizes::Default, false, &placeNmeaRec};

// Unlike J1939 send, an empty TP_NByte stays empty here.
const TableRegistration kNmeaSend{
    "NMEA_Send_Frames.xml", "Receive_NMEA_2000",
    {{"",
      {{"Priority", K::Integer, Missing::Empty, NST::HeaderPriority},
       {"PGN", K::Integer, Missing::Empty, NST::HeaderPgn},
       {"SA", K::Integer, Missing::Empty, NST::HeaderSourceAddress},
       {"FP", K::Check, Missing::No, NST::HeaderFastPacket},
       {"TP_NByte", K::Integer, Missing::Empty, NST::HeaderNumByte},
       {"On_Request", K::Check, Missing::No, NST::HeaderRequest},
       {"On_Data_Change", K::Check, Missing::No, NST::HeaderDataChange},
       {"On_Timer", K::Check, Missing::No, NST::HeaderOnTimer},
       {"SendTimer", K::Integer, Missing::Empty, NST::HeaderSendTimer},
       {"Mnemonic", K::Text, Missing::Empty, NST::HeaderMnemonic}},
      J1939Files::Rows, NST::Description}},
    &J1939Files::swVersion, &checkNmeaSend, Step::NmeaSend, AreaSizes::Default, false, &placeNmeaSend};

const TableRegistration &registrationOf(bool nmea, bool receive)
{
    if (nmea)
        return receive ? kNmeaRec : kNmeaSend;
    return receive ? kJ1939Rec : kJ1939Send;
}

// The specs are built once, on the first call, in registration order; any file other than the
// first three gets the NMEA send spec.
const TableFileSpec &specOf(const TableRegistration &file)
{
    static const TableFileSpec specs[] = {kJ1939Rec.spec(), kJ1939Send.spec(), kNmeaRec.spec(), kNmeaSend.spec()};
    if (&file == &kJ1939Rec)
        return specs[0];
    if (&file == &kJ1939Send)
        return specs[1];
    if (&file == &kNmeaRec)
        return specs[2];
    return specs[3];
}

// The sending mode of a row written before the three check boxes existed.
void applyOlderMode(TableFile::Row &row, const QString &tType)
{
    using namespace J1939Files::J1939Send;
    // Upper-casing makes the match ignore case, so "on timer" ticks On_Timer; any other mode
    // leaves all three boxes "N", and On_Request is always "N".
    const QString mode = tType.toUpper();
    row[On_Request] = QStringLiteral("N");
    row[On_Data_Change] = mode == QLatin1String("ON DATA CHANGE") ? QStringLiteral("Y") : QStringLiteral("N");
    row[On_Timer] = mode == QLatin1String("ON TIMER") ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

namespace J1939Files {

bool multiPacket(bool nmea, const QString &tp, const QString &fp)
{
    // FP counts only for NMEA, since the J1939 receive file has no FP column.
    return tp == QLatin1String("Y") || (nmea && fp == QLatin1String("Y"));
}

qint64 receiveBytes(bool nmea, const QString &tp, const QString &fp, const QString &start, const QString &nByte)
{
    // A multi-packet row counts its N° Byte, 0 when it does not convert; a single frame counts N°
    // Byte only when both start and count convert, else the whole frame of 8.
    const auto n = IntegerRule::toInt32(nByte);
    if (multiPacket(nmea, tp, fp))
        return n.value_or(0);
    return IntegerRule::toInt32(start) && n ? *n : 8;
}

qint64 sendBytes(const QString &nByte)
{
    // An empty or unconvertible count counts as one full frame of 8 bytes.
    return IntegerRule::toInt32(nByte).value_or(8);
}

QString swVersion(int converterType)
{
    // The files carry the firmware version of the converter type.
    return VariantCatalogue::record(converterType).firmwareVersion;
}

const QList<const TableRegistration *> &registrations()
{
    // Built once on first call; the order matches specOf's table.
    static const QList<const TableRegistration *> list{&kJ1939Rec, &kJ1939Send, &kNmeaRec, &kNmeaSend};
    return list;
}

const TableRegistration &j1939Rec() { return kJ1939Rec; }
const TableRegistration &j1939Send() { return kJ1939Send; }
const TableRegistration &nmeaRec() { return kNmeaRec; }
const TableRegistration &nmeaSend() { return kNmeaSend; }

int keyColumn(const TableRegistration &file)
{
    // The PGN cell is the key that ends the rows in use and that checkFile requires on every row.
    return file.sections.first().column(QLatin1StringView("PGN"));
}

TableFile::ReadResult read(const TableRegistration &file, const QString &path)
{
    const TableXml::File xml = TableXml::readFile(path);
    TableFile::ReadResult result = TableFile::read(xml, specOf(file).sections);
    // The older-mode pass runs only for the J1939 send file and only after a read that succeeded.
    if (&file != &kJ1939Send || !result.ok())
        return result;
    // Rows sit directly under the root: element i is row i.
    const TableXmlShape &shape = xml.shape;
    TableFile::Rows &rows = result.sections[0];
    // Bounded by both the rows and the XML elements, so a count mismatch reads past neither.
    for (qsizetype i = 0; i < rows.size() && i < shape.elements.size(); ++i) {
        // A row whose element carries T_Type gets its three boxes from that mode, over whatever
        // values the file held for them.
        if (const TableXmlAttribute *t = shape.find(shape.elements.at(i).attributes, QLatin1StringView("T_Type")))
            applyOlderMode(rows[i], shape.string(*t));
    }
    return result;
}

} // namespace J1939Files
