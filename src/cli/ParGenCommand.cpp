/*
 * Implements "pargen init|show PROJECT": the first argument picks the action and the second names
 * the project. init saves a ParGenForm built for the converter type into the project's ParGen file
 * and refuses to overwrite an existing one without --force. show loads the project's values into
 * such a form and prints every schema key, either as key=value lines or as one JSON object. Pass
 * phrases are masked in both forms.
 */
#include "ProjectCommand.h"

#include <QFileInfo>

#include "core/params/ParGenFile.h"
#include "core/project/ProjectParGen.h"
#include "core/params/ParGenForm.h"
#include "core/params/ParGenSchema.h"

namespace {

// Pass phrases are never printed.
QString shown(const ParGenKey &key, const QString &value)
{
    // Any key the schema marks as a pass phrase prints as four asterisks, whatever its value.
    return ParGenSchema::isPassPhraseKey(key.key) ? QStringLiteral("****") : value;
}

class ParGenCommand : public ProjectCommand {
public:
    QString name() const override { return QStringLiteral("pargen"); }
    QString usage() const override { return QStringLiteral("pargen init|show PROJECT [--force] [--json]"); }
    QString summary() const override
    {
        return QStringLiteral("write the new-project ParGen.xml of the type, or show the general parameters");
    }

protected:
    int argumentCount() const override { return 2; }
    int projectArgument() const override { return 1; }

    bool takeOptions(CliContext &c) override
    {
        // The flag is taken out before the action is read. An absent first argument, or any word
        // other than init or show, fails both comparisons and becomes a usage error.
        m_force = c.takeFlag(QStringLiteral("--force"));
        const QString action = c.args.value(0);
        return action == QLatin1String("init") || action == QLatin1String("show");
    }

    int runOnProject(CliContext &c, const Project &p) override
    {
        // takeOptions has already limited the action to init or show, so anything that is not init
        // is show.
        return c.args.at(0) == QLatin1String("init") ? init(c, p.folder, m_force) : show(c, p.folder, p.json);
    }

private:
    static int init(CliContext &c, const QString &folder, bool force)
    {
        const QString path = ParGenFile::path(folder);
        // With --force an existing file is simply replaced by the save.
        if (QFileInfo::exists(path) && !force) {
            *c.err << path << " already exists (use --force to replace it)." << Qt::endl;
            return ExitRefused;
        }
        ParGenForm form(c.type);
        QString error;
        if (!ParGenFile::save(form, folder, &error)) {
            *c.err << path << ": " << error << Qt::endl;
            return ExitRefused;
        }
        *c.out << path << "\n";
        return ExitOk;
    }

    // Set by takeOptions on each run and read by runOnProject, which passes it on to the static
    // init.
    bool m_force = false;

    static int show(CliContext &c, const QString &folder, bool json)
    {
        ParGenForm form(c.type);
        const ParGenFile::LoadResult loaded = ProjectParGen::load(form, folder);
        if (!loaded.ok()) {
            *c.err << loaded.error << Qt::endl;
            return ExitRefused;
        }
        QJsonObject o;
        // Keys come from the type's schema, not from the file, so every schema key is printed with
        // whatever value the form holds for it.
        for (const ParGenKey &k : ParGenSchema::keys(c.type)) {
            const QString value = shown(k, form.keyValue(k));
            if (json)
                o[k.key] = value;
            else
                *c.out << k.key << "=" << value << "\n";
        }
        if (json)
            c.printJson(o);
        return ExitOk;
    }
};

} // namespace

CORMANDER_CLI_COMMAND(ParGenCommand)
