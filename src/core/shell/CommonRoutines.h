#pragma once
#include <QString>
#include <QStringList>
#include <array>

// Small routines shared by the editors, the compiler and the main window: codes of the
// texts stored in project files, the IPv4 parser, the identifier check and the serial
// port list.
namespace CommonRoutines {

// "Byte" 0, "Int 1 byte" 1, "Int 2 bytes" 2, "Int 4 bytes" 3, "Int 8 bytes" 4,
// "Octet String" 5, "Float to Int 1 byte" 6 .. "Float to Int 8 bytes" 9 (any letter case);
// any other text 0.
int dataTypeCode(const QString &text);
// The text is one of those names (any letter case, no blanks around).
bool isDataType(const QString &text);

// SNMP version 3 names; blanks around the text and letter case do not matter.
int securityLevelCode(const QString &text);  // "AUTH NOPRIV" 1, "AUTH PRIV" 2, else 0
int authModeCode(const QString &text);       // "SHA" 1, else 0 (MD5)
int privacyModeCode(const QString &text);    // "AES" 1, else 0 (DES)
int snmpMapCode(const QString &text);        // "VARIABLE" 1, else 0 (Fixed)

// Four decimal octets separated by ".". Each octet that is not an integer 0..255 (by the
// shared integer rule) becomes 0 and sets the error; parsing goes on with the next one.
// An empty text is an error and leaves the bytes unchanged. Returns true on error.
bool parseIpv4(const QString &text, std::array<quint8, 4> &bytes);

// Mode 0: only digits and the letters A-Z, a-z. Mode 1: the same, and the first character
// is a lower-case letter. An empty text is valid. Returns true when the text is invalid.
bool isInvalidIdentifier(const QString &text, int mode);

// The computer's serial ports, found without opening them (opening toggles the modem lines
// of real devices): device paths such as /dev/ttyS0 (port names such as COM3 on Windows),
// together with the existing paths listed in CORMANDER_EXTRA_SERIAL_PORTS (separated by
// ":"), in ascending natural order without duplicates.
QStringList serialPorts();

// What the main window hands to the Scan & Decode window.
int scanDeviceCode(int converterType);  // 11 for type 10, 20 for type 21, 0 otherwise
inline constexpr int scanWindowKind() { return 0; }

} // namespace CommonRoutines
