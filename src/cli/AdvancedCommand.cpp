/*
 * The advanced command sends one direct request to a running converter over UDP and, for requests
 * that expect an answer, waits for the device's first reply and prints it. Options are taken out
 * of the argument list first, so what remains is the project, the subcommand and its operands; the
 * subcommand chooses the request builder. The device address comes from --ip or from the project's
 * general parameters. Replies count only from that address and port. Answers print as
 * tab-separated rows or as one JSON object, with descriptions read from the project's Modbus
 * master file.
 */
#include "CliCommand.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include "core/editors/ModbusMasterFiles.h"
#include "core/params/ParGenFile.h"
#include "core/shell/IntegerRule.h"
#include "core/shell/LanguageTable.h"
#include "core/update/AdvancedFunctions.h"
#include "core/update/DeviceAddress.h"

namespace {

using namespace AdvancedFunctions;

class AdvancedCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("advanced"); }
    QString usage() const override
    {
        return QStringLiteral("advanced PROJECT [--ip A] [--bind A] [--timeout MS] [--json] read-status | write-status "
                              "[--disable N,N..] | read-errors | transparent [on|off] | slave ID enable|disable | "
                              "poll N enable|disable");
    }
    QString summary() const override
    {
        return QStringLiteral("the direct commands of a running PROFINET / Modbus master converter over UDP");
    }

    int run(CliContext &c) override
    {
        // Options must be removed before the argument count is tested, because each removal
        // shortens c.args.
        const bool json = c.takeFlag(QStringLiteral("--json"));
        bool hasIp = false;
        QString ip = c.takeOption(QStringLiteral("--ip"), &hasIp);
        const QString bind = c.takeOption(QStringLiteral("--bind"));
        bool hasTimeout = false;
        const QString timeoutText = c.takeOption(QStringLiteral("--timeout"), &hasTimeout);
        bool hasDisable = false;
        const QString disableText = c.takeOption(QStringLiteral("--disable"), &hasDisable);
        // A timeout that does not convert gives -1, which the next test turns into a usage error.
        // --timeout 0 passes, but then the wait below ends at once with no answer.
        const int timeout = hasTimeout ? IntegerRule::toInt32(timeoutText, -1) : AnswerTimeoutMs;
        if (c.args.size() < 2 || timeout < 0) {
            *c.err << "usage: cormander-cli " << usage() << Qt::endl;
            return ExitUsage;
        }
        if (!offered(c.type)) {
            *c.err << "Converter type " << c.type << " has no advanced functions." << Qt::endl;
            return ExitRefused;
        }
        const QString folder = c.projectFolder(c.args.first());
        if (folder.isEmpty())
            return ExitRefused;
        const QString command = c.args.at(1);
        const QStringList rest = c.args.mid(2);

        QByteArray request;
        QString usageError;
        if (command == QLatin1String("read-status") && rest.isEmpty())
            request = readStatus();
        else if (command == QLatin1String("read-errors") && rest.isEmpty())
            request = readErrors();
        else if (command == QLatin1String("write-status") && rest.isEmpty()) {
            // One flag per poll, all enabled unless listed. For example, --disable 2,5 sets
            // entries 1 and 4; the empty part of "2,,5" is skipped.
            QList<bool> disabled(Polls, false);
            if (hasDisable) {
                for (const QString &part : disableText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    // A part that does not convert gives 0 and is refused like any number outside
                    // 1..Polls, before any request is sent.
                    const int n = IntegerRule::toInt32(part.trimmed(), 0);
                    if (n < 1 || n > Polls) {
                        *c.err << "Poll numbers run from 1 to " << Polls << ": " << part << Qt::endl;
                        return ExitRefused;
                    }
                    disabled[n - 1] = true;
                }
            }
            request = writeStatus(disabled);
        } else if (command == QLatin1String("transparent") && rest.isEmpty())
            request = readTransparent();
        else if (command == QLatin1String("transparent") && rest.size() == 1
                 && (rest.first() == QLatin1String("on") || rest.first() == QLatin1String("off")))
            request = writeTransparent(rest.first() == QLatin1String("on"));
        else if ((command == QLatin1String("slave") || command == QLatin1String("poll")) && rest.size() == 2
                 && (rest.at(1) == QLatin1String("enable") || rest.at(1) == QLatin1String("disable"))) {
            const bool disable = rest.at(1) == QLatin1String("disable");
            // An ID that does not convert gives -1, left to slaveCommand or pollCommand to accept
            // or refuse; an empty result prints the language entry of the slave or poll
            // subcommand.
            const int n = IntegerRule::toInt32(rest.first(), -1);
            const auto d = command == QLatin1String("slave") ? slaveCommand(n, disable) : pollCommand(n, disable);
            if (!d) {
                *c.err << Lang::text(command == QLatin1String("slave") ? 853 : 854) << Qt::endl;
                return ExitRefused;
            }
            request = *d;
        } else {
            *c.err << "usage: cormander-cli " << usage() << Qt::endl;
            return ExitUsage;
        }

        // Only without --ip does the address come from the general parameter file. An explicit
        // value, even an empty "--ip=", is used as given and must still parse as IPv4.
        if (!hasIp)
            ip = defaultAddress(ParGenFile::path(folder));
        const auto device = DeviceAddress::toIPv4(ip);
        if (!device) {
            *c.err << invalidAddressText(ip) << Qt::endl;
            return ExitRefused;
        }
        // Any binds all local interfaces; an unparsable --bind is refused before a socket is
        // opened.
        QHostAddress local = QHostAddress::Any;
        if (!bind.isEmpty() && !local.setAddress(bind)) {
            *c.err << invalidAddressText(bind) << Qt::endl;
            return ExitRefused;
        }
        QUdpSocket socket;
        // The local port is Port as well, the port the device is sent to and the only sender port
        // accepted below.
        if (!socket.bind(local, Port)) {
            *c.err << bindFailedText(socket.errorString()) << Qt::endl;
            return ExitRefused;
        }
        // A short write counts as a failure, just like an error.
        if (socket.writeDatagram(request, QHostAddress(*device), Port) != request.size()) {
            *c.err << socket.errorString() << Qt::endl;
            return ExitRefused;
        }
        // Only Status, Errors and Transparent requests wait for a reply; any other request
        // succeeds once it has been sent.
        const Pending pending = pendingOf(request);
        if (pending != Pending::Status && pending != Pending::Errors && pending != Pending::Transparent)
            return ExitOk;

        // The first answer of the device to this request, within the time-out.
        Answer answer;
        QElapsedTimer clock;
        clock.start();
        // The remaining time is recomputed each round, so datagrams from other senders, or ones
        // parse ignores, never extend the wait. For example, with a 1000 ms timeout and a stray
        // datagram at 300 ms, the next wait is at most 700 ms.
        while (answer.kind == Answer::Ignored) {
            const qint64 left = timeout - clock.elapsed();
            if (left <= 0 || !socket.waitForReadyRead(int(left)))
                break;
            while (socket.hasPendingDatagrams() && answer.kind == Answer::Ignored) {
                const QNetworkDatagram d = socket.receiveDatagram();
                // Only datagrams from the device's IPv4 address and Port reach parse, which also
                // gets the request to match the reply against.
                if (d.senderPort() == Port && d.senderAddress().toIPv4Address() == *device)
                    answer = parse(pending, d.data(), request);
            }
        }
        if (answer.kind == Answer::Ignored) {
            *c.err << noAnswerText() << Qt::endl;
            return ExitRefused;
        }
        print(c, json, answer, AdvancedFunctions::descriptions(folder + QLatin1Char('/') + ModbusMasterFiles::fileName()));
        return ExitOk;
    }

