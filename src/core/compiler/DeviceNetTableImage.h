#pragma once
#include <QByteArray>
#include <QString>

// The DeviceNet master's tables, a copy of the device memory from 0x64800 on (14336 bytes):
//   0     node table: 64 records of 16 bytes, one per row of DNETM_Net.xml, the rest zero
//   1024  1024 zero bytes
//   2048  input map: 1536 entries of 4 bytes
//   8192  output map: 1536 entries of 4 bytes
// Node record: 0 uint8 MAC ID; 4 uint16 input bytes; 6 uint16 output bytes; 10 uint16 reset
// flags (bit 0 on DeviceNet, bit 1 on PROFINET); 12 uint16 and 14 uint16 the slave's first
// position in the gathered input and output data (the sizes of the earlier slaves summed).
// Map entry: 0 uint16 MAC ID x 1024 + byte number, 2 uint16 PROFINET byte offset; an unused
// entry is 0xFFFF, 0xFFFF. Entries go node by node, byte by byte, without gaps.
class DeviceNetTableImage {
public:
    static constexpr int NodeRecords = 64;
    static constexpr int NodeRecordSize = 16;
    static constexpr int InputMapOffset = 2048;
    static constexpr int OutputMapOffset = 8192;
    static constexpr int EntrySize = 4;
    static constexpr int ImageSize = 14336;

    DeviceNetTableImage();
    // Every node record zero, every map entry unused, every count 0.
    void reset();

    // Reads DNETM_Net.xml and DNETM_DefOff.xml of the project. `sizeIn` and `sizeOut` are the
    // PROFINET area sizes the offsets must lie within. Stops with a message on a network row
    // whose ID or sizes are missing, not integers or out of range, on a slave that would start
    // beyond position 65535, on a node without "ByteIN" or "ByteOUT", and on offsets the
    // offset window would refuse (outside the area, a byte number a key cannot hold, more
    // entries than a map holds).
    bool read(const QString &projectFolder, int sizeIn, int sizeOut, QString *error);

    int nodeCount() const { return m_nodes; }
    int inputCount() const { return m_entries[0]; }
    int outputCount() const { return m_entries[1]; }
    const QByteArray &bytes() const { return m_image; }

private:
    void appendEntry(int map, quint32 key, quint32 offset);

    QByteArray m_image;
    int m_nodes = 0;
    int m_entries[2] = {0, 0};
};
