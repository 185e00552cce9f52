/*
 * Decodes the records of M-Bus long frames into display records. decodeRecordsRaw walks the record
 * bytes once, filling compact MBusRecord entries with offsets, kind, exponent, value and an error
 * code. fillVariable then turns each entry into a TVariable_MBus, writing every computed text into
 * a thread-local TextBlock whose publish step gives all texts of one decoding a single shared
 * allocation. decodeTelegram checks the frame, reads the header into the slave and appends the
 * records; toJson exports the results and parseHex reads typed hex text into bytes. A decoding
 * clears the block first and publishes it last, on the same thread.
 */
#include "core/mbus/MBusDecoder.h"

#include <QDateTime>
#include <QtEndian>
#include <QJsonArray>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/mbus/MBusTables.h"

namespace MBusDecoder {

namespace {

// Most DIFEs and VIFEs one record may carry; one more ends the record with TooManyDife or
// TooManyVife.
const int MaxDife = 10;
const int MaxVife = 10;

// The texts shown for the record error codes; errorText lists them in the order of
// MBusRecord::Error.
QString errManufacturer() { return QStringLiteral("Errore Frame dati costruttore non analizzabili"); }
QString errDataType() { return QStringLiteral("Errore tipo di dati non analizzabili"); }
QString errNotDecodable() { return QStringLiteral("Non analizabile"); }
// Faults the meter's own error codes name; shown with the same words.
QString errTooManyDife() { return QStringLiteral("Too Many DIFEs"); }
QString errTooManyVife() { return QStringLiteral("Too Many VIFEs"); }
QString errPrematureEnd() { return QStringLiteral("Premature End of Record"); }

// Upper-case hexadecimal digits, indexed by a nibble.
const char kHex[] = "0123456789ABCDEF";

// The texts of one decoding are written one after another into a scratch buffer, each followed
// by a terminating zero, and then moved into one shared block: every text field made by the
// decoding is a QString into that block holding one reference of it, so a telegram costs one
// allocation for all its texts instead of several per record. A string that is changed later
// detaches as usual; the block is freed with the last string pointing into it.
class TextBlock
{
public:
    using Field = QString TVariable_MBus::*;

    // Drops the written text and the pending fields but keeps the buffer, so the next decoding
    // reuses its capacity.
    void clear()
    {
        m_size = 0;
        m_fields.clear();
    }
    // The start offset of a text about to be written, later passed to finish.
    int mark() const { return int(m_size); }
    // Room for `n` more characters, counted as written.
    char16_t *grow(int n)
    {
        // A reallocation moves the buffer, so a pointer from an earlier grow is stale after the
        // next one; each caller writes through its pointer before growing again.
        if (m_size + size_t(n) + 1 > m_capacity)  // with room for a terminating zero
            reserve(m_size + size_t(n) + 1);
        char16_t *d = m_text.get() + m_size;
        m_size += size_t(n);
        return d;
    }
    // Bytes are widened one by one to UTF-16, as Latin-1.
    void put(char c) { *grow(1) = char16_t(uchar(c)); }
    void put(const char *s, int n)
    {
        char16_t *d = grow(n);
        for (int i = 0; i < n; ++i)
            d[i] = char16_t(uchar(s[i]));
    }
    // Through a view: QString::utf16() would copy a literal (and change a shared table entry).
    void put(QStringView s)
    {
        const int n = int(s.size());
        if (n)
            std::memcpy(grow(n), s.utf16(), size_t(n) * sizeof(char16_t));
    }
    // Two decimal digits at least.
    void putTwoDigits(int v)
    {
        // putTwoDigits(7) writes "07"; 100 or more writes all its digits.
        if (v < 10)
            put('0');
        putNumber(v);
    }
    void putNumber(int v)
    {
        // Twelve characters hold any int in decimal with its sign.
        char b[12] = {};
        const auto res = std::to_chars(b, b + sizeof b, v);
        put(b, int(res.ptr - b));
    }
    // The text written since `start` becomes `field` of record `record` (an index of the records
    // passed to publish). Returns the text's number for `same`.
    int finish(int record, Field field, int start)
    {
        // The length leaves out the zero written next, which ends each text inside the block.
        m_fields.push_back({record, field, start, int(m_size) - start});
        *grow(1) = 0;
        return int(m_fields.size()) - 1;
    }
    // Another field showing the text `text` (a number from finish).
    void same(int text, int record, Field field)
    {
        // The copy keeps offset and length, so the second field shows the same characters of the
        // block.
        Pending p = m_fields[size_t(text)];
        p.record = record;
        p.field = field;
        m_fields.push_back(p);
    }
    // Moves the texts into their fields; `records` gives the record of an index.
    template<typename Records>
    void publish(Records records)
    {
        // With no field to fill, no block is allocated.
        if (m_fields.empty())
            return;
        // One block of m_size characters holding every text with its terminating zero.
        auto [header, data] = QTypedArrayData<char16_t>::allocate(qsizetype(m_size));
        std::memcpy(data, m_text.get(), m_size * sizeof(char16_t));
        // The reference count starts at the number of strings that will point into the block; each
        // QString built below adopts one of those references, so the block is freed when the last
        // one lets go. Three fields start it at 3.
        header->ref_.storeRelaxed(int(m_fields.size()));
        for (const Pending &p : m_fields)
            records(p.record).*p.field = QString(QStringPrivate(header, data + p.offset, p.length));
        // Clearing afterwards lets the same object start the next decoding.
        clear();
    }

private:
    // A text waiting for publish: the record index and member it goes to, and its place in the
    // buffer.
    struct Pending {
        int record;
        Field field;
        int offset;
        int length;
    };
    void reserve(size_t n)
    {
        // Capacity at least doubles plus 1024, so many small writes cost few reallocations.
        const size_t capacity = std::max(n, 2 * m_capacity + 1024);
        std::unique_ptr<char16_t[]> text(new char16_t[capacity]);
        if (m_size)
            std::memcpy(text.get(), m_text.get(), m_size * sizeof(char16_t));
        m_text = std::move(text);
        m_capacity = capacity;
    }

