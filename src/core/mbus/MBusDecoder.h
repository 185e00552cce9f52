#pragma once
#include <QByteArray>
#include <QJsonObject>
#include <QLocale>
#include <QString>

#include "core/mbus/MBusTypes.h"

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
