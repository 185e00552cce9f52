#pragma once
#include <QByteArray>
#include <QtGlobal>

// The frames and texts the scan engine sends (EN 13757-2 link layer and the gateway's
// analyzer-mode commands), and the time it waits for each answer.
namespace MBusFrames {

constexpr quint16 GatewayPort = 10000;
constexpr int MaxAnswer = 2051;       // longest answer kept; a longer datagram is dropped
constexpr quint8 Broadcast = 0xFF;    // every meter answers (SND_NKE, application reset)
constexpr quint8 Selected = 0xFD;     // the meter selected by its secondary address

QByteArray enableAnalyzer();          // "Tornav_Enable_Analyzer_Mode"
QByteArray enableAnalyzerAnswer();    // LF CR "Analyzer_Mode Enabled!" LF CR
QByteArray disableAnalyzer();         // "Tornav_Disable_Analyzer_Mode"
QByteArray disableAnalyzerAnswer();   // LF CR "Analyzer_Mode Disabled!" LF CR
QByteArray serialSettingAnswer();     // LF CR "Done!"
QByteArray noSlave();                 // "NO_SLAVE" LF CR: the gateway saw no answer to a selection

// "Tornav_S_M:", the baud rate as a 32-bit big-endian number, ",", parity (none 00, even 02, odd 01).
// `parity` is 0 none, 1 even, 2 odd.
QByteArray serialSetting(quint32 baud, int parity);

quint8 checksum(const QByteArray &bytes, int from, int to);  // 8-bit sum of bytes [from, to)
QByteArray sndNke(quint8 address);                           // 10 40 A CS 16
QByteArray reqUd2(quint8 address, quint8 cField);            // 10 C A CS 16
QByteArray applicationReset(quint8 address, quint8 cField);  // 68 03 03 68 C A 50 CS 16
// 68 0B 0B 68 C FD 52 I1..I4 FF FF FF FF CS 16; digits[0] is the most significant, -1 undecided.
QByteArray selectSecondary(const int digits[8], quint8 cField);

// C field of the application reset and the selection: 73, or 53 with the fixed C field "0x5X".
quint8 sendCField(bool fixCField, int fixValue);
// C field of REQ_UD2: 7B on an even telegram count, 5B on an odd one (frame count bit),
// or always 5B / 7B with the fixed C field "0x5X" / "0x7X".
quint8 reqUd2CField(int framesRead, bool fixCField, int fixValue);

// Answer times in ms.
int textAnswerTime(int addTimeout);
int shortAnswerTime(int baud, int addTimeout);   // SND_NKE, application reset, selection
int reqUd2AnswerTime(int baud, int addTimeout);

bool isE5(const QByteArray &answer);

} // namespace MBusFrames
