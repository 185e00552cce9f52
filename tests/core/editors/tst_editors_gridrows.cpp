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
        QCOMPARE(GridRows::csvCell("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\""));
        QCOMPARE(GridRows::csvCell("a;\"b\""), QStringLiteral("\"a;\"\"b\"\"\""));
    }

    // What the export writes, the import reads back: cells with separators, quotes, line
    // breaks, blanks and 8-bit characters; hidden cells take the new-row values.
    void csvRoundTrip_data()
    {
        QTest::addColumn<GridRows::Rows>("rows");
        QTest::newRow("plain") << GridRows::Rows{{"Y", "1", "a"}, {"N", "2", ""}};
        QTest::newRow("separators") << GridRows::Rows{{"Y", "1", "a;b"}, {"Y", "2", ";"}};
        QTest::newRow("quotes") << GridRows::Rows{{"Y", "1", "\"q\""}, {"Y", "2", "say \"hi\""}, {"Y", "3", "\""}};
        QTest::newRow("line breaks") << GridRows::Rows{{"Y", "1", "a\r\nb"}, {"Y", "2", "c\nd"}};
        QTest::newRow("blanks and accents") << GridRows::Rows{{"Y", "1", "  caf\u00e9 "}, {"Y", "2", "\u00b0C"}};
    }

    void csvRoundTrip()
    {
        QFETCH(GridRows::Rows, rows);
        // Cells: Enable, key, text, a hidden cell.
        GridRows::Rows table;
        for (const GridRows::Row &r : rows)
            table.append(r + GridRows::Row{"hidden"});
        const QStringList headers{"Enable", "Key", "Text", "Hidden"};
        const QList<bool> visible{true, true, true, false};
        const QByteArray bytes = GridRows::csv(headers, table, visible, 1);
        GridRows::Rows back;
        QString error;
        QVERIFY2(GridRows::fromCsv(bytes, headers, visible, {"Y", "", "", "def"}, 10, &back, &error), qPrintable(error));
        QCOMPARE(back.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(back.at(i), rows.at(i) + GridRows::Row{"def"});
    }

    void csvRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QByteArray() << "Error! Line 1 of the CSV file must hold the headers of the table: A;B;";
        QTest::newRow("other headers") << QByteArray("A;C;\r\n1;2;\r\n")
                                       << "Error! Line 1 of the CSV file must hold the headers of the table: A;B;";
        QTest::newRow("hidden header") << QByteArray("A;B;H;\r\n")
                                       << "Error! Line 1 of the CSV file must hold the headers of the table: A;B;";
        QTest::newRow("cell count") << QByteArray("A;B;\r\n1;2;\r\n1;2;3;\r\n")
                                    << "Error! Line 3 of the CSV file holds 3 cells, the table 2 columns.";
        QTest::newRow("too many rows") << QByteArray("A;B;\r\n1;2;\r\n1;2;\r\n1;2;\r\n")
                                       << "Error! Line 4 of the CSV file is one row too many: the table holds 2 rows.";
        QTest::newRow("open quote") << QByteArray("A;B;\r\n1;\"2;\r\n")
                                    << "Error! The quoted cell opened on line 2 of the CSV file is not closed.";
    }

    void csvRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        GridRows::Rows rows{{"keep"}};
        QString message;
        QVERIFY(!GridRows::fromCsv(bytes, {"A", "B", "H"}, {true, true, false}, {}, 2, &rows, &message));
        QCOMPARE(message, error);
        QCOMPARE(rows, GridRows::Rows{{"keep"}});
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
