/*
 * Little-endian reads and writes of 8-, 16- and 32-bit integers, plus fixed-width text, in a byte
 * array. Each width-specific function goes through putLe or getLe.
 */
#include "core/compiler/ImageBytes.h"

namespace ImageBytes {

static void putLe(QByteArray &bytes, int offset, quint32 value, int width)
{
    Q_ASSERT(offset >= 0 && offset + width <= bytes.size());
    // Lowest byte first: put16 of 0x1234 writes 0x34 then 0x12. Bits above the width are dropped,
    // so put16 of 70000 stores 4464.
    char *p = bytes.data() + offset;
    for (int i = 0; i < width; ++i)
        p[i] = char((value >> (8 * i)) & 0xFF);
}

static quint32 getLe(const QByteArray &bytes, int offset, int width)
{
    Q_ASSERT(offset >= 0 && offset + width <= bytes.size());
    // Reading through unsigned bytes makes 0xFF add 255 instead of sign-extending into the higher
    // bits.
    const uchar *p = reinterpret_cast<const uchar *>(bytes.constData()) + offset;
    quint32 value = 0;
    for (int i = 0; i < width; ++i)
        value |= quint32(p[i]) << (8 * i);
    return value;
}

void put8(QByteArray &bytes, int offset, quint32 value) { putLe(bytes, offset, value, 1); }
void put16(QByteArray &bytes, int offset, quint32 value) { putLe(bytes, offset, value, 2); }
void put32(QByteArray &bytes, int offset, quint32 value) { putLe(bytes, offset, value, 4); }

quint8 get8(const QByteArray &bytes, int offset) { return quint8(getLe(bytes, offset, 1)); }
quint16 get16(const QByteArray &bytes, int offset) { return quint16(getLe(bytes, offset, 2)); }
quint32 get32(const QByteArray &bytes, int offset) { return getLe(bytes, offset, 4); }

void putText(QByteArray &bytes, int offset, int width, const QString &text)
{
    Q_ASSERT(offset >= 0 && offset + width <= bytes.size());
    char *p = bytes.data() + offset;
    // Characters beyond the width are dropped. U+00E9 is stored as 0xE9, and a character above
    // U+00FF keeps only its low byte.
    const int n = qMin(width, int(text.size()));
    for (int i = 0; i < n; ++i)
        p[i] = char(text.at(i).unicode() & 0xFF);
    for (int i = n; i < width; ++i)
        p[i] = 0;
}

} // namespace ImageBytes
