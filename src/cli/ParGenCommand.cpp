#include "CliCommand.h"

#include <QFileInfo>

#include "core/params/ParGenFile.h"
#include "core/project/ProjectParGen.h"
#include "core/params/ParGenForm.h"
#include "core/params/ParGenSchema.h"

namespace {

// Pass phrases are never printed.
QString shown(const ParGenKey &key, const QString &value)
{
    return ParGenSchema::isPassPhraseKey(key.key) ? QStringLiteral("****") : value;
}

class ParGenCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("pargen"); }
    QString usage() const override { return QStringLiteral("pargen init|show PROJECT [--force] [--json]"); }
    QString summary() const override
    {
        return QStringLiteral("write the new-project ParGen.xml of the type, or show the general parameters");
    }

    int run(CliContext &c) override
    {
        const bool force = c.takeFlag(QStringLiteral("--force"));
        const bool json = c.takeFlag(QStringLiteral("--json"));
        if (c.args.size() != 2 || (c.args.at(0) != QLatin1String("init") && c.args.at(0) != QLatin1String("show"))) {
            *c.err << "usage: cormander-cli " << usage() << Qt::endl;
            return ExitUsage;
        }
        const QString folder = c.projectFolder(c.args.at(1));
        if (folder.isEmpty())
            return ExitRefused;
        return c.args.at(0) == QLatin1String("init") ? init(c, folder, force) : show(c, folder, json);
    }

private:
    static int init(CliContext &c, const QString &folder, bool force)
    {
        const QString path = ParGenFile::path(folder);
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

    static int show(CliContext &c, const QString &folder, bool json)
    {
        ParGenForm form(c.type);
        const ParGenFile::LoadResult loaded = ProjectParGen::load(form, folder);
        if (!loaded.ok()) {
            *c.err << loaded.error << Qt::endl;
            return ExitRefused;
        }
        QJsonObject o;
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
