#include "core/descriptors/GsdmlSizes.h"

#include <QDir>
#include <QDomElement>
#include <optional>

#include "core/params/ParGenKeys.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/VariantCatalogue.h"
#include "core/shell/ProjectXml.h"

namespace {

QString unreadableMessage(const QString &fileName, const QString &why)
{
    return QStringLiteral("Error! %1 cannot be read (%2); no file was written").arg(fileName, why);
}

enum class StationRule { None, Serial, Devicefl, Gw5105 };

// The station name of the record; `stored` tells whether it is the text of ParGen.xml.
void readStation(StationRule rule, const ParGenKeys &keys, GsdmlSizes *s)
{
    if (rule == StationRule::None)
        return;
    const QString name = keys.text(QStringLiteral("PROFINET_NAME_STA"));
    // Types 5 and 26 take the default only for an empty text; the others also for blanks only.
    const bool empty = rule == StationRule::Gw5105 ? name.isEmpty() : name.trimmed().isEmpty();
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

enum class FrameRule {
    TpNeedsNumber,   // TP (or FP) frames need a numeric TP_NByte, others default to 8
    AllDefault8,     // every frame: TP_NByte, 8 when missing or not a number
    AllNeedNumber,   // every frame needs a numeric TP_NByte
};

bool isYes(const QDomElement &e, const QString &attribute)
{
    return e.attribute(attribute).trimmed().toUpper() == QLatin1String("Y");
}

// The byte sum over one frame list; a missing file adds nothing.
DescriptorResult frameSum(const QString &folder, const QString &fileName, FrameRule rule,
                          bool fpCounts, qint64 *sum)
{
    *sum = 0;
    const ProjectXml::ReadResult r = ProjectXml::read(QDir(folder).filePath(fileName));
    if (r.missing())
        return DescriptorResult::success();
    if (!r.ok())
        return DescriptorResult::failure(unreadableMessage(fileName, r.error));
    int number = 0;
    for (QDomElement frame = r.root.firstChildElement(); !frame.isNull();
         frame = frame.nextSiblingElement()) {
        ++number;
        const std::optional<qint32> bytes = frame.hasAttribute(QStringLiteral("TP_NByte"))
            ? IntegerRule::toInt32(frame.attribute(QStringLiteral("TP_NByte")))
            : std::nullopt;
        const bool tp = isYes(frame, QStringLiteral("TP"))
            || (fpCounts && isYes(frame, QStringLiteral("FP")));
        const bool needsNumber = rule == FrameRule::AllNeedNumber
            || (rule == FrameRule::TpNeedsNumber && tp);
        if (!bytes && needsNumber) {
            return DescriptorResult::failure(
                QStringLiteral("Error! Frame %1 of %2 has no numeric TP_NByte; no file was written")
                    .arg(number).arg(fileName));
        }
        *sum += bytes ? *bytes : 8;
    }
    return DescriptorResult::success();
}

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
    if (keys.status() == ParGenKeys::Status::Unreadable)
        return DescriptorResult::failure(unreadableMessage(QStringLiteral("ParGen.xml"), keys.error()));

    auto pair = [&](const PairRule &rule) {
        s->input = keys.toInt(QLatin1String(rule.inputKey), rule.def);
        s->output = keys.toInt(QLatin1String(rule.outputKey), rule.def);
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
        const bool j1939 = VariantCatalogue::inFamily(Family::J1939, type);
        qint64 in = 0;
        qint64 out = 0;
        DescriptorResult r = j1939
            ? frameSum(projectFolder, QStringLiteral("J1939_Rec_Frames.xml"), FrameRule::TpNeedsNumber, false, &in)
            : frameSum(projectFolder, QStringLiteral("NMEA_Rec_Frames.xml"), FrameRule::TpNeedsNumber, true, &in);
        if (!r.ok)
            return r;
        r = j1939
            ? frameSum(projectFolder, QStringLiteral("J1939_Send_Frames.xml"), FrameRule::AllDefault8, false, &out)
            : frameSum(projectFolder, QStringLiteral("NMEA_Send_Frames.xml"), FrameRule::AllNeedNumber, true, &out);
        if (!r.ok)
            return r;
        if (in > INT32_MAX || out > INT32_MAX)
            return DescriptorResult::failure(QStringLiteral("Error! The frame lists add up to more bytes than a GSDML length can hold"));
        s->input = in == 0 ? 1 : qint32(in);
        s->output = out == 0 ? 1 : qint32(out);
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
        s->input = keys.exists() ? keys.toInt(QStringLiteral("PROFINET_NB_OUT"), 1439) : 1;
        if (s->input == 0)
            s->input = 1;
        s->output = 4;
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
        return DescriptorResult::failure(QStringLiteral("Error! Converter type %1 has no PROFINET side").arg(type));
    }
    return DescriptorResult::success();
}
