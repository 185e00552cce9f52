/*
 * Simulates the slave side of an M-Bus line for the simulator program and the scan tests. Meters
 * are either loaded from hex telegram text or built from record blocks. answer() then checks each
 * master frame's start, length, stop and checksum bytes and replies as the addressed meters would.
 * Each meter keeps a cursor into its telegrams: REQ_UD2 advances it, while SND_NKE, application
 * reset and a matching secondary selection set it back to the first telegram. MBusSimGateway sits
 * in front of the bus; it handles the analyzer on/off commands and the serial-setting datagram
 * itself, and passes other datagrams to the bus only while analyzer mode is on.
 */
#include "core/mbus/MBusSimBus.h"

#include "core/mbus/MBusDecoder.h"
#include "core/mbus/MBusFrames.h"

namespace {

// Frames C, A, CI and data as 68 L L 68 ... CS 16. L counts C, A, CI and the data, and the
// checksum covers those same bytes, from index 4 up to the current end. The end index is
// exclusive, matching how answer() checks it.
QByteArray longFrame(quint8 c, quint8 a, quint8 ci, const QByteArray &data)
{
    QByteArray body;
    body.append(char(c)).append(char(a)).append(char(ci)).append(data);
    QByteArray f;
    f.append(char(0x68)).append(char(body.size())).append(char(body.size())).append(char(0x68)).append(body);
    f.append(char(MBusFrames::checksum(f, 4, int(f.size())))).append(char(0x16));
    return f;
}

// A pattern nibble of F matches any digit; any other nibble must equal the meter's digit.
bool digitMatches(int pattern, int digit)
{
    return pattern == 0xF || pattern == digit;
}

} // namespace

// Every line that is not blank and does not start with # must parse as hex and as a valid long
// frame, or the whole text is rejected with the first 40 characters of the bad line in *error. A
// text without any frame is rejected too.
std::optional<MBusSimBus::Meter> MBusSimBus::meterFromText(const QByteArray &text, QString *error)
{
    Meter m;
    const QList<QByteArray> lines = text.split('\n');
    for (const QByteArray &raw : lines) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QByteArray frame;
        if (!MBusDecoder::parseHex(line, frame) || !MBusDecoder::isValidLongFrame(frame)) {
            if (error)
                *error = QStringLiteral("not a long frame: ") + QString::fromLatin1(line.left(40));
            return std::nullopt;
        }
        m.telegrams.append(frame);
    }
    if (m.telegrams.isEmpty()) {
        if (error)
            *error = QStringLiteral("no telegram");
        return std::nullopt;
    }
    // Header fields are read from the first telegram at fixed offsets: A at 5, then after CI the
    // identification least significant byte first at 7..10, the manufacturer at 11..12, the
    // version at 13 and the medium at 14.
    const QByteArray &f = m.telegrams.first();
    auto u = [&](int i) { return quint8(f.at(i)); };
    m.primary = u(5);
    m.identification = quint32(u(7)) | quint32(u(8)) << 8 | quint32(u(9)) << 16 | quint32(u(10)) << 24;
    m.manufacturer = quint16(u(11) | u(12) << 8);
    m.version = u(13);
    m.medium = u(14);
    return m;
}

// Builds one long frame (C 08, CI 72) per record block, each with a 12-byte fixed header. The
// header holds the identification and manufacturer least significant byte first, version 1, the
// medium, the block's index as access number, a zero status byte and two zero bytes. Every block
// but the last is followed by 1F. An empty list gives a meter with no telegrams.
MBusSimBus::Meter MBusSimBus::makeMeter(quint8 primary, quint32 identification, const QList<QByteArray> &recordBlocks,
                                        quint16 manufacturer, quint8 medium)
{
    Meter m;
    m.primary = primary;
    m.identification = identification;
    m.manufacturer = manufacturer;
    m.version = 1;
    m.medium = medium;
    for (int i = 0; i < recordBlocks.size(); ++i) {
        QByteArray data;
        for (int k = 0; k < 4; ++k)
            data.append(char(identification >> (8 * k)));
        data.append(char(manufacturer & 0xFF)).append(char(manufacturer >> 8));
        data.append(char(1)).append(char(medium)).append(char(i)).append(char(0)).append(char(0)).append(char(0));
        data.append(recordBlocks.at(i));
        if (i + 1 < recordBlocks.size())
            data.append(char(0x1F));
        m.telegrams.append(longFrame(0x08, primary, 0x72, data));
    }
    return m;
}

