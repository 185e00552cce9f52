/*
 * Two command-line commands, export-csv and import-csv, move a project's Modbus access table (read
 * or write) between the project and a CSV file. Both first call projectOf, which tests the
 * argument count, the table word and whether the converter type carries ModbusM_SetAccess.xml,
 * then resolves the project folder; on refusal it returns empty and leaves the exit code in its
 * out-parameter. Export asks ModbusAccessCsv for the CSV bytes and hands them to ExportTarget.
 * Import reads the file under the XML size limit and lets ModbusAccessCsv report any failure as an
 * error text.
 */
#include "CliCommand.h"

#include "core/editors/EditorTexts.h"
#include "core/project/ExportTarget.h"
#include "core/project/ModbusAccessCsv.h"
#include "core/shell/InputFile.h"
#include "core/shell/VariantCatalogue.h"

#include <QFileInfo>

namespace {

// The table argument: "read" or "write"; -1 for anything else.
int tableOf(const QString &argument)
{
    if (argument == QLatin1String("read"))
        return 0;
    if (argument == QLatin1String("write"))
        return 1;
    return -1;
}

// The project folder of a "PROJECT read|write FILE" command line, after the usage and type
// tests; empty with the exit code in `exit` when the command cannot run.
QString projectOf(CliContext &c, const QString &usage, int *exit)
{
    // Exactly three arguments: project, table and file. For example, "P read out.csv" passes,
    // while "P both out.csv" or a missing file argument gives ExitUsage.
    if (c.args.size() != 3 || tableOf(c.args.at(1)) < 0) {
        *c.err << "usage: cormander-cli " << usage << Qt::endl;
        *exit = ExitUsage;
        return {};
    }
    *exit = ExitRefused;
    if (!VariantCatalogue::tableFiles(c.type).contains(QStringLiteral("ModbusM_SetAccess.xml"))) {
        *c.err << "Converter type " << c.type << " has no ModbusM_SetAccess.xml." << Qt::endl;
        return {};
    }
    return c.projectFolder(c.args.first());
}

class ExportCsvCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("export-csv"); }
    QString usage() const override { return QStringLiteral("export-csv PROJECT read|write OUT"); }
    QString summary() const override { return QStringLiteral("write a Modbus access table as the window's CSV export"); }

    int run(CliContext &c) override
    {
        int exit = ExitOk;
        const QString folder = projectOf(c, usage(), &exit);
        // An empty folder means projectOf refused, and exit already holds the matching code.
        if (folder.isEmpty())
            return exit;
        QByteArray csv;
        QString error;
        // tableOf gives 0 or 1 here, never -1, because projectOf has already refused any other
        // word.
        if (!ModbusAccessCsv::exportTable(c.type, folder, tableOf(c.args.at(1)), &csv, &error)) {
            *c.err << error << Qt::endl;
            return ExitRefused;
        }
        const QString out = c.args.at(2);
        if (!ExportTarget::write(folder, out, csv, &error)) {
            *c.err << EditorTexts::exportFailed(QFileInfo(out).fileName(), error) << Qt::endl;
            return ExitRefused;
        }
        return ExitOk;
    }
};

class ImportCsvCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("import-csv"); }
    QString usage() const override { return QStringLiteral("import-csv PROJECT read|write IN"); }
    QString summary() const override
    {
        return QStringLiteral("replace a Modbus access table from a CSV export when the whole check passes");
    }

    int run(CliContext &c) override
    {
        int exit = ExitOk;
        const QString folder = projectOf(c, usage(), &exit);
        if (folder.isEmpty())
            return exit;
        const QString in = c.args.at(2);
        const InputFile::Result file = InputFile::read(in, InputFile::MaxXmlBytes);
        QString error;
        // A missing file is reported with the word "missing" rather than the reader's error text.
        // Both a read failure and importTable's failure meet in the single error test below, so
        // importTable's outcome is judged only by whether it filled error.
        if (!file.ok())
            error = EditorTexts::importFailed(QFileInfo(in).fileName(),
                                              file.status == InputFile::Result::Missing ? QStringLiteral("missing") : file.error);
        else
            ModbusAccessCsv::importTable(c.type, folder, tableOf(c.args.at(1)), file.bytes, &error);
        if (!error.isEmpty()) {
            *c.err << error << Qt::endl;
            return ExitRefused;
        }
        return ExitOk;
    }
};

} // namespace

CORMANDER_CLI_COMMAND(ExportCsvCommand)
CORMANDER_CLI_COMMAND(ImportCsvCommand)
