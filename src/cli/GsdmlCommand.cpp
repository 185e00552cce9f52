#include "CliCommand.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "core/descriptors/GsdmlFileName.h"
#include "core/descriptors/GsdmlWriter.h"

namespace {

class GsdmlCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("gsdml"); }
    QString usage() const override
    {
        return QStringLiteral("gsdml PROJECT [--user TEXT] [--date YYYYMMDD] --dir DIR [--json]");
    }
    QString summary() const override
    {
        return QStringLiteral("write the PROFINET GSDML file of PROJECT into DIR (replacing one of the same name)");
    }

    int run(CliContext &c) override
    {
        const bool json = c.takeFlag(QStringLiteral("--json"));
        const QString user = c.takeOption(QStringLiteral("--user"));
        bool hasDate = false;
        const QString dateText = c.takeOption(QStringLiteral("--date"), &hasDate);
        bool hasDir = false;
        const QString dir = c.takeOption(QStringLiteral("--dir"), &hasDir);
        const QDate date = hasDate ? QDate::fromString(dateText, QStringLiteral("yyyyMMdd")) : QDate::currentDate();
        if (c.args.size() != 1 || !hasDir || dir.isEmpty() || !date.isValid()) {
            *c.err << "usage: cormander-cli " << usage() << Qt::endl;
            return ExitUsage;
        }
        if (!GsdmlWriter::writesGsdml(c.type)) {
            *c.err << "Converter type " << c.type << " has no PROFINET side." << Qt::endl;
            return ExitRefused;
        }
        const QString refused = GsdmlFileName::checkUserPart(user);
        if (!refused.isEmpty()) {
            *c.err << refused << Qt::endl;
            return ExitRefused;
        }
        const QString project = c.projectFolder(c.args.first());
        if (project.isEmpty())
            return ExitRefused;
        if (!QFileInfo(dir).isDir()) {
            *c.err << "Folder not found: " << dir << Qt::endl;
            return ExitRefused;
        }
        const QString path = QDir(dir).absoluteFilePath(GsdmlFileName::compose(c.type, user, date));
        const DescriptorResult r = GsdmlWriter::write(c.type, project, path);
        if (!r.ok) {
            *c.err << r.message << Qt::endl;
            return ExitRefused;
        }
        if (json) {
            QJsonObject o;
            o[QStringLiteral("path")] = path;
            c.printJson(o);
        } else {
            *c.out << path << "\n";
        }
        return ExitOk;
    }
};

} // namespace

CORMANDER_CLI_COMMAND(GsdmlCommand)
