/*
 * Tests the mbus-decode command, which parses one M-Bus frame given as hex, either on the command
 * line or from a file. The frame is decoded into header fields and data records and printed as
 * JSON or text. The refusal rows cover usage errors, frames that are not hex, too short or have a
 * wrong checksum, and files that are missing, are not regular or are too large. Each run uses a
 * fresh temporary home.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "support/TestSupport.h"

using TestSupport::runCli;

namespace {
// Meter 12345678 of ABB at primary 5, water, one 8-digit BCD volume, then 1F.
const char *kFrame = "68 16 16 68 08 05 72 78 56 34 12 42 04 01 07 00 00 00 00 0C 13 78 56 34 12 1F 33 16";
} // namespace

class TestCliMbusDecode : public QObject {
    Q_OBJECT
private slots:
    void json()
    {
        QTemporaryDir home;
        // The whole frame is one argument of space-separated hex bytes.
        const auto r = runCli({"--home", home.path(), "mbus-decode", QString::fromLatin1(kFrame), "--json"});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        // more is true because the frame ends with the 1F record announcing more data.
        const QJsonObject header{{"primary", 5}, {"id", "12345678"}, {"manufacturer", "ABB"}, {"version", 1},
                                 {"medium", 7}, {"mediumText", "Water"}, {"accessNumber", 0}, {"status", 0},
                                 {"more", true}};
        // Each expected key is compared on its own, so extra keys in the output do not fail the
        // test.
        for (auto it = header.begin(); it != header.end(); ++it)
            QCOMPARE(o.value(it.key()), it.value());
        const QJsonArray records = o.value("records").toArray();
        // Two records: the BCD volume and the 1F marker, which is decoded as a record of its own.
        QCOMPARE(records.size(), 2);
        // The BCD bytes 78 56 34 12, least significant first, give 12345678. The volume VIF 0x13,
        // which is 19, puts three decimals on it, giving 12345.678 both as a number and as text.
        const QJsonObject first{{"dif", "0C"}, {"function", 0}, {"storage", 0}, {"tariff", 0}, {"subunit", 0},
                                {"dataField", "8 digit BCD"}, {"vif", 19}, {"description", "Volume m3"},
                                {"value", 12345.678}, {"valueText", "12345.678"}, {"errata", false},
                                {"error", ""}};
        QCOMPARE(records.at(0).toObject(), first);
        const QJsonObject more = records.at(1).toObject();
        QCOMPARE(more.value("dif").toString(), QStringLiteral("1F"));
        QCOMPARE(more.value("errata").toBool(), true);
        // The 1F record is flagged errata and carries the tool's Italian error text for unparsable
        // manufacturer data. Its value is a string, not a number.
        QCOMPARE(more.value("error").toString(), QStringLiteral("Errore Frame dati costruttore non analizzabili"));
        QVERIFY(more.value("value").isString());
    }

    void fileAndText()
    {
        QTemporaryDir home;
        const QString file = home.filePath("frame.hex");
        QVERIFY(TestSupport::writeFile(file, QByteArray(kFrame) + "\n"));
        // --file reads the same hex from a file with a trailing newline. Without --json the output
        // is labelled text lines.
        const auto r = runCli({"--home", home.path(), "mbus-decode", "--file", file});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("Identification:  12345678"), r.out.constData());
        QVERIFY(r.out.contains("Volume m3 = 12345"));
        QVERIFY(r.out.contains("More records:    yes"));
    }

    void refused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        // Usage errors, such as no frame or both a frame and --file, exit 2. Input that is read
        // but refused exits 1.
        QTest::newRow("no frame") << QStringList{"mbus-decode"} << 2;
        QTest::newRow("frame and file") << QStringList{"mbus-decode", "--file", "x", "E5"} << 2;
        QTest::newRow("not hex") << QStringList{"mbus-decode", "68 ZZ"} << 1;
        QTest::newRow("short frame") << QStringList{"mbus-decode", "10 40 FF 3F 16"} << 1;
        // The same frame as kFrame with only the checksum byte changed, from 33 to 34.
        QTest::newRow("bad checksum") << QStringList{"mbus-decode",
                                                     "68 16 16 68 08 05 72 78 56 34 12 42 04 01 07 00 00 00 00 0C 13 78 56 34 12 1F 34 16"}
                                      << 1;
        QTest::newRow("missing file") << QStringList{"mbus-decode", "--file", "/nonexistent/frame.hex"} << 1;
        // Read through the capped reader: refused at once, never waited on or read whole.
        QTest::newRow("FIFO") << QStringList{"mbus-decode", "--file", "@fifo"} << 1;
        QTest::newRow("device") << QStringList{"mbus-decode", "--file", "/dev/zero"} << 1;
        QTest::newRow("folder") << QStringList{"mbus-decode", "--file", "/"} << 1;
        QTest::newRow("huge") << QStringList{"mbus-decode", "--file", "@huge"} << 1;
    }
    void refused()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QTemporaryDir home;
        // The placeholders become real paths in the home. @fifo becomes a FIFO made with mkfifo,
        // which would block a plain read, and @huge becomes a sparse file resized to 1 << 32
        // bytes, 4 GiB, without writing it.
        for (QString &a : args) {
            if (a == "@fifo") {
                a = home.filePath("fifo");
                QCOMPARE(::mkfifo(QFile::encodeName(a).constData(), 0600), 0);
            }
            if (a == "@huge") {
                a = home.filePath("huge");
                QFile f(a);
                QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(1) << 32));
            }
        }
        // The guard only keeps a hang from stalling the suite.
        const auto r = runCli(QStringList{"--home", home.path()} + args, 20000);
        QCOMPARE(r.exitCode, exitCode);
        // Every refusal explains itself on stderr and prints nothing on stdout.
        QVERIFY(!r.err.isEmpty());
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliMbusDecode)
#include "tst_cli_mbus_decode.moc"
