/*
 * Builds the byte frames and gateway texts the scan engine sends, and the time it waits for each
 * answer. Short and long frames share `checksum`: short frames sum C and A (indices 1 and 2), and
 * long frames sum from index 4, just after the 68 L L 68 header, up to the checksum position. The
 * C-field helpers pick the 53/73 or 5B/7B variant from the fixed-C-field option.
 */
#include "core/mbus/MBusFrames.h"

namespace MBusFrames {

QByteArray enableAnalyzer() { return QByteArrayLiteral("Tornav_Enable_Analyzer_Mode"); }
QByteArray enableAnalyzerAnswer() { return QByteArrayLiteral("\n\rAnalyzer_Mode Enabled!\n\r"); }
QByteArray disableAnalyzer() { return QByteArrayLiteral("Tornav_Disable_Analyzer_Mode"); }
QByteArray disableAnalyzerAnswer() { return QByteArrayLiteral("\n\rAnalyzer_Mode Disabled!\n\r"); }
QByteArray serialSettingAnswer() { return QByteArrayLiteral("\n\rDone!"); }
QByteArray noSlave() { return QByteArrayLiteral("NO_SLAVE\n\r"); }

// The baud rate goes out most significant byte first, so 2400 (0x00000960) becomes 00 00 09 60.
// Parity 1 maps to 02, 2 maps to 01, and any other value maps to 00.
QByteArray serialSetting(quint32 baud, int parity)
{
    QByteArray f = QByteArrayLiteral("Tornav_S_M:");
    for (int shift = 24; shift >= 0; shift -= 8)
        f.append(char((baud >> shift) & 0xFF));
    f.append(',');
    f.append(char(parity == 1 ? 0x02 : parity == 2 ? 0x01 : 0x00));
    return f;
}

// The quint8 casts make the sum wrap modulo 256. When `from` >= `to` the result is 0. Both bounds
// must lie within `bytes`.
quint8 checksum(const QByteArray &bytes, int from, int to)
{
    quint8 sum = 0;
    for (int i = from; i < to; ++i)
        sum = quint8(sum + quint8(bytes.at(i)));
    return sum;
}

// The checksum is taken over C and A only, before CS is appended.
static QByteArray shortFrame(quint8 c, quint8 a)
{
    QByteArray f;
    f.append(char(0x10)).append(char(c)).append(char(a));
    f.append(char(checksum(f, 1, 3))).append(char(0x16));
    return f;
}

QByteArray sndNke(quint8 address) { return shortFrame(0x40, address); }
QByteArray reqUd2(quint8 address, quint8 cField) { return shortFrame(cField, address); }

QByteArray applicationReset(quint8 address, quint8 cField)
{
    QByteArray f = QByteArray::fromHex("68030368");
    f.append(char(cField)).append(char(address)).append(char(0x50));
    f.append(char(checksum(f, 4, int(f.size())))).append(char(0x16));
    return f;
}

QByteArray selectSecondary(const int digits[8], quint8 cField)
{
    // Any digit outside 0..9, such as the undecided -1, becomes nibble F (wildcard). Digits 1..8
    // give the identification bytes 78 56 34 12.
    auto nibble = [&](int i) { return digits[i] < 0 || digits[i] > 9 ? 0xF : digits[i]; };
    QByteArray f = QByteArray::fromHex("680B0B68");
    f.append(char(cField)).append(char(Selected)).append(char(0x52));
    // least significant byte first: I1 = digits G H, ..., I4 = digits A B
    for (int pair = 3; pair >= 0; --pair)
        f.append(char(nibble(2 * pair) << 4 | nibble(2 * pair + 1)));
    f.append(QByteArray(4, char(0xFF)));  // manufacturer, version and medium: any
    f.append(char(checksum(f, 4, int(f.size())))).append(char(0x16));
    return f;
}

// 53 only when the C field is fixed and `fixValue` is 0; every other case gives 73.
quint8 sendCField(bool fixCField, int fixValue) { return fixCField && fixValue == 0 ? 0x53 : 0x73; }

quint8 reqUd2CField(int framesRead, bool fixCField, int fixValue)
{
    if (fixCField)
        return fixValue == 0 ? 0x5B : 0x7B;
    // The frame count bit alternates with the telegram count: 0 reads give 7B, 1 gives 5B, 2 gives
    // 7B again.
    return framesRead % 2 == 0 ? 0x7B : 0x5B;
}

int textAnswerTime(int addTimeout) { return addTimeout + 1000; }
// qMax keeps a zero baud from dividing by zero. At 2400 baud, 330000/2400 truncates to 137, plus
// 450 gives 587 ms before addTimeout; the REQ_UD2 time is 3245000/2400 = 1352 + 450 = 1802 ms.
int shortAnswerTime(int baud, int addTimeout) { return 330000 / qMax(1, baud) + 50 + 400 + addTimeout; }
int reqUd2AnswerTime(int baud, int addTimeout) { return 3245000 / qMax(1, baud) + 50 + 400 + addTimeout; }

bool isE5(const QByteArray &answer) { return answer.size() == 1 && quint8(answer.at(0)) == 0xE5; }

} // namespace MBusFrames
