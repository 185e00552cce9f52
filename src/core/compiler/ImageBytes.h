#pragma once
#include <QByteArray>
#include <QString>

// Byte-level writes into device image sections. Every multi-byte integer in a section is
// little-endian whatever its width; text is one byte per character, the low byte of each.
// Offsets outside the array are a programming fault (asserted), never input-driven.
namespace ImageBytes {

void put8(QByteArray &bytes, int offset, quint32 value);
void put16(QByteArray &bytes, int offset, quint32 value);
void put32(QByteArray &bytes, int offset, quint32 value);

quint8 get8(const QByteArray &bytes, int offset);
quint16 get16(const QByteArray &bytes, int offset);
quint32 get32(const QByteArray &bytes, int offset);

// The low byte of each character from `offset` on, at most `width` bytes; the rest of the
// field is cleared.
void putText(QByteArray &bytes, int offset, int width, const QString &text);

} // namespace ImageBytes