private:
    // A Transparent answer prints its single state. Status and Errors print one row per poll,
    // numbered from 1, with the description at the same index, or empty when descriptions is
    // shorter, since QStringList::value then gives an empty string.
    static void print(CliContext &c, bool json, const Answer &a, const QStringList &descriptions)
    {
        if (a.kind == Answer::Transparent) {
            const QString state = Lang::text(a.transparent ? 823 : 824);
            if (json) {
                QJsonObject o;
                o["transparent"] = state;
                c.printJson(o);
            } else {
                *c.out << transparentText(a.transparent) << "\n";
            }
            return;
        }
        QJsonArray list;
        // The row count follows the answer, not the description list.
        const int count = int(a.kind == Answer::Status ? a.disabled.size() : a.errors.size());
        for (int i = 0; i < count; ++i) {
            const QString description = descriptions.value(i);
            if (a.kind == Answer::Status) {
                // A disabled poll takes the language entry that transparent off takes; an enabled
                // one takes the entry for on.
                const QString status = Lang::text(a.disabled.at(i) ? 824 : 823);
                if (json)
                    list.append(QJsonObject{{"n", i + 1}, {"status", status}, {"description", description}});
                else
                    *c.out << (i + 1) << "\t" << status << "\t" << description << "\n";
            } else {
                if (json)
                    list.append(QJsonObject{{"n", i + 1}, {"count", double(a.errors.at(i))}, {"description", description}});
                else
                    *c.out << (i + 1) << "\t" << a.errors.at(i) << "\t" << description << "\n";
            }
        }
        if (json) {
            QJsonObject o;
            // In JSON the rows are gathered and printed once, under "polls" or "errors" depending
            // on the answer kind.
            o[a.kind == Answer::Status ? "polls" : "errors"] = list;
            c.printJson(o);
        }
    }
};

} // namespace

CORMANDER_CLI_COMMAND(AdvancedCommand)
