/*
 * Holds the M-Bus lookup tables the decoder and the editor use: the 128-entry primary VIF table,
 * the tables for the first VIFE after FD and after FB, the combinable VIFE texts, and the text
 * lists for type of data, VIFE, function, dimension and post operation. Each VifInfo carries a
 * text, a type-of-data code, a position in vifeList and, for scaled codes, a power of ten. Each
 * table is built once, on first use, in a function-local static and returned by reference. The
 * lookup functions mask codes to seven bits, so any byte indexes inside the 128 entries.
 */
#include "core/mbus/MBusTables.h"

#include <array>

namespace MBusTables {

namespace {

// Turns UTF-16 literals into a QStringList, so the lists can hold characters such as ³ and °.
QStringList makeList(std::initializer_list<const char16_t *> texts)
{
    QStringList list;
    list.reserve(int(texts.size()));
    for (const char16_t *t : texts)
        list.append(QString::fromUtf16(t));
    return list;
}

// Unit words chosen by the two low bits of a code: kSeconds for the primary time codes, kSecondsS
// and kHoursS for the FD duration ranges. E.g. index 2 gives Hours, Hour(s) and Month(s).
const QString kSeconds[4] = {QStringLiteral("Seconds"), QStringLiteral("Minutes"), QStringLiteral("Hours"),
                             QStringLiteral("Days")};
const QString kSecondsS[4] = {QStringLiteral("Second(s)"), QStringLiteral("Minute(s)"), QStringLiteral("Hour(s)"),
                              QStringLiteral("Day(s)")};
const QString kHoursS[4] = {QStringLiteral("Hour(s)"), QStringLiteral("Day(s)"), QStringLiteral("Month(s)"),
                            QStringLiteral("Year(s)")};

// Unscaled entry; exponent and scaled keep VifInfo's defaults.
VifInfo info(const QString &text, int typeOfData, int vifeIndex = 0)
{
    VifInfo v;
    v.text = text;
    v.typeOfData = typeOfData;
    v.vifeIndex = vifeIndex;
    return v;
}

// Entry whose raw value is meant to be multiplied by ten to the given exponent; scaled marks that
// the exponent applies.
VifInfo scaledInfo(const QString &text, int exponent, int typeOfData, int vifeIndex = 0)
{
    VifInfo v = info(text, typeOfData, vifeIndex);
    v.exponent = exponent;
    v.scaled = true;
    return v;
}

using VifTable = std::array<VifInfo, 128>;

// Fills all 128 primary VIF codes by range. n3 (the three low bits) or n2 (the two low bits) picks
// the exponent or the time unit within a range.
VifTable buildPrimary()
{
    VifTable t;
    for (int c = 0; c < 128; ++c) {
        // E.g. 13 is Volume m3 with n3 = 3, so an exponent of -3; 5A is Flow Temperature with n2 =
        // 2, so -1; 22 is On Time with kSeconds[2], Hours.
        const int n3 = c & 7, n2 = c & 3;
        VifInfo &v = t[size_t(c)];
        // Ranges are tested in ascending order, so each branch only needs its upper bound. Each
        // bound closes a group of eight codes (using n3) or four codes (using n2). Codes that
        // match no named branch land in the final Reserved entry.
        if (c <= 0x07) v = scaledInfo(QStringLiteral("Energy Wh"), n3 - 3, TodEnergyWh);
        else if (c <= 0x0F) v = scaledInfo(QStringLiteral("Energy J"), n3, TodEnergyJ);
        else if (c <= 0x17) v = scaledInfo(QStringLiteral("Volume m3"), n3 - 6, TodVolume);
        else if (c <= 0x1F) v = scaledInfo(QStringLiteral("Mass kg"), n3 - 3, TodMass);
        else if (c <= 0x23) v = info(QStringLiteral("On Time ") + kSeconds[n2], TodOnTime);
        else if (c <= 0x27) v = info(QStringLiteral("Operating Time ") + kSeconds[n2], TodOperatingTime);
        else if (c <= 0x2F) v = scaledInfo(QStringLiteral("Power W"), n3 - 3, TodPowerW);
        else if (c <= 0x37) v = scaledInfo(QStringLiteral("Power J/h"), n3, TodPowerJh);
        else if (c <= 0x3F) v = scaledInfo(QStringLiteral("Volume Flow m3/h"), n3 - 6, TodVolumeFlow);
        else if (c <= 0x47) v = scaledInfo(QStringLiteral("Volume Flow ext. m3/min"), n3 - 7, TodVolumeFlowMin);
        else if (c <= 0x4F) v = scaledInfo(QStringLiteral("Volume Flow ext. m3/s"), n3 - 9, TodVolumeFlowS);
        else if (c <= 0x57) v = scaledInfo(QStringLiteral("Mass Flow kg/h"), n3 - 3, TodMassFlow);
        else if (c <= 0x5B) v = scaledInfo(QString::fromUtf8("Flow Temperature °C"), n2 - 3, TodFlowTemp);
        else if (c <= 0x5F) v = scaledInfo(QString::fromUtf8("Return Temperature °C"), n2 - 3, TodReturnTemp);
        else if (c <= 0x63) v = scaledInfo(QStringLiteral("Temperature Difference K"), n2 - 3, TodTempDiff);
        else if (c <= 0x67) v = scaledInfo(QString::fromUtf8("External Temperature °C"), n2 - 3, TodExternalTemp);
        else if (c <= 0x6B) v = scaledInfo(QStringLiteral("Pressure bar"), n2 - 3, TodPressure);
        else if (c <= 0x6D) v = info(QString(), TodTimePoint);  // text chosen by the data field
        else if (c == 0x6E) v = info(QStringLiteral("Units for H.C.A."), TodHca);
        else if (c <= 0x73) v = info(QStringLiteral("Averaging Duration ") + kSeconds[n2], TodAveraging);
        else if (c <= 0x77) v = info(QStringLiteral("Actuality Duration ") + kSeconds[n2], TodActuality);
        else if (c == 0x78) v = info(QStringLiteral("Fabrication No"), TodFabrication);
        else if (c == 0x79) v = info(QStringLiteral("Identification"), TodIdentification);
        else if (c == 0x7A) v = info(QStringLiteral("Bus Address"), TodBusAddress);
        else if (c == 0x7C) v = info(QStringLiteral("Vif in following String"), TodAscii);
        else if (c == 0x7E) v = info(QStringLiteral("Any VIF"), -1);
        else if (c == 0x7F) v = info(QStringLiteral("Manufacturer Specific"), -1);
        else v = info(QStringLiteral("Reserved"), TodInVife);  // 7B / 7D without an extension byte
    }
    // Returned by value and kept in the static of primaryTable(), so it is built once.
    return t;
}

// First VIFE after FD. The power of ten of the currency, voltage and current codes follows
// EN 13757-3; the entry of the VIFE list is the one of the same meaning.
VifTable buildFd()
{
    // Every code starts as Reserved with vifeList position 0, and the assigned codes are
    // overwritten below. Any code not set (e.g. 23, or 76..7F) stays Reserved.
    VifTable t;
    const QString reserved = QStringLiteral("Reserved");
    for (int c = 0; c < 128; ++c)
        t[size_t(c)] = info(reserved, TodInVife);
    // Gives every code from `from` to `to` inclusive the same text and vifeList position,
    // unscaled.
    auto set = [&](int from, int to, const QString &text, int vife) {
        for (int c = from; c <= to; ++c)
            t[size_t(c)] = info(text, TodInVife, vife);
    };
    // Codes 00..03 (credit) and 04..07 (debit) carry the exponent in their two low bits: 00 gives
    // 10^-3 and 03 gives 10^0 currency units.
    for (int c = 0; c <= 3; ++c) {
        t[size_t(c)] = scaledInfo(QStringLiteral("Credit of (currency units)"), c - 3, TodInVife, 1);
        t[size_t(c + 4)] = scaledInfo(QStringLiteral("Debit of (currency units)"), c - 3, TodInVife, 2);
    }
    const char *plain[] = {"Unique message Identification", "Device Type", "Manufacturer",
                           "Parameter Set Identification", "Model Version", "Hardware Version Number",
                           "Metrology (Firmware) Version Number", "Other Software Version Number",
                           "Customer LOcation", "Customer", "Access Code User", "Access Code Operator",
                           "Access Code System Operator", "Access Code Developer", "Password",
                           "Error Flag (Binary)", "Error Mask"};
    // The 17 consecutive codes 08..18 map to vifeList positions 3..19 in step, e.g. 08 to 3 and 18
    // to 19.
    for (int i = 0; i < 17; ++i)
        set(0x08 + i, 0x08 + i, QString::fromLatin1(plain[i]), 3 + i);  // VIFE list 3..19
    set(0x19, 0x19, QStringLiteral("Security Key"), 0);
    set(0x1A, 0x1A, QStringLiteral("Digital Output (Binary)"), 20);
    set(0x1B, 0x1B, QStringLiteral("Digital Input (Binary)"), 21);
    set(0x1C, 0x1C, QStringLiteral("Baudrate [Baud]"), 22);
    set(0x1D, 0x1D, QStringLiteral("Responce Delay Time [Bit-Times]"), 23);
    set(0x1E, 0x1E, QStringLiteral("Retry"), 24);
    set(0x1F, 0x1F, QStringLiteral("Remote Control (Device Specific e.g. Gas Value)"), 0);
    set(0x20, 0x20, QStringLiteral("First Storage Number for Cyclic Storage"), 25);
    set(0x21, 0x21, QStringLiteral("Last Storage Number for Cyclic Storage"), 26);
    set(0x22, 0x22, QStringLiteral("Size of Storage Block"), 27);
    // Each of these six ranges is four codes long, and the two low bits pick the unit from
    // kSecondsS or kHoursS. E.g. 2E is Duration Since Last Readout Hour(s), and 6A is Duration
    // Since Last Cumulation Month(s).
    for (int n = 0; n < 4; ++n) {
        set(0x24 + n, 0x24 + n, QStringLiteral("Storage Interval ") + kSecondsS[n], 28);
        set(0x2C + n, 0x2C + n, QStringLiteral("Duration Since Last Readout ") + kSecondsS[n], 31);
        set(0x34 + n, 0x34 + n, QStringLiteral("Period of Tariff ") + kSecondsS[n], 34);
        set(0x3C + n, 0x3C + n, QStringLiteral("Period of Nominal Data Transmissions ") + kSecondsS[n], 0);
        set(0x68 + n, 0x68 + n, QStringLiteral("Duration Since Last Cumulation ") + kHoursS[n], 48);
        set(0x6C + n, 0x6C + n, QStringLiteral("Operating Time Battery ") + kHoursS[n], 49);
    }
    set(0x28, 0x28, QStringLiteral("Storage Interval Month(s)"), 29);
    set(0x29, 0x29, QStringLiteral("Storage Interval Year(s)"), 30);
    set(0x2A, 0x2A, QStringLiteral("Operator Specific Data"), 0);
    set(0x2B, 0x2B, QStringLiteral("Time Point Second (0 to 59)"), 0);
    set(0x30, 0x30, QStringLiteral("Start (Date/Time) of Tariff"), 32);
    // Starts at 1 because 30 is the tariff start, so 31..33 are Duration of Tariff Minute(s) to
    // Day(s).
    for (int n = 1; n < 4; ++n)
        set(0x30 + n, 0x30 + n, QStringLiteral("Duration of Tariff ") + kSecondsS[n], 33);
    set(0x38, 0x38, QStringLiteral("Period of Tariff Month(s)"), 35);
    set(0x39, 0x39, QStringLiteral("Period of Tariff Year(s)"), 36);
    set(0x3A, 0x3A, QStringLiteral("Dimensionless / No VIF"), 37);
    set(0x3B, 0x3B, QStringLiteral("Data Container for Wireless M-Bus Protocol"), 0);
    // Sixteen codes each, one exponent step per code: 40 is 10^-9 V up to 4F at 10^6 V, and 50 is
    // 10^-12 A up to 5F at 10^3 A.
    for (int n = 0; n < 16; ++n) {
        t[size_t(0x40 + n)] = scaledInfo(QStringLiteral("Electric Units Volts"), n - 9, TodInVife, 38);
        t[size_t(0x50 + n)] = scaledInfo(QStringLiteral("Electric Units A"), n - 12, TodInVife, 39);
    }
    const char *counters[] = {"Reset Counter", "Cumulation Counter", "Control Signal", "Day of Week",
                              "Week Number", "Time Point of Day Change", "State of Parameter Activation",
                              "Special Supplier Information"};
    // Codes 60..67 map to vifeList positions 40..47.
    for (int i = 0; i < 8; ++i)
        set(0x60 + i, 0x60 + i, QString::fromLatin1(counters[i]), 40 + i);
    set(0x70, 0x70, QStringLiteral("Date and Time of Battery Change"), 50);
    set(0x71, 0x71, QStringLiteral("RF Level Units: dBm"), 0);
    set(0x72, 0x72, QStringLiteral("Daylight Savings (Beginning, Ending, Deviation) Data Type K"), 0);
    set(0x73, 0x73, QStringLiteral("Listening Window Management Data Type L"), 0);
    set(0x74, 0x74, QStringLiteral("Remaining Battery Life Time (Days)"), 0);
    set(0x75, 0x75, QStringLiteral("Number Times the Meter Was Stopped"), 0);
    return t;
}

// First VIFE after FB; powers of ten as EN 13757-3 gives them where the text names the unit.
VifTable buildFb()
{
    // Same scheme as buildFd: Reserved by default, and codes not set below stay Reserved (e.g. 06,
    // 07 or 38..57).
    VifTable t;
    for (int c = 0; c < 128; ++c)
        t[size_t(c)] = info(QStringLiteral("Reserved"), TodInVife);
    // The exponent rises by one per code, starting at `offset`. E.g. 14..17 Reactive Power kVAR
    // give 10^-3..10^0, and 78..7F give 10^-3..10^4.
    auto scaled = [&](int from, int to, const QString &text, int offset, int vife) {
        for (int c = from; c <= to; ++c)
            t[size_t(c)] = scaledInfo(text, (c - from) + offset, TodInVife, vife);
    };
    // Codes with one text and no exponent, such as 10..11.
    auto plain = [&](int from, int to, const QString &text, int vife) {
        for (int c = from; c <= to; ++c)
            t[size_t(c)] = info(text, TodInVife, vife);
    };
    // 00 gives 10^-1 MWh and 01 gives 10^0 MWh.
    scaled(0x00, 0x01, QStringLiteral("Energy MWh"), -1, 51);
    scaled(0x02, 0x03, QStringLiteral("Reactive Energy kVARh"), 0, 0);
    scaled(0x04, 0x05, QStringLiteral("Apparent Energy kVAh"), 0, 0);
    scaled(0x08, 0x09, QStringLiteral("Energy GJ"), -1, 52);
    scaled(0x0C, 0x0F, QStringLiteral("Energy MCal"), -1, 0);
    plain(0x10, 0x11, QStringLiteral("Reactive Power kVAR"), 53);
    scaled(0x14, 0x17, QStringLiteral("Reactive Power kVAR"), -3, 0);
    scaled(0x18, 0x19, QStringLiteral("Volume t"), 2, 54);
    scaled(0x1A, 0x1B, QStringLiteral("Relative Humidity %"), -1, 0);
    plain(0x20, 0x20, QStringLiteral("Volume Feet 3"), 0);
    plain(0x21, 0x21, QStringLiteral("Volume 0,1 Feet 3"), 55);
    plain(0x22, 0x22, QStringLiteral("Volume 0,1 American Gallon"), 56);
    plain(0x23, 0x23, QStringLiteral("Volume 1 American Gallon"), 57);
    plain(0x24, 0x24, QStringLiteral("Volume Flow 0,001 American Gallon/min"), 58);
    plain(0x25, 0x25, QStringLiteral("Volume Flow 1 American Gallon/min"), 59);
    plain(0x26, 0x26, QStringLiteral("Volume Flow 1 American Gallon/h"), 60);
    scaled(0x28, 0x29, QStringLiteral("Power MW"), -1, 61);
    plain(0x2A, 0x2A, QStringLiteral("Phase U-U (Volt. to Volt.)"), 0);
    plain(0x2B, 0x2B, QStringLiteral("Phase U-I (Volt. to Current)"), 0);
    scaled(0x2C, 0x2F, QStringLiteral("Frequency Hz"), -3, 0);
    scaled(0x30, 0x31, QStringLiteral("Power GJ/h"), -1, 62);
    scaled(0x34, 0x37, QStringLiteral("Apparent Power kVA"), -3, 0);
    scaled(0x58, 0x5B, QString::fromUtf8("Flow Temperature °F"), -3, 63);
    scaled(0x5C, 0x5F, QString::fromUtf8("Return Temperature °F"), -3, 64);
    scaled(0x60, 0x63, QString::fromUtf8("Temperature Difference °F"), -3, 65);
    scaled(0x64, 0x67, QString::fromUtf8("External Temperature °F"), -3, 66);
    scaled(0x70, 0x73, QString::fromUtf8("Cold / Warm Temperature Limit °F"), -3, 67);
    scaled(0x74, 0x77, QString::fromUtf8("Cold / Warm Temperature Limit °C"), -3, 68);
    scaled(0x78, 0x7F, QStringLiteral("Cum. Max. of Active Power W"), -3, 69);
    return t;
}

// Text and vifeList position for each of the 128 combinable VIFE codes. vife{} zero-initialises,
// so any code not set points at position 0.
struct Combinable {
    std::array<QString, 128> text;
    std::array<int, 128> vife{};
};

Combinable buildCombinable()
{
    Combinable t;
    // Every text begins with the same " - " separator. Codes not set below keep this Reserved text
    // and position 0.
    const QString reserved = QStringLiteral(" - Reserved");
    for (auto &s : t.text)
        s = reserved;
    auto set = [&](int code, const QString &text, int vife) {
        t.text[size_t(code)] = text;
        t.vife[size_t(code)] = vife;
    };
    const char *errors[] = {" - None", " - Too Many DIFEs", " - Storage Number not Implemented",
                            " - Unit Number not Implemented", " - Tariff Number not Implemented",
                            " - Function not Implemented", " - Data Class not Implemented",
                            " - Data Size not Implemented"};
    // Codes 00..07 map to vifeList positions 108..115 in order, starting with None.
    for (int i = 0; i < 8; ++i)
        set(i, QString::fromLatin1(errors[i]), 108 + i);
    set(0x0B, QStringLiteral(" - Too Many VIFEs"), 116);
    set(0x0C, QStringLiteral(" - Illegal VIF-Group"), 117);
    set(0x0D, QStringLiteral(" - Illegal VIF-Exponent"), 118);
    set(0x0E, QStringLiteral(" - VIF / DIF Mismatch"), 119);
    set(0x0F, QStringLiteral(" - Unimplemented Action"), 120);
    set(0x15, QStringLiteral(" - No Data Available (Undefined Value)"), 121);
    set(0x16, QStringLiteral(" - Data Overflow"), 122);
    set(0x17, QStringLiteral(" - Data Underflow"), 123);
    set(0x18, QStringLiteral(" - Data Error"), 124);
    set(0x1C, QStringLiteral(" - Premature End of Record"), 125);
    const char *per[] = {" - Per Second", " - Per Minute", " - Per Hour", " - Per Day", " - Per Week",
                         " - Per Month", " - Per Year", " - Per Revolution / Measurement"};
    // Codes 20..27 map to positions 70..77. The two input-pulse codes share 78 and the two
    // output-pulse codes share 79; the channel number appears only in the text.
    for (int i = 0; i < 8; ++i)
        set(0x20 + i, QString::fromLatin1(per[i]), 70 + i);
    set(0x28, QStringLiteral(" - Increment per Input Pulse on Input Channel 0"), 78);
    set(0x29, QStringLiteral(" - Increment per Input Pulse on Input Channel 1"), 78);
    set(0x2A, QStringLiteral(" - Increment per Output Pulse on Output Channel 0"), 79);
    set(0x2B, QStringLiteral(" - Increment per Output Pulse on Output Channel 1"), 79);
    const char *per2[] = {" - Per Liter", " - Per m3", " - Per kg", " - Per K (Kelvin)", " - Per kWh",
                          " - Per GJ", " - Per kW", " - Per (K*l)(Kelvin * Litre)", " - Per V (Volt)",
                          " - Per (A) (Ampere)", " - Multiplied by s", " - Multiplied by s / V",
                          " - Multiplied by s / A"};
    // Codes 2C..38 map to positions 80..92.
    for (int i = 0; i < 13; ++i)
        set(0x2C + i, QString::fromLatin1(per2[i]), 80 + i);
    set(0x39, QStringLiteral(" - Start Date (/Time) of"), 93);
    set(0x3A, QStringLiteral(" - VIF Contains Uncorrect Unit or Value at Metering Conditions Instead of Converted Unit"), 94);
    set(0x3B, QStringLiteral(" - Accumulation Only if Positive Contributions (Forward Flow Contribution)"), 95);
    set(0x3C, QStringLiteral(" - Accumulation of abs Value Only if Negative Contributions (Backward Flow)"), 96);
    set(0x3D, QStringLiteral(" - Reserved for Alternate non-metric Unit System (according to Annex C)"), 0);
    set(0x3E, QStringLiteral(" - Value at Base Conditions"), 0);
    set(0x40, QStringLiteral(" - Lower Limit Value"), 97);
    set(0x41, QStringLiteral(" - # of Exceeds of Lower Limit"), 98);
    set(0x42, QStringLiteral(" - Date(/Time) of Begin of First Lower Limit Exceed"), 99);
    set(0x43, QStringLiteral(" - Date(/Time) of End of First Lower Limit Exceed"), 99);
    set(0x46, QStringLiteral(" - Date(/Time) of Begin of Last Lower Limit Exceed"), 99);
    set(0x47, QStringLiteral(" - Date(/Time) of End of Last Lower Limit Exceed"), 99);
    set(0x48, QStringLiteral(" - Upper Limit Value"), 97);
    set(0x49, QStringLiteral(" - # of Exceeds of Upper Limit"), 98);
    set(0x4A, QStringLiteral(" - Date(/Time) of Begin of First Upper Limit Exceed"), 99);
    set(0x4B, QStringLiteral(" - Date(/Time) of End of First Upper Limit Exceed"), 99);
    set(0x4E, QStringLiteral(" - Date(/Time) of Begin of Last Upper Limit Exceed"), 99);
    set(0x4F, QStringLiteral(" - Date(/Time) of End of Last Upper Limit Exceed"), 99);
    const char *limits[] = {"of First Lower Limit Exceed", "of Last Lower Limit Exceed",
                            "of First Upper Limit Exceed", "of Last Upper Limit Exceed"};
    // Codes 50..5F form four groups of four. The group g picks which limit exceed is meant, and
    // the two low bits give the number written after 0. E.g. 56 is g = 1, n = 2: " - Duration 02
    // of Last Lower Limit Exceed". All share position 100.
    for (int g = 0; g < 4; ++g)
        for (int n = 0; n < 4; ++n)
            set(0x50 + 4 * g + n, QStringLiteral(" - Duration 0%1 %2").arg(n).arg(QLatin1String(limits[g])), 100);
    // Codes 60..63 and 64..67 likewise number the duration 00..03, all at position 101.
    for (int n = 0; n < 4; ++n) {
        set(0x60 + n, QStringLiteral(" - Duration 0%1 of First").arg(n), 101);
        set(0x64 + n, QStringLiteral(" - Duration 0%1 of Last").arg(n), 101);
    }
    set(0x68, QStringLiteral(" - Value During Lower Limit Exceed"), 0);
    set(0x69, QStringLiteral(" - Leakage Values"), 0);
    set(0x6A, QStringLiteral(" - Date(/Time) of Begin of First"), 102);
    set(0x6B, QStringLiteral(" - Date(/Time) of End of First"), 102);
    set(0x6C, QStringLiteral(" - Value During Upper Limit Exceed"), 0);
    set(0x6D, QStringLiteral(" - Overflow Values"), 0);
    set(0x6E, QStringLiteral(" - Date(/Time) of Begin of Last"), 102);
    set(0x6F, QStringLiteral(" - Date(/Time) of End of Last"), 102);
    // Codes 70..77 print exponents -6..1; e.g. 70 reads 10^(-6) and 76 reads 10^(0).
    for (int n = 0; n < 8; ++n)
        set(0x70 + n, QStringLiteral(" - Moltiplicative Correction Factor: 10^(%1)").arg(n - 6), 103);
    // Codes 78..7B print -3..0; 7C is not set and stays Reserved.
    for (int n = 0; n < 4; ++n)
        set(0x78 + n, QStringLiteral(" - Additive Correction Constant: 10^(%1) * Unit of VIF").arg(n - 3), 104);
    set(0x7D, QStringLiteral(" - Multiplicative Cerrection Factor: 10^(3)"), 105);
    set(0x7E, QStringLiteral(" - Future Value"), 106);
    set(0x7F, QStringLiteral(" - Next VIFEs and Data of This Block Are Manufacturer Specific"), 107);
    return t;
}

// Function-local statics are initialised exactly once, even across threads, on the first call;
// later calls return the same reference.
const VifTable &primaryTable() { static const VifTable t = buildPrimary(); return t; }
const VifTable &fdTable() { static const VifTable t = buildFd(); return t; }
const VifTable &fbTable() { static const VifTable t = buildFb(); return t; }
const Combinable &combinableTable() { static const Combinable t = buildCombinable(); return t; }

} // namespace

// Entries are picked by position, so inserting or reordering an entry shifts the meaning of every
// later one.
const QStringList &typeOfDataList()
{
    static const QStringList list = makeList({
    u"Energy (Wh)",
    u"Energy (J)",
    u"Volume (m³)",
    u"Mass (Kg)",
    u"On Time",
    u"Operating Time",
    u"Power (W)",
    u"Power (J/h)",
    u"Volume Flow (m³/h)",
    u"Volume Flow Ext. (m³/min)",
    u"Volume Flow Ext. (m³/s)",
    u"Mass Flow (Kg/h)",
    u"Flow Temperature (°C)",
    u"Return Temperature (°C)",
    u"Temperature Difference (K)",
    u"External Temperature (°C)",
    u"Pressure (bar)",
    u"Averaging Duration ",
    u"Actuality Duration",
    u"Type of  Data in VIFE",
    u"Time Point",
    u"VIF is in ASCII",
    u"Unit for H.C.A.",
    u"Fabrication No",
    u"(Enhanced) Identification",
    u"Bus Address"
});
    return list;
}

// The vifeIndex values in the VIF tables and combinableVifeIndex() are positions in this list;
// e.g. 3 is Access Number and 108 is None. Position 0, Not Selected, means the code has no VIFE
// meaning.
const QStringList &vifeList()
{
    static const QStringList list = makeList({
    u"Not Selected",
    u"Credit of the nominal local legal currency units",
    u"Debit of the nominal local legal currency units",
    u"Access Number (transmission count)",
    u"Medium (as in fixed header)",
    u"Manufacturer (as in fixed header)",
    u"Parameter set identification",
    u"Model/Version",
    u"Hardware Version #",
    u"Firmware Version #",
    u"Software Version #",
    u"Customer Location",
    u"Customer",
    u"Access Code User",
    u"Access Code Operator",
    u"Access Code System Operator",
    u"Access Code Developer",
    u"Password",
    u"Error flags (binary)",
    u"Error mask",
    u"Digital Output (binary)",
    u"Digital Input (binary)",
    u"Baudrate [Baud]",
    u"response delay time [bittimes]",
    u"Retry",
    u"First storage # for cyclic storage",
    u"Last storage # for cyclic storage",
    u"Size of storage block",
    u"Storage interval [sec(s)..day(s)]",
    u"Storage interval month(s)",
    u"Storage interval year(s)",
    u"Duration since last readout[sec(s)..day(s)]",
    u"Start (date/time) of tariff",
    u"Duration of tariff (nn=01..11:min to day)",
    u"Period of tariff [sec(s) to day(s)]",
    u"Period of tariff months(s)",
    u"Period of tariff year(s)",
    u"dimensionless/ no VIF",
    u"Volts ",
    u"Ampere",
    u"Reset counter",
    u"Comulation counter",
    u"Control signal",
    u"Day of week",
    u"Week number",
    u"Time point of day change",
    u"State of parameter activation",
    u"Special supplier information",
    u"Duration since last comulation [hour(s)..year(s)]",
    u"Operation time battery [hour(s)..year(s)]",
    u"Date and time of battery change",
    u"Energy MWh",
    u"Energy GJ",
    u"Volume ",
    u"Mass",
    u"Volume 0,1 feet^3",
    u"Volume 0,1 american gallon",
    u"Volume 1 american gallon",
    u"Volume flow 0,001 american gallon/min",
    u"Volume flow 1 american gallon/min",
    u"Volume flow 1 american gallon/h",
    u"Power MW",
    u"Power GJ/h",
    u"Flow Temperature",
    u"Return Temperature",
    u"Temperature Difference",
    u"External Temperature",
    u"Cold/Warm Temperature Limit °F",
    u"Cold/Worm Temperature Limit °C",
    u"Cumul. count max power",
    u"per second",
    u"per minute",
    u"per hour",
    u"per day",
    u"per week",
    u"per month",
    u"per year",
    u"per revolution/measurement",
    u"increment per input pulse on input channel",
    u"increment per output pulse on output channel",
    u"per liter",
    u"per m^3",
    u"per kg",
    u"per K (Kelvin)",
    u"per kWh",
    u"per GJ",
    u"per kW",
    u"per (K*l)(Kelvin*liter) ",
    u"per V (Volt)",
    u"per A (Ampere)",
    u"multiplied by sek",
    u"multiplied by sek/V",
    u"multiplied by sek/A",
    u"start date(/time) of",
    u"VIF contains uncorrected unit instead of corrected unit",
    u"Accumulation only if positive contributions",
    u"Accumulation of abs value only if negative contributions",
    u"upper/lower limit value",
    u"# of exceeds of lower/upper limit",
    u"Date(/time) of begin/end of first/last lower/upper limit exceed",
    u"Duration of limit exceed",
    u"Duration of first/last",
    u"Date(/time) of first/last begin/end",
    u"Multiplicative currection factor",
    u"Additive correction constant * unit of VIF (offset)",
    u"Moltiplicative correction factor: 10^3",
    u"future value",
    u"next VIFE's and data of this block are manufacturer specific",
    u"None",
    u"Too many DIFE's",
    u"Storage number not implemented",
    u"Unit number not implemented",
    u"Tariff number not implemented",
    u"Function not implemented",
    u"Data class not implemented",
    u"Data size not implemented",
    u"Too many VIFE's",
    u"Illegal VIF-Group",
    u"Illegal VIF-Exponent",
    u"VIF/DIF mismatch",
    u"Unimplemented action",
    u"No data available (undefined value)",
    u"Data overflow",
    u"Data underflow",
    u"Data error",
    u"Premature end of record "
});
    return list;
}

const QStringList &functionFieldList()
{
    static const QStringList list{QStringLiteral("Instantaneous Value"), QStringLiteral("Minimun Value"),
                                  QStringLiteral("Maximum Value"), QStringLiteral("Value During Error State")};
    return list;
}

// Positions are the Dim indices that dimOf() returns: 0..3 are 8 to 64 bits, 4 and 5 are 24 and 48
// bits, 6 is 32-bit real and 7 is variable length.
const QStringList &dimensionList()
{
    static const QStringList list{QStringLiteral("8"),  QStringLiteral("16"), QStringLiteral("32"),
                                  QStringLiteral("64"), QStringLiteral("24"), QStringLiteral("48"),
                                  QStringLiteral("32 Real"), QStringLiteral("Variable Length")};
    return list;
}

// Position 0 leaves the value unchanged; 1..6 divide it by 10 up to 1000000; 7..12 multiply it by
// 10 up to 1000000.
const QStringList &postOperationList()
{
    static const QStringList list{QStringLiteral("None"),      QStringLiteral(" : 10"),
                                  QStringLiteral(" : 100"),    QStringLiteral(" : 1000"),
                                  QStringLiteral(" : 10000"),  QStringLiteral(" : 100000"),
                                  QStringLiteral(" : 1000000"), QStringLiteral(" * 10"),
                                  QStringLiteral(" * 100"),    QStringLiteral(" * 1000"),
                                  QStringLiteral(" * 10000"),  QStringLiteral(" * 100000"),
                                  QStringLiteral(" * 1000000")};
    return list;
}

// Bytes a value of the given Dim index occupies; e.g. index 4 (24-bit) gives 3 and index 6 (real)
// gives 4. The variable-length index returns `length`, and any other index outside 0..6 gives 2.
int dimensionSize(int dimensionIndex, int length)
{
    static const int sizes[] = {1, 2, 4, 8, 3, 6, 4};
    if (dimensionIndex >= 0 && dimensionIndex < 7)
        return sizes[dimensionIndex];
    return dimensionIndex == VariableLengthIndex ? length : 2;
}

QString mediumText(int medium)
{
    static const QStringList low{QString(), QStringLiteral("Oil"), QStringLiteral("Electricity"),
                                 QStringLiteral("Gas"), QStringLiteral("Heat (outlet)"), QStringLiteral("Steam"),
                                 QStringLiteral("Hot Water"), QStringLiteral("Water"),
                                 QStringLiteral("Heat Cost Allocator."), QStringLiteral("Compressed Air"),
                                 QStringLiteral("Cooling load meter (outlet)"),
                                 QStringLiteral("Cooling load meter (inlet)"), QStringLiteral("Heat (inlet) "),
                                 QStringLiteral("Heat/Cooling load meter"), QStringLiteral("Bus/System"),
                                 QStringLiteral("Unknown Medium")};
    // Media 1..15 come from the table and 22..25 from the switch. 0 and every other value read
    // Other, so the table's empty first entry is never returned.
    if (medium >= 1 && medium <= 15)
        return low.at(medium);
    switch (medium) {
    case 22: return QStringLiteral("Cold Water");
    case 23: return QStringLiteral("Dual Water");
    case 24: return QStringLiteral("Pressure");
    case 25: return QStringLiteral("A/D Converter");
    default: return QStringLiteral("Other");
    }
}

// Unpacks three 5-bit fields, most significant first (bits 14..10, 9..5, 4..0), and adds 64 to
// each to get a letter. E.g. 0421 gives 1, 1, 1 and so AAA.
QString manufacturerLetters(quint16 code)
{
    QString s(3, QLatin1Char('?'));
    for (int i = 0; i < 3; ++i) {
        const int v = (code >> (10 - 5 * i)) & 0x1F;
        const int ch = 64 + v;
        if (ch >= 'A' && ch <= 'Z')
            s[i] = QLatin1Char(char(ch));
    }
    return s;
}

// Indexed by the low nibble of a DIF. 13 and 15 have empty texts, and values outside 0..15 get the
// static empty string, so a reference can always be returned.
const QString &dataFieldText(int dataField)
{
    static const QString none;
    static const QStringList texts{
        QStringLiteral("No data"),        QStringLiteral("8 Bit Integer"),  QStringLiteral("16 Bit Integer"),
        QStringLiteral("24 Bit Integer"), QStringLiteral("32 Bit Integer"), QStringLiteral("32 Bit real"),
        QStringLiteral("48 Bit Integer"), QStringLiteral("64 Bit Integer"), QStringLiteral("Selection for Readout"),
        QStringLiteral("2 digit BCD"),    QStringLiteral("4 digit BCD"),    QStringLiteral("6 digit BCD"),
        QStringLiteral("8 digit BCD"),    QString(),                        QStringLiteral("12 digit BCD"),
        QString()};
    return dataField >= 0 && dataField < 16 ? texts.at(dataField) : none;
}

// Data bytes per DIF data field. 5 (32-bit real) takes 4, and BCD codes take half their digit
// count, e.g. 14 (12 digits) takes 6. -1 marks 8, 13 and 15, which have no fixed length, and any
// value outside 0..15.
int dataFieldLength(int dataField)
{
    static const int lengths[16] = {0, 1, 2, 3, 4, 4, 6, 8, -1, 1, 2, 3, 4, -1, 6, -1};
    return dataField >= 0 && dataField < 16 ? lengths[dataField] : -1;
}

// Masks to two bits, so any int picks one of the four texts.
const QString &functionText(int function)
{
    static const QString texts[4] = {QStringLiteral("Istantaneous value"), QStringLiteral("Maximum value"),
                                     QStringLiteral("Minimum value"), QStringLiteral("Value during error state")};
    return texts[function & 3];
}

// Masking with 7F drops the extension bit, so 93 and 13 return the same entry; the same holds for
// the FD, FB and combinable lookups below.
const VifInfo &primaryVif(int vif) { return primaryTable()[size_t(vif & 0x7F)]; }
const VifInfo &extensionFd(int code) { return fdTable()[size_t(code & 0x7F)]; }
const VifInfo &extensionFb(int code) { return fbTable()[size_t(code & 0x7F)]; }
const QString &combinableText(int code) { return combinableTable().text[size_t(code & 0x7F)]; }
int combinableVifeIndex(int code) { return combinableTable().vife[size_t(code & 0x7F)]; }

// Also masked to seven bits. Only 1..7 and 10 have a phase text; every other code reads Reserved.
QString phaseText(int code)
{
    switch (code & 0x7F) {
    case 1: return QStringLiteral(" - At Phase L1");
    case 2: return QStringLiteral(" - At Phase L2");
    case 3: return QStringLiteral(" - At Phase L3");
    case 4: return QStringLiteral(" - At Neutral (N)");
    case 5: return QStringLiteral(" - Between Phase L1 and L2");
    case 6: return QStringLiteral(" - Between Phase L2 and L3");
    case 7: return QStringLiteral(" - Between Phase L3 and L1");
    case 0x10:
        return QStringLiteral(" - Accumulation of abs. Value for Both Positive and Negative Contribution (Absolute Count)");
    default: return QStringLiteral(" - Reserved");
    }
}

} // namespace MBusTables
