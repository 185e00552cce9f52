#pragma once
#include <QByteArray>
#include <QString>

class CompileTable;

// The CANopen family's table image: six tables of 32-byte access records back to back,
// always written whole, so the image is a copy of the device memory from the first table
// address on. Records beyond a table's row count hold the empty record.
//
// Access record: 0 uint32 COB-ID (PDO); 4 uint16 object index and 6 uint8 sub-index (SDO);
// 7 uint8 remote node ID (SDO client); 8 uint32 poll time (SDO client), time-out (receive
// PDO), send time or SYNC count (transmit PDO); 12..27 eight uint16 process-image addresses
// (SDO records use only the last four, 20..27); 28 uint8 number of data bytes; 29 uint8 mode.
class CanopenTableImage {
public:
    enum Table { SdoServerRead, SdoServerWrite, SdoClientRead, SdoClientWrite, ReceivePdo, TransmitPdo };
    static constexpr int TableCount = 6;
    static constexpr int RecordSize = 32;
    static constexpr int ImageSize = 57344;

    static QString sdoServerFile() { return QStringLiteral("SDO_Server_CANopen.xml"); }
    static QString sdoClientFile() { return QStringLiteral("SDO_Client_CANopen.xml"); }
    static QString pdoFile() { return QStringLiteral("PDO_CANopen.xml"); }

    static int capacity(Table table);       // 512, 512, 256, 256, 128, 128
    static int offset(Table table);         // offset of the table in the image
    // Bytes 0..11 zero, 12..27 0xFF, 28..31 zero.
    static QByteArray emptyRecord();

    CanopenTableImage();
    // Every record empty, every count 0.
    void reset();

    // Reads the SDO server, SDO client and PDO files of the project. A row whose required
    // attribute is missing or not an integer, or a file that does not parse, stops the
    // reading with a message naming the file, the row and the attribute.
    bool read(const QString &projectFolder, QString *error);

    int count(Table table) const { return m_counts[table]; }
    QByteArray record(Table table, int index) const;
    const QByteArray &bytes() const { return m_image; }

private:
    bool readSdo(const CompileTable &file, const QString &section, Table table, bool client, QString *error);
    bool readPdo(const CompileTable &file, const QString &section, Table table, QString *error);
    void append(Table table, const QByteArray &record);

    QByteArray m_image;
    int m_counts[TableCount] = {};
};
