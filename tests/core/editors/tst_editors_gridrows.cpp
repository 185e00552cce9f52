#include <QTest>

#include "core/editors/GridRows.h"

class TestEditorsGridRows : public QObject {
    Q_OBJECT
private slots:
    void rowsInUseStopAtTheFirstEmptyKey()
    {
        const GridRows::Rows rows{{"Y", "1"}, {"Y", " 2 "}, {"Y", "  "}, {"Y", "4"}, {"Y", ""}, {"N", "6"}};
        QCOMPARE(GridRows::rowsInUse(rows, 1), 2);
        QCOMPARE(GridRows::rowsAfterFirstEmpty(rows, 1), 2);
        QCOMPARE(GridRows::rowsInUse(rows, 0), 6);
        QCOMPARE(GridRows::rowsAfterFirstEmpty(rows, 0), 0);
        QCOMPARE(GridRows::rowsInUse({}, 0), 0);
    }

    void pasteDecision_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QStringList>("clip");
        QTest::addColumn<QStringList>("target");
        QTest::addColumn<int>("decision");
        QTest::newRow("no copy") << false << QStringList{"Y", "a"} << QStringList{"", ""} << int(GridRows::Paste::NoCopy);
        QTest::newRow("shape") << true << QStringList{"Y"} << QStringList{"", ""} << int(GridRows::Paste::WrongShape);
        QTest::newRow("empty row") << true << QStringList{"Y", "a"} << QStringList{"", " "} << int(GridRows::Paste::Paste);
        QTest::newRow("only check box") << true << QStringList{"Y", "a"} << QStringList{"Y", ""} << int(GridRows::Paste::Paste);
        QTest::newRow("used row") << true << QStringList{"Y", "a"} << QStringList{"N", "b"} << int(GridRows::Paste::AskOverwrite);
    }

    void pasteDecision()
    {
        QFETCH(bool, valid);
        QFETCH(QStringList, clip);
        QFETCH(QStringList, target);
        QFETCH(int, decision);
        QCOMPARE(int(GridRows::pasteDecision(valid, clip, target, {true, false})), decision);
    }

    void csvLines()
    {
        const GridRows::Rows rows{{"1", "a", "x"}, {"2", "multi\nline", "y"}, {"3", "", "z"}, {"4", "d", "w"}};
        QCOMPARE(GridRows::csv({"N1", "N2", "N3"}, rows, {true, true, false}, 1),
                 QByteArray("N1;N2;\r\n1;a;\r\n2;\"multi\nline\";\r\n"));
        QCOMPARE(GridRows::csvCell("say \"hi\""), QStringLiteral("say \"hi\""));
        QCOMPARE(GridRows::csvCell("a;\"b\""), QStringLiteral("\"a;\"\"b\"\"\""));
    }

    void tabSeparatedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<GridRows::Rows>("block");
        QTest::newRow("nothing") << "" << GridRows::Rows{};
        QTest::newRow("one empty cell") << "\n" << GridRows::Rows{{""}};
        QTest::newRow("without a last line end") << "a\tb" << GridRows::Rows{{"a", "b"}};
        QTest::newRow("spreadsheet lines") << "a\t b \r\n\tc\r\n" << GridRows::Rows{{"a", " b "}, {"", "c"}};
        QTest::newRow("old line ends") << "1\r2\r" << GridRows::Rows{{"1"}, {"2"}};
        QTest::newRow("an empty line inside") << "1\n\n3\n" << GridRows::Rows{{"1"}, {""}, {"3"}};
        QTest::newRow("ragged") << "1\t2\t3\n4\n" << GridRows::Rows{{"1", "2", "3"}, {"4"}};
    }

    void tabSeparatedText()
    {
        QFETCH(QString, text);
        QFETCH(GridRows::Rows, block);
        QCOMPARE(GridRows::parseTsv(text), block);
        // What the grid copies reads back as the same block.
        if (!block.isEmpty())
            QCOMPARE(GridRows::parseTsv(GridRows::tsv(block)), block);
    }
};

QTEST_GUILESS_MAIN(TestEditorsGridRows)
#include "tst_editors_gridrows.moc"
