// The decoder against real meter telegrams and the decodings of a public M-Bus library,
// read at run time from the shared frames folder.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

#include "core/mbus/MBusDecoder.h"
#include "support/TestSupport.h"

namespace {

// How our VIF texts map to the other library's normalized units: unit text and the factor
// that turns our value into its value.
struct UnitClass {
    // ours holds our description text with any " - " suffix stripped.
    const char *ours;
    // unit holds the other library's unit text: empty means no unit, and "-" marks dates and
    // strings.
    const char *unit;
    // factor scales our value into the other library's unit.
    double factor;
};
const UnitClass kUnits[] = {
    {"Energy Wh", "Wh", 1},
    {"Energy J", "J", 1},
    {"Energy MWh", "Wh", 1e6},
    {"Energy GJ", "J", 1e9},
    {"Volume m3", "m^3", 1},
    {"Mass kg", "kg", 1},
    {"Power W", "W", 1},
    {"Power J/h", "J/h", 1},
    {"Volume Flow m3/h", "m^3/h", 1},
    {"Volume Flow ext. m3/min", "m^3/h", 60},
    {"Volume Flow ext. m3/s", "m^3/h", 3600},
    {"Flow Temperature °C", "°C", 1},
    {"Return Temperature °C", "°C", 1},
    {"External Temperature °C", "°C", 1},
    {"Temperature Difference K", "K", 1},
    {"On Time Seconds", "s", 1},
    {"On Time Minutes", "s", 60},
    {"On Time Hours", "s", 3600},
    {"On Time Days", "s", 86400},
    {"Operating Time Seconds", "s", 1},
    {"Operating Time Minutes", "s", 60},
    {"Operating Time Hours", "s", 3600},
    {"Operating Time Days", "s", 86400},
    {"Averaging Duration Seconds", "s", 1},
    {"Averaging Duration Minutes", "s", 60},
    {"Averaging Duration Hours", "s", 3600},
    {"Averaging Duration Days", "s", 86400},
    {"Actuality Duration Seconds", "s", 1},
    {"Actuality Duration Minutes", "s", 60},
    {"Actuality Duration Hours", "s", 3600},
    {"Actuality Duration Days", "s", 86400},
    {"Electric Units Volts", "V", 1},
    {"Electric Units A", "A", 1},
    {"Units for H.C.A.", "Units for H.C.A.", 1},
    {"Fabrication No", "", 1},
    {"Error Flag (Binary)", "", 1},
    {"Dimensionless / No VIF", "", 1},
    {"Other Software Version Number", "", 1},
    {"Metrology (Firmware) Version Number", "", 1},
    {"Customer LOcation", "", 1},
    {"Digital Input (Binary)", "", 1},
    {"Digital Output (Binary)", "", 1},
    {"Special Supplier Information", "", 1},
    {"Model Version", "", 1},
    {"Parameter Set Identification", "", 1},
    {"Manufacturer Specific", "", 1},
    {"Vif in following String", "-", 1},
    {"Time Point Date (Type G)", "-", 1},
    {"Time Point Date and Time (Type F)", "-", 1},
    {"Time Point Extended Date and Time Point (Type I)", "-", 1},
};

// Records where we and the other library differ on purpose, with the reason.
struct Difference {
    const char *frame;
    // record is the position of the record in the frame's record list, counting from 0.
    int record;
    const char *reason;
};
// Each entry must still differ when the test runs.
const Difference kExpectedDifferences[] = {
    {"manual_frame2", 0,
     "CI 73h fixed-structure frame: we read the bytes from 19 on as variable records, as every answer is "
     "read; the other library decodes the fixed structure"},
    {"manual_frame2", 1, "as record 0: the fixed structure has no variable records (we stop at the end)"},
    {"REL-Relay-Padpuls2", 1,
     "time point with the invalid bit set: the other library prints 1900-01-00, we show the date bits as sent"},
    {"sen_pollutherm", 2, "VIF 7Bh without extension byte: the other library leaves it unnormalized"},
    // Values during the error state sent as BCD with digits A..F (the meter marks them invalid):
    // no decimal value exists; both sides print a number built from the nibbles, differently.
    {"ELS_Elster-F96-Plus", 4, "BCD with digits A..F (DDDDEBBD): no decimal value"},
    {"ELS_Elster-F96-Plus", 5, "BCD with digits A..F: no decimal value"},
    {"abb_f95", 2, "BCD with digits A..F (DDEBB4DD): no decimal value"},
    {"abb_f95", 3, "BCD with digits A..F: no decimal value"},
};

// Keeps the text before the first " - ", so "Volume m3 - x" gives "Volume m3"; text without a dash
// is returned whole.
QString ourUnitBase(const QString &description)
{
    const int dash = description.indexOf(QLatin1String(" - "));
    return dash < 0 ? description : description.left(dash);
}

// Returns nullptr for unlisted descriptions, which sameRecord reports as a difference.
const UnitClass *unitClass(const QString &description)
{
    const QString base = ourUnitBase(description);
    for (const UnitClass &u : kUnits)
        if (base == QString::fromUtf8(u.ours))
            return &u;
    return nullptr;
}

// Returns the position 0 to 3 compared with function_fild, or -1 for other texts such as
// "Manufacturer specific".
int functionOf(const QString &text)
{
    static const QStringList names{"Instantaneous value", "Maximum value", "Minimum value",
                                   "Value during error state"};
    return int(names.indexOf(text));
}

// Our "dd/mm/yy[ hh:mm[:ss]]" against "YYYY-MM-DD[THH:MM:SSZ]".
bool sameDate(const QString &ours, const QString &theirs, QString *why)
{
    // Day is compared with their third field, month with their second, and year modulo 100, so
    // "24" matches "2024". Hours and minutes are compared, seconds are not. Absent time groups
    // read as 0, so a date-only text against "T12:30:00Z" fails on the hour.
    static const QRegularExpression oursRe(QStringLiteral("^(\\d+)/(\\d+)/(\\d+)(?: (\\d+):(\\d+)(?::(\\d+))?)?$"));
    static const QRegularExpression theirsRe(QStringLiteral("^(\\d+)-(\\d+)-(\\d+)(?:T(\\d+):(\\d+):(\\d+)Z)?$"));
    const auto a = oursRe.match(ours);
    const auto b = theirsRe.match(theirs);
    if (!a.hasMatch() || !b.hasMatch()) {
        *why = QStringLiteral("date texts %1 / %2").arg(ours, theirs);
        return false;
    }
    const bool same = a.captured(1).toInt() == b.captured(3).toInt() && a.captured(2).toInt() == b.captured(2).toInt()
                      && a.captured(3).toInt() % 100 == b.captured(1).toInt() % 100
                      && a.captured(4).toInt() == b.captured(4).toInt()
                      && a.captured(5).toInt() == b.captured(5).toInt();
    if (!same)
        *why = QStringLiteral("date %1 / %2").arg(ours, theirs);
    return same;
}

// Reverses the order of two-character pairs, so "A1B2C3" gives "C3B2A1". With odd length, the
// first character is dropped.
QString reversedHex(const QString &hex)
{
    QString r;
    for (int i = int(hex.size()) - 2; i >= 0; i -= 2)
        r += hex.mid(i, 2);
    return r;
}

// Checks run in order, and the first mismatch writes its reason to why and returns false.
bool sameRecord(const TVariable_MBus &r, const QJsonObject &e, QString *why)
{
    if (!e.value("normalized").toBool()) {
        *why = QStringLiteral("not normalized by the other library");
        return false;
    }
    const QString function = e.value("function").toString();
    // Manufacturer data matches only if our record is flagged errata and its bytes equal theirs in
    // either byte order. DIF 1Fh must appear on our side exactly when they report more records
    // follow.
    if (function == QLatin1String("Manufacturer specific") || function == QLatin1String("More records follow")) {
        if (r.casovif == TVariable_MBus::CaseManufacturer) {
            const QString theirs = e.value("value_text").toString().remove(QLatin1Char(' '));
            if (r.errata && (r.totdati == theirs || reversedHex(r.totdati) == theirs)
                && (r.dif == 0x1F) == (function == QLatin1String("More records follow")))
                return true;
            *why = QStringLiteral("manufacturer data %1 / %2").arg(r.totdati, theirs);
            return false;
        }
    }
    // Apart from the manufacturer case above, a record we could not decode never matches.
    if (r.errata) {
        *why = QStringLiteral("not decodable: ") + r.sterror;
        return false;
    }
    if (functionOf(function) != r.function_fild) {
        *why = QStringLiteral("function %1 / %2").arg(r.function_fild).arg(function);
        return false;
    }
    // A null field in their JSON skips that check.
    if (!e.value("storage_number").isNull() && e.value("storage_number").toDouble() != double(r.storage_number)) {
        *why = QStringLiteral("storage %1").arg(r.storage_number);
        return false;
    }
    if (!e.value("tariff").isNull() && e.value("tariff").toDouble() != double(r.tarif)) {
        *why = QStringLiteral("tariff %1").arg(r.tarif);
        return false;
    }
    if (!e.value("device").isNull() && e.value("device").toDouble() != double(r.device)) {
        *why = QStringLiteral("subunit %1").arg(r.device);
        return false;
    }
    const UnitClass *u = unitClass(r.Desc_Type_Data);
    if (!u) {
        *why = QStringLiteral("no unit class for ") + r.Desc_Type_Data;
        return false;
    }
    const QString theirUnit = e.value("unit").toString();
    if (QString::fromUtf8(u->unit) != theirUnit) {
        *why = QStringLiteral("unit %1 / %2").arg(QString::fromUtf8(u->unit), theirUnit);
        return false;
    }
    const QString kind = e.value("value_kind").toString();
    if (kind == QLatin1String("number")) {
        if (!r.numeric) {
            *why = QStringLiteral("not a number: ") + r.ValueStr;
            return false;
        }
        // The factor example "Volume Flow ext. m3/min" with value 2 compares as 120 m^3/h.
        const double ours = r.value * u->factor;
        const double theirs = e.value("value").toDouble();
        // The tolerance is 1e-6 absolute plus 1e-6 relative, so against 1000 the difference may
        // reach 0.001001.
        if (std::fabs(ours - theirs) > 1e-6 + 1e-6 * std::fabs(theirs)) {
            *why = QStringLiteral("value %1 / %2").arg(ours, 0, 'g', 17).arg(theirs, 0, 'g', 17);
            return false;
        }
        return true;
    }
    if (kind == QLatin1String("date") || kind == QLatin1String("datetime"))
        return sameDate(r.ValueStr, e.value("value").toString(), why);
    if (kind == QLatin1String("string")) {
        const QString theirs = e.value("value").toString();
        // Text matches directly, or our raw bytes reversed match their hex with spaces removed.
        if (r.ValueStr == theirs || reversedHex(r.totdati) == QString(theirs).remove(QLatin1Char(' ')))
            return true;
        *why = QStringLiteral("text %1 / %2").arg(r.ValueStr, theirs);
        return false;
    }
    *why = QStringLiteral("value kind ") + kind;
    return false;
}

} // namespace

