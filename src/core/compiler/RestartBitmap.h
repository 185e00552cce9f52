#pragma once
#include <QByteArray>
#include <QString>

// The restart bitmap: 128 bits, bit i (row i of ReStart_CANopen.xml, from 0) is bit i mod 8
// of byte i div 8, bit 0 the least significant; set when that row restarts its node.
class RestartBitmap {
public:
    static constexpr int Bits = 128;
    static constexpr int Size = Bits / 8;

    static QString fileName() { return QStringLiteral("ReStart_CANopen.xml"); }

    RestartBitmap() { reset(); }
    void reset() { m_bytes = QByteArray(Size, '\0'); }

    // Every child of the root in order; "Enable_ReStart" exactly "Y" sets the row's bit.
    // Only a file that does not parse fails.
    bool read(const QString &projectFolder, QString *error);

    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};
