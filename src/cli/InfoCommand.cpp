/*
 * Implements "info": shows the catalogue record of the context's converter type, its step rows,
 * its project files and its Set Communication groups, and creates no folder because it is
 * read-only. The same facts come out either as aligned "Label: value" text or, with --json, as one
 * object. In that object steps is an array of rows, each row an array of button captions.
 */
#include "CliCommand.h"

#include <QJsonArray>

#include "core/shell/LanguageTable.h"
#include "core/shell/VariantCatalogue.h"

namespace {

QString caption(Step step)
{
    const StepInfo &info = VariantCatalogue::stepInfo(step);
    // A non-negative captionIndex points into the language table, so the caption follows the
    // current language. A negative one falls back to the fixed Latin-1 caption stored in StepInfo.
    return info.captionIndex >= 0 ? Lang::text(info.captionIndex) : QString::fromLatin1(info.caption);
}

class InfoCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("info"); }
    QString usage() const override { return QStringLiteral("info [--json]"); }
    QString summary() const override { return QStringLiteral("the converter type's identity, steps and files"); }
    bool readOnly() const override { return true; }

    int run(CliContext &c) override
    {
        const bool json = c.takeFlag(QStringLiteral("--json"));
        // info takes no arguments besides --json; anything left over is a usage error.
        if (!c.args.isEmpty()) {
            *c.err << "usage: cormander-cli " << usage() << Qt::endl;
            return ExitUsage;
        }
        const VariantRecord &r = VariantCatalogue::record(c.type);
        const QList<QList<Step>> rows = VariantCatalogue::stepRows(c.type);
        if (json) {
            QJsonArray steps;
            for (const QList<Step> &row : rows) {
                QJsonArray buttons;
                for (Step s : row)
                    buttons.append(caption(s));
                steps.append(buttons);
            }
            QJsonObject o;
            o["type"] = r.type;
            o["variantNumber"] = r.variantNumber;
            o["softwareCode"] = r.softwareCode;
            o["hardwareCode"] = r.hardwareCode;
            o["documentCode"] = r.documentCode;
            o["description"] = r.description;
            o["brand"] = r.brand;
            o["title"] = r.title();
            o["firmwareVersion"] = r.firmwareVersion;
            o["steps"] = steps;
            // webLinkRow appears only in the JSON output, not in the text form.
            o["webLinkRow"] = VariantCatalogue::webLinkRow(c.type);
            o["projectFiles"] = QJsonArray::fromStringList(VariantCatalogue::projectFiles(c.type));
            o["setCommunicationGroups"] = QJsonArray::fromStringList(VariantCatalogue::setCommunicationGroups(c.type));
            c.printJson(o);
            return ExitOk;
        }
        QTextStream &out = *c.out;
        out << "Title:            " << r.title() << "\n"
            << "Converter type:   " << r.type << "\n"
            << "Variant number:   " << r.variantNumber << "\n"
            << "Software code:    " << r.softwareCode << "\n"
            << "Hardware code:    " << r.hardwareCode << "\n"
            << "Document code:    " << r.documentCode << "\n"
            << "Description:      " << r.description << "\n"
            << "Firmware version: " << r.firmwareVersion << "\n"
            << "Steps:\n";
        // Rows are numbered from 1 and the captions of one row are joined by " + ", so a row of
        // two steps prints as "Step 1: A + B".
        for (int i = 0; i < rows.size(); ++i) {
            QStringList captions;
            for (Step s : rows.at(i))
                captions.append(caption(s));
            out << "  Step " << (i + 1) << ": " << captions.join(QStringLiteral(" + ")) << "\n";
        }
        out << "Project files:    " << VariantCatalogue::projectFiles(c.type).join(QStringLiteral(", ")) << "\n"
            << "Set Communication groups: " << VariantCatalogue::setCommunicationGroups(c.type).join(QStringLiteral(", "))
            << "\n";
        return ExitOk;
    }
};

} // namespace

CORMANDER_CLI_COMMAND(InfoCommand)
