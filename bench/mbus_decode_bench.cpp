// Decodes every shared meter telegram repeatedly and reports telegrams per second.
//   bench_mbus_decode [FRAMES_DIR] [SECONDS]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include "core/mbus/MBusDecoder.h"

namespace {

// One pass over the telegrams, whole decoding and the meters freed again. Kept out of line so
// that a profiler can count it alone:
//   valgrind --tool=callgrind --toggle-collect='*decodePass*' bench_mbus_decode DIR 1
// (instructions per telegram = collected instructions / (calls of decodePass * telegrams)).
Q_NEVER_INLINE qint64 decodePass(const QList<QByteArray> &frames, const MBusDecoder::Context &context)
{
    qint64 count = 0;
    for (const QByteArray &frame : frames) {
        TSlave_MBus meter;
        MBusDecoder::decodeTelegram(frame, meter, context);
        count += meter.List_Var.size();
    }
    return count;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const QString dirPath = args.size() > 1 ? args.at(1)
                                            : QStringLiteral(CORMANDER_SHARED_DIR_DEFAULT) + QStringLiteral("/mbus-frames");
    const double seconds = args.size() > 2 ? args.at(2).toDouble() : 5.0;

    QList<QByteArray> frames;
    const QDir dir(dirPath);
    for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (name == QLatin1String("index.json") || !f.open(QIODevice::ReadOnly))
            continue;
        QByteArray frame;
        const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
        if (MBusDecoder::parseHex(o.value(QStringLiteral("frame_hex")).toString().toLatin1(), frame)
            && MBusDecoder::isValidLongFrame(frame))
            frames.append(frame);
    }
    if (frames.isEmpty()) {
        out << "no telegrams in " << dirPath << Qt::endl;
        return 1;
    }

    const MBusDecoder::Context context;  // C locale, stamps made once per run
    const qint64 limit = qint64(seconds * 1e9);

    // 1. Frame check and records with their scaled values and table entries (no texts).
    {
        std::vector<MBusDecoder::MBusRecord> records;
        qint64 telegrams = 0, count = 0;
        double checksum = 0;
        QElapsedTimer timer;
        timer.start();
        while (timer.nsecsElapsed() < limit) {
            for (const QByteArray &frame : frames) {
                if (!MBusDecoder::isValidLongFrame(frame))
                    continue;
                const auto *p = reinterpret_cast<const uchar *>(frame.constData());
                MBusDecoder::decodeRecordsRaw(p + MBusDecoder::RecordStart,
                                              MBusDecoder::recordLength(int(frame.size())), records);
                count += qint64(records.size());
                for (const auto &r : records)
                    checksum += r.value;
            }
            telegrams += frames.size();
        }
        const double elapsed = double(timer.nsecsElapsed()) / 1e9;
        out << "records with values:       " << qint64(double(telegrams) / elapsed) << " telegrams/s, "
            << qint64(double(count) / elapsed) << " records/s (" << checksum << ")" << Qt::endl;
    }

    // 2. Whole decoding into TSlave_MBus / TVariable_MBus with every text field.
    {
        qint64 telegrams = 0, count = 0;
        QElapsedTimer timer;
        timer.start();
        while (timer.nsecsElapsed() < limit) {
            count += decodePass(frames, context);
            telegrams += frames.size();
        }
        const double elapsed = double(timer.nsecsElapsed()) / 1e9;
        out << "meters with all texts:     " << qint64(double(telegrams) / elapsed) << " telegrams/s, "
            << qint64(double(count) / elapsed) << " records/s" << Qt::endl;
    }
    out << frames.size() << " telegrams from " << dirPath << Qt::endl;
    return 0;
}