    std::unique_ptr<char16_t[]> m_text;
    size_t m_size = 0;
    size_t m_capacity = 0;
    std::vector<Pending> m_fields;
};

// One block per thread, so decodings on different threads never mix pending texts; it lives on
// between decodings to keep its buffer.
TextBlock &textBlock()
{
    thread_local TextBlock block;
    return block;
}

// Two digits per byte, no separator: bytes 0x0A 0xFF give "0AFF".
void putHex(TextBlock &t, const uchar *p, int n)
{
    char16_t *d = t.grow(2 * n);
    for (int i = 0; i < n; ++i) {
        d[2 * i] = char16_t(kHex[p[i] >> 4]);
        d[2 * i + 1] = char16_t(kHex[p[i] & 15]);
    }
}

// Each byte as "$" and two digits: bytes 0x84 0x01 give "$84$01".
void putDollarHex(TextBlock &t, const quint8 *bytes, int n)
{
    char16_t *d = t.grow(3 * n);
    for (int i = 0; i < n; ++i) {
        d[3 * i] = u'$';
        d[3 * i + 1] = char16_t(kHex[bytes[i] >> 4]);
        d[3 * i + 2] = char16_t(kHex[bytes[i] & 15]);
    }
}

// Characters sent last first, in reading order.
void putReversed(TextBlock &t, const uchar *p, int n)
{
    // The bytes 'C', 'B', 'A' give "ABC", each widened as Latin-1.
    char16_t *d = t.grow(n);
    for (int i = 0; i < n; ++i)
        d[i] = char16_t(p[n - 1 - i]);
}

// Type G date: day in the low 5 bits of the first byte, month in the low 4 of the second, and the
// year's 7 bits made of the first byte's top 3 and the second's top 4. Bytes 0x2F 0x1C give day
// 15, month 12, year 1 | 1 << 3 = 9, written as "15/12/09".
void putDate(TextBlock &t, uchar b0, uchar b1)
{
    const int day = b0 & 0x1F;
    const int month = b1 & 0x0F;
    const int year = ((b0 >> 5) & 0x07) | (((b1 >> 4) & 0x0F) << 3);
    t.putTwoDigits(day);
    t.put('/');
    t.putTwoDigits(month);
    t.put('/');
    t.putTwoDigits(year);
}

// Hours and minutes, each with at least two digits.
void putTime(TextBlock &t, int hours, int minutes)
{
    t.putTwoDigits(hours);
    t.put(':');
    t.putTwoDigits(minutes);
}

// The date / time text of a time point; its description replaces the one of the VIF.
const QString *putTimePoint(TextBlock &t, const uchar *p, int dataField)
{
    static const QString typeG = QStringLiteral("Time Point Date (Type G)");
    static const QString typeF = QStringLiteral("Time Point Date and Time (Type F)");
    static const QString typeJ = QStringLiteral("Time Point Extended Time Point (Type J)");
    static const QString typeI = QStringLiteral("Time Point Extended Date and Time Point (Type I)");
    // The data field code gives the byte count and layout: 2 a date, 4 minutes in byte 0, hours in
    // byte 1 and a date, 3 a time with seconds in byte 0, 6 a weekday, date and full time. Any
    // other code writes nothing and returns null, so the caller finishes no text.
    switch (dataField) {
    case 2:
        putDate(t, p[0], p[1]);
        return &typeG;
    case 4:
        putDate(t, p[2], p[3]);
        t.put(' ');
        putTime(t, p[1] & 0x1F, p[0] & 0x3F);
        return &typeF;
    case 3:
        putTime(t, p[2] & 0x1F, p[1] & 0x3F);
        t.put(':');
        t.putTwoDigits(p[0] & 0x3F);
        return &typeJ;
    case 6: {
        static const char *days[] = {"", "Monday ", "Tuesday ", "Wednesday ", "Thursday ", "Friday ",
                                     "Saturday ", "Sunday "};
        // The weekday is the top 3 bits of the hour byte; 0 writes nothing, 1 to 7 give Monday to
        // Sunday.
        const char *day = days[(p[2] >> 5) & 7];
        t.put(day, int(std::strlen(day)));
        putDate(t, p[3], p[4]);
        t.put(' ');
        putTime(t, p[2] & 0x1F, p[1] & 0x3F);
        t.put(':');
        t.putTwoDigits(p[0] & 0x3F);
        return &typeI;
    }
    default:
        return nullptr;
    }
}

// BCD, least significant byte first; a top nibble F in the last byte makes it negative.
double bcdValue(const uchar *p, int n, bool negativeAllowed)
{
    // Reads from the most significant byte down, two digits per byte: bytes 0x34 0x12 give 1234.
    // When allowed, an F top nibble of the last byte counts as zero and makes the value negative:
    // bytes 0x34 0xF2 give -234.
    double v = 0;
    bool negative = false;
    for (int i = n - 1; i >= 0; --i) {
        int hi = p[i] >> 4;
        const int lo = p[i] & 15;
        if (i == n - 1 && negativeAllowed && hi == 0xF) {
            negative = true;
            hi = 0;
        }
        v = v * 100 + hi * 10 + lo;
    }
    return negative ? -v : v;
}

// Little-endian two's complement of n bytes, sign-extended from the top bit of the last byte: 0xFF
// 0xFF gives -1, 0xFF 0x7F gives 32767.
qint64 signedLe(const uchar *p, int n)
{
    quint64 u = 0;
    for (int i = n - 1; i >= 0; --i)
        u = (u << 8) | p[i];
    // Eight bytes already fill all 64 bits, and a shift by 64 would be undefined, hence n < 8.
    if (n < 8 && (p[n - 1] & 0x80))
        u |= ~quint64(0) << (8 * n);
    return qint64(u);
}

// Table values for exponents -18 to 10, at index e + 18; std::pow outside that range.
double pow10i(int e)
{
    static const double table[] = {1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,
                                   1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1,     1e1,
                                   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10};
    if (e >= -18 && e <= 10)
        return table[e + 18];
    return std::pow(10.0, e);
}


// The value as text: the shortest form with at most 15 significant digits, as printf's %.15g
// writes it, in the C locale. Most values of a meter are an integer count of a power of ten:
// those are written from that integer directly, which gives the same digits (the value is within
// 3e-16 of the decimal m * 10^e, far less than half a unit of the 15th digit, so rounding to 15
// digits returns that decimal); any other value goes through std::to_chars.
// `locale` is null for the C locale.
void putNumber(TextBlock &t, double value, int exponent, bool integerMantissa, const QLocale *locale)
{
    // A locale other than C formats through QLocale with 15 significant digits and skips both
    // integer paths; Context::now turned its group separators off.
    if (locale) {
        t.put(locale->toString(value, 'g', 15));
        return;
    }
    char buffer[48];
    const double magnitude = std::fabs(value);
    // Whole values below 1e15 are written as integer digits: 1500.0 gives "1500", -0.0 gives "-0".
    if (magnitude < 1e15 && value == std::trunc(value)) {
        char *d = buffer;
        if (std::signbit(value))
            *d++ = '-';
        d = std::to_chars(d, buffer + sizeof buffer, quint64(magnitude)).ptr;
        t.put(buffer, int(d - buffer));
        return;
    }
    // A scaled integer reading (not Real) with a negative exponent is rebuilt from its integer
    // mantissa. The magnitude range is the one in which %.15g writes fixed notation rather than an
    // exponent. Value 12.345 with exponent -3 gives m = 12345, n = 5, shift = 3, written as "12"
    // and ".345".
    if (integerMantissa && exponent < 0 && exponent >= -18 && magnitude >= 1e-4 && magnitude < 1e14) {
        const int shift = -exponent;
        const double m = std::round(magnitude * pow10i(shift));
        // A mantissa below 1e15 has at most 15 digits, so no rounding to 15 digits is needed.
        if (m < 1e15) {
            char digits[24];
            const int n = int(std::to_chars(digits, digits + sizeof digits, quint64(m)).ptr - digits);
            char *d = buffer;
            if (std::signbit(value))
                *d++ = '-';
            // Integer part: the leading n - shift digits, or a single 0 when the mantissa has no
            // more digits than the shift.
            if (n > shift) {
                std::memcpy(d, digits, size_t(n - shift));
                d += n - shift;
            } else {
                *d++ = '0';
            }
            int last = n;  // the fraction without its trailing zeros
            // Value 1.5 with exponent -3: m = 1500, digits "1500", last drops to 2, so the
            // fraction is "5" and the text "1.5".
            while (last > n - shift && last > 0 && digits[last - 1] == '0')
                --last;
            // Value 0.005 with exponent -3: m = 5, n = 1, fractionStart = -2, written as "0", ".",
            // two zeros and "5", giving "0.005".
            const int fractionStart = n - shift;  // may be below zero: leading zeros
            // When no fraction digit is left, the rounded value is whole and is written without a
            // point.
            if (last > qMax(fractionStart, 0)) {
                *d++ = '.';
                for (int i = fractionStart; i < 0; ++i)
                    *d++ = '0';
                const int from = qMax(fractionStart, 0);
                std::memcpy(d, digits + from, size_t(last - from));
                d += last - from;
            }
            t.put(buffer, int(d - buffer));
            return;
        }
    }
    // Everything else, Real readings included: std::to_chars in general format with precision 15,
    // the same digits as %.15g.
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    t.put(buffer, int(res.ptr - buffer));
}

// Indexed by the MBusRecord::Error value, so the array's order has to match the enum's; index 0,
// no error, is a null string.
const QString &errorText(MBusRecord::Error e)
{
    static const QString texts[] = {QString(), errManufacturer(), errDataType(), errNotDecodable(),
                                    errTooManyDife(), errTooManyVife(), errPrematureEnd()};
    return texts[e];
}

// `to` (empty) shows `from`: the copy constructor and move are inline, the copy assignment is not.
inline void share(QString &to, const QString &from)
{
    to = QString(from);
}

// The locale of the value texts, null for the C locale.
const QLocale *numberLocale(const Context &context)
{
    // Only the language decides: a C-language locale takes the fast integer paths in putNumber.
    return context.locale.language() == QLocale::C ? nullptr : &context.locale;
}

// The fields of the record; its computed texts go to `t` for record index `index`.
void fillVariable(TVariable_MBus &r, TextBlock &t, int index, const uchar *d, const MBusRecord &rec,
                  const Context &context, const QLocale *numberLocale, int position)
{
    r.dif = rec.dif;
    r.numdato = position;
    // The date and time of the decoding are shared from the context, not written again for each
    // record.
    share(r.datagiorno, context.datagiorno);
    share(r.tempo, context.tempo);
    r.dimension = rec.dataField;
    r.function_fild = rec.function;
    r.storage_number = rec.storage;
    r.tarif = rec.tariff;
    r.device = rec.subunit;
    share(r.FunctionFieldStr, MBusTables::functionText(rec.function));
    r.numdife = rec.numDife;
    r.numvife = rec.numVife;
    r.vifvalue = rec.vif;
    r.casovif = rec.casovif;
    // Each extension list becomes a "$xx$yy" text in the block, finished for this record index.
    if (rec.numDife) {
        const int at = t.mark();
        putDollarHex(t, rec.difes, rec.numDife);
        t.finish(index, &TVariable_MBus::DIFE, at);
    }
    if (rec.numVife) {
        const int at = t.mark();
        putDollarHex(t, rec.vifes, rec.numVife);
        t.finish(index, &TVariable_MBus::VIFE, at);
        // PrinVIFE keeps the first VIFE byte with its extension bit.
        r.PrinVIFE = rec.vifes[0];
    }
    // The plain-text unit of VIF 7C is stored last character first and is turned into reading
    // order.
    if (rec.asciiLength) {
        const int at = t.mark();
        putReversed(t, d + rec.asciiOffset, rec.asciiLength);
        t.finish(index, &TVariable_MBus::VIF_ASCII, at);
    }
    r.nbyte = rec.dataLength;
    int hexText = -1;  // totdati among the texts
    if (rec.dataLength) {
        const int at = t.mark();
        putHex(t, d + rec.dataOffset, rec.dataLength);
        // The number of the hex text is kept so that the value can share it for manufacturer data
        // or long binary values.
        hexText = t.finish(index, &TVariable_MBus::totdati, at);
    }
    // The first 8 data bytes, little-endian, split into low and high 32-bit halves.
    r.dato_A = quint32(rec.raw);
    r.dato_B = quint32(rec.raw >> 32);
    r.Is_BCD = rec.kind == MBusRecord::Bcd || rec.kind == MBusRecord::NegBcd;

    // Data field text.
    static const QString manufacturerData = QStringLiteral("Manufacturer Specific Data");
    static const QString selection = QStringLiteral("Selection for Readout");
    // The first case that matches sets the data field text: manufacturer data, a readout
    // selection, an LVAR up to 0xBF as an ASCII length, any larger LVAR as entry 7 of the
    // dimension list, else the DIF's data field text unless its code is 0x0F.
    if (rec.error == MBusRecord::ManufacturerData) {
        share(r.descdim, manufacturerData);
    } else if (rec.selection) {
        share(r.descdim, selection);
    } else if (rec.lvar >= 0 && rec.lvar <= 0xBF) {
        static const char head[] = "Variable length: ASCII string with ";
        static const char tail[] = " characters";
        const int at = t.mark();
        t.put(head, int(sizeof head) - 1);
        t.putNumber(rec.lvar);
        t.put(tail, int(sizeof tail) - 1);
        // The length text is written once and shown in both descdim and DataFieldStr.
        t.same(t.finish(index, &TVariable_MBus::descdim, at), index, &TVariable_MBus::DataFieldStr);
    } else if (rec.lvar > 0xBF) {
        share(r.descdim, MBusTables::dimensionList().at(7));
    } else if ((rec.dif & 0x0F) != 0x0F) {
        share(r.descdim, MBusTables::dataFieldText(rec.dataField));
    }
    // The LVAR length text is still pending in the block here, so descdim is null for it and its
    // DataFieldStr comes from same above; every other case shares descdim, and both stay null when
    // no case matched.
    if (!r.descdim.isNull())
        share(r.DataFieldStr, r.descdim);

    // Description: the table text and the texts of the combinable VIFEs; a time point has a text
    // of its own instead.
    const bool timePoint = !rec.error && rec.kind == MBusRecord::TimePoint
                           && (rec.dataField == 2 || rec.dataField == 3 || rec.dataField == 4 || rec.dataField == 6);
    // A table or static text shared at the end, unless a combined text was finished in the block
    // instead.
    const QString *description = nullptr;
    if (rec.info) {
        r.type_data = rec.info->typeOfData;
        r.Type_Data_Vife = rec.info->vifeIndex;
        description = &rec.info->text;
        int descriptionAt = -1;  // where the description with VIFE texts starts
        // For FD and FB the combinable VIFEs start after the table byte; for VIF 7F the loop does
        // not run. For a time point the VIFEs only move the index on, because putTimePoint
        // supplies the description later.
        for (int i = rec.firstCombinable; i < rec.numVife; ++i) {
            const int c = rec.vifes[i] & 0x7F;
            // While Type_Data_Vife is still 0, each combinable VIFE's index is tried.
            if (r.Type_Data_Vife == 0)
                r.Type_Data_Vife = MBusTables::combinableVifeIndex(c);
            if (timePoint) {
                if (c == 0x7C)
                    ++i;
                else if (c == 0x7F)
                    break;
                continue;
            }
            // The base text is written only once a VIFE text follows, so a record without
            // combinable VIFEs shares the table text instead.
            if (descriptionAt < 0) {
                descriptionAt = t.mark();
                t.put(rec.info->text);
            }
            if (c == 0x7C) {
                // VIFE 7C takes the next byte as a phase and shows that byte's text; with no byte
                // left, it shows the text of 7C itself.
                t.put(i + 1 < rec.numVife ? MBusTables::phaseText(rec.vifes[++i]) : MBusTables::combinableText(c));
                continue;
            }
            t.put(MBusTables::combinableText(c));
            // After 7F the remaining VIFEs are the manufacturer's own and get no text.
            if (c == 0x7F)
                break;
        }
        // The combined text replaces the table text as description.
        if (descriptionAt >= 0) {
            t.finish(index, &TVariable_MBus::Desc_Type_Data, descriptionAt);
            description = nullptr;
        }
    }

    if (rec.error) {
        r.errata = true;
        share(r.sterror, errorText(rec.error));
        // Manufacturer data shows its hex bytes as the value.
        if (rec.error == MBusRecord::ManufacturerData && hexText >= 0)
            t.same(hexText, index, &TVariable_MBus::ValueStr);
    } else {
        const uchar *p = d + rec.dataOffset;
        const int n = rec.dataLength;
        switch (rec.kind) {
        case MBusRecord::TimePoint: {
            const int at = t.mark();
            // The time point's type name also replaces the VIF's description.
            if (const QString *text = putTimePoint(t, p, rec.dataField)) {
                t.finish(index, &TVariable_MBus::ValueStr, at);
                description = text;
            }
            break;
        }
        case MBusRecord::Ascii:
            // An empty ASCII value is an empty string, not a null one.
            if (n == 0) {
                r.ValueStr = QString(0, Qt::Uninitialized);
            } else {
                const int at = t.mark();
                putReversed(t, p, n);
                t.finish(index, &TVariable_MBus::ValueStr, at);
            }
            break;
        case MBusRecord::Binary:
            // Binary data that is empty or longer than 8 bytes cannot be held as a number and
            // shows its hex bytes; 1 to 8 bytes fall through to the numeric path.
            if (n == 0 || n > 8) {
                if (hexText >= 0)
                    t.same(hexText, index, &TVariable_MBus::ValueStr);
                break;
            }
            [[fallthrough]];
        default: {
            // Integer, BCD, real and short binary values keep the number and its power of ten;
            // only Real skips the integer-mantissa text path.
            r.numeric = true;
            r.scale = rec.exponent;
            r.value = rec.value;
            const int at = t.mark();
            putNumber(t, rec.value, rec.exponent, rec.kind != MBusRecord::Real, numberLocale);
            t.finish(index, &TVariable_MBus::ValueStr, at);
            break;
        }
        }
    }
    if (description)
        share(r.Desc_Type_Data, *description);
}

} // namespace

// Group separators are turned off so that number texts from QLocale carry none; the date and time
// are taken once, for all records decoded with this context.
Context Context::now(const QLocale &locale)
{
    Context c;
    c.locale = locale;
    c.locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QDateTime t = QDateTime::currentDateTime();
    c.datagiorno = locale.toString(t.date(), QLocale::ShortFormat);
    c.tempo = locale.toString(t.time(), QLocale::LongFormat);
    return c;
}

// A long frame is 68 L L 68, then L bytes of C, A, CI and data, a checksum and 16, so its total
// size is L + 6. The checksum is the byte sum modulo 256 from index 4 through n - 3. At least 22
// bytes are needed, that is L of 16 or more.
bool isValidLongFrame(const QByteArray &frame)
{
    const int n = int(frame.size());
    if (n <= 21)
        return false;
    const auto *p = reinterpret_cast<const uchar *>(frame.constData());
    if (p[0] != 0x68 || p[3] != 0x68 || p[1] != p[2] || p[n - 1] != 0x16)
        return false;
    if (n != p[1] + 6)
        return false;
    uchar sum = 0;
    for (int i = 4; i < n - 2; ++i)
        sum = uchar(sum + p[i]);
    return sum == p[n - 2];
}

// Returns false only when DIF 1F announces more records in a following telegram, and true
// otherwise, also after an error. Records hold offsets relative to d, so fillVariable must be
// given the same buffer.
bool decodeRecordsRaw(const uchar *d, int length, std::vector<MBusRecord> &out)
{
    out.clear();
    int pos = 0;
    const int end = length;
    bool last = true;
    while (pos < end) {
        const uchar dif = d[pos++];
        // 0x2F and any DIF with data field F and the extension bit, such as 0x8F, are skipped
        // without making a record.
        if (dif == 0x2F || ((dif & 0x0F) == 0x0F && (dif & 0x80)))
            continue;  // idle filler

        // The record is added before it is decoded, so an error leaves it in the output with its
        // code; every error then ends the walk.
        MBusRecord &r = out.emplace_back();
        r.dif = dif;
        r.dataField = dif & 0x0F;
        r.function = (dif >> 4) & 3;
        r.storage = (dif >> 6) & 1;

        if (dif == 0x0F || dif == 0x1F) {
            // Manufacturer-specific data up to the end of the telegram.
            r.error = MBusRecord::ManufacturerData;
            r.casovif = TVariable_MBus::CaseManufacturer;
            r.dataOffset = pos;
            r.dataLength = end - pos;
            // Only 1F marks more records to follow.
            if (dif == 0x1F)
                last = false;
            break;
        }
        // Other F codes without the extension bit, such as 0x3F, end the walk with a data type
        // error.
        if ((dif & 0x0F) == 0x0F) {
            r.error = MBusRecord::DataType;
            break;
        }

        // DIFEs: storage, tariff and subunit bits above those of the DIF and the DIFE before.
        bool ext = dif & 0x80;
        while (ext && !r.error) {
            if (pos >= end) {
                r.error = MBusRecord::PrematureEnd;
            } else if (r.numDife == MaxDife) {
                r.error = MBusRecord::TooManyDife;
            } else {
                const uchar dife = d[pos++];
                const int k = r.numDife++;
                r.difes[k] = dife;
                // DIFE k adds 4 storage bits above the DIF's one bit (shift 1 + 4k), 2 tariff bits
                // at 2k and 1 subunit bit at k. A first DIFE 0x12 gives storage 2 << 1 = 4, tariff
                // 1, subunit 0.
                r.storage |= quint64(dife & 0x0F) << (1 + 4 * k);
                r.tariff |= quint32((dife >> 4) & 3) << (2 * k);
                r.subunit |= quint32((dife >> 6) & 1) << k;
                ext = dife & 0x80;
            }
        }
        if (r.error)
            break;
        // Data field 8 asks for a readout selection, has no VIF or value and ends the walk.
        if (r.dataField == 8) {
            r.selection = true;
            r.error = MBusRecord::NotDecodable;
            break;
        }

        // VIF, the plain-text unit of 7C / FC, then the VIFEs.
        if (pos >= end) {
            r.error = MBusRecord::PrematureEnd;
            break;
        }
        const uchar vif = d[pos++];
        r.vif = vif;
        const int code = vif & 0x7F;
        if (code == 0x7C) {
            // The length byte must be present, and the text it counts must fit before the end.
            if (pos >= end || d[pos] > end - pos - 1) {
                r.error = MBusRecord::PrematureEnd;
                break;
            }
            r.asciiLength = d[pos++];
            r.asciiOffset = pos;
            pos += r.asciiLength;
        }
        ext = vif & 0x80;
        while (ext && !r.error) {
            if (pos >= end) {
                r.error = MBusRecord::PrematureEnd;
            } else if (r.numVife == MaxVife) {
                r.error = MBusRecord::TooManyVife;
            } else {
                const uchar e = d[pos++];
                r.vifes[r.numVife++] = e;
                ext = e & 0x80;
            }
        }

        // Value information: the table entry and the power of ten.
        if (code == 0x7D && r.numVife > 0) {
            r.info = &MBusTables::extensionFd(r.vifes[0]);
            r.casovif = TVariable_MBus::CaseFd;
            r.firstCombinable = 1;
        } else if (code == 0x7B && r.numVife > 0) {
            r.info = &MBusTables::extensionFb(r.vifes[0]);
            r.casovif = TVariable_MBus::CaseFb;
            r.firstCombinable = 1;
        } else {
            r.info = &MBusTables::primaryVif(code);
            r.casovif = code == 0x7C ? quint8(TVariable_MBus::CaseAscii)
                        : code >= 0x7B ? quint8(TVariable_MBus::CaseOther)
                                       : quint8(TVariable_MBus::CasePrimary);
            if (code == 0x7F)
                r.firstCombinable = r.numVife;  // a manufacturer's VIF: its VIFEs are the manufacturer's too
        }
        // Starts from the table entry's power of ten; VIFEs 70 to 77 add -6 to +1 and 7D adds 3. A
        // VIF scaled at -3 followed by VIFE 0xF5 gives -3 + (5 - 6) = -4.
        int exponent = r.info->scaled ? r.info->exponent : 0;
        for (int i = r.firstCombinable; i < r.numVife; ++i) {
            const int c = r.vifes[i] & 0x7F;
            if (c == 0x7C) {
                ++i;  // the phase byte follows
                continue;
            }
            if (c >= 0x70 && c <= 0x77)
                exponent += c - 0x70 - 6;  // multiplicative correction factor
            else if (c == 0x7D)
                exponent += 3;
            else if (c == 0x7F)
                break;  // the VIFEs after it are the manufacturer's own
        }
        r.exponent = qint8(exponent);

        // Data length and kind.
        int n = MBusTables::dataFieldLength(r.dataField);
        MBusRecord::Kind kind = MBusRecord::Integer;
        switch (r.dataField) {
        case 0: kind = MBusRecord::None; break;
        case 5: kind = MBusRecord::Real; break;
        case 9: case 10: case 11: case 12: case 14: kind = MBusRecord::Bcd; break;
        default: break;
        }
        // LVAR ranges: up to BF an ASCII text of that many bytes, C0 to CF positive BCD, D0 to DF
        // negative BCD, E0 to EF binary of LVAR - E0 bytes, F0 to F4 binary of 16 to 32 bytes, F5
        // to FA binary of 40 to 80 bytes; FB and above cannot be decoded.
        if (r.dataField == 13 && !r.error) {
            if (pos >= end) {
                r.error = MBusRecord::PrematureEnd;
                break;
            }
            const int lvar = d[pos++];
            r.lvar = qint16(lvar);
            if (lvar <= 0xBF) {
                n = lvar;
                kind = MBusRecord::Ascii;
            } else if (lvar <= 0xCF) {
                n = lvar - 0xC0;
                kind = MBusRecord::Bcd;
            } else if (lvar <= 0xDF) {
                n = lvar - 0xD0;
                kind = MBusRecord::NegBcd;
            } else if (lvar <= 0xEF) {
                n = lvar - 0xE0;
                kind = MBusRecord::Binary;
            } else if (lvar <= 0xF4) {
                n = 4 * (lvar - 0xEC);
                kind = MBusRecord::Binary;
            } else if (lvar <= 0xFA) {
                n = 8 * (lvar - 0xF0);
                kind = MBusRecord::Binary;
            } else {
                r.error = MBusRecord::NotDecodable;
                break;
            }
        }
        // The kind is stored before the error check, so a failed record still shows what it held.
        r.kind = kind;
        if (r.error)
            break;
        // The data must fit in what is left of the buffer.
        if (n > end - pos) {
            r.error = MBusRecord::PrematureEnd;
            break;
        }
        const uchar *p = d + pos;
        r.dataOffset = pos;
        r.dataLength = n;
        pos += n;
        if (n > 0) {
            // Up to 8 bytes, little-endian, whatever the data's kind.
            quint64 raw = 0;
            for (int i = qMin(n, 8) - 1; i >= 0; --i)
                raw = (raw << 8) | p[i];
            r.raw = raw;
        }

        // Value.
        const bool timePoint = r.casovif == TVariable_MBus::CasePrimary && (code == 0x6C || code == 0x6D)
                               && (r.dataField == 2 || r.dataField == 3 || r.dataField == 4 || r.dataField == 6);
        double value = 0;
        switch (kind) {
        case MBusRecord::None: break;
        case MBusRecord::Integer: value = double(signedLe(p, n)); break;
        case MBusRecord::Real: {
            // The 4 raw bytes read as an IEEE float.
            const quint32 bits = quint32(r.raw);
            float f;
            std::memcpy(&f, &bits, 4);
            value = double(f);
            break;
        }
        // Fixed BCD fields may carry the F sign nibble; LVAR BCD takes its sign from the LVAR
        // range instead.
        case MBusRecord::Bcd: value = bcdValue(p, n, r.dataField != 13); break;
        case MBusRecord::NegBcd: value = -bcdValue(p, n, false); break;
        case MBusRecord::Binary:
            if (n > 0 && n <= 8)
                value = double(signedLe(p, n));
            break;
        default: break;
        }
        // A time point keeps its raw value unscaled; any other value is multiplied by 10^exponent,
        // so raw 1234 with exponent -2 gives about 12.34.
        if (timePoint) {
            r.kind = MBusRecord::TimePoint;
        } else if (r.exponent) {
            value *= pow10i(r.exponent);
        }
        r.value = value;
    }
    return last;
}

// Decodes one record alone: the block is cleared, filled for index 0 and published into r before r
// is returned.
TVariable_MBus toVariable(const uchar *d, const MBusRecord &rec, const Context &context, int position)
{
    TVariable_MBus r;
    TextBlock &t = textBlock();
    t.clear();
    fillVariable(r, t, 0, d, rec, context, numberLocale(context), position);
    t.publish([&r](int) -> TVariable_MBus & { return r; });
    return r;
}

// Appends one TVariable_MBus per raw record to out, numbered from firstPosition; the raw record
// list is thread-local and reused between calls.
bool decodeRecords(const uchar *d, int length, QList<TVariable_MBus> &out, const Context &context,
                   int firstPosition)
{
    thread_local std::vector<MBusRecord> records;
    const bool last = decodeRecordsRaw(d, length, records);
    const qsizetype first = out.size();
    // Reserving first makes at most one reallocation for all the appended records.
    out.reserve(first + qsizetype(records.size()));
    TextBlock &t = textBlock();
    t.clear();
    const QLocale *locale = numberLocale(context);
    int index = 0;
    for (const MBusRecord &rec : records) {
        fillVariable(out.emplace_back(), t, index, d, rec, context, locale, firstPosition + index);
        ++index;
    }
    // Texts are published only after all records exist and are reached by index from first, so the
    // list's storage is settled when the strings are set.
    t.publish([&out, first](int i) -> TVariable_MBus & { return out[first + i]; });
    return last;
}

// A frame that is not a valid long frame returns false and leaves slave unchanged; otherwise more
// is set when DIF 1F announced further records.
bool decodeTelegram(const QByteArray &frame, TSlave_MBus &slave, const Context &context, bool withHeader)
{
    if (!isValidLongFrame(frame))
        return false;
    const auto *p = reinterpret_cast<const uchar *>(frame.constData());
    // Header bytes: 5 the address, 7 to 10 the identification little-endian, 11 and 12 the
    // manufacturer, 13 the version, 14 the medium, 15 the access number, 16 the status.
    if (withHeader) {
        slave.Primary_Addresss = p[5];
        slave.Identification = quint32(p[7]) | quint32(p[8]) << 8 | quint32(p[9]) << 16 | quint32(p[10]) << 24;
        slave.Secondary_Addresss = secondaryText(slave.Identification);
        slave.Manufacture = quint16(p[11] | p[12] << 8);
        slave.Version = p[13];
        slave.Medium = p[14];
        slave.Access_Number = p[15];
        slave.Status = p[16];
        slave.descManufacture = MBusTables::manufacturerLetters(slave.Manufacture);
        slave.descmedium = MBusTables::mediumText(slave.Medium);
    }
    // Positions continue, counted from 1, after the records already in List_Var, so a follow-up
    // telegram decoded without header extends the same list.
    const int first = int(slave.List_Var.size()) + 1;
    slave.more = !decodeRecords(p + RecordStart, recordLength(int(frame.size())), slave.List_Var, context, first);
    return true;
}

// Identification 0x00001234 gives "1234", 0x5 gives "05", 0 gives "00".
QString secondaryText(quint32 identification)
{
    // Hexadecimal digits without leading zeros, at least two.
    char16_t digits[8];
    int n = 0;
    for (int shift = 28; shift >= 0; shift -= 4) {
        const int v = (identification >> shift) & 15;
        if (v || n || shift < 8)
            digits[n++] = char16_t(kHex[v]);
    }
    return QString(reinterpret_cast<const QChar *>(digits), n);
}

QJsonObject toJson(const TVariable_MBus &r)
{
    QJsonObject o;
    // The DIF as two upper-case hex digits.
    o[QStringLiteral("dif")] = QString(QLatin1Char(kHex[r.dif >> 4])) + QLatin1Char(kHex[r.dif & 15]);
    o[QStringLiteral("function")] = r.function_fild;
    o[QStringLiteral("storage")] = double(r.storage_number);
    o[QStringLiteral("tariff")] = double(r.tarif);
    o[QStringLiteral("subunit")] = double(r.device);
    o[QStringLiteral("dataField")] = r.DataFieldStr;
    o[QStringLiteral("vif")] = r.vifvalue;
    o[QStringLiteral("description")] = r.Desc_Type_Data;
    // A decoded number is exported as a JSON number, and errors and text values as their text;
    // valueText always holds the text.
    if (!r.errata && r.numeric)
        o[QStringLiteral("value")] = r.value;
    else
        o[QStringLiteral("value")] = r.ValueStr;
    o[QStringLiteral("valueText")] = r.ValueStr;
    o[QStringLiteral("errata")] = r.errata;
    o[QStringLiteral("error")] = r.sterror;
    return o;
}

QJsonObject toJson(const TSlave_MBus &s)
{
    QJsonObject o;
    o[QStringLiteral("primary")] = s.Primary_Addresss;
    o[QStringLiteral("id")] = s.Secondary_Addresss;
    o[QStringLiteral("manufacturer")] = s.descManufacture;
    o[QStringLiteral("version")] = s.Version;
    o[QStringLiteral("medium")] = s.Medium;
    o[QStringLiteral("mediumText")] = s.descmedium;
    o[QStringLiteral("accessNumber")] = s.Access_Number;
    o[QStringLiteral("status")] = s.Status;
    o[QStringLiteral("more")] = s.more;
    QJsonArray records;
    for (const TVariable_MBus &r : s.List_Var)
        records.append(toJson(r));
    o[QStringLiteral("records")] = records;
    return o;
}

// Reads hex digit pairs, with or without spaces, tabs, line breaks, commas or colons between them
// and an optional 0x before a byte: "0x68 0A,16" gives 68 0A 16. Any other character, or a digit
// left alone before a separator or at the end, returns false with bytes holding what was read so
// far.
bool parseHex(const QByteArray &text, QByteArray &bytes)
{
    bytes.clear();
    int half = -1;
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ':') {
            if (half >= 0)
                return false;  // a lone digit
            continue;
        }
        // A 0x prefix counts only at a byte boundary; inside a pair a 0 is a digit, so "00" stays
        // the single byte 00.
        if (half < 0 && c == '0' && i + 1 < text.size() && (text.at(i + 1) == 'x' || text.at(i + 1) == 'X')) {
            ++i;
            continue;
        }
        int v;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else return false;
        if (half < 0) {
            half = v;
        } else {
            bytes.append(char(half << 4 | v));
            half = -1;
        }
    }
    // An odd number of digits at the end fails.
    return half < 0;
}

} // namespace MBusDecoder
