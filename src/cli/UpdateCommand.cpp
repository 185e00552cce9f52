/*
 * Implements "update" as three calls that ProjectCommand makes in order on one run, with the
 * members carrying state between them. takeOptions collects the address, timeout and update flags.
 * refusal validates the address and turns the timeout into a millisecond limit. runOnProject
 * builds an UpdateRequest, checks it against the type and recompiles the device image. It then
 * either writes the job only, or launches the updater and waits in a local event loop. ExitOk
 * comes only from a written job or an updater result that reports success.
 */
#include "ProjectCommand.h"

#include <cmath>

#include <QEventLoop>

#include "core/update/DeviceAddress.h"
#include "core/update/DeviceImage.h"
#include "core/update/UpdaterLaunch.h"

namespace {

class UpdateCommand : public ProjectCommand {
public:
    QString name() const override { return QStringLiteral("update"); }
    QString usage() const override
    {
        return QStringLiteral("update PROJECT --ip A.B.C.D [--firmware] [--project] [--read-back] [--job-only] [--timeout S]");
    }
    QString summary() const override
    {
        return QStringLiteral("compile PROJECT, write the update job and run the updater (exit 0 when it ends with 0)");
    }

protected:
    bool offersJson() const override { return false; }

    bool takeOptions(CliContext &c) override
    {
        bool hasIp = false;
        // Every other option is still taken out below; only the presence of --ip decides the usage
        // result that is returned.
        m_ip = c.takeOption(QStringLiteral("--ip"), &hasIp);
        m_timeout = c.takeOption(QStringLiteral("--timeout"), &m_hasTimeout);
        // Reset before the flags are read, so no flag survives from an earlier run of the same
        // object.
        m_options = UpdateOptions();
        m_options.firmware = c.takeFlag(QStringLiteral("--firmware"));
        m_options.project = c.takeFlag(QStringLiteral("--project"));
        // The single --read-back switch asks for both the firmware and the project to be read
        // back.
        const bool readBack = c.takeFlag(QStringLiteral("--read-back"));
        m_options.readFirmware = readBack;
        m_options.readProject = readBack;
        m_jobOnly = c.takeFlag(QStringLiteral("--job-only"));
        return hasIp;
    }

    int refusal(CliContext &c) override
    {
        // Valid_IP also fills m_octets, which runOnProject joins back into the request's address.
        if (!DeviceAddress::Valid_IP(m_ip, &m_octets)) {
            *c.err << "Not an IPv4 address: " << m_ip << Qt::endl;
            return ExitUsage;
        }
        // The default applies whenever --timeout is absent. "--timeout 2.5" gives 2500 ms, while
        // "0.5" and "90000" are refused, because the accepted range is 1 s to one day.
        m_limitMs = UpdaterLaunch::DefaultLimitMs;
        if (m_hasTimeout) {
            bool ok = false;
            const double seconds = m_timeout.toDouble(&ok);
            // NaN and infinities pass every comparison that a range test would make.
            if (!ok || !std::isfinite(seconds) || seconds < 1 || seconds > 86400) {
                *c.err << "Not a time in seconds: " << m_timeout << Qt::endl;
                return ExitUsage;
            }
            // The largest accepted value gives 86,400,000 ms, which fits in an int.
            m_limitMs = int(seconds * 1000);
        }
        return ExitOk;
    }

    int runOnProject(CliContext &c, const Project &p) override
    {
        const QString &folder = p.folder;
        const bool jobOnly = m_jobOnly;
        const int limitMs = m_limitMs;
        UpdateRequest request;
        request.type = c.type;
        request.options = m_options;
        request.address = m_octets.join(QLatin1Char('.'));
        request.folders.program = c.home;
        request.folders.project = folder;
        // The options are checked against the type before compiling, so an impossible combination
        // costs no compile.
        const QString refusal = UpdateJob::refusal(c.type, request.options);
        if (!refusal.isEmpty()) {
            *c.err << refusal << Qt::endl;
            return ExitRefused;
        }

        // The device image is compiled afresh, as "Update Device" does.
        const QString compileError = DeviceImage::compileAndWrite(c.type, folder);
        if (!compileError.isEmpty()) {
            *c.err << compileError << Qt::endl;
            return ExitRefused;
        }

        if (jobOnly) {
            const UpdatePlan plan = UpdaterLaunch::plan(request, false);
            QString error;
            // When the plan fails, writeJob is not called and the plan's error is printed instead.
            if (!plan.ok() || !UpdaterLaunch::writeJob(plan, &error)) {
                *c.err << (plan.ok() ? error : plan.error) << Qt::endl;
                return ExitRefused;
            }
            if (!plan.jobPath.isEmpty()) {
                *c.out << plan.jobPath << "\n";
            } else {
                // The per-type updaters take everything on their command line.
                for (const QString &a : UpdateJob::commandLine(c.type, request.options, request.address, request.folders))
                    *c.out << a << "\n";
            }
            return ExitOk;
        }

        // An updater still running at the limit is left running when the command ends.
        UpdaterLaunch launch;
        launch.setLimitMs(limitMs);
        if (!launch.start(request)) {
            *c.err << launch.result().message << Qt::endl;
            return ExitRefused;
        }
        QEventLoop loop;
        QObject::connect(&launch, &UpdaterLaunch::finished, &loop, &QEventLoop::quit);
        // The loop runs only while the launch reports waiting, so a launch that already ended in
        // start() is not left waiting for a finished signal that has passed.
        if (launch.isWaiting())
            loop.exec();
        const UpdaterLaunch::Result result = launch.result();
        if (!result.success()) {
            *c.err << result.message << Qt::endl;
            return ExitRefused;
        }
        *c.out << UpdaterLaunch::successText() << "\n";
        return ExitOk;
    }

private:
    QString m_ip;
    QString m_timeout;
    bool m_hasTimeout = false;
    UpdateOptions m_options;
    bool m_jobOnly = false;
    QStringList m_octets;
    int m_limitMs = 0;
};

} // namespace

CORMANDER_CLI_COMMAND(UpdateCommand)
