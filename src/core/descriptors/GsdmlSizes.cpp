/*
 * Fills a GsdmlSizes record for one converter type from the project's ParGen.xml, or, for the
 * frame-based types, from the compile's frame layout. gather resets the record and reads
 * ParGen.xml once. A switch on the type then picks the keys that size input and output, their
 * default, and the station-name rule that readStation applies afterwards. Every refusal returns a
 * failed DescriptorResult carrying its message, and the record may be partly filled when that
 * happens.
 */
#include "core/descriptors/GsdmlSizes.h"

#include <QDir>

#include "core/compiler/J1939FrameLayout.h"
#include "core/params/ParGenKeys.h"
#include "core/shell/VariantCatalogue.h"

namespace {

QString unreadableMessage(const QString &fileName, const QString &why)
{
    return QStringLiteral("Error! %1 cannot be read (%2); no file was written").arg(fileName, why);
}

// Picks the default that readStation gives an empty name. None leaves stationName empty and
// stationNameDefaulted true, as gather's reset left them.
enum class StationRule { None, Serial, Devicefl, Gw5105 };

// The station name of the record; `stored` tells whether it is the text of ParGen.xml.
void readStation(StationRule rule, const ParGenKeys &keys, GsdmlSizes *s)
{
    if (rule == StationRule::None)
        return;
    const QString name = keys.text(QStringLiteral("PROFINET_NAME_STA"));
    // Types 5 and 26 take the default only for an empty text; the others also for blanks only.
    const bool empty = rule == StationRule::Gw5105 ? name.isEmpty() : name.trimmed().isEmpty();
    // This is set for every non-None rule before the name is chosen. GsdmlWriter::check tests it
    // to skip validating a name that is the type's default.
    s->stationNameDefaulted = empty;
    if (!empty)
        s->stationName = name;
    else if (rule == StationRule::Gw5105)
        s->stationName = QStringLiteral("gw5105");
    else if (rule == StationRule::Devicefl)
        s->stationName = QStringLiteral("devicefl");
    else
        s->stationName = QStringLiteral("SERIAL");
}

// The frame lists' sizes are the compile's totals. A multi-packet receive row, and an NMEA
// send row, must give their byte count as a number: the PLC's lengths are not guessed.
DescriptorResult frameSizes(FrameFamily family, const QString &folder, GsdmlSizes *s)
{
    FrameLayout layout;
    QString error;
    // A layout that cannot be read fails with the reader's own error text embedded in the message.
    if (!J1939FrameLayout::read(family, folder, &layout, &error))
        return DescriptorResult::failure(QStringLiteral("Error! %1 No file was written.").arg(error));
    // A row counts as unnumbered when optInt yields no value for TP_NByte.
    auto unnumbered = [](const CompileTable::Row &row) { return !row.optInt(QLatin1StringView("TP_NByte")); };
    auto refuse = [](const QString &file, int row) {
        return DescriptorResult::failure(
            QStringLiteral("Error! Frame %1 of %2 has no numeric TP_NByte; no file was written").arg(row).arg(file));
    };
    // Row numbers in the message are one-based, so the third receive row is reported as frame 3.
    for (int i = 0; i < layout.receiveRows.size(); ++i) {
        const CompileTable::Row &row = layout.receiveRows.at(i);
        if (J1939FrameLayout::multiPacket(family, row) && unnumbered(row))
            return refuse(J1939FrameLayout::receiveFile(family), i + 1);
    }
    // Only the NMEA 2000 family checks its send rows. J1939 send rows are taken as the layout
    // totals them.
    for (int i = 0; family == FrameFamily::Nmea2000 && i < layout.sendRows.size(); ++i) {
        if (unnumbered(layout.sendRows.at(i)))
            return refuse(J1939FrameLayout::sendFile(family), i + 1);
    }
    // An empty frame list still gives one byte each way, so a total of 0 becomes 1.
    s->input = qMax(layout.receiveTotal, 1);
    s->output = qMax(layout.sendTotal, 1);
    // Here the key fields hold the frame file names that produced the totals, not ParGen.xml keys.
    s->inputKey = J1939FrameLayout::receiveFile(family);
    s->outputKey = J1939FrameLayout::sendFile(family);
    return DescriptorResult::success();
}

// One type's ParGen.xml key pair. The single default covers both lengths when a key is missing.
struct PairRule {
    const char *inputKey;
    const char *outputKey;
    qint32 def;
};

} // namespace

