/*
 * Implements two M-Bus project commands that share the refusal notMBus, which lets through only
 * converter types of the M-Bus family. mbus-map reads the project's M-Bus network file and
 * computes the bytes it uses under the project's M-Bus settings. It then exports the network's
 * address map to the named output and reports the byte count. mbus-import replaces the project's
 * network with a given file through MBusProject::importNetwork.
 */
#include "ProjectCommand.h"

#include <QFileInfo>

#include "core/editors/EditorTexts.h"
#include "core/mbus/MBusNetworkFile.h"
#include "core/project/MBusProject.h"
#include "core/project/ExportTarget.h"
#include "core/shell/VariantCatalogue.h"

namespace {

int notMBus(CliContext &c)
{
    if (VariantCatalogue::inFamily(Family::MBus, c.type))
        return ExitOk;
    *c.err << "Converter type " << c.type << " has no M-Bus network." << Qt::endl;
    return ExitRefused;
}

class MbusMapCommand : public ProjectCommand {
public:
    QString name() const override { return QStringLiteral("mbus-map"); }
    QString usage() const override { return QStringLiteral("mbus-map PROJECT OUT.csv [--json]"); }
    QString summary() const override
    {
        return QStringLiteral("print the bytes the M-Bus network uses and write its address map (Export Add Map)");
    }

protected:
    int argumentCount() const override { return 2; }
    int refusal(CliContext &c) override { return notMBus(c); }

    int runOnProject(CliContext &c, const Project &p) override
    {
        const MBusNetworkFile::ReadResult network =
            MBusNetworkFile::read(MBusProject::networkPath(p.folder), VariantCatalogue::record(c.type).snmpAgent);
        // A missing network file is not an error, and the map is computed from the nodes the read
        // result holds. Only a read that fails for another reason refuses.
        if (!network.ok() && !network.missing()) {
            *c.err << network.error << Qt::endl;
            return ExitRefused;
        }
        const MBusSettings settings = MBusProject::settings(c.type, p.folder);
        const int bytes = MBusProject::bytesUsed(network.nodes, settings);
        // addressMapName derives the exported file name from the OUT argument, and that same name
        // is reported in JSON as an absolute path.
        const QString out = MBusProject::addressMapName(c.args.at(1));
        QString error;
        if (!ExportTarget::write(p.folder, out, MBusProject::addressMap(network.nodes, settings), &error)) {
            *c.err << EditorTexts::exportFailed(QFileInfo(out).fileName(), error) << Qt::endl;
            return ExitRefused;
        }
        if (p.json) {
            QJsonObject o;
            o["bytesUsed"] = bytes;
            o["file"] = QFileInfo(out).absoluteFilePath();
            c.printJson(o);
        } else {
            *c.out << "Bytes Used : " << bytes << "\n";
        }
        return ExitOk;
    }
};

class MbusImportCommand : public ProjectCommand {
public:
    QString name() const override { return QStringLiteral("mbus-import"); }
    QString usage() const override { return QStringLiteral("mbus-import PROJECT FILE"); }
    QString summary() const override
    {
        return QStringLiteral("replace the project's M-Bus network by FILE (the old one kept as M_Bus.xml.bak)");
    }

protected:
    bool offersJson() const override { return false; }
    int argumentCount() const override { return 2; }
    int refusal(CliContext &c) override { return notMBus(c); }

    int runOnProject(CliContext &c, const Project &p) override
    {
        QString error;
        // On failure the message from importNetwork is printed as it is, and the command exits 1.
        if (!MBusProject::importNetwork(p.folder, c.args.at(1), VariantCatalogue::record(c.type).snmpAgent, &error)) {
            *c.err << error << Qt::endl;
            return ExitRefused;
        }
        return ExitOk;
    }
};

} // namespace

CORMANDER_CLI_COMMAND(MbusMapCommand)
CORMANDER_CLI_COMMAND(MbusImportCommand)
