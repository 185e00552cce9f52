#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QLocale>
#include <QString>

#include "core/mbus/MBusTables.h"
#include "core/mbus/MBusTypes.h"

#include <vector>

// The meter telegram decoder: long-frame check, fixed header and data records.
// Pure: no state, every read bounds-checked.
namespace MBusDecoder {

// A long frame 68 L L 68 C A CI ... CS 16 from a meter: start bytes, equal L fields,
// stop byte, checksum (byte sum from the C field to the byte before CS), at least 22 bytes
// and exactly L + 6 bytes.
bool isValidLongFrame(const QByteArray &frame);

// Where the data records of a long frame start and how many bytes they take:
// byte 19 up to the byte before the checksum.
constexpr int RecordStart = 19;
inline int recordLength(int frameLength) { return frameLength - 21; }

// What every record of one decoding carries beside the telegram bytes.
struct Context {
    QLocale locale = QLocale::c();  // number format of the value texts
    QString datagiorno;             // date and time stamped on each record
    QString tempo;
    static Context now(const QLocale &locale = QLocale());  // stamped with the current local time
};

// One data record as read from the telegram: codes, positions and the scaled value, without
// texts. The texts of TVariable_MBus are made from it (toVariable).
struct MBusRecord {
    enum Kind : quint8 { None, Integer, Real, Bcd, NegBcd, Ascii, Binary, TimePoint };
    enum Error : quint8 { NoError, ManufacturerData, DataType, NotDecodable, TooManyDife, TooManyVife, PrematureEnd };
    quint8 dif = 0;
    quint8 dataField = 0;
    quint8 function = 0;
    quint8 numDife = 0;
    quint8 numVife = 0;
    qint16 vif = -1;           // -1 when the record ended before it
    quint8 difes[10] = {};
    quint8 vifes[10] = {};
    quint8 casovif = 0;
    Kind kind = None;
    Error error = NoError;
    bool selection = false;    // data field 8
    qint16 lvar = -1;          // length byte of data field 13
    qint16 firstCombinable = 0;  // first VIFE not consumed by the VIF
    qint8 exponent = 0;
    quint64 storage = 0;
    quint32 tariff = 0;
    quint32 subunit = 0;
    int asciiOffset = 0;       // the 7C / FC unit text in the record area
    int asciiLength = 0;
    int dataOffset = 0;        // the data bytes in the record area
    int dataLength = 0;
    quint64 raw = 0;           // first eight data bytes, little-endian
    double value = 0;          // scaled
    const MBusTables::VifInfo *info = nullptr;
};

// Reads the data records into `out` (cleared first). Returns false when a 1F DIF announced
// more records in a next telegram.
bool decodeRecordsRaw(const uchar *data, int length, std::vector<MBusRecord> &out);

// The record with its texts; `data` is the record area it was read from.
TVariable_MBus toVariable(const uchar *data, const MBusRecord &record, const Context &context, int position);

// Decodes the data records; appends one entry per record to `out` (numdato counts on from
// `firstPosition`). Returns false when a 1F DIF announced more records in a next telegram.
bool decodeRecords(const uchar *data, int length, QList<TVariable_MBus> &out, const Context &context,
                   int firstPosition = 1);

// Decodes a valid long frame into `slave`: the header fields are set (when `withHeader`),
// the records are appended to List_Var and `more` is set. False when the frame is not valid.
bool decodeTelegram(const QByteArray &frame, TSlave_MBus &slave, const Context &context, bool withHeader = true);

// The identification number (BCD, as sent) as shown: hexadecimal digits, at least two.
QString secondaryText(quint32 identification);

// The JSON of a decoded meter, as cormander-cli prints it.
QJsonObject toJson(const TSlave_MBus &slave);
QJsonObject toJson(const TVariable_MBus &record);

// Hex text (blanks, line ends and an optional 0x allowed between bytes) to bytes;
// false when it holds anything else or an odd number of digits.
bool parseHex(const QByteArray &text, QByteArray &bytes);

} // namespace MBusDecoder