class TestMbusCorpus : public QObject {
    Q_OBJECT
private slots:
    void recordsAgree()
    {
        CORMANDER_SHARED_OR_SKIP(folder, "mbus-frames", "every real telegram decodes to its expected records");
        const QDir dir(folder);
        const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        // More than one file is required because index.json is listed and skipped.
        QVERIFY2(files.size() > 1, qPrintable(dir.path()));
        int total = 0, agree = 0;
        QStringList unexpected;
        QSet<QString> differing;
        for (const QString &name : files) {
            if (name == QLatin1String("index.json"))
                continue;
            const QJsonObject o = QJsonDocument::fromJson(TestSupport::readFile(dir.filePath(name))).object();
            const QString frameName = o.value("name").toString();
            QByteArray frame;
            // Every file must give parseable hex and a telegram the decoder accepts.
            QVERIFY(MBusDecoder::parseHex(o.value("frame_hex").toString().toLatin1(), frame));
            TSlave_MBus meter;
            QVERIFY2(MBusDecoder::decodeTelegram(frame, meter, MBusDecoder::Context()), qPrintable(frameName));

            // Header: identification compared as eight digits, medium by its code.
            const QJsonObject header = o.value("header").toObject();
            // Ids are padded to eight digits so leading zeros on either side do not matter.
            QCOMPARE(meter.Secondary_Addresss.rightJustified(8, QLatin1Char('0')),
                     header.value("id").toString().rightJustified(8, QLatin1Char('0')));
            // Manufacturer, version, medium, access number and status are compared only for
            // variable data structures. Medium and status come as hex text.
            if (o.value("data_structure").toString() == QLatin1String("variable")) {
                QCOMPARE(meter.descManufacture, header.value("manufacturer").toString());
                QCOMPARE(int(meter.Version), header.value("version").toInt());
                QCOMPARE(int(meter.Medium), o.value("frame").toObject().value("medium_code").toString().toInt(nullptr, 16));
                QCOMPARE(int(meter.Access_Number), header.value("access_number").toInt());
                QCOMPARE(int(meter.Status), header.value("status").toString().toInt(nullptr, 16));
            }

            const QJsonArray records = o.value("records").toArray();
            // Records are paired by position. Records we decode beyond their list are not checked.
            for (int i = 0; i < records.size(); ++i) {
                ++total;
                // This reason stays when we decoded fewer records than they did.
                QString why = QStringLiteral("missing record");
                const bool same = i < meter.List_Var.size()
                                  && sameRecord(meter.List_Var.at(i), records.at(i).toObject(), &why);
                if (same) {
                    ++agree;
                    continue;
                }
                // The key "frame#index" identifies the difference both for the expected list and
                // for the check that each listed entry still differs.
                const QString key = frameName + QLatin1Char('#') + QString::number(i);
                differing.insert(key);
                bool listed = false;
                for (const Difference &d : kExpectedDifferences)
                    listed = listed || (frameName == QLatin1String(d.frame) && i == d.record);
                if (!listed)
                    unexpected << key + QStringLiteral(": ") + why;
            }
        }
        qInfo("%d of %d records agree", agree, total);
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1Char('\n'))));
        // Every listed difference still differs: a fix shows here and takes its entry out.
        for (const Difference &d : kExpectedDifferences)
            QVERIFY2(differing.contains(QString::fromLatin1(d.frame) + QLatin1Char('#') + QString::number(d.record)),
                     d.frame);
        // At least 95 percent must agree, for example 190 of 200, since 19000 is not below 19000.
        QVERIFY2(agree * 100 >= total * 95, qPrintable(QStringLiteral("%1 of %2").arg(agree).arg(total)));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestMbusCorpus)
#include "tst_mbus_corpus.moc"
