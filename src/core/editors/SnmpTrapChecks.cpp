#include "core/editors/SnmpTrapChecks.h"

#include <QFileInfo>
#include <QSet>

#include "core/editors/EditorTexts.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/LanguageTable.h"

namespace {

// Language entries of the messages.
namespace Txt {
constexpr int ErrorRow = 1060;
// "[SNMP Read]" messages in step order (bits and bytes both in step 7), then "[SNMP Write]".
constexpr int ReadCommunity = 1061, ReadType = 1062, ReadTime = 1063, ReadPosition = 1064, ReadBit = 1065,
              ReadBitString = 1066, ReadBits = 1067, ReadBytes = 1068, ReadDescription = 1069, ReadIp = 1070,
              ReadConversion = 1071;
constexpr int WriteCommunity = 1072, WriteType = 1073, WritePosition = 1074, WriteBit = 1075, WriteBitString = 1076,
              WriteBits = 1077, WriteBytes = 1078, WriteDescription = 1079, WriteConversion = 1080;
constexpr int DescriptionsDiffer = 1081;
constexpr int ListTab = 1008;    // "SNMP Read", then "SNMP Write"
} // namespace Txt

namespace MTxt {
constexpr int ErrorRow = 1926, Community = 1927, Time = 1928, Description = 1929, Ip = 1930, DescriptionsDiffer = 1931;
} // namespace MTxt

bool outside(const QString &text, qint64 low, qint64 high)
{
    const qint64 v = IntegerRule::toInt64(text, low - 1);
    return v < low || v > high;
}

bool isLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

bool timerTimeBad(const QString &onTimer, const QString &time)
{
    return onTimer.toUpper() == QLatin1String("Y") && outside(time, 1, 1000000000);
}

// One of the conversions the list offers, as the compile reads it (blanks and letter case
// aside); any other text would be compiled as no conversion.
bool knownConversion(const QString &text)
{
    const QString t = text.trimmed();
    for (const QString &item : SnmpTrapFile::conversionItems()) {
        if (t.compare(item, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

struct ListTexts {
    int community, type, time, position, bit, bitString, bits, bytes, description, ip, conversion;
};

const ListTexts kRead{Txt::ReadCommunity, Txt::ReadType, Txt::ReadTime, Txt::ReadPosition, Txt::ReadBit,
                      Txt::ReadBitString, Txt::ReadBits, Txt::ReadBytes, Txt::ReadDescription, Txt::ReadIp,
                      Txt::ReadConversion};
const ListTexts kWrite{Txt::WriteCommunity, Txt::WriteType, -1, Txt::WritePosition, Txt::WriteBit,
                       Txt::WriteBitString, Txt::WriteBits, Txt::WriteBytes, Txt::WriteDescription, -1,
                       Txt::WriteConversion};

CheckFault fault(int table, int gridRow, int number, int column, int text, int errorRowText = Txt::ErrorRow)
{
    CheckFault f;
    f.table = table;
    f.row = gridRow;
    f.column = column;
    f.message = Lang::text(errorRowText) + QString::number(number) + Lang::text(text);
    return f;
}

// The tests of one row, in step order: the message entry and the cell of the first failure,
// or -1.
std::pair<int, int> rowFault(const SnmpTrapRow &r, bool writeList, bool conversionShown)
{
    using namespace SnmpTrapFile;
    const ListTexts &t = writeList ? kWrite : kRead;
    auto cell = [writeList](int readCell, int writeCell) { return writeList ? writeCell : readCell; };
    if (!SnmpTrapChecks::isAlphanumeric(r.communityName))
        return {t.community, cell(ReadCell::CommunityName, WriteCell::CommunityName)};
    // The compile takes "INT" (letter case aside) as a number and anything else as a string:
    // a type that is neither of the list's was not picked.
    const QString type = r.type.toUpper();
    if (type != QLatin1String("INT") && type != QLatin1String("STRING"))
        return {t.type, cell(ReadCell::Type, WriteCell::Type)};
    if (!writeList && timerTimeBad(r.onTimer, r.time))
        return {t.time, ReadCell::Time};
    // Position and Start Bit are picked from lists of numbers; a text that is none of them would
    // reach the device as 0.
    if (outside(r.position, 0, SnmpTrapChecks::Positions - 1))
        return {t.position, cell(ReadCell::Position, WriteCell::Position)};
    const bool isInt = r.isInt();
    if (r.bit.isEmpty() || (isInt && outside(r.bit, 0, SnmpTrapChecks::Bits - 1)))
        return {t.bit, cell(ReadCell::Bit, WriteCell::Bit)};
    if (!isInt && r.bit.trimmed() != QLatin1String("0"))
        return {t.bitString, cell(ReadCell::Bit, WriteCell::Bit)};
    if (outside(r.numBits, 1, isInt ? 64 : 16))
        return {isInt ? t.bits : t.bytes, cell(ReadCell::NumBits, WriteCell::NumBits)};
    if (!SnmpTrapChecks::isValidDescription(r.description))
        return {t.description, cell(ReadCell::Description, WriteCell::Description)};
    if (!writeList && !SnmpTrapChecks::isValidIp(r.ipAddress))
        return {t.ip, ReadCell::IpAddress};
    if (conversionShown && !knownConversion(r.conversion))
        return {t.conversion, cell(ReadCell::Conversion, WriteCell::Conversion)};
    return {-1, -1};
}

bool hasDuplicate(const QStringList &texts)
{
    QStringList sorted = texts;
    sorted.sort(Qt::CaseSensitive);
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        if (sorted.at(i) == sorted.at(i - 1))
            return true;
    }
    return false;
}

CheckFault duplicates(int text)
{
    CheckFault f;
    f.table = -1;
    f.row = 0;
    f.message = Lang::text(text);
    return f;
}

} // namespace

namespace SnmpTrapChecks {

bool isAlphanumeric(const QString &text)
{
    for (QChar c : text) {
        if (!isLetterOrDigit(c))
            return false;
    }
    return true;
}

bool isValidDescription(const QString &text)
{
    if (text.isEmpty())
        return true;
    const char16_t first = text.at(0).unicode();
    return first >= 'a' && first <= 'z' && isAlphanumeric(text);
}

bool isValidIp(const QString &text)
{
    for (int octet : SnmpTrapFile::ipOctets(text)) {
        if (octet < 0)
            return false;
    }
    return true;
}

CheckFault check(const SnmpTrapTables &tables, bool conversionShown)
{
    // The Description of each enabled row, where it sits (table, 1-based row).
    QStringList descriptions;
    QList<QPair<int, int>> at;
    const QList<SnmpTrapRow> *lists[] = {&tables.read, &tables.write};
    for (int t = 0; t < 2; ++t) {
        const QList<SnmpTrapRow> &rows = *lists[t];
        const int used = SnmpTrapFile::rowsInUse(rows);
        int number = 0;
        for (int i = 0; i < used; ++i) {
            const SnmpTrapRow &r = rows.at(i);
            if (!r.enabled())
                continue;
            ++number;
            const auto [text, column] = rowFault(r, t == 1, conversionShown);
            if (text >= 0)
                return fault(t, i + 1, number, column, text);
            descriptions.append(r.description);
            at.append({t, i + 1});
        }
    }
    // The first Description that an earlier row holds already: its cell is the one to change.
    QSet<QString> seen;
    for (int i = 0; i < descriptions.size(); ++i) {
        if (seen.contains(descriptions.at(i))) {
            CheckFault f = duplicates(Txt::DescriptionsDiffer);
            f.table = at.at(i).first;
            f.row = at.at(i).second;
            f.column = f.table == 1 ? SnmpTrapFile::WriteCell::Description : SnmpTrapFile::ReadCell::Description;
            return f;
        }
        seen.insert(descriptions.at(i));
    }
    return {};
}

CheckFault checkMBus(const QList<MBusTrapRow> &rows)
{
    QStringList descriptions;
    for (int i = 0; i < rows.size(); ++i) {
        const MBusTrapRow &r = rows.at(i);
        int text = -1;
        if (!isAlphanumeric(r.communityName))
            text = MTxt::Community;
        else if (timerTimeBad(r.onTimer, r.time))
            text = MTxt::Time;
        else if (!isValidDescription(r.description))
            text = MTxt::Description;
        else if (!isValidIp(r.ipAddress))
            text = MTxt::Ip;
        if (text >= 0)
            return fault(0, i + 1, i + 1, -1, text, MTxt::ErrorRow);
        descriptions.append(r.description);
    }
    if (hasDuplicate(descriptions))
        return duplicates(MTxt::DescriptionsDiffer);
    return {};
}

QString checkFile(const QString &path, int converterType, bool conversionShown)
{
    const SnmpTrapFile::ReadResult r = SnmpTrapFile::read(path, converterType);
    if (r.missing())
        return {};
    const QString name = QFileInfo(path).fileName();
    if (!r.ok())
        return EditorTexts::unreadableFile(name, r.error);
    // The window saves the rows up to the first without a Community Name; the compile reads
    // every row, so a row without one (and every row after it) was written by hand.
    const QList<SnmpTrapRow> *lists[] = {&r.data.read, &r.data.write};
    for (int t = 0; t < 2; ++t) {
        const int used = SnmpTrapFile::rowsInUse(*lists[t]);
        if (used < lists[t]->size())
            return EditorTexts::emptyKeyCell(name, Lang::text(Txt::ListTab + t), used + 1,
                                             QStringLiteral("Community_Name"));
    }
    // The device keeps each text in 16 bytes ended by a zero: a longer text, which the window's
    // cells do not take, would run on into the next field.
    const QString tooLong = SnmpTrapFile::longText(r.data);
    if (!tooLong.isEmpty())
        return tooLong;
    return check(r.data, conversionShown).message;
}

} // namespace SnmpTrapChecks
