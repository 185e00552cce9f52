/*
 * Implements "eds": writes the CANopen EDS descriptor of a project to a named file and refuses
 * converter types outside the CANopen family. The timestamp comes from --now, parsed in
 * takeOptions and kept in m_now for runOnProject. JSON output is switched off, and two positional
 * arguments are expected: the project and the output file.
 */
#include "ProjectCommand.h"

#include <QDateTime>
#include <QDir>

#include "core/descriptors/EdsWriter.h"
#include "core/shell/VariantCatalogue.h"

namespace {

class EdsCommand : public ProjectCommand {
public:
    QString name() const override { return QStringLiteral("eds"); }
    QString usage() const override { return QStringLiteral("eds PROJECT OUT.eds [--now YYYY-MM-DDTHH:MM]"); }
    QString summary() const override
    {
        return QStringLiteral("write the CANopen EDS file of PROJECT to OUT.eds (replacing it), stamped --now or the current time");
    }

protected:
    bool offersJson() const override { return false; }
    int argumentCount() const override { return 2; }

    bool takeOptions(CliContext &c) override
    {
        bool hasNow = false;
        const QString nowText = c.takeOption(QStringLiteral("--now"), &hasNow);
        // --now must match yyyy-MM-ddTHH:mm exactly; any other text gives an invalid QDateTime,
        // and takeOptions returns false. Without --now the current local time is used.
        m_now = hasNow ? QDateTime::fromString(nowText, QStringLiteral("yyyy-MM-ddTHH:mm")) : QDateTime::currentDateTime();
        return m_now.isValid();
    }

    int refusal(CliContext &c) override
    {
        if (VariantCatalogue::inFamily(Family::CANopen, c.type))
            return ExitOk;
        *c.err << "Converter type " << c.type << " has no CANopen slave side." << Qt::endl;
        return ExitRefused;
    }

    int runOnProject(CliContext &c, const Project &p) override
    {
        // The output argument is made absolute against the working directory, so the path printed
        // on success is the one written.
        const QString path = QDir::current().absoluteFilePath(c.args.at(1));
        const DescriptorResult r = EdsWriter::write(c.type, p.folder, path, m_now);
        // Warnings go to stderr even when writing succeeds, and they come before any failure
        // message.
        for (const QString &warning : r.warnings)
            *c.err << warning << Qt::endl;
        if (!r.ok) {
            *c.err << r.message << Qt::endl;
            return ExitRefused;
        }
        *c.out << path << "\n";
        return ExitOk;
    }

private:
    QDateTime m_now;
};

} // namespace

CORMANDER_CLI_COMMAND(EdsCommand)
