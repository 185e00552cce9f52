/*
 * Exercises MBusDecoder and MBusTables with Qt Test: table lookups for manufacturer letters,
 * medium texts and value lists, long-frame validation, whole-telegram decoding into TSlave_MBus,
 * and single records decoded into TVariable_MBus. Two helpers build the inputs. longFrame wraps a
 * record area in a meter answer with a correct checksum, and records decodes a bare record area
 * with a C-locale Context. Most cases are data-driven: each *_data slot feeds rows to the slot of
 * the same name. The last cases check that decoded texts are independent strings, that value texts
 * follow the context locale, and that shared sample frames are either rejected or end in one
 * broken record.
 */
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "core/mbus/MBusDecoder.h"
#include "core/mbus/MBusTables.h"
#include "support/TestSupport.h"

namespace {

// Turns a hex literal into bytes for test data and aborts the whole run on a typo, so a bad
// fixture cannot pass itself off as a decoder failure.
QByteArray hex(const char *text)
{
    QByteArray b;
    if (!MBusDecoder::parseHex(text, b))
        qFatal("bad hex in test: %s", text);
    return b;
}

// A meter answer 68 L L 68 08 A 72 ID MAN VER MED ACC STATUS SIG SIG records CS 16.
QByteArray longFrame(const QByteArray &records, quint8 address = 5, quint32 id = 0x12345678,
                     quint16 manufacturer = 0x0442, quint8 medium = 7)
{
    // The body is the C field 08, the address and CI 72, then four ID bytes, the manufacturer low
    // byte then high byte, version 1 and the medium. Four zero bytes for access number, status and
    // signature follow, which makes 15 bytes before the records.
    QByteArray body;
    body.append(char(0x08)).append(char(address)).append(char(0x72));
    // The ID goes out low byte first, so 0x12345678 becomes 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        body.append(char(id >> (8 * i)));
    body.append(char(manufacturer & 0xFF)).append(char(manufacturer >> 8));
    body.append(char(1)).append(char(medium)).append(char(0)).append(char(0)).append(char(0)).append(char(0));
    body.append(records);
    // The checksum is the 8-bit sum of the body only, wrapping at 256; the start bytes and L
    // fields are left out of it.
    quint8 cs = 0;
    for (char c : body)
        cs = quint8(cs + quint8(c));
    QByteArray f;
    // Both L fields hold the body length, so with no records L is 15 and the whole frame is 21
    // bytes. The L byte can only carry up to 255, so the records passed here stay short.
    f.append(char(0x68)).append(char(body.size())).append(char(body.size())).append(char(0x68));
    f.append(body).append(char(cs)).append(char(0x16));
    return f;
}

// Decodes a bare record area with a fresh Context and returns the records in order. When last is
// given it receives the decoder's return value, which in the rows of this suite is false only when
// a 1F byte announces more data.
QList<TVariable_MBus> records(const QByteArray &data, bool *last = nullptr, const QLocale &locale = QLocale::c())
{
    QList<TVariable_MBus> out;
    MBusDecoder::Context context;
    context.locale = locale;
    // Group separators are dropped so 12345.678 renders as "12345.678" rather than "12,345.678";
    // every expected text below relies on this.
    context.locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const bool l = MBusDecoder::decodeRecords(reinterpret_cast<const uchar *>(data.constData()), int(data.size()),
                                              out, context);
    if (last)
        *last = l;
    return out;
}

} // namespace

