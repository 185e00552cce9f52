/*
 * Implements "map": builds the PROFINET process image of a project, reports its I/O map and can
 * export PLC tags to files. takeOptions turns the file options, the two base addresses and the
 * addressing mode into members, and refusal stops types that have no map. runOnProject builds the
 * image and writes each requested file atomically. It then prints JSON of the image, or the
 * written paths, or the plain text map when no file was asked for.
 */
#include "ProjectCommand.h"

#include <QDir>

#include "core/project/ProcessImage.h"
#include "core/project/ProcessImageExport.h"
#include "core/shell/AtomicFile.h"
#include "core/shell/IntegerRule.h"

namespace {

class MapCommand : public ProjectCommand {
public:
    QString name() const override { return QStringLiteral("map"); }
    QString usage() const override
    {
        return QStringLiteral("map PROJECT [--json] [--csv FILE] [--st FILE] [--plcopen FILE] [--in-base N] "
                              "[--out-base N] [--addressing byte|word]");
    }
    QString summary() const override
    {
        return QStringLiteral("the I/O map of PROJECT's PROFINET areas, its collisions, and the PLC tags as CSV, "
                              "structured text or PLCopen XML");
    }
    bool readOnly() const override { return true; }

protected:
    bool takeOptions(CliContext &c) override
    {
        m_csv = c.takeOption(QStringLiteral("--csv"), &m_hasCsv);
        m_st = c.takeOption(QStringLiteral("--st"), &m_hasSt);
        m_plcopen = c.takeOption(QStringLiteral("--plcopen"), &m_hasPlcopen);
        bool hasIn = false, hasOut = false, hasAddressing = false;
        const QString in = c.takeOption(QStringLiteral("--in-base"), &hasIn);
        const QString out = c.takeOption(QStringLiteral("--out-base"), &hasOut);
        const QString addressing = c.takeOption(QStringLiteral("--addressing"), &hasAddressing);
        // A missing base counts as 0. A given base must parse and lie between 0 and 0x7FFF0000, or
        // the options fail.
        const auto inBase = IntegerRule::toInt32(hasIn ? in : QStringLiteral("0"));
        const auto outBase = IntegerRule::toInt32(hasOut ? out : QStringLiteral("0"));
        if (!inBase || !outBase || *inBase < 0 || *outBase < 0 || *inBase > 0x7FFF0000 || *outBase > 0x7FFF0000)
            return false;
        // Any value other than "word" means byte addressing here. The check just after rejects an
        // --addressing value that is neither word nor byte.
        m_addressing = {*inBase, *outBase, addressing == QLatin1String("word")};
        if (hasAddressing && addressing != QLatin1String("word") && addressing != QLatin1String("byte"))
            return false;
        // A file option given with an empty value, such as --csv "", makes the options fail.
        return !(m_hasCsv && m_csv.isEmpty()) && !(m_hasSt && m_st.isEmpty()) && !(m_hasPlcopen && m_plcopen.isEmpty());
    }

    int refusal(CliContext &c) override
    {
        if (!ProcessImage::hasMap(c.type)) {
            *c.err << "Converter type " << c.type << " has no PROFINET side: it has no I/O map." << Qt::endl;
            return ExitRefused;
        }
        return ExitOk;
    }

    int runOnProject(CliContext &c, const Project &p) override
    {
        const ProcessImage image = ProcessImage::build(c.type, p.folder);
        if (!image.ok) {
            *c.err << image.error << Qt::endl;
            return ExitRefused;
        }
        // Each entry pairs whether the file was asked for with its path and content. Content is
        // generated only for requested files, so exporters that are not needed never run.
        const QList<std::pair<bool, std::pair<QString, QByteArray>>> files{
            {m_hasCsv, {m_csv, m_hasCsv ? ProcessImageExport::csv(image) : QByteArray()}},
            {m_hasSt, {m_st, m_hasSt ? ProcessImageExport::structuredText(image, m_addressing) : QByteArray()}},
            {m_hasPlcopen, {m_plcopen, m_hasPlcopen ? ProcessImageExport::plcopen(image, m_addressing) : QByteArray()}},
        };
        bool anyFile = false;
        for (const auto &[wanted, file] : files) {
            if (!wanted)
                continue;
            anyFile = true;
            const QString path = QDir::current().absoluteFilePath(file.first);
            QString error;
            // Files are written in the order CSV, ST, PLCopen. A failure stops the command, but
            // files already written stay.
            if (!AtomicFile::write(path, file.second, &error)) {
                *c.err << "Error! " << path << " cannot be written: " << error << Qt::endl;
                return ExitRefused;
            }
            if (!p.json)
                *c.out << path << "\n";
        }
        // In JSON mode the written paths are not printed, so stdout holds only the JSON object.
        // The text map is printed only when no file was requested.
        if (p.json)
            c.printJson(ProcessImageExport::json(image));
        else if (!anyFile)
            *c.out << ProcessImageExport::text(image);
        return ExitOk;
    }

private:
    QString m_csv, m_st, m_plcopen;
    bool m_hasCsv = false, m_hasSt = false, m_hasPlcopen = false;
    ProcessImageExport::Addressing m_addressing;
};

} // namespace

CORMANDER_CLI_COMMAND(MapCommand)
