/*
 * Holds one 2048-byte block image that the put and get methods edit at file offsets; in debug
 * builds the put methods check that a field stays clear of the checksum and, in a base block, of
 * the gap. baseReset and extendedReset give the starting images, and serialise produces the file
 * bytes by zeroing the base gap and then storing the checksum.
 */
#include "core/compiler/ParamBlock.h"

#include "core/compiler/ImageBytes.h"

ParamBlock::ParamBlock(Kind kind)
    : m_kind(kind)
    , m_bytes(Size, '\0')
{
}

ParamBlock ParamBlock::baseReset()
{
    ParamBlock b(Kind::Base);
    b.put32(0, 125000);
    b.put32(12, 9600);
    b.put16(16, 8);
    b.put16(52, 10000);
    b.put16(54, 10001);
    b.put16(56, 10001);
    b.put32(60, 9600);
    b.put16(64, 8);
    b.put8(131, 255);
    return b;
}

ParamBlock ParamBlock::extendedReset()
{
    ParamBlock b(Kind::Extended);
    b.put32(0, 250000);
    b.put32(4, 250000);
    b.put32(12, 9600);
    // The 12 bytes at 40..51 are written one at a time, so the first listed byte lands at offset
    // 40.
    const quint8 address[12] = {192, 168, 2, 205, 255, 255, 255, 0, 255, 255, 255, 255};
    for (int i = 0; i < 12; ++i)
        b.put8(40 + i, address[i]);
    b.put16(52, 10000);
    b.put16(54, 10001);
    b.put16(56, 10001);
    for (int i = 436; i <= 443; ++i)
        b.put8(i, 8);
    return b;
}

void ParamBlock::checkField(int offset, int width) const
{
    // The checksum is never set by hand, and nothing lives in the base block's gap.
    Q_ASSERT(offset >= 0 && offset + width <= ChecksumOffset);
    Q_ASSERT(m_kind != Kind::Base || offset + width <= BaseGapBegin || offset >= BaseGapEnd);
    // Q_ASSERT checks only in debug builds; Q_UNUSED keeps release builds, where the asserts
    // vanish, from warning about unused parameters.
    Q_UNUSED(offset);
    Q_UNUSED(width);
}

void ParamBlock::put8(int offset, quint32 value)
{
    checkField(offset, 1);
    ImageBytes::put8(m_bytes, offset, value);
}

void ParamBlock::put16(int offset, quint32 value)
{
    checkField(offset, 2);
    ImageBytes::put16(m_bytes, offset, value);
}

void ParamBlock::put32(int offset, quint32 value)
{
    checkField(offset, 4);
    ImageBytes::put32(m_bytes, offset, value);
}

quint8 ParamBlock::get8(int offset) const { return ImageBytes::get8(m_bytes, offset); }
quint16 ParamBlock::get16(int offset) const { return ImageBytes::get16(m_bytes, offset); }
quint32 ParamBlock::get32(int offset) const { return ImageBytes::get32(m_bytes, offset); }

void ParamBlock::putText(int offset, int width, const QString &text)
{
    checkField(offset, width);
    ImageBytes::putText(m_bytes, offset, width, text);
}

void ParamBlock::clear(int offset, int width)
{
    checkField(offset, width);
    std::fill_n(m_bytes.data() + offset, width, '\0');
}

void ParamBlock::putBytes(int offset, const QByteArray &bytes)
{
    // The whole byte range is checked against the checksum and the gap before copying.
    checkField(offset, int(bytes.size()));
    std::copy(bytes.cbegin(), bytes.cend(), m_bytes.data() + offset);
}

QByteArray ParamBlock::serialise() const
{
    // The gap is cleared in the copy before summing, so the checksum matches the bytes actually
    // written.
    QByteArray out = m_bytes;
    if (m_kind == Kind::Base)
        std::fill(out.data() + BaseGapBegin, out.data() + BaseGapEnd, '\0');
    ImageBytes::put32(out, ChecksumOffset, checksum(out));
    return out;
}

quint32 ParamBlock::checksum(const QByteArray &block)
{
    Q_ASSERT(block.size() >= ChecksumOffset);
    const uchar *p = reinterpret_cast<const uchar *>(block.constData());
    quint32 sum = 0;
    // At most 2044 × 255 = 521220, so the sum cannot overflow 32 bits.
    for (int i = 0; i < ChecksumOffset; ++i)
        sum += p[i];
    return sum;
}
