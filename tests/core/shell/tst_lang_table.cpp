/*
 * Checks the built-in English table: the shape of its resource file, every text the documentation
 * quotes (read from a tab-separated case file), that each other entry is a one-blank filler, that
 * lookups out of range are empty, and that the named constants of LanguageIndex point at the
 * wording their windows expect. Each test that needs the case file reads it anew through
 * quotedCases. The data-driven tests compare against a freshly built LanguageTable, so no overlay
 * can change the result.
 */
#include <QFile>
#include <QSet>
#include <QTest>

#include "core/shell/LanguageIndex.h"
#include "core/shell/LanguageTable.h"
#include "support/TestSupport.h"

namespace {

// index<TAB>exact English wording, one line per text quoted by the system's documentation
// (with the windows' unindexed texts at their assigned places).
QList<QPair<int, QString>> quotedCases()
{
    QList<QPair<int, QString>> cases;
    QFile file(TestSupport::dataDir() + QStringLiteral("/lang/english_cases.tsv"));
    // A missing file yields an empty list, which quotedTexts_data turns into a failing row.
    if (!file.open(QIODevice::ReadOnly))
        return cases;
    // Split on '\n' only: a file with CRLF line ends would leave '\r' on every text, and the
    // comparisons would fail.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const int tab = line.indexOf('\t');
        // Skips lines without a tab and lines that start with one; the empty piece after the final
        // newline is dropped here too.
        if (tab <= 0)
            continue;
        cases.append({line.left(tab).toInt(), QString::fromUtf8(line.mid(tab + 1))});
    }
    return cases;
}

} // namespace

class TestLangTable : public QObject {
    Q_OBJECT
private slots:
    void builtInFileHasOneLinePerEntry()
    {
        QFile file(QStringLiteral(":/lang/english.txt"));
        LanguageTable::builtInEnglish();  // registers the resource
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // LF only, and a newline at the end, so the newline count below equals the number of
        // lines: one line per entry, and no entry can hold a line break.
        QVERIFY(!bytes.contains('\r'));
        QVERIFY(bytes.endsWith('\n'));
        QCOMPARE(bytes.count('\n'), qsizetype(LanguageTable::Size));
        QCOMPARE(LanguageTable::builtInEnglish().size(), LanguageTable::Size);
    }

    void quotedTexts_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        const auto cases = quotedCases();
        // text(-1) is empty, so this placeholder can never match its expected text, and a missing
        // case table fails instead of passing with no rows.
        if (cases.isEmpty())
            QTest::newRow("case table missing") << -1 << QStringLiteral("case table missing");
        for (const auto &c : cases)
            QTest::addRow("%d", c.first) << c.first << c.second;
    }

    void quotedTexts()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QCOMPARE(LanguageTable().text(index), text);
    }

    void everyOtherEntryIsAFiller()
    {
        QSet<int> quoted;
        for (const auto &c : quotedCases())
            quoted.insert(c.first);
        const LanguageTable table;
        int fillers = 0;
        for (int i = 0; i < LanguageTable::Size; ++i) {
            if (quoted.contains(i))
                continue;
            // A filler is exactly one blank; the index is given as the message when one is not.
            QVERIFY2(table.text(i) == QStringLiteral(" "), qPrintable(QString::number(i)));
            ++fillers;
        }
        // fillers counts only the unquoted indices in 0..Size-1, so the sum reaches Size only if
        // every quoted index also lies in that range.
        QCOMPARE(fillers + quoted.size(), LanguageTable::Size);
        // No text the windows rely on is a filler or holds a line break.
        for (int i : quoted) {
            QVERIFY(table.text(i) != QStringLiteral(" "));
            QVERIFY(!table.text(i).contains(QLatin1Char('\n')));
        }
    }

    void outsideTheTableIsEmpty()
    {
        const LanguageTable table;
        QVERIFY(table.text(-1).isEmpty());
        QVERIFY(table.text(LanguageTable::Size).isEmpty());
    }

    // The named indices point at the texts their windows expect.
    void assignedIndices_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("J1939 on request") << LangIndex::J1939Extra::ReceiveHeaderOnRequest << "On Request";
        QTest::newRow("J1939 on timer") << LangIndex::J1939Extra::TransmitHeaderOnTimer << "On Timer";
        QTest::newRow("NMEA second copy") << LangIndex::NmeaReceiveSingleFrame::MsgSumMinor9
                                          << "!! The Number Bytes plus Start Byte must be minor of 9";
        QTest::newRow("DeviceNet overlap") << LangIndex::DNetOffset::MsgByteOutOverlap
                                           << "Error in ByteOUT! The same byte of EtherNet/IP is used in two bytes DeviceNet";
        QTest::newRow("set communication group") << LangIndex::SetCommunication::GroupModbusTcpSlave
                                                 << " Modbus TCP Slave ";
        QTest::newRow("scan saved") << LangIndex::ScanDecode::MsgSaved
                                    << "Configuration saved! To do a new Scan press \"New Scan\" button otherwise "
                                       "press top-right \"X\" to close the page";
        QTest::newRow("new node id") << LangIndex::NewIdNode::Caption << "New Node ID";
        QTest::newRow("advanced exit") << LangIndex::AdvanceFunctions::BtnExit << "Exit";
    }

    void assignedIndices()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QCOMPARE(LanguageTable().text(index), text);
    }
};

QTEST_GUILESS_MAIN(TestLangTable)
#include "tst_lang_table.moc"