DescriptorResult GsdmlSizes::gather(int type, const QString &projectFolder, GsdmlSizes *s)
{
    *s = GsdmlSizes();
    const ParGenKeys keys = ParGenKeys::read(QDir(projectFolder).filePath(QStringLiteral("ParGen.xml")));
    // Only the Unreadable status stops here. Any other status carries on, and the keys' defaults
    // cover what the file lacks.
    if (keys.status() == ParGenKeys::Status::Unreadable)
        return DescriptorResult::failure(unreadableMessage(QStringLiteral("ParGen.xml"), keys.error()));

    // The first key sizes input and the second sizes output. Most rules list the _NB_OUT key
    // first, but types 1, 9 and 20 list _NB_IN first.
    auto pair = [&](const PairRule &rule) {
        s->input = keys.toInt(QLatin1String(rule.inputKey), rule.def);
        s->output = keys.toInt(QLatin1String(rule.outputKey), rule.def);
        s->inputKey = QLatin1String(rule.inputKey);
        s->outputKey = QLatin1String(rule.outputKey);
    };

    switch (type) {
    case 0: case 27:
        pair({"PROFINET_NB_OUT", "PROFINET_NB_IN", 1438});
        readStation(StationRule::Serial, keys, s);
        break;
    case 1:
        pair({"PROFINET_NB_IN", "PROFINET_NB_OUT", 1438});
        break;
    case 2:
        pair({"DNETS_NB_OUT", "DNETS_NB_IN", 455});
        break;
    case 3:
        // A missing PROFIBUS length stays at 0 bytes, and check accepts 0 because it refuses only
        // negative lengths.
        pair({"PROFIBUS_SLAVE_NB_OUT", "PROFIBUS_SLAVE_NB_IN", 0});
        break;
    case 4: case 25:
        pair({"MODBUS_MASTER_NB_OUT", "MODBUS_MASTER_NB_IN", 512});
        readStation(StationRule::Serial, keys, s);
        break;
    case 5: case 26:
        pair({"MODBUS_SLAVE_NB_OUT", "MODBUS_SLAVE_NB_IN", 512});
        readStation(StationRule::Gw5105, keys, s);
        break;
    case 6: case 14: case 7: case 28: {
        // These types take the J1939 layout when the catalogue's compile rule is J1939 and the
        // NMEA 2000 layout otherwise. ParGen.xml then serves only for the station name.
        const FrameFamily family = VariantCatalogue::record(type).compileRule == CompileRule::J1939
            ? FrameFamily::J1939 : FrameFamily::Nmea2000;
        // A failure here returns before readStation, so the station fields keep their reset
        // values.
        if (DescriptorResult r = frameSizes(family, projectFolder, s); !r.ok)
            return r;
        readStation(StationRule::Serial, keys, s);
        break;
    }
    case 8: case 24:
        pair({"PROFINET_NB_OUT", "PROFINET_NB_IN", 1440});
        readStation(StationRule::Serial, keys, s);
        break;
    case 9:
        pair({"PROFINET_NB_IN", "PROFINET_NB_OUT", 500});
        readStation(StationRule::Serial, keys, s);
        break;
    case 10:
        // Without a ParGen.xml, input is one byte. With one, a missing key gives 1439, and a
        // stored 0 is raised to 1 below. Output is fixed at four bytes and outputKey stays empty,
        // which marks a fixed size.
        s->input = keys.exists() ? keys.toInt(QStringLiteral("PROFINET_NB_OUT"), 1439) : 1;
        if (s->input == 0)
            s->input = 1;
        s->output = 4;
        s->inputKey = QStringLiteral("PROFINET_NB_OUT");
        readStation(StationRule::Devicefl, keys, s);
        break;
    case 11:
        pair({"MODBUS_TCP_MASTER_NB_OUT", "MODBUS_TCP_MASTER_NB_IN", 512});
        readStation(StationRule::Serial, keys, s);
        break;
    case 12:
        pair({"MODBUS_TCP_Slave_NB_OUT", "MODBUS_TCP_Slave_NB_IN", 512});
        readStation(StationRule::Serial, keys, s);
        break;
    case 13:
        pair({"PROFINET_NB_OUT", "PROFINET_NB_IN", 496});
        break;
    case 20:
        pair({"PROFINET_NB_IN", "PROFINET_NB_OUT", 1024});
        readStation(StationRule::Serial, keys, s);
        break;
    case 22: case 29:
        // The DMX direction decides which side carries the channels; the other side has one byte.
        s->inputKey = QStringLiteral("PROFINET_NB_OUT");
        s->outputKey = QStringLiteral("PROFINET_NB_IN");
        // DMX_TYPE defaults to "1", so only a stored "0" puts the channels on the input side. Any
        // other text, such as "2" or " 0", puts them on the output side.
        if (keys.text(QStringLiteral("DMX_TYPE"), QStringLiteral("1")) == QLatin1String("0")) {
            s->input = keys.toInt(QStringLiteral("PROFINET_NB_OUT"), 512);
            s->output = 1;
        } else {
            s->input = 1;
            s->output = keys.toInt(QStringLiteral("PROFINET_NB_IN"), 512);
        }
        break;
    case 31:
        pair({"PROFINET_NB_OUT", "PROFINET_NB_IN", 512});
        readStation(StationRule::Serial, keys, s);
        break;
    default:
        // Types without a case, such as 15, are refused here with the same message that check and
        // write use.
        return DescriptorResult::failure(QStringLiteral("Error! Converter type %1 has no PROFINET side").arg(type));
    }
    return DescriptorResult::success();
}