// Indices of the meters a frame reaches. For the Selected address these are the meters whose
// selection flag is set; for any other address, those whose primary address equals it.
QList<int> MBusSimBus::addressed(quint8 address) const
{
    QList<int> list;
    for (int i = 0; i < m_meters.size(); ++i) {
        const Meter &m = m_meters.at(i);
        if (address == MBusFrames::Selected ? m.selected : m.primary == address)
            list.append(i);
    }
    return list;
}

MBusSimBus::Reply MBusSimBus::answer(const QByteArray &frame)
{
    Reply r;
    const int n = int(frame.size());
    auto u = [&](int i) { return quint8(frame.at(i)); };
    // Sets the single E5 acknowledge when exactly one meter is reached, and the two bytes E5 FF
    // when several are. With none the reply stays Silent.
    auto e5 = [&](const QList<int> &who) {
        if (who.size() == 1) {
            r.outcome = Answered;
            r.bytes = QByteArray(1, char(0xE5));
        } else if (who.size() > 1) {
            r.outcome = Collision;
            r.bytes = QByteArray::fromHex("E5FF");  // two answers on the line at once
        }
    };

    // Short frame 10 C A CS 16, with the checksum taken over C and A only.
    if (n == 5 && u(0) == 0x10 && u(4) == 0x16 && MBusFrames::checksum(frame, 1, 3) == u(3)) {
        const quint8 c = u(1), a = u(2);
        if (c == 0x40) {  // SND_NKE: the link restarts, the telegram sequence with it
            // On broadcast every meter restarts whatever `who` holds, and nothing is answered.
            // SND_NKE to the Selected address also clears the selection of the meters it reaches.
            const QList<int> who = addressed(a == MBusFrames::Broadcast ? 0xFE : a);
            for (Meter &m : m_meters)
                if (a == MBusFrames::Broadcast || who.contains(int(&m - m_meters.data()))) {
                    m.next = 0;
                    if (a == MBusFrames::Selected)
                        m.selected = false;
                }
            if (a != MBusFrames::Broadcast)
                e5(who);
            return r;
        }
        // Masking with DF ignores the frame count bit, so both 5B and 7B are handled here. The raw
        // C field is logged before addressing so tests can check that the bit alternates.
        if ((c & 0xDF) == 0x5B) {  // REQ_UD2, either frame count bit
            m_reqC.append(c);
            const QList<int> who = addressed(a);
            // A single meter answers its current telegram and the cursor wraps; e.g. with three
            // telegrams it serves 0, 1, 2, 0, ...
            if (who.size() == 1) {
                Meter &m = m_meters[who.first()];
                r.outcome = Answered;
                r.bytes = m.telegrams.at(m.next);
                m.next = (m.next + 1) % int(m.telegrams.size());
            } else if (who.size() > 1) {
                r.outcome = Collision;
                // When several meters answer at once, the reply is the first meter's first
                // telegram with its checksum byte XORed, so the master receives a frame that fails
                // its checksum.
                QByteArray garbled = m_meters.at(who.first()).telegrams.first();
                garbled[garbled.size() - 2] = char(garbled.at(garbled.size() - 2) ^ 0x5A);
                r.bytes = garbled;
            }
            return r;
        }
        return r;
    }

    // Long frame checks: L repeated, total length L + 6, stop byte, and checksum over C through
    // the data. A frame failing any check gets no answer.
    if (n >= 9 && u(0) == 0x68 && u(3) == 0x68 && u(1) == u(2) && n == u(1) + 6 && u(n - 1) == 0x16
        && MBusFrames::checksum(frame, 4, n - 2) == u(n - 2)) {
        const quint8 a = u(5), ci = u(6);
        if (ci == 0x50) {  // application reset
            const QList<int> who = addressed(a == MBusFrames::Broadcast ? 0xFE : a);
            for (Meter &m : m_meters)
                if (a == MBusFrames::Broadcast || who.contains(int(&m - m_meters.data())))
                    m.next = 0;
            if (a != MBusFrames::Broadcast)
                e5(who);
            return r;
        }
        // Secondary selection is a 17-byte frame (L = 11: C, A, CI and the 8-byte pattern) sent to
        // the Selected address. Every meter's flag is overwritten, so a meter selected earlier but
        // not matching now is deselected. Matching meters restart at their first telegram.
        if (ci == 0x52 && a == MBusFrames::Selected && n == 17) {
            // identification pattern, least significant byte first, F = any digit
            QList<int> who;
            for (int i = 0; i < m_meters.size(); ++i) {
                Meter &m = m_meters[i];
                bool match = true;
                for (int k = 0; k < 4 && match; ++k) {
                    const quint8 p = u(7 + k);
                    const quint8 id = quint8(m.identification >> (8 * k));
                    // Each BCD byte is compared nibble by nibble; e.g. pattern 1F matches 12 (1 =
                    // 1, F any) but not 22.
                    match = digitMatches(p >> 4, id >> 4) && digitMatches(p & 15, id & 15);
                }
                // Manufacturer FFFF, version FF and medium FF act as wildcards.
                const quint16 man = quint16(u(11) | u(12) << 8);
                match = match && (man == 0xFFFF || man == m.manufacturer) && (u(13) == 0xFF || u(13) == m.version)
                        && (u(14) == 0xFF || u(14) == m.medium);
                m.selected = match;
                if (match) {
                    who.append(i);
                    m.next = 0;
                }
            }
            e5(who);
            return r;
        }
    }
    return r;
}

