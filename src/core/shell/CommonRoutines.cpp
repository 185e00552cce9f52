/*
 * Provides shared helpers that map stored texts to numeric codes, parse IPv4 text and check
 * identifiers, plus the sorted list of serial ports. The code helpers keep no state and may be
 * called in any order. parseIpv4 reads each octet through IntegerRule, so octets accept the same
 * forms as any other typed number. serialPorts merges the system's ports with extra paths from an
 * environment variable, removes duplicates and then sorts them with naturalLess.
 */
#include "core/shell/CommonRoutines.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include "core/shell/IntegerRule.h"

namespace {

// Runs of digits compare by their value, so that ttyS2 comes before ttyS10 and COM2 before COM10.
bool naturalLess(const QString &a, const QString &b)
{
    // i walks a and j walks b separately, because a run of digits with leading zeros can have a
    // different length in each string.
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            QStringView da = QStringView(a).mid(i, ei - i);
            QStringView db = QStringView(b).mid(j, ej - j);
            // Leading zeros are stripped but one digit is always kept, so "0" and "000" both
            // become "0" and compare as equal values.
            while (da.size() > 1 && da.front() == u'0')
                da = da.mid(1);
            while (db.size() > 1 && db.front() == u'0')
                db = db.mid(1);
            // Once zeros are stripped, the run with more digits is the larger number. No integer
            // conversion happens, so a run of any length cannot overflow. For example, ttyS2
            // against ttyS10 compares "2" (one digit) with "10" (two digits), so ttyS2 comes
            // first.
            if (da.size() != db.size())
                return da.size() < db.size();
            if (const int c = da.compare(db); c != 0)
                return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        // Other characters compare by UTF-16 code unit, so letter case matters: 'C' sorts before
        // 'c'.
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j);
        ++i;
        ++j;
    }
    // When one string runs out first, the one with less left over comes first, so "ttyS" sorts
    // before "ttyS1".
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    // Breaks ties between strings that differ only in leading zeros, such as "COM02" and "COM2",
    // so the order stays fixed and strict.
    return a < b;
}

} // namespace

namespace CommonRoutines {

// The code of a data type name, -1 for any other text.
static int dataTypeIndex(const QString &text)
{
    static const char *const names[] = {
        "Byte", "Int 1 byte", "Int 2 bytes", "Int 4 bytes", "Int 8 bytes", "Octet String",
        "Float to Int 1 byte", "Float to Int 2 bytes", "Float to Int 4 bytes", "Float to Int 8 bytes",
    };
    for (int code = 0; code < int(std::size(names)); ++code) {
        // The code of a name is its position in names. Unlike sameName, blanks around the text are
        // not trimmed here.
        if (text.compare(QLatin1String(names[code]), Qt::CaseInsensitive) == 0)
            return code;
    }
    return -1;
}

int dataTypeCode(const QString &text)
{
    // An unknown text gets 0, which is the same code as "Byte". Only isDataType can tell the two
    // apart.
    return qMax(dataTypeIndex(text), 0);
}

bool isDataType(const QString &text)
{
    return dataTypeIndex(text) >= 0;
}

static bool sameName(const QString &text, const char *name)
{
    // Blanks around the text are trimmed, so " sha " matches "SHA". An empty text matches none of
    // the names, so each caller returns 0 for it.
    return text.trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

int securityLevelCode(const QString &text)
{
    if (sameName(text, "AUTH NOPRIV"))
        return 1;
    if (sameName(text, "AUTH PRIV"))
        return 2;
    return 0;
}

int authModeCode(const QString &text)
{
    return sameName(text, "SHA") ? 1 : 0;
}

int privacyModeCode(const QString &text)
{
    return sameName(text, "AES") ? 1 : 0;
}

int snmpMapCode(const QString &text)
{
    return sameName(text, "VARIABLE") ? 1 : 0;
}

bool parseIpv4(const QString &text, std::array<quint8, 4> &bytes)
{
    // An empty text reports an error at once and leaves every byte as the caller set it.
    if (text.isEmpty())
        return true;
    bool error = false;
    QString rest = text;
    for (int octet = 0; octet < 4; ++octet) {
        QString part = rest;
        if (octet < 3) {
            // The part before the first "."; the rest starts after it (nothing is left
            // when there is no "." any more, so a missing octet is an error).
            const qsizetype dot = rest.indexOf(QLatin1Char('.'));
            part = dot < 0 ? rest : rest.left(dot);
            // For the fourth octet the remaining text is taken whole, so "1.2.3.4.5" passes "4.5"
            // to IntegerRule, which rejects it.
            rest = dot < 0 ? QString() : rest.mid(dot + 1);
        }
        // IntegerRule accepts leading blanks, a sign and hex prefixes, so "0x0A.1.2.3" gives 10
        // for the first octet. A trailing blank fails. An empty part also fails, so "10.0.0" sets
        // octet 3 to 0 and reports an error.
        const std::optional<qint32> value = IntegerRule::toInt32(part);
        if (value && *value >= 0 && *value <= 255) {
            bytes[octet] = quint8(*value);
        } else {
            bytes[octet] = 0;
            error = true;
        }
    }
    return error;
}

bool isInvalidIdentifier(const QString &text, int mode)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Only ASCII ranges pass this test, so accented or other non-ASCII letters make the text
        // invalid.
        const char16_t c = text.at(i).unicode();
        const bool lower = c >= u'a' && c <= u'z';
        const bool upper = c >= u'A' && c <= u'Z';
        const bool digit = c >= u'0' && c <= u'9';
        if (!lower && !upper && !digit)
            return true;
        // Only mode 1 adds the lower-case first-letter rule. Any other mode value behaves like
        // mode 0.
        if (mode == 1 && i == 0 && !lower)
            return true;
    }
    return false;
}

QStringList serialPorts()
{
    QStringList ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : infos) {
#ifdef Q_OS_WIN
        ports.append(info.portName());
#else
        ports.append(info.systemLocation());
#endif
    }
    // Paths that do not exist are dropped one by one, and empty entries such as those from "::"
    // are skipped.
    const QStringList extra = qEnvironmentVariable("CORMANDER_EXTRA_SERIAL_PORTS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &path : extra) {
        if (QFileInfo::exists(path))
            ports.append(path);
    }
    // Duplicates are removed before sorting, so an extra path that equals a port already found
    // appears only once.
    ports.removeDuplicates();
    std::sort(ports.begin(), ports.end(), naturalLess);
    return ports;
}

int scanDeviceCode(int converterType)
{
    switch (converterType) {
    // Converter types are mapped to the codes the Scan & Decode window expects.
    case 10:
        return 11;
    case 21:
        return 20;
    default:
        return 0;
    }
}

} // namespace CommonRoutines
