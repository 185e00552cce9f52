#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The direct commands of a running PROFINET / Modbus master converter over UDP: which Modbus
// polls are enabled, their error counters, the transparent mode, and the polls of one slave
// or one poll switched on or off. Every request goes to port 5000 of the device and is sent
// from local port 5000; answers arrive there. The first byte of a datagram is its command.
// Poll n (from 1) is request n of the access list the compile takes: its enabled reads, then
// its enabled writes.
namespace AdvancedFunctions {

constexpr quint16 Port = 5000;

// The type offers the commands (Software Options shows their page).
bool offered(int converterType);
constexpr int Polls = 1024;             // polls the status and error tables hold
constexpr int AnswerTimeoutMs = 2000;   // a read without an answer by then has failed

enum Command : quint8 {
    ReadStatus = 0xB0,
    WriteStatus = 0xB1,
    ReadErrors = 0xB2,
    WriteTransparent = 0xB3,
    ReadTransparent = 0xB4,
    SlaveCommand = 0xB5,
    PollCommand = 0xB6,
};

// The request that expects an answer (`Last_CMD`): none, poll status, error counters,
// transparent mode, command B5, command B6.
enum class Pending { None = -1, Status = 0, Errors = 2, Transparent = 4, Slave = 5, Poll = 6 };

// Requests.
QByteArray readStatus();                            // B0
// B1: bytes 1..128 carry bit (n - 1) % 8 of byte (n - 1) / 8 + 1 for poll n, set when the
// poll is disabled; byte 129 is 0. Polls past the list are enabled.
QByteArray writeStatus(const QList<bool> &disabled);
QByteArray readErrors();                            // B2
QByteArray writeTransparent(bool enable);           // B3, 1 or 0
QByteArray readTransparent();                       // B4
// B5 and B6: the Modbus slave (1..247) or the poll number (0..255, sent as typed), then 0 to
// enable or 1 to disable. nullopt when the number is outside its range.
std::optional<QByteArray> slaveCommand(int slaveId, bool disable);
std::optional<QByteArray> pollCommand(int poll, bool disable);
// What each request waits for.
Pending pendingOf(const QByteArray &request);

// What an answer says, when it answers the pending request.
struct Answer {
    enum Kind { Ignored, Status, Errors, Transparent } kind = Ignored;
    QList<bool> disabled;       // Status: per poll from 1, at most Polls
    QList<quint32> errors;      // Errors: per poll from 1, at most Polls
    bool transparent = false;   // Transparent: enabled
};
// B0 (pending Status, at least 2 bytes): bit j of byte k (from 1) is poll (k - 1) x 8 + j + 1,
// set = disabled.
// B2 (pending Errors, at least 5 bytes): little-endian 32-bit counters from byte 1 while 4
// bytes remain.
// B4 (pending Transparent, at least 2 bytes): byte 1 = 1 enabled, else disabled.
// A datagram equal to `request`, the request last sent, is that request heard back (sent to
// the program's own address, or a broadcast), not the device's answer. Anything else is
// ignored; the pending request stays (a repeated answer applies again).
Answer parse(Pending pending, const QByteArray &datagram, const QByteArray &request = {});

// The text of the answer to a transparent-mode read (entries 852 / 851).
QString transparentText(bool enabled);

// One description per poll, from ModbusM_SetAccess.xml: "Read; Slave ID = 1; Type = ...;
// Address = ...; NPoint = ...; Mnemonic = ...; " (labels from the language table), the
// enabled reads then the enabled writes. A missing or unreadable file gives none.
QStringList descriptions(const QString &accessFilePath);

// The device address the window starts with: "192.168.0.5", or the PROFINET address of
// ParGen.xml when it exists (a missing octet keeps its default).
QString defaultAddress(const QString &parGenPath);

// "No answer from device".
QString noAnswerText();
// The device address is not an IPv4 address: nothing is sent.
QString invalidAddressText(const QString &address);
// Port 5000 could not be taken: nothing can be sent or received.
QString bindFailedText(const QString &why);

} // namespace AdvancedFunctions
