#include "CliCommand.h"
#include "MbusText.h"
#include "core/mbus/MBusDecoder.h"
#include "core/shell/InputFile.h"

namespace {

constexpr qint64 MaxTelegramFileBytes = qint64(1) << 20;

class MbusDecodeCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("mbus-decode"); }
    QString usage() const override { return QStringLiteral("mbus-decode (HEX | --file F) [--json]"); }
    QString summary() const override { return QStringLiteral("decode one M-Bus meter telegram (long frame)"); }

    int run(CliContext &c) override
    {
        const bool json = c.takeFlag(QStringLiteral("--json"));
        bool fromFile = false;
        const QString file = c.takeOption(QStringLiteral("--file"), &fromFile);
        QByteArray text;
        if (fromFile) {
            if (!c.args.isEmpty())
                return usageError(c);
            // A telegram is a few hundred bytes of hexadecimal text: the file is read whole up to a
            // cap, and only when it is a regular file (a FIFO or a device never stalls the command).
            const InputFile::Result in = InputFile::read(file, MaxTelegramFileBytes);
            if (!in.ok()) {
                *c.err << "Cannot read " << file << ": "
                       << (in.status == InputFile::Result::Missing ? QStringLiteral("it does not exist") : in.error)
                       << Qt::endl;
                return ExitRefused;
            }
            text = in.bytes;
        } else {
            if (c.args.isEmpty())
                return usageError(c);
            text = c.args.join(QLatin1Char(' ')).toLatin1();
        }
        QByteArray frame;
        if (!MBusDecoder::parseHex(text, frame)) {
            *c.err << "Not hexadecimal bytes." << Qt::endl;
            return ExitRefused;
        }
        TSlave_MBus meter;
        // JSON carries numbers in the C locale; the plain text follows the user's locale.
        const MBusDecoder::Context context = MBusDecoder::Context::now(json ? QLocale::c() : QLocale());
        if (!MBusDecoder::decodeTelegram(frame, meter, context)) {
            *c.err << "Not a valid M-Bus long frame (68 L L 68 ... CS 16)." << Qt::endl;
            return ExitRefused;
        }
        if (json)
            c.printJson(MBusDecoder::toJson(meter));
        else
            printMbusMeter(*c.out, meter);
        return ExitOk;
    }

private:
    int usageError(CliContext &c)
    {
        *c.err << "usage: cormander-cli " << usage() << Qt::endl;
        return ExitUsage;
    }
};

} // namespace

CORMANDER_CLI_COMMAND(MbusDecodeCommand)
