#pragma once
#include <QByteArray>
#include <QString>

class CompileParGen;
class ParamBlock;

// Where one parameter block keeps the SNMP agent fields (file offsets); -1 leaves a field out.
// The widths are fixed: station name, contact, location, pass phrases 16 bytes each, the
// SNMPv3 user name 20 bytes, the flags one 32-bit word.
struct SnmpAgentOffsets {
    int flags = 432;
    int stationName = -1;
    int contact = 456;
    int location = 472;
    int user = 488;
    int authentication = 508;
    int privacy = 524;
    // The station name's key and its text when the key is missing.
    QString stationKey = QStringLiteral("PROFINET_NAME_STA");
    QString stationDefault = QStringLiteral("devicename1");

    // The base block layout: flags 432, name 440, contact 456, location 472, user 488,
    // authentication 508, privacy 524.
    static SnmpAgentOffsets baseBlock();
    // The extended block layout: flags 1452, name 1396, user 1456, authentication 1476,
    // privacy 1492, contact 1856, location 1872.
    static SnmpAgentOffsets extendedBlock();
};

// The SNMP agent settings of ParGen.xml as the device reads them from a parameter block:
// the version and security flags, the station name, contact and location, the SNMPv3 user
// and the two pass phrases (the privacy one as text or as hexadecimal bytes). Every SNMP
// agent type writes them through this one step; only the offsets differ.
namespace SnmpAgentFields {

constexpr int NameWidth = 16;
constexpr int UserWidth = 20;
constexpr int PassPhraseWidth = 16;

// Flag bits of the flags word.
enum : quint32 {
    Version1 = 0x001,
    Version2 = 0x002,
    Version3 = 0x004,
    Authentication = 0x010,
    Privacy = 0x020,
    AuthMd5 = 0x040,
    AuthSha = 0x080,
    PrivDes = 0x100,
    PrivAes = 0x200,
};

quint32 flags(const CompileParGen &parGen);

// The privacy pass phrase as stored (at most 16 bytes): hexadecimal digit pairs when AES
// privacy is on and "SNMP_VER3_PRIVACY_HEX" is exactly "1" (a pair that is not hexadecimal
// gives 0, an odd last digit is dropped), otherwise the low byte of each character.
QByteArray privacyBytes(const CompileParGen &parGen, quint32 flags);

// Writes the fields into `block` at `at`. When ParGen.xml does not exist nothing is written,
// so the block keeps its reset value. The user name is written only with version 3 on, the
// authentication pass phrase only with authentication on, the privacy one only with privacy
// on; a missing text key leaves its field zero.
void write(const CompileParGen &parGen, ParamBlock &block, const SnmpAgentOffsets &at);

} // namespace SnmpAgentFields
