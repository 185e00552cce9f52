/*
 * Tests for the row-table helpers of GridRows. They cover counting the rows in use by a key
 * column, choosing what a paste does, and the semicolon CSV export and import. The CSV tests check
 * both directions: what csv writes, fromCsv and parseCsv must read back unchanged, including
 * quoting, apostrophe formula marks and 8-bit text, and a refused export or import leaves its
 * output untouched. The last tests cover tab-separated text as the grid copies and pastes it.
 */
#include <QTest>

#include "core/editors/GridRows.h"

class TestEditorsGridRows : public QObject {
    Q_OBJECT
private slots:
    // With key column 1, rows in use stop at index 2, whose key is blank after trimming, so the
    // count is 2 although later rows are filled; " 2 " counts as used. Column 0 has no blank key,
    // so all 6 rows are in use and rowsAfterFirstEmpty gives 0.
    void rowsInUseStopAtTheFirstEmptyKey()
    {
        const GridRows::Rows rows{{"Y", "1"}, {"Y", " 2 "}, {"Y", "  "}, {"Y", "4"}, {"Y", ""}, {"N", "6"}};
        QCOMPARE(GridRows::rowsInUse(rows, 1), 2);
        QCOMPARE(GridRows::rowsAfterFirstEmpty(rows, 1), 2);
        QCOMPARE(GridRows::rowsInUse(rows, 0), 6);
        QCOMPARE(GridRows::rowsAfterFirstEmpty(rows, 0), 0);
        QCOMPARE(GridRows::rowsInUse({}, 0), 0);
    }

    // NoCopy when no row was copied, WrongShape when the cell counts differ. A target that is
    // blank, or filled only in the first cell (the one marked true in the mask the test passes),
    // is pasted over. Text in any other cell means asking first.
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

    // Key column 1 ends the export at row "3", whose key is empty, so row "4" is not written
    // either. The third column is hidden. Every cell is followed by a semicolon, lines end in CR
    // LF, and a cell holding a line break is quoted.
    void csvLines()
    {
        const GridRows::Rows rows{{"1", "a", "x"}, {"2", "multi\nline", "y"}, {"3", "", "z"}, {"4", "d", "w"}};
        QByteArray bytes;
        QString error;
        QVERIFY(GridRows::csv({"N1", "N2", "N3"}, rows, {true, true, false}, 1, &bytes, &error));
        QCOMPARE(bytes, QByteArray("N1;N2;\r\n1;a;\r\n2;\"multi\nline\";\r\n"));
        // Quotes inside a cell are doubled and the cell is wrapped in quotes; a semicolon inside a
        // cell also forces quoting.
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
        // What a spreadsheet would take for a formula, and numbers, which it would not.
        QTest::newRow("formula starts") << GridRows::Rows{{"Y", "1", "=cmd"}, {"Y", "2", "+1+1"}, {"Y", "3", "-2-1"},
                                                          {"Y", "4", "@x"}, {"Y", "5", "\tx"}, {"Y", "6", "\rx"},
                                                          {"Y", "7", "=a;b"}, {"Y", "8", "=\"q\""}};
        QTest::newRow("numbers") << GridRows::Rows{{"Y", "+1", "-2"}, {"Y", "-2", "+1"}, {"Y", "3", "-2.5"}};
        // Text that already begins with an apostrophe must come back unchanged, so the import
        // removes a leading apostrophe only where the export would have added one.
        QTest::newRow("apostrophes") << GridRows::Rows{{"Y", "1", "'=cmd"}, {"Y", "2", "''=cmd"}, {"Y", "3", "'abc"},
                                                       {"Y", "4", "'"}, {"Y", "5", "'-2"}, {"Y", "6", "=-2"}};
        QTest::newRow("8-bit") << GridRows::Rows{{"Y", "1", "Gr\u00f6\u00dfe"}, {"Y", "2", "\u20ac \u2030"}};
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
        QByteArray bytes;
        QString error;
        QVERIFY2(GridRows::csv(headers, table, visible, 1, &bytes, &error), qPrintable(error));
        GridRows::Rows back;
        QVERIFY2(GridRows::fromCsv(bytes, headers, visible, {"Y", "", "", "def"}, 10, &back, &error), qPrintable(error));
        QCOMPARE(back.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(back.at(i), rows.at(i) + GridRows::Row{"def"});
    }

    // The cells as the export writes them: the apostrophe only in front of what a spreadsheet
    // would run as a formula.
    void csvFormulaMark_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        // An apostrophe is added before a leading =, @, tab or CR, and before a + or - that does
        // not start a plain number. A leading apostrophe gets another only when the rest would be
        // marked itself. Cells with a semicolon or a CR are quoted around the mark, and a blank
        // before = prevents marking.
        QTest::newRow("=cmd") << "=cmd" << "'=cmd";
        QTest::newRow("+1 a number") << "+1" << "+1";
        QTest::newRow("-2 a number") << "-2" << "-2";
        QTest::newRow("-2.5 a number") << "-2.5" << "-2.5";
        QTest::newRow("+1+1") << "+1+1" << "'+1+1";
        QTest::newRow("-A1") << "-A1" << "'-A1";
        QTest::newRow("- alone") << "-" << "'-";
        QTest::newRow("@x") << "@x" << "'@x";
        QTest::newRow("tab") << "\tx" << "'\tx";
        QTest::newRow("carriage return") << "\rx" << "\"'\rx\"";
        QTest::newRow("with a separator") << "=1;2" << "\"'=1;2\"";
        QTest::newRow("apostrophe then formula") << "'=cmd" << "''=cmd";
        QTest::newRow("apostrophe then text") << "'abc" << "'abc";
        QTest::newRow("apostrophe then number") << "'-2" << "'-2";
        QTest::newRow("plain") << "abc" << "abc";
        QTest::newRow("inner =") << "a=b" << "a=b";
        QTest::newRow("blank first") << " =x" << " =x";
    }

