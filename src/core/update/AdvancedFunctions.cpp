/*
 * Builds the UDP request datagrams for the converter's direct commands and decodes the answers to
 * the three reads. A caller sends a request, records pendingOf(request), and passes each datagram
 * it receives to parse with that pending value and the request. An answer therefore only counts
 * when its command byte matches what was asked. The other functions supply the texts the window
 * shows: poll descriptions from the Modbus access file, the starting device address from the
 * PROFINET settings, and fixed error messages.
 */
#include "core/update/AdvancedFunctions.h"

#include "core/editors/ModbusMasterFiles.h"
#include "core/params/ParGenKeys.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/VariantCatalogue.h"

namespace AdvancedFunctions {

namespace {

// A request that is only its command byte, as used by the three reads.
QByteArray one(Command c)
{
    return QByteArray(1, char(c));
}

// Command byte, then the number as one byte, then 1 to disable or 0 to enable; the callers keep
// the number within 0..255, so the cast loses nothing.
QByteArray three(Command c, int value, bool disable)
{
    QByteArray b(3, '\0');
    b[0] = char(c);
    b[1] = char(quint8(value));
    b[2] = char(disable ? 1 : 0);
    return b;
}

} // namespace

bool offered(int converterType)
{
    return VariantCatalogue::record(converterType).advancedFunctions;
}

QByteArray readStatus() { return one(ReadStatus); }
QByteArray readErrors() { return one(ReadErrors); }
QByteArray readTransparent() { return one(ReadTransparent); }

QByteArray writeStatus(const QList<bool> &disabled)
{
    // 130 bytes: the command, 128 bytes holding 1024 poll bits, and a final zero byte. List index
    // n sets bit n % 8 of byte 1 + n / 8, so index 10 (poll 11) sets bit 2 of byte 2. Entries past
    // Polls or past the list leave their bits clear, so those polls stay enabled.
    QByteArray b(130, '\0');
    b[0] = char(WriteStatus);
    for (int n = 0; n < Polls && n < disabled.size(); ++n) {
        if (disabled.at(n))
            b[1 + n / 8] = char(quint8(b.at(1 + n / 8)) | (1u << (n % 8)));
    }
    return b;
}

QByteArray writeTransparent(bool enable)
{
    QByteArray b(2, '\0');
    b[0] = char(WriteTransparent);
    b[1] = char(enable ? 1 : 0);
    return b;
}

std::optional<QByteArray> slaveCommand(int slaveId, bool disable)
{
    // An out-of-range number gives no request, rather than a byte that would wrap to another
    // slave.
    if (slaveId < 1 || slaveId > 247)
        return std::nullopt;
    return three(SlaveCommand, slaveId, disable);
}

std::optional<QByteArray> pollCommand(int poll, bool disable)
{
    if (poll < 0 || poll > 255)
        return std::nullopt;
    return three(PollCommand, poll, disable);
}

Pending pendingOf(const QByteArray &request)
{
    // An empty request reads as code 0, which matches no case; the two writes also fall to None
    // because no answer is awaited for them.
    switch (request.isEmpty() ? 0 : quint8(request.at(0))) {
    case ReadStatus: return Pending::Status;
    case ReadErrors: return Pending::Errors;
    case ReadTransparent: return Pending::Transparent;
    case SlaveCommand: return Pending::Slave;
    case PollCommand: return Pending::Poll;
    default: return Pending::None;
    }
}

Answer parse(Pending pending, const QByteArray &d, const QByteArray &request)
{
    Answer a;
    // An empty datagram, or one identical to the request sent, stays Ignored.
    if (d.isEmpty() || d == request)
        return a;
    const quint8 code = quint8(d.at(0));
    // An answer carries at least one status byte, one counter, or the mode byte after its code.
    if (pending == Pending::Status && code == ReadStatus && d.size() >= 2) {
        a.kind = Answer::Status;
        // Bits are taken low bit first, so byte 1 = 0x05 marks polls 1 and 3 disabled. A 3-byte
        // answer yields 16 entries, and reading stops at Polls entries however long the datagram
        // is.
        for (qsizetype k = 1; k < d.size() && a.disabled.size() < Polls; ++k) {
            for (int j = 0; j < 8 && a.disabled.size() < Polls; ++j)
                a.disabled.append((quint8(d.at(k)) >> j) & 1u);
        }
    } else if (pending == Pending::Errors && code == ReadErrors && d.size() >= 5) {
        a.kind = Answer::Errors;
        // Each counter needs four whole bytes: bytes 01 02 00 00 give 513, and a trailing
        // remainder of one to three bytes is dropped.
        for (qsizetype at = 1; at + 4 <= d.size() && a.errors.size() < Polls; at += 4) {
            const auto *p = reinterpret_cast<const uchar *>(d.constData() + at);
            a.errors.append(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
        }
    } else if (pending == Pending::Transparent && code == ReadTransparent && d.size() >= 2) {
        a.kind = Answer::Transparent;
        // Only the value 1 means enabled; any other byte reads as disabled.
        a.transparent = quint8(d.at(1)) == 1;
    }
    return a;
}

QString transparentText(bool enabled)
{
    return Lang::text(enabled ? 852 : 851);
}

QStringList descriptions(const QString &accessFilePath)
{
    using namespace ModbusMasterFiles;
    const ReadResult r = read(accessFilePath);
    QStringList out;
    if (!r.ok())
        return out;
    // Labels: Slave ID, Type, Address, NPoint, Mnemonic of each table.
    const int readLabels[] = {256, 257, 258, 259, 264};
    const int writeLabels[] = {266, 267, 268, 269, 275};
    const int readCells[] = {ReadCell::SlaveId, ReadCell::Type, ReadCell::Address, ReadCell::NPoint, ReadCell::Mnemonic};
    const int writeCells[] = {WriteCell::SlaveId, WriteCell::Type, WriteCell::Address, WriteCell::NPoint,
                              WriteCell::Mnemonic};
    // Reads (t = 0) are listed before writes (t = 1), which is the order that numbers the polls.
    for (int t = 0; t < 2; ++t) {
        for (const GridRows::Row &row : t == 0 ? r.tables.read : r.tables.write) {
            // The compile takes a request whose Enable is exactly "Y".
            if (row.value(ReadCell::Enable) != QLatin1String("Y"))
                continue;
            // Each description starts with the heading entry of its table, then gives five label =
            // value pairs, each ending in "; ".
            QString text = Lang::text(t == 0 ? 849 : 850) + QStringLiteral("; ");
            for (int i = 0; i < 5; ++i)
                text += Lang::text(t == 0 ? readLabels[i] : writeLabels[i]) + QStringLiteral(" = ")
                        + row.value(t == 0 ? readCells[i] : writeCells[i]) + QStringLiteral("; ");
            out.append(text);
        }
    }
    return out;
}

QString defaultAddress(const QString &parGenPath)
{
    const ParGenKeys keys = ParGenKeys::read(parGenPath);
    const char *defaults[] = {"192", "168", "0", "5"};
    QStringList octets;
    for (int i = 0; i < 4; ++i) {
        const QString fallback = QString::fromLatin1(defaults[i]);
        octets << (keys.ok() ? keys.text(QStringLiteral("PROFINET_IP%1").arg(i + 1), fallback) : fallback);
    }
    return octets.join(QLatin1Char('.'));
}

QString noAnswerText()
{
    return QStringLiteral("No answer from device");
}

QString invalidAddressText(const QString &address)
{
    return QStringLiteral("Error! The device address \"%1\" is not an IPv4 address.").arg(address);
}

QString bindFailedText(const QString &why)
{
    // The message names the fixed port and the reason the bind failed.
    return QStringLiteral("Error! The UDP port %1 cannot be used (%2): no command can be sent.").arg(Port).arg(why);
}

} // namespace AdvancedFunctions