// The analyzer commands and the serial setting are handled in either mode; M-Bus frames reach the
// bus only in analyzer mode.
std::optional<QByteArray> MBusSimGateway::handle(const QByteArray &datagram)
{
    if (datagram == MBusFrames::enableAnalyzer()) {
        m_analyzer = true;
        return MBusFrames::enableAnalyzerAnswer();
    }
    if (datagram == MBusFrames::disableAnalyzer()) {
        m_analyzer = false;
        return MBusFrames::disableAnalyzerAnswer();
    }
    const QByteArray prefix = QByteArrayLiteral("Tornav_S_M:");
    // The serial-setting datagram is the 11-byte prefix, the baud rate big-endian in bytes 11..14,
    // a comma at 15 and the parity code at 16. Any other length or separator gets no answer and
    // changes nothing.
    if (datagram.startsWith(prefix)) {
        if (datagram.size() != 17 || datagram.at(15) != ',')
            return std::nullopt;
        m_baud = quint32(quint8(datagram.at(11))) << 24 | quint32(quint8(datagram.at(12))) << 16
                 | quint32(quint8(datagram.at(13))) << 8 | quint32(quint8(datagram.at(14)));
        m_parityCode = quint8(datagram.at(16));
        return MBusFrames::serialSettingAnswer();
    }
    if (!m_analyzer)
        return std::nullopt;
    // Counts every frame handed to the bus, including those the bus leaves unanswered.
    ++m_forwarded;
    const MBusSimBus::Reply r = m_bus->answer(datagram);
    if (r.outcome == MBusSimBus::Silent) {
        // Only a silent selection frame gets NO_SLAVE. It is recognised here by length, start byte
        // and CI alone. Any other silence yields no datagram.
        const bool selection = datagram.size() == 17 && quint8(datagram.at(0)) == 0x68 && quint8(datagram.at(6)) == 0x52;
        if (selection)
            return MBusFrames::noSlave();
        return std::nullopt;
    }
    return r.bytes;
}