    void csvFormulaMark()
    {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        QCOMPARE(GridRows::csvCell(text), cell);
        GridRows::Rows lines;
        QString error;
        // The written cell plus ";\r\n" must parse back to the original text, so only the added
        // apostrophe is removed.
        QVERIFY(GridRows::parseCsv(cell.toLatin1() + ";\r\n", &lines, &error));
        QCOMPARE(lines, GridRows::Rows{{text}});
    }

    // The import reads UTF-8 (with or without its byte-order mark) when the bytes are UTF-8,
    // else the 8-bit code page.
    void csvEncodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString groesse = QStringLiteral("Gr\u00f6\u00dfe");
        QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xb6\xc3\x9f" "e;") << groesse;
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbfGr\xc3\xb6\xc3\x9f" "e;") << groesse;
        QTest::newRow("Windows-1252") << QByteArray("Gr\xf6\xdf" "e;") << groesse;
        QTest::newRow("Windows-1252 euro") << QByteArray("\x80 5;") << QStringLiteral("\u20ac 5");
        QTest::newRow("UTF-8 CJK") << QByteArray("\xe6\xb8\xa9\xe5\xba\xa6;") << QStringLiteral("\u6e29\u5ea6");
        QTest::newRow("ASCII") << QByteArray("abc;") << "abc";
    }

    void csvEncodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        GridRows::Rows lines;
        QString error;
        // A single cell with its trailing separator parses to one row of one cell; the trailing
        // semicolon adds no empty cell.
        QVERIFY(GridRows::parseCsv(bytes + "\r\n", &lines, &error));
        QCOMPARE(lines, GridRows::Rows{{text}});
    }

    // A text the code page cannot hold is refused, naming its row and column, rather than
    // written as another character.
    void csvTextOutsideTheCodePage_data()
    {
        QTest::addColumn<GridRows::Rows>("rows");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QString>("message");
        // Rows and columns in the message count from 1 and the column is named by its header; a
        // header that cannot be encoded is reported on its own.
        const QString tail = " holds characters that the CSV file's code page (Windows-1252) cannot hold. "
                             "Nothing has been written.";
        QTest::newRow("row 2") << GridRows::Rows{{"Y", "1", "ok"}, {"Y", "2", "\u6e29\u5ea6"}}
                               << QStringList{"Enable", "Key", "Mnemonic"}
                               << "Error! Row 2, column \"Mnemonic\": the text \"\u6e29\u5ea6\"" + tail;
        QTest::newRow("key column") << GridRows::Rows{{"Y", "\u2460", "ok"}} << QStringList{"Enable", "Key", "Mnemonic"}
                                    << "Error! Row 1, column \"Key\": the text \"\u2460\"" + tail;
        QTest::newRow("header") << GridRows::Rows{{"Y", "1", "ok"}} << QStringList{"Enable", "Key", "\u540d"}
                                << "Error! The header \"\u540d\"" + tail;
    }

    void csvTextOutsideTheCodePage()
    {
        QFETCH(GridRows::Rows, rows);
        QFETCH(QStringList, headers);
        QFETCH(QString, message);
        QByteArray bytes("kept");
        QString error;
        // bytes must still hold "kept" after a refusal, so csv writes its output only after every
        // written cell has been encoded.
        QVERIFY(!GridRows::csv(headers, rows, {true, true, true}, 1, &bytes, &error));
        QCOMPARE(error, message);
        QCOMPARE(bytes, QByteArray("kept"));
        // A hidden column is not written, so not refused.
        QVERIFY(GridRows::csv({"Enable", "Key", "Mnemonic"}, {{"Y", "1", "\u6e29"}}, {true, true, false}, 1, &bytes, &error));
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
        // rows must still be {keep} after each refusal, so fromCsv replaces them only when the
        // whole import succeeds.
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
        // Cells split on tabs, and lines on CR LF, LF or a lone CR. A final line end adds no row,
        // but a lone "\n" gives one empty cell. Blanks inside cells are kept, and each row keeps
        // its own cell count.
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
