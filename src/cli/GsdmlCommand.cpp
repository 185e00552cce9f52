/*
 * Implements "gsdml": writes the PROFINET GSDML descriptor of a project into a folder, under a
 * file name composed from the converter type, an optional user part and a date. takeOptions
 * collects --user, --date and --dir into members. refusal checks the type and the user part.
 * runOnProject checks that the folder exists, builds the name, writes the file and prints its path
 * as text or JSON.
 */
#include "ProjectCommand.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "core/descriptors/GsdmlFileName.h"
#include "core/descriptors/GsdmlWriter.h"

namespace {

class GsdmlCommand : public ProjectCommand {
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

protected:
    bool takeOptions(CliContext &c) override
    {
        m_user = c.takeOption(QStringLiteral("--user"));
        bool hasDate = false;
        const QString dateText = c.takeOption(QStringLiteral("--date"), &hasDate);
        bool hasDir = false;
        m_dir = c.takeOption(QStringLiteral("--dir"), &hasDir);
        m_date = hasDate ? QDate::fromString(dateText, QStringLiteral("yyyyMMdd")) : QDate::currentDate();
        // --dir is required and must not be empty. A --date that does not parse as eight digits in
        // year-month-day order makes the options fail, while a missing --date uses today's date.
        return hasDir && !m_dir.isEmpty() && m_date.isValid();
    }

    int refusal(CliContext &c) override
    {
        if (!GsdmlWriter::writesGsdml(c.type)) {
            *c.err << "Converter type " << c.type << " has no PROFINET side." << Qt::endl;
            return ExitRefused;
        }
        // An empty string from checkUserPart means the user part is accepted; any other value is
        // the message to show.
        const QString refused = GsdmlFileName::checkUserPart(m_user);
        if (!refused.isEmpty()) {
            *c.err << refused << Qt::endl;
            return ExitRefused;
        }
        return ExitOk;
    }

    int runOnProject(CliContext &c, const Project &p) override
    {
        // Checked before the name is composed, so a missing folder is reported on its own and not
        // as a write failure.
        if (!QFileInfo(m_dir).isDir()) {
            *c.err << "Folder not found: " << m_dir << Qt::endl;
            return ExitRefused;
        }
        const QString path = QDir(m_dir).absoluteFilePath(GsdmlFileName::compose(c.type, m_user, m_date));
        const DescriptorResult r = GsdmlWriter::write(c.type, p.folder, path);
        if (!r.ok) {
            *c.err << r.message << Qt::endl;
            return ExitRefused;
        }
        if (p.json) {
            QJsonObject o;
            o[QStringLiteral("path")] = path;
            c.printJson(o);
        } else {
            *c.out << path << "\n";
        }
        return ExitOk;
    }

private:
    QString m_user;
    QString m_dir;
    QDate m_date;
};

} // namespace

CORMANDER_CLI_COMMAND(GsdmlCommand)
