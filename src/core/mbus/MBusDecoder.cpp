#include "core/mbus/MBusDecoder.h"

#include <QDateTime>
#include <QtEndian>
#include <QJsonArray>
#include <cmath>
#include <cstring>

#include "core/mbus/MBusTables.h"

namespace MBusDecoder {

namespace {

const int MaxDife = 10;
const int MaxVife = 10;

QString errManufacturer() { return QStringLiteral("Errore Frame dati costruttore non analizzabili"); }
QString errDataType() { return QStringLiteral("Errore tipo di dati non analizzabili"); }
QString errNotDecodable() { return QStringLiteral("Non analizabile"); }
// Faults the meter's own error codes name; shown with the same words.
QString errTooManyDife() { return QStringLiteral("Too Many DIFEs"); }
QString errTooManyVife() { return QStringLiteral("Too Many VIFEs"); }
QString errPrematureEnd() { return QStringLiteral("Premature End of Record"); }

const char kHex[] = "0123456789ABCDEF";

QString hexBytes(const uchar *p, int n)
{
    QString s(2 * n, Qt::Uninitialized);
    QChar *d = s.data();
    for (int i = 0; i < n; ++i) {
        d[2 * i] = QLatin1Char(kHex[p[i] >> 4]);
        d[2 * i + 1] = QLatin1Char(kHex[p[i] & 15]);
    }
    return s;
}

void appendDollarHex(QString &s, uchar b)
{
    s.append(QLatin1Char('$'));
    s.append(QLatin1Char(kHex[b >> 4]));
    s.append(QLatin1Char(kHex[b & 15]));
}

QString twoDigits(int v)
{
    return v < 10 ? QLatin1Char('0') + QString::number(v) : QString::number(v);
}

QString dateText(uchar b0, uchar b1)
{
    const int day = b0 & 0x1F;
    const int month = b1 & 0x0F;
    const int year = ((b0 >> 5) & 0x07) | (((b1 >> 4) & 0x0F) << 3);
    return twoDigits(day) + QLatin1Char('/') + twoDigits(month) + QLatin1Char('/') + twoDigits(year);
}

QString timeText(const uchar *p, int dataField, QString *description)
{
    switch (dataField) {
    case 2:
        *description = QStringLiteral("Time Point Date (Type G)");
        return dateText(p[0], p[1]);
    case 4:
        *description = QStringLiteral("Time Point Date and Time (Type F)");
        return dateText(p[2], p[3]) + QLatin1Char(' ') + twoDigits(p[1] & 0x1F) + QLatin1Char(':')
               + twoDigits(p[0] & 0x3F);
    case 3:
        *description = QStringLiteral("Time Point Extended Time Point (Type J)");
        return twoDigits(p[2] & 0x1F) + QLatin1Char(':') + twoDigits(p[1] & 0x3F) + QLatin1Char(':')
               + twoDigits(p[0] & 0x3F);
    case 6: {
        *description = QStringLiteral("Time Point Extended Date and Time Point (Type I)");
        static const char *days[] = {"", "Monday ", "Tuesday ", "Wednesday ", "Thursday ", "Friday ",
                                     "Saturday ", "Sunday "};
        return QLatin1String(days[(p[2] >> 5) & 7]) + dateText(p[3], p[4]) + QLatin1Char(' ')
               + twoDigits(p[2] & 0x1F) + QLatin1Char(':') + twoDigits(p[1] & 0x3F) + QLatin1Char(':')
               + twoDigits(p[0] & 0x3F);
    }
    default:
        return QString();
    }
}

// BCD, least significant byte first; a top nibble F in the last byte makes it negative.
double bcdValue(const uchar *p, int n, bool negativeAllowed)
{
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

qint64 signedLe(const uchar *p, int n)
{
    quint64 u = 0;
    for (int i = n - 1; i >= 0; --i)
        u = (u << 8) | p[i];
    if (n < 8 && (p[n - 1] & 0x80))
        u |= ~quint64(0) << (8 * n);
    return qint64(u);
}

double pow10i(int e)
{
    static const double table[] = {1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,
                                   1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1,     1e1,
                                   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,   1e8,   1e9,   1e10};
    if (e >= -18 && e <= 10)
        return table[e + 18];
    return std::pow(10.0, e);
}

void markErrata(TVariable_MBus &r, const QString &why)
{
    r.errata = true;
    r.sterror = why;
    r.numeric = false;
}

QString numberText(double value, const QLocale &locale)
{
    return locale.toString(value, 'g', 15);
}

} // namespace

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

bool decodeRecords(const uchar *d, int length, QList<TVariable_MBus> &out, const Context &context,
                   int firstPosition)
{
    int pos = 0;
    const int end = length;
    bool last = true;
    int position = firstPosition;
    while (pos < end) {
        const uchar dif = d[pos++];
        if (dif == 0x2F || ((dif & 0x0F) == 0x0F && (dif & 0x80)))
            continue;  // idle filler

        TVariable_MBus r;
        r.dif = dif;
        r.numdato = position++;
        r.datagiorno = context.datagiorno;
        r.tempo = context.tempo;
        r.dimension = dif & 0x0F;
        r.function_fild = (dif >> 4) & 3;
        r.storage_number = (dif >> 6) & 1;
        r.FunctionFieldStr = MBusTables::functionText(r.function_fild);

        if (dif == 0x0F || dif == 0x1F) {
            // Manufacturer-specific data up to the end of the telegram.
            r.descdim = QStringLiteral("Manufacturer Specific Data");
            r.DataFieldStr = r.descdim;
            r.casovif = TVariable_MBus::CaseManufacturer;
            r.nbyte = end - pos;
            r.totdati = hexBytes(d + pos, end - pos);
            r.ValueStr = r.totdati;
            markErrata(r, errManufacturer());
            out.append(r);
            if (dif == 0x1F)
                last = false;
            break;
        }
        if ((dif & 0x0F) == 0x0F) {
            markErrata(r, errDataType());
            out.append(r);
            break;
        }

        // DIFEs: storage, tariff and subunit bits above those of the DIF and the DIFE before.
        bool ext = dif & 0x80;
        bool failed = false;
        while (ext) {
            if (pos >= end) {
                markErrata(r, errPrematureEnd());
                failed = true;
                break;
            }
            if (r.numdife == MaxDife) {
                markErrata(r, errTooManyDife());
                failed = true;
                break;
            }
            const uchar dife = d[pos++];
            const int k = r.numdife++;
            appendDollarHex(r.DIFE, dife);
            if (k < 16)  // four storage bits each: 1 + 4 * 16 bits would not fit
                r.storage_number |= quint64(dife & 0x0F) << (1 + 4 * k);
            r.tarif |= quint32((dife >> 4) & 3) << (2 * k);
            r.device |= quint32((dife >> 6) & 1) << k;
            ext = dife & 0x80;
        }
        if (failed) {
            out.append(r);
            break;
        }
        if (r.dimension == 8) {
            r.descdim = QStringLiteral("Selection for Readout");
            r.DataFieldStr = r.descdim;
            markErrata(r, errNotDecodable());
            out.append(r);
            break;
        }

        // VIF, the plain-text unit of 7C / FC, then the VIFEs.
        if (pos >= end) {
            markErrata(r, errPrematureEnd());
            out.append(r);
            break;
        }
        const uchar vif = d[pos++];
        r.vifvalue = vif;
        if ((vif & 0x7F) == 0x7C) {
            if (pos >= end || d[pos] > end - pos - 1) {
                markErrata(r, errPrematureEnd());
                out.append(r);
                break;
            }
            const int n = d[pos++];
            QString unit(n, Qt::Uninitialized);
            for (int i = 0; i < n; ++i)  // the last character is sent first
                unit[i] = QLatin1Char(char(d[pos + n - 1 - i]));
            r.VIF_ASCII = unit;
            pos += n;
        }
        uchar vifes[MaxVife];
        ext = vif & 0x80;
        while (ext) {
            if (pos >= end) {
                markErrata(r, errPrematureEnd());
                failed = true;
                break;
            }
            if (r.numvife == MaxVife) {
                markErrata(r, errTooManyVife());
                failed = true;
                break;
            }
            const uchar e = d[pos++];
            vifes[r.numvife++] = e;
            appendDollarHex(r.VIFE, e);
            ext = e & 0x80;
        }
        if (r.numvife > 0)
            r.PrinVIFE = vifes[0];

        // Description and scaling.
        int next = 0;  // first VIFE not consumed by the VIF
        MBusTables::VifInfo info;
        const int code = vif & 0x7F;
        if (code == 0x7D && r.numvife > 0) {
            info = MBusTables::extensionFd(vifes[0]);
            r.casovif = TVariable_MBus::CaseFd;
            next = 1;
        } else if (code == 0x7B && r.numvife > 0) {
            info = MBusTables::extensionFb(vifes[0]);
            r.casovif = TVariable_MBus::CaseFb;
            next = 1;
        } else {
            info = MBusTables::primaryVif(code);
            r.casovif = code == 0x7C ? int(TVariable_MBus::CaseAscii)
                        : code >= 0x7B ? int(TVariable_MBus::CaseOther)
                                       : int(TVariable_MBus::CasePrimary);
            if (code == 0x7F)
                next = r.numvife;  // a manufacturer's VIF: its VIFEs are the manufacturer's too
        }
        r.type_data = info.typeOfData;
        r.Type_Data_Vife = info.vifeIndex;
        int exponent = info.scaled ? info.exponent : 0;
        QString description = info.text;
        for (int i = next; i < r.numvife; ++i) {
            const int c = vifes[i] & 0x7F;
            if (r.Type_Data_Vife == 0)
                r.Type_Data_Vife = MBusTables::combinableVifeIndex(c);
            if (c == 0x7C) {
                if (i + 1 < r.numvife) {
                    description += MBusTables::phaseText(vifes[++i]);
                } else {
                    description += MBusTables::combinableText(c);
                }
                continue;
            }
            if (c >= 0x70 && c <= 0x77)
                exponent += c - 0x70 - 6;  // multiplicative correction factor
            else if (c == 0x7D)
                exponent += 3;
            description += MBusTables::combinableText(c);
            if (c == 0x7F)
                break;  // the VIFEs after it are the manufacturer's own
        }

        // Data length.
        int n = MBusTables::dataFieldLength(r.dimension);
        enum Kind { Integer, Real, Bcd, NegBcd, Ascii, Binary, None } kind = Integer;
        switch (r.dimension) {
        case 0: kind = None; break;
        case 5: kind = Real; break;
        case 9: case 10: case 11: case 12: case 14: kind = Bcd; break;
        default: break;
        }
        r.descdim = MBusTables::dataFieldText(r.dimension);
        if (r.dimension == 13) {
            if (pos >= end) {
                markErrata(r, errPrematureEnd());
                out.append(r);
                break;
            }
            const int lvar = d[pos++];
            if (lvar <= 0xBF) {
                n = lvar;
                kind = Ascii;
                r.descdim = QStringLiteral("Variable length: ASCII string with ") + QString::number(lvar)
                            + QStringLiteral(" characters");
            } else if (lvar <= 0xCF) {
                n = lvar - 0xC0;
                kind = Bcd;
            } else if (lvar <= 0xDF) {
                n = lvar - 0xD0;
                kind = NegBcd;
            } else if (lvar <= 0xEF) {
                n = lvar - 0xE0;
                kind = Binary;
            } else if (lvar <= 0xF4) {
                n = 4 * (lvar - 0xEC);
                kind = Binary;
            } else if (lvar <= 0xFA) {
                n = 8 * (lvar - 0xF0);
                kind = Binary;
            } else {
                r.descdim = MBusTables::dimensionList().at(7);
                markErrata(r, errNotDecodable());
                out.append(r);
                break;
            }
            if (kind != Ascii)
                r.descdim = MBusTables::dimensionList().at(7);
        }
        r.DataFieldStr = r.descdim;
        if (failed) {
            out.append(r);
            break;
        }
        if (n > end - pos) {
            markErrata(r, errPrematureEnd());
            out.append(r);
            break;
        }
        const uchar *p = d + pos;
        pos += n;
        r.nbyte = n;
        r.totdati = hexBytes(p, n);
        if (n > 0) {
            quint64 raw = 0;
            std::memcpy(&raw, p, size_t(qMin(n, 8)));  // little-endian host assumed below
            raw = qFromLittleEndian(raw);
            if (n < 8)
                raw &= (quint64(1) << (8 * n)) - 1;
            r.dato_A = quint32(raw);
            r.dato_B = quint32(raw >> 32);
        }

        // Value.
        const bool timePoint = r.casovif == TVariable_MBus::CasePrimary && (code == 0x6C || code == 0x6D)
                               && (r.dimension == 2 || r.dimension == 3 || r.dimension == 4 || r.dimension == 6);
        double value = 0;
        r.numeric = true;
        switch (kind) {
        case None: break;
        case Integer: value = double(signedLe(p, n)); break;
        case Real: {
            float f;
            std::memcpy(&f, &r.dato_A, 4);
            value = double(f);
            break;
        }
        case Bcd: value = bcdValue(p, n, r.dimension != 13); r.Is_BCD = true; break;
        case NegBcd: value = -bcdValue(p, n, false); r.Is_BCD = true; break;
        case Ascii: {
            QString text(n, Qt::Uninitialized);
            for (int i = 0; i < n; ++i)  // the last character is sent first
                text[i] = QLatin1Char(char(p[n - 1 - i]));
            r.ValueStr = text;
            r.numeric = false;
            break;
        }
        case Binary:
            if (n > 0 && n <= 8) {
                value = double(signedLe(p, n));
            } else {
                r.ValueStr = r.totdati;
                r.numeric = false;
            }
            break;
        }
        if (timePoint) {
            r.ValueStr = timeText(p, r.dimension, &description);
            r.numeric = false;
        } else if (r.numeric) {
            r.scale = exponent;
            r.value = exponent ? value * pow10i(exponent) : value;
            r.ValueStr = numberText(r.value, context.locale);
        }
        r.Desc_Type_Data = description;
        out.append(r);
    }
    return last;
}

bool decodeTelegram(const QByteArray &frame, TSlave_MBus &slave, const Context &context, bool withHeader)
{
    if (!isValidLongFrame(frame))
        return false;
    const auto *p = reinterpret_cast<const uchar *>(frame.constData());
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
    const int first = int(slave.List_Var.size()) + 1;
    slave.more = !decodeRecords(p + RecordStart, recordLength(int(frame.size())), slave.List_Var, context, first);
    return true;
}

QString secondaryText(quint32 identification)
{
    return QString::number(identification, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

QJsonObject toJson(const TVariable_MBus &r)
{
    QJsonObject o;
    o[QStringLiteral("dif")] = QString(QLatin1Char(kHex[r.dif >> 4])) + QLatin1Char(kHex[r.dif & 15]);
    o[QStringLiteral("function")] = r.function_fild;
    o[QStringLiteral("storage")] = double(r.storage_number);
    o[QStringLiteral("tariff")] = double(r.tarif);
    o[QStringLiteral("subunit")] = double(r.device);
    o[QStringLiteral("dataField")] = r.DataFieldStr;
    o[QStringLiteral("vif")] = r.vifvalue;
    o[QStringLiteral("description")] = r.Desc_Type_Data;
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
    return half < 0;
}

} // namespace MBusDecoder