// Qt Test suite for the decoder; each foo_data slot supplies rows that QFETCH reads in the foo
// slot of the same name.
class TestMbusDecoder : public QObject {
    Q_OBJECT
private slots:
    // A manufacturer code packs three letters into 5-bit groups at bits 10, 5 and 0, with 1
    // meaning A. For example, 0x0442 splits into 1, 2, 2 and gives "ABB". Groups outside 1 to 26,
    // such as 0 or 27, print as '?', and bit 15 is masked off.
    void manufacturerLetters_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("letters");
        QTest::newRow("ABB") << 0x0442 << "ABB";
        QTest::newRow("all zero") << 0x0000 << "???";
        QTest::newRow("middle letter 0") << ((1 << 10) | (0 << 5) | 2) << "A?B";
        QTest::newRow("value 27 is past Z") << ((27 << 10) | (26 << 5) | 26) << "?ZZ";
        QTest::newRow("bit 15 ignored") << (0x8000 | 0x0442) << "ABB";
    }
    void manufacturerLetters()
    {
        QFETCH(int, code);
        QFETCH(QString, letters);
        QCOMPARE(MBusTables::manufacturerLetters(quint16(code)), letters);
    }

    // Medium texts are compared exactly, trailing blank and full stop included; codes with no
    // entry (0, 16, 255) fall back to "Other".
    void mediumTexts_data()
    {
        QTest::addColumn<int>("medium");
        QTest::addColumn<QString>("text");
        QTest::newRow("0x16") << 0x16 << "Cold Water";
        QTest::newRow("7") << 7 << "Water";
        QTest::newRow("12 ends with a blank") << 12 << "Heat (inlet) ";
        QTest::newRow("8") << 8 << "Heat Cost Allocator.";
        QTest::newRow("0") << 0 << "Other";
        QTest::newRow("16") << 16 << "Other";
        QTest::newRow("25") << 25 << "A/D Converter";
        QTest::newRow("255") << 255 << "Other";
    }
    void mediumTexts()
    {
        QFETCH(int, medium);
        QFETCH(QString, text);
        QCOMPARE(MBusTables::mediumText(medium), text);
    }

    // Pins list sizes and some entries by position, including the double space at 19 and the
    // trailing blanks. Type_Data_Vife values such as 38 for volts (see vifeListIndex) line up with
    // these positions.
    void valueLists()
    {
        QCOMPARE(MBusTables::typeOfDataList().size(), 26);
        QCOMPARE(MBusTables::typeOfDataList().at(19), QStringLiteral("Type of  Data in VIFE"));
        QCOMPARE(MBusTables::typeOfDataList().at(2), QString::fromUtf8("Volume (m³)"));
        QCOMPARE(MBusTables::vifeList().size(), 126);
        QCOMPARE(MBusTables::vifeList().at(0), QStringLiteral("Not Selected"));
        QCOMPARE(MBusTables::vifeList().at(38), QStringLiteral("Volts "));
        QCOMPARE(MBusTables::vifeList().at(125), QStringLiteral("Premature end of record "));
        QCOMPARE(MBusTables::dimensionList().size(), 8);
        QCOMPARE(MBusTables::postOperationList().size(), 13);
    }

    // The ID prints as hex digits with leading zeros dropped but never fewer than two digits: 5
    // gives "05" and 0 gives "00".
    void secondaryText_data()
    {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("00001234") << quint32(0x00001234) << "1234";
        QTest::newRow("12345678") << quint32(0x12345678) << "12345678";
        QTest::newRow("at least two digits") << quint32(5) << "05";
        QTest::newRow("zero") << quint32(0) << "00";
    }
    void secondaryText()
    {
        QFETCH(quint32, id);
        QFETCH(QString, text);
        QCOMPARE(MBusDecoder::secondaryText(id), text);
    }

    // Each row starts from one good frame and breaks a single rule, so a false result points at
    // exactly one check in isValidLongFrame.
    void frameValidation_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("valid");
        const QByteArray good = longFrame(hex("0C 13 78 56 34 12"));
        QTest::newRow("good") << good << true;
        QByteArray f = good;
        // Bumping the byte before the stop byte breaks only the checksum.
        f[f.size() - 2] = char(f.at(f.size() - 2) + 1);
        QTest::newRow("checksum") << f << false;
        f = good;
        f[f.size() - 1] = char(0x17);
        QTest::newRow("stop byte") << f << false;
        f = good;
        // Only the first L field changes, so the two length bytes disagree while the checksum
        // still matches the body.
        f[2] = char(f.at(2) + 1);
        QTest::newRow("L fields differ") << f << false;
        f = good;
        f[3] = char(0x69);
        QTest::newRow("second start") << f << false;
        // A byte after the stop byte is rejected: the frame must end exactly at 16.
        QTest::newRow("trailing byte") << good + QByteArray(1, '\x00') << false;
        QTest::newRow("cut") << good.left(good.size() - 1) << false;
        // A full header with an empty record area is rejected, while one filler byte in the next
        // row is enough to pass.
        QTest::newRow("header only, 21 bytes") << longFrame(QByteArray()) << false;
        QTest::newRow("one record byte") << longFrame(hex("2F")) << true;
        // A lone E5 acknowledgement is not a long frame.
        QTest::newRow("E5") << hex("E5") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void frameValidation()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, valid);
        QCOMPARE(MBusDecoder::isValidLongFrame(frame), valid);
    }

    // The record area runs up to the byte before the checksum, so a 1F as the last data byte
    // is read and announces more records.
    void header_and_lastByte1F()
    {
        // Medium 0x16 and ID 0x00001234 test the header texts, and the 1F sits as the last byte
        // before the checksum.
        const QByteArray frame = longFrame(hex("0C 13 78 56 34 12 1F"), 5, 0x00001234, 0x0442, 0x16);
        TSlave_MBus m;
        QVERIFY(MBusDecoder::decodeTelegram(frame, m, MBusDecoder::Context()));
        QCOMPARE(m.Primary_Addresss, quint16(5));
        QCOMPARE(m.Secondary_Addresss, QStringLiteral("1234"));
        QCOMPARE(m.descManufacture, QStringLiteral("ABB"));
        QCOMPARE(m.descmedium, QStringLiteral("Cold Water"));
        QCOMPARE(m.Version, quint8(1));
        // more is set because the record area ended with the 1F marker.
        QVERIFY(m.more);
        QCOMPARE(m.List_Var.size(), 2);
        // The BCD bytes 78 56 34 12, read low byte first, give 12345678, and VIF 13 scales this by
        // 10^-3 to 12345.678.
        QCOMPARE(m.List_Var.at(0).value, 12345.678);
        QCOMPARE(m.List_Var.at(0).ValueStr, QStringLiteral("12345.678"));
        // The 1F marker is kept as a record of its own, with casovif 102 as for manufacturer data
        // (see manufacturerData).
        QCOMPARE(m.List_Var.at(1).dif, 0x1F);
        QCOMPARE(m.List_Var.at(1).casovif, 102);

        // A second telegram appends its records and clears "more".
        QVERIFY(MBusDecoder::decodeTelegram(longFrame(hex("04 13 01 00 00 00")), m, MBusDecoder::Context(), false));
        QVERIFY(!m.more);
        QCOMPARE(m.List_Var.size(), 3);
        // numdato keeps counting across telegrams: the first record of the second telegram is
        // number 3.
        QCOMPARE(m.List_Var.at(2).numdato, 3);
        QCOMPARE(m.Secondary_Addresss, QStringLiteral("1234"));
    }

    // Each row is one record. Besides the number, the value text, unit description, data-field
    // name and type_data index are all compared.
    void values_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("dataField");
        QTest::addColumn<int>("typeData");
        QTest::newRow("8 digit BCD volume") << hex("0C 13 78 56 34 12") << 12345.678 << "12345.678" << "Volume m3"
                                            << "8 digit BCD" << 2;
        // An F in the top nibble of the last BCD byte marks a negative value: the digits 2345678
        // scaled by 10^-3 give -2345.678.
        QTest::newRow("BCD negative") << hex("0C 13 78 56 34 F2") << -2345.678 << "-2345.678" << "Volume m3"
                                      << "8 digit BCD" << 2;
        QTest::newRow("2 digit BCD") << hex("09 FD 0E 42") << 42.0 << "42"
                                     << "Metrology (Firmware) Version Number" << "2 digit BCD" << 19;
        // FF FF FF sign-extended from 24 bits is -1, and scaling by 10^-3 gives -0.001; the 48-bit
        // row does the same with FE, giving -2.
        QTest::newRow("24 bit sign extended") << hex("03 13 FF FF FF") << -0.001 << "-0.001" << "Volume m3"
                                              << "24 Bit Integer" << 2;
        QTest::newRow("48 bit sign extended") << hex("06 03 FE FF FF FF FF FF") << -2.0 << "-2" << "Energy Wh"
                                              << "48 Bit Integer" << 0;
        // 0x80 read as a signed 8-bit integer is -128.
        QTest::newRow("8 bit signed") << hex("01 5B 80") << -128.0 << "-128" << QString::fromUtf8("Flow Temperature °C")
                                      << "8 Bit Integer" << 12;
        // 00 00 00 00 01 00 00 00 read low byte first is 2^32, which no 32-bit field could hold.
        QTest::newRow("64 bit") << hex("07 03 00 00 00 00 01 00 00 00") << 4294967296.0 << "4294967296"
                                << "Energy Wh" << "64 Bit Integer" << 0;
        // 00 00 C0 3F is the little-endian IEEE 754 single-precision value 1.5.
        QTest::newRow("32 bit real") << hex("05 2B 00 00 C0 3F") << 1.5 << "1.5" << "Power W" << "32 Bit real" << 6;
        QTest::newRow("on time hours") << hex("02 22 10 00") << 16.0 << "16" << "On Time Hours" << "16 Bit Integer"
                                       << 4;
        // 0A 01 read low byte first is 266, and 10^-1 gives 26.6.
        QTest::newRow("temperature 10^-1") << hex("02 5A 0A 01") << 26.6 << "26.6"
                                           << QString::fromUtf8("Flow Temperature °C") << "16 Bit Integer" << 12;
        // The length byte picks sign and size: D2 gives two negative BCD bytes, so 1234 becomes
        // -1.234. In the next row C3 gives three positive BCD bytes, so 123456 becomes 123.456.
        QTest::newRow("variable BCD negative") << hex("0D 13 D2 34 12") << -1.234 << "-1.234" << "Volume m3"
                                               << "Variable Length" << 2;
        QTest::newRow("variable BCD positive") << hex("0D 13 C3 56 34 12") << 123.456 << "123.456" << "Volume m3"
                                               << "Variable Length" << 2;
        // E6 08 is 2278, and FD 48 scales by 10^(8-9), giving 227.8.
        QTest::newRow("volts, FD 10^(n-9)") << hex("02 FD 48 E6 08") << 227.8 << "227.8" << "Electric Units Volts"
                                            << "16 Bit Integer" << 19;
        // FB followed by extension 00 reads 0C 00 00 00 as 12 and reports 1.2 MWh.
        QTest::newRow("FB energy MWh") << hex("04 FB 00 0C 00 00 00") << 1.2 << "1.2" << "Energy MWh"
                                       << "32 Bit Integer" << 19;
        // VIF 83 has its extension bit set, so extension 3B is read and its text is added after "
        // - ".
        QTest::newRow("combinable text") << hex("04 83 3B 10 00 00 00") << 16.0 << "16"
                                         << "Energy Wh - Accumulation Only if Positive Contributions (Forward Flow Contribution)"
                                         << "32 Bit Integer" << 0;
        // The phase text from the extension chain joins the volts description after " - ", and the
        // value is the same 2278 as the volts row.
        QTest::newRow("phase after 7C") << hex("02 FD C8 FC 01 E6 08") << 227.8 << "227.8"
                                        << "Electric Units Volts - At Phase L1" << "16 Bit Integer" << 19;
        // The data D6 11 is 4566, and the correction factor 10^-2 gives 45.66.
        QTest::newRow("correction factor 10^-2") << hex("02 FC 03 48 52 25 74 D6 11") << 45.66 << "45.66"
                                                 << "Vif in following String - Moltiplicative Correction Factor: 10^(-2)"
                                                 << "16 Bit Integer" << 21;
        // After VIF FF the extension bytes are not looked up, and type_data stays at -1.
        QTest::newRow("manufacturer VIFEs stay uninterpreted") << hex("01 FF 21 00") << 0.0 << "0"
                                                               << "Manufacturer Specific" << "8 Bit Integer" << -1;
        // Data field 0 carries no bytes, yet the record still decodes as numeric zero.
        QTest::newRow("no data") << hex("00 13") << 0.0 << "0" << "Volume m3" << "No data" << 2;
    }
    void values()
    {
        QFETCH(QByteArray, data);
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(QString, description);
        QFETCH(QString, dataField);
        QFETCH(int, typeData);
        bool last = false;
        const auto r = records(data, &last);
        QVERIFY(last);
        QCOMPARE(r.size(), 1);
        QVERIFY2(!r.at(0).errata, qPrintable(r.at(0).sterror));
        QVERIFY(r.at(0).numeric);
        // A relative tolerance of 1e-9 is used, which becomes absolute below magnitude 1, because
        // scaled values such as 26.6 are not exact in binary. On failure the decoded number is
        // printed.
        QVERIFY2(qAbs(r.at(0).value - value) <= 1e-9 * qMax(1.0, qAbs(value)), qPrintable(QString::number(r.at(0).value)));
        QCOMPARE(r.at(0).ValueStr, text);
        QCOMPARE(r.at(0).Desc_Type_Data, description);
        QCOMPARE(r.at(0).DataFieldStr, dataField);
        QCOMPARE(r.at(0).type_data, typeData);
    }

    void asciiTexts()
    {
        // Length 0A takes ten ASCII characters. The second record's VIF 7C brings a one-character
        // unit "C" before its 16-bit value 0A 00.
        const auto r = records(hex("0D FD 11 0A 35 35 37 36 37 30 41 4C 39 30 02 7C 01 43 0A 00"));
        QCOMPARE(r.size(), 2);
        QCOMPARE(r.at(0).ValueStr, QStringLiteral("09LA076755"));  // sent last character first
        QVERIFY(!r.at(0).numeric);
        QCOMPARE(r.at(0).DataFieldStr, QStringLiteral("Variable length: ASCII string with 10 characters"));
        QCOMPARE(r.at(1).VIF_ASCII, QStringLiteral("C"));
        QCOMPARE(r.at(1).value, 10.0);
        QCOMPARE(r.at(1).type_data, int(MBusTables::TodAscii));
    }

    void timePoints_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("text");
        // Dates print as dd/mm/yy and times as hh:mm or hh:mm:ss, depending on the type chosen by
        // the data field.
        QTest::newRow("G") << hex("42 6C BF 15") << "Time Point Date (Type G)" << "31/05/13";
        QTest::newRow("F") << hex("04 6D 09 0D CD 13") << "Time Point Date and Time (Type F)" << "13/03/14 13:09";
        QTest::newRow("J") << hex("03 6D 05 04 03") << "Time Point Extended Time Point (Type J)" << "03:04:05";
        QTest::newRow("I") << hex("06 6D 07 08 69 CD 13 00") << "Time Point Extended Date and Time Point (Type I)"
                           << "Wednesday 13/03/14 09:08:07";
        QTest::newRow("I without weekday") << hex("06 6D 07 08 09 CD 13 00")
                                           << "Time Point Extended Date and Time Point (Type I)" << "13/03/14 09:08:07";
    }
    void timePoints()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, description);
        QFETCH(QString, text);
        const auto r = records(data);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.at(0).Desc_Type_Data, description);
        QCOMPARE(r.at(0).ValueStr, text);
        QVERIFY(!r.at(0).numeric);
        QCOMPARE(r.at(0).type_data, int(MBusTables::TodTimePoint));
    }

    // Storage, tariff and subunit gather across every DIFE above the DIF's storage bit.
    void storageTariffSubunit()
    {
        // DIF C4: storage bit 1; DIFE 93: storage 3, tariff 1; DIFE 41: storage 1, subunit 1.
        const auto r = records(hex("C4 93 41 13 01 00 00 00"));
        // The storage bits are concatenated: 1 from the DIF at bit 0, 3 from the first DIFE at
        // bits 1 to 4 and 1 from the second at bits 5 to 8. That gives 1 + 6 + 32 = 39.
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.at(0).storage_number, quint64(1 + (3 << 1) + (1 << 5)));
        // Tariff 1 comes from the first DIFE; the second contributes a zero tariff.
        QCOMPARE(r.at(0).tarif, quint32(1));
        // Each DIFE adds one subunit bit, and the second DIFE's bit lands at position 1, so device
        // is 2.
        QCOMPARE(r.at(0).device, quint32(2));
        QCOMPARE(r.at(0).numdife, 2);
        // The DIFE text lists each extension byte as $ plus two hex digits, in the order sent.
        QCOMPARE(r.at(0).DIFE, QStringLiteral("$93$41"));
        QCOMPARE(r.at(0).function_fild, 0);
        QCOMPARE(r.at(0).FunctionFieldStr, QStringLiteral("Istantaneous value"));
        // Function field 2 is the minimum.
        QCOMPARE(records(hex("24 13 01 00 00 00")).at(0).FunctionFieldStr, QStringLiteral("Minimum value"));
    }

    // The error texts are compared verbatim as the decoder writes them, Italian and spelling
    // included.
    void notDecodable_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("count");   // records before the failing one
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("descdim");
        QTest::addColumn<bool>("last");
        QTest::newRow("0F") << hex("01 13 05 0F 01 02 03") << 1 << "Errore Frame dati costruttore non analizzabili"
                            << "Manufacturer Specific Data" << true;
        QTest::newRow("1F") << hex("1F 01 02") << 0 << "Errore Frame dati costruttore non analizzabili"
                            << "Manufacturer Specific Data" << false;
        QTest::newRow("3F") << hex("3F 13 00") << 0 << "Errore tipo di dati non analizzabili" << "" << true;
        QTest::newRow("7F") << hex("01 13 05 7F") << 1 << "Errore tipo di dati non analizzabili" << "" << true;
        QTest::newRow("selection for readout") << hex("08 13 01 13 05") << 0 << "Non analizabile"
                                               << "Selection for Readout" << true;
        // Eleven DIFEs (ten 80s, then 00) stop the record; the next row does the same with eleven
        // VIFEs.
        QTest::newRow("11 DIFEs") << hex("84 80 80 80 80 80 80 80 80 80 80 00 13 00 00 00 00") << 0 << "Too Many DIFEs"
                                  << "32 Bit Integer" << true;
        QTest::newRow("11 VIFEs") << hex("04 93 FB FB FB FB FB FB FB FB FB FB 3B 00 00 00 00") << 0 << "Too Many VIFEs"
                                  << "32 Bit Integer" << true;
        // Only two of the four data bytes are present.
        QTest::newRow("data cut") << hex("04 13 01 02") << 0 << "Premature End of Record" << "32 Bit Integer" << true;
        QTest::newRow("DIFE missing") << hex("01 13 05 84") << 1 << "Premature End of Record" << "32 Bit Integer" << true;
        QTest::newRow("VIF missing") << hex("04") << 0 << "Premature End of Record" << "32 Bit Integer" << true;
        QTest::newRow("VIFE missing") << hex("04 93") << 0 << "Premature End of Record" << "32 Bit Integer" << true;
        QTest::newRow("ASCII unit cut") << hex("02 FC 05 41 42") << 0 << "Premature End of Record" << "16 Bit Integer" << true;
        QTest::newRow("variable length cut") << hex("0D 13 C4 01 02") << 0 << "Premature End of Record"
                                             << "Variable Length" << true;
        // FB as a variable-length byte falls outside the length codes the decoder reads, so the
        // record is not decodable.
        QTest::newRow("variable length reserved") << hex("0D 13 FB 01") << 0 << "Non analizabile" << "Variable Length"
                                                  << true;
        QTest::newRow("ASCII data cut") << hex("0D 13 05 41") << 0 << "Premature End of Record"
                                        << "Variable length: ASCII string with 5 characters" << true;
    }
    void notDecodable()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, count);
        QFETCH(QString, error);
        QFETCH(QString, descdim);
        QFETCH(bool, last);
        // Whatever follows the failing record is never decoded.
        bool l = true;
        // A valid record is appended so the count shows that decoding stopped at the failure
        // instead of skipping past it.
        const auto r = records(data + hex("04 13 01 00 00 00"), &l);
        if (error.startsWith(QLatin1String("Errore Frame dati")) || error == QLatin1String("Premature End of Record")) {
            // these consume the rest or fail only at the real end; decode the bytes alone
            const auto alone = records(data, &l);
            // The failing record is kept as the last entry, so count plus one records come back.
            QCOMPARE(alone.size(), count + 1);
            QVERIFY(alone.last().errata);
            QCOMPARE(alone.last().sterror, error);
            QCOMPARE(alone.last().descdim, descdim);
            QCOMPARE(l, last);
            return;
        }
        QCOMPARE(r.size(), count + 1);
        QVERIFY(r.last().errata);
        QCOMPARE(r.last().sterror, error);
        QCOMPARE(r.last().descdim, descdim);
        QCOMPARE(l, last);
    }

    // A 0F DIF takes every remaining byte as raw data: totdati is their hex text without
    // separators, and nbyte is their count.
    void manufacturerData()
    {
        const auto r = records(hex("0F 01 02 03"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.at(0).casovif, 102);
        QCOMPARE(r.at(0).totdati, QStringLiteral("010203"));
        QCOMPARE(r.at(0).nbyte, 3);
    }

    // 2F bytes before and between records are skipped without producing a record or advancing
    // numdato.
    void fillersSkipped()
    {
        const auto r = records(hex("2F 2F 01 13 05 2F 8F 02 13 06 00"));
        QCOMPARE(r.size(), 2);
        QCOMPARE(r.at(0).value, 0.005);
        QCOMPARE(r.at(1).value, 0.006);
        QCOMPARE(r.at(1).numdato, 2);
    }

    // Type_Data_Vife is the position in vifeList of the extension found, and 0 ("Not Selected")
    // when there is none.
    void vifeListIndex_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("vifeIndex");
        QTest::newRow("none") << hex("01 13 00") << 0;
        QTest::newRow("FD 17 error flags") << hex("01 FD 17 00") << 18;
        QTest::newRow("FD 48 volts") << hex("01 FD 48 00") << 38;
        QTest::newRow("FB 00 MWh") << hex("01 FB 00 00") << 51;
        QTest::newRow("per hour") << hex("01 93 22 00") << 72;
        QTest::newRow("error code data error") << hex("01 93 18 00") << 124;
        QTest::newRow("future value") << hex("01 93 7E 00") << 106;
    }
    void vifeListIndex()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, vifeIndex);
        const auto r = records(data);
        QCOMPARE(r.size(), 1);
        QCOMPARE(r.at(0).Type_Data_Vife, vifeIndex);
    }

    // The texts of one decoding live in one shared block: each must read as its own string,
    // end with a terminating zero, survive the meter, and change without touching the others.
    void textsStandAlone()
    {
        // Three records: a BCD volume, a record with DIFE 10 and a 32-bit value, and a
        // three-character ASCII string sent last character first.
        const QByteArray frame = longFrame(hex("0C 13 78 56 34 12  84 10 13 01 02 03 04  0D FD 11 03 43 42 41"));
        QString kept, keptVife;
        {
            TSlave_MBus m;
            QVERIFY(MBusDecoder::decodeTelegram(frame, m, MBusDecoder::Context()));
            QCOMPARE(m.List_Var.size(), 3);
            // Reading one past size must find a zero code unit; a string that merely pointed into
            // a larger block would show the next text there.
            for (const TVariable_MBus &r : m.List_Var)
                for (const QString *s : {&r.VIFE, &r.DIFE, &r.totdati, &r.VIF_ASCII, &r.descdim, &r.Desc_Type_Data,
                                         &r.ValueStr, &r.DataFieldStr})
                    QCOMPARE(s->utf16()[s->size()], ushort(0));
            QCOMPARE(m.List_Var.at(1).DIFE, QStringLiteral("$10"));
            QCOMPARE(m.List_Var.at(1).totdati, QStringLiteral("01020304"));
            QCOMPARE(m.List_Var.at(2).ValueStr, QStringLiteral("ABC"));

            // Changed in place: the neighbours in the block stay as they were.
            m.List_Var[0].ValueStr.append(QStringLiteral(" m3"));
            // Writing into one text must not change any other record's text.
            m.List_Var[0].totdati[0] = QLatin1Char('X');
            QCOMPARE(m.List_Var.at(0).ValueStr, QStringLiteral("12345.678 m3"));
            QCOMPARE(m.List_Var.at(0).totdati, QStringLiteral("X8563412"));
            QCOMPARE(m.List_Var.at(1).DIFE, QStringLiteral("$10"));
            // 01 02 03 04 read low byte first is 67305985, and 10^-3 gives 67305.985.
            QCOMPARE(m.List_Var.at(1).ValueStr, QStringLiteral("67305.985"));
            QCOMPARE(m.List_Var.at(1).totdati, QStringLiteral("01020304"));

            kept = m.List_Var.at(1).ValueStr;
            keptVife = m.List_Var.at(2).VIFE;
        }
        // The meter is gone; the kept texts still read, and growing one leaves the other alone.
        QCOMPARE(kept, QStringLiteral("67305.985"));
        // Growing past the original length must reallocate without disturbing keptVife.
        kept.append(QStringLiteral(" and a longer tail than the block had room for"));
        QCOMPARE(keptVife, QStringLiteral("$11"));
        keptVife.append(QLatin1Char('!'));
        QCOMPARE(keptVife, QStringLiteral("$11!"));
        QCOMPARE(kept, QStringLiteral("67305.985 and a longer tail than the block had room for"));
    }

    void valueTextFollowsLocale()
    {
        // The German locale uses a comma as decimal separator, while records() still omits group
        // separators.
        const auto r = records(hex("0C 13 78 56 34 12"), nullptr, QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(r.at(0).ValueStr, QStringLiteral("12345,678"));
    }

    // Bad frames: rejected as frames, or their broken record ends the decoding as not decodable.
    void malformedFrames()
    {
        CORMANDER_SHARED_OR_SKIP(folder, "mbus-frames/malformed", "bad real telegrams are rejected or end the decoding");
        const QDir dir(folder);
        // Files are sorted by name so failures come in a stable order.
        const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        QVERIFY(files.size() > 1);
        for (const QString &name : files) {
            // index.json is not a frame case and is skipped.
            if (name == QLatin1String("index.json"))
                continue;
            const QJsonObject o = QJsonDocument::fromJson(TestSupport::readFile(dir.filePath(name))).object();
            QByteArray frame;
            QVERIFY(MBusDecoder::parseHex(o.value("frame_hex").toString().toLatin1(), frame));
            TSlave_MBus m;
            const bool valid = MBusDecoder::decodeTelegram(frame, m, MBusDecoder::Context());
            const QString category = o.value("category").toString();
            // Frames in the application_error category must be refused as telegrams.
            if (category == QLatin1String("application_error"))
                QVERIFY2(!valid, qPrintable(name));
            // A malformed frame that still passes as a telegram must end in exactly one broken
            // record, with no error in any earlier record.
            if (category == QLatin1String("malformed") && valid) {
                QVERIFY2(!m.List_Var.isEmpty() && m.List_Var.last().errata, qPrintable(name));
                for (int i = 0; i + 1 < m.List_Var.size(); ++i)
                    QVERIFY(!m.List_Var.at(i).errata);
            }
            // Every byte of every record lies inside the record area.
            int bytes = 0;
            for (const TVariable_MBus &r : m.List_Var)
                bytes += r.nbyte;
            // 21 bytes of header and trailer are subtracted, and qMax keeps the limit at 0 for
            // shorter inputs.
            QVERIFY(bytes <= qMax(0, int(frame.size()) - 21));
        }
    }

    // Accepts pairs separated by spaces or newlines or packed together, in either case and with an
    // optional 0x. An odd digit count, a lone digit in a group or non-hex characters fail.
    void parseHex_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("spaced") << QByteArray("10 40 ff\n3F 16") << true << QByteArray("\x10\x40\xFF\x3F\x16", 5);
        QTest::newRow("packed") << QByteArray("E5") << true << QByteArray("\xE5", 1);
        QTest::newRow("0x prefixed") << QByteArray("0x10 0x5B") << true << QByteArray("\x10\x5B", 2);
        QTest::newRow("odd digits") << QByteArray("105") << false << QByteArray();
        QTest::newRow("lone digit") << QByteArray("1 05") << false << QByteArray();
        QTest::newRow("not hex") << QByteArray("zz") << false << QByteArray();
    }
    void parseHex()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, ok);
        QFETCH(QByteArray, bytes);
        QByteArray out;
        // The output is compared only on success, since its content after a failure is not defined
        // by these rows.
        QCOMPARE(MBusDecoder::parseHex(text, out), ok);
        if (ok)
            QCOMPARE(out, bytes);
    }
};

QTEST_GUILESS_MAIN(TestMbusDecoder)
#include "tst_mbus_decoder.moc"
