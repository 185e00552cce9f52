#pragma once
#include <QByteArray>

// A parameter block: a 2048-byte section whose last four bytes hold the block checksum,
// the unsigned 32-bit sum of the byte values of bytes 0..2043, stored little-endian.
// Offsets used with a block are file offsets.
//
// The base block is an 844-byte record in the device; in the file its bytes 712..1911 are a
// gap that is always zero (record bytes 712..843 sit at file bytes 1912..2043).
class ParamBlock {
public:
    static constexpr int Size = 2048;
    static constexpr int ChecksumOffset = 2044;
    static constexpr int BaseGapBegin = 712;
    static constexpr int BaseGapEnd = 1912; // one past the gap

    enum class Kind { Base, Extended, Other };

    explicit ParamBlock(Kind kind = Kind::Other);

    // The reset images, the same for every converter type.
    static ParamBlock baseReset();
    static ParamBlock extendedReset();

    Kind kind() const { return m_kind; }

    void put8(int offset, quint32 value);
    void put16(int offset, quint32 value);
    void put32(int offset, quint32 value);
    quint8 get8(int offset) const;
    quint16 get16(int offset) const;
    quint32 get32(int offset) const;
    void putText(int offset, int width, const QString &text);
    void clear(int offset, int width);
    void putBytes(int offset, const QByteArray &bytes);

    // The block as written to the file: every byte final, the checksum in 2044..2047.
    QByteArray serialise() const;

    // Sum of the byte values of bytes 0..2043 of a serialised block.
    static quint32 checksum(const QByteArray &block);

private:
    void checkField(int offset, int width) const;

    Kind m_kind;
    QByteArray m_bytes;
};
