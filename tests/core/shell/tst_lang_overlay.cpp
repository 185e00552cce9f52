/*
 * Checks how LanguageTable turns "STRn = text" lines into entries, lays them over the built-in
 * English texts, decodes raw file bytes by their byte-order mark, and picks a language file from a
 * folder. The parseLine rows give the index and text each line must yield, or -1 where no entry
 * may come out. The other tests chain decode into overlay, and the block-reading test holds
 * overlayFile to the result of decoding and overlaying the whole file at once. Each test builds
 * its own tables and temporary folders, so nothing carries over from one test to the next.
 */
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "core/shell/LanguageTable.h"
#include "support/TestSupport.h"

namespace {

// Quote mark for values: the rows below show that text between two pilcrows keeps its leading and
// trailing blanks, which would otherwise be trimmed.
const QString Pilcrow = QString(QChar(0x00B6));

// Encodes text as UTF-16 behind a byte-order mark, one QChar at a time, so a character beyond 16
// bits goes out as the two surrogate units QString already holds; e.g. 'A' gives FF FE 41 00
// little-endian and FE FF 00 41 big-endian.
QByteArray utf16(const QString &text, bool littleEndian)
{
    // The mark comes first because decode picks the byte order from it; without it the bytes would
    // be read as Windows-1252.
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (QChar c : text) {
        const char lo = char(c.unicode() & 0xFF);
        const char hi = char(c.unicode() >> 8);
        if (littleEndian)
            bytes.append(lo).append(hi);
        else
            bytes.append(hi).append(lo);
    }
    return bytes;
}

} // namespace

class TestLangOverlay : public QObject {
    Q_OBJECT
private slots:
    void parseLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("index");  // -1: the line is skipped
        QTest::addColumn<QString>("text");
        QTest::newRow("blank before and after =") << "STR12 = x" << 12 << "x";
        QTest::newRow("no blank before = drops a digit") << "STR12= x" << 1 << "x";
        QTest::newRow("blank after STR") << "STR 12 = x" << 12 << "x";
        QTest::newRow("surrounding blanks and CR") << "   STR12 = x  \r" << 12 << "x";
        QTest::newRow("tab before =") << "STR12\t=\tx" << 12 << "x";
        // A "$" before the digits makes the index hexadecimal: $10 is 16.
        QTest::newRow("hexadecimal index") << "STR$10 = x" << 16 << "x";
        QTest::newRow("first index") << "STR0 = zero" << 0 << "zero";
        // Together with the rows below this bounds the accepted indices to 0..2099; anything
        // outside gives no entry rather than being clamped.
        QTest::newRow("last index") << "STR2099 = last" << 2099 << "last";
        QTest::newRow("index 2100") << "STR2100 = x" << -1 << "";
        QTest::newRow("negative index") << "STR-1 = x" << -1 << "";
        // Too large for an int, so it must be rejected rather than wrap around to some valid
        // index.
        QTest::newRow("huge index") << "STR99999999999 = x" << -1 << "";
        QTest::newRow("index not a number") << "STRab = x" << -1 << "";
        QTest::newRow("no index") << "STR = x" << -1 << "";
        QTest::newRow("no =") << "STR12 x" << -1 << "";
        QTest::newRow("lower-case str") << "str12 = x" << -1 << "";
        QTest::newRow("comment line") << "; STR12 = x" << -1 << "";
        // An empty or all-blank value yields no entry, so an overlay keeps the text already there
        // (see overlayRules).
        QTest::newRow("empty value") << "STR12 =" << -1 << "";
        QTest::newRow("blank value") << "STR12 =    " << -1 << "";
        QTest::newRow("value keeps later =") << "STR12 = a = b" << 12 << "a = b";
        // "/#/" starts a remark: everything from it on is cut and the rest trimmed, leaving
        // "Text".
        QTest::newRow("remark cut") << "STR12 = Text /#/ a remark" << 12 << "Text";
        // Once the remark is cut the value is empty, so the line is skipped like an empty one.
        QTest::newRow("only a remark keeps the entry") << "STR12 = /#/ remark" << -1 << "";
        QTest::newRow("pilcrows keep blanks") << QString("STR88 = " + Pilcrow + " PROFIBUS " + Pilcrow) << 88
                                              << " PROFIBUS ";
        // Anything after the closing pilcrow is dropped.
        QTest::newRow("text after closing pilcrow") << QString("STR88 = " + Pilcrow + " A " + Pilcrow + "tail") << 88
                                                    << " A ";
        // Without a closing pilcrow the text after the opening one is taken to the end of the
        // line.
        QTest::newRow("no closing pilcrow") << QString("STR88 = " + Pilcrow + " A") << 88 << " A";
        // The remark is cut before the pilcrows are looked at, so the closing pilcrow after "/#/"
        // is never seen and the value is " A" with its leading blank.
        QTest::newRow("remark before pilcrow rule") << QString("STR88 = " + Pilcrow + " A /#/ B " + Pilcrow) << 88
                                                    << " A";
        // A pilcrow that does not open the value is plain text and stays in it.
        QTest::newRow("pilcrow inside value") << QString("STR7 = a" + Pilcrow + "b") << 7 << QString("a" + Pilcrow + "b");
    }

    // A skipped row only checks that no entry came out; otherwise both the index and the exact
    // text must match.
    void parseLine()
    {
        QFETCH(QString, line);
        QFETCH(int, index);
        QFETCH(QString, text);
        const auto entry = LanguageTable::parseLine(line);
        if (index < 0) {
            QVERIFY(!entry.has_value());
            return;
        }
        QVERIFY(entry.has_value());
        QCOMPARE(entry->index, index);
        QCOMPARE(entry->text, text);
    }

    // Traces one overlay call through empty values, duplicates, out-of-range indices and every
    // kind of line break.
    void overlayRules()
    {
        LanguageTable table;
        // English texts are taken before the overlay so they can be compared after it.
        const QString english12 = table.text(12);
        const QString english45 = table.text(45);
        const int applied = table.overlay(QStringLiteral("Italian\n"
                                                         "STR43 = primo\n"
                                                         "STR12 =\n"          // empty: entry stays
                                                         "STR43 = secondo\n"  // later line wins
                                                         "STR2100 = fuori\n"
                                                         "STR-1 = fuori\r\n"
                                                         "STR0 = Inizio\rSTR1 = Passo 1"));  // CR alone ends a line
        // Four lines count: both STR43 lines, STR0 and STR1. The header, the empty STR12 and the
        // two out-of-range lines count nothing, so a repeated index is counted once per line.
        QCOMPARE(applied, 4);
        QCOMPARE(table.text(43), QStringLiteral("secondo"));
        QCOMPARE(table.text(12), english12);
        QCOMPARE(table.text(45), english45);  // a partial file leaves the rest in English
        QCOMPARE(table.text(0), QStringLiteral("Inizio"));
        QCOMPARE(table.text(1), QStringLiteral("Passo 1"));
        // However many lines an overlay applies, the table keeps exactly Size entries.
        QCOMPARE(table.texts().size(), LanguageTable::Size);
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Mixes a Latin-1 letter, a character that Windows-1252 has but Latin-1 lacks, and one
        // that only the Unicode encodings can carry, so each mark must really switch the decoder.
        const QString sample = QStringLiteral("STR5 = Caf\u00E9 \u20AC \u4E2D");
        QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF") + sample.toUtf8() << sample;
        QTest::newRow("utf-16le mark") << utf16(sample, true) << sample;
        QTest::newRow("utf-16be mark") << utf16(sample, false) << sample;
        // Without a mark the bytes are read as Windows-1252: 0x80 becomes the euro sign, 0x9C
        // becomes œ, and 0x81, which 1252 leaves unassigned, becomes U+0081.
        QTest::newRow("windows-1252") << QByteArray("STR5 = Caf\xE9 \x80 \x9C \x81") << QStringLiteral("STR5 = Caf\u00E9 \u20AC \u0153 \u0081");
        // UTF-8 is not guessed from the bytes: without a mark the two bytes of é become two
        // separate characters.
        QTest::newRow("utf-8 without mark is read as 1252") << QByteArray("\xC3\xA9") << QStringLiteral("\u00C3\u00A9");
    }

    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(LanguageTable::decode(bytes), text);
    }

    // A UTF-16 file cut in the middle must still deliver every complete line; for the cut line
    // only its whole characters are checked, so whatever decode makes of the stray byte is left
    // open.
    void truncatedUtf16KeepsTheWholeLines()
    {
        QByteArray bytes = utf16(QStringLiteral("STR5 = cinque\r\nSTR6 = sei"), true);
        bytes.chop(1);  // the last character is cut in half
        LanguageTable table;
        table.overlay(LanguageTable::decode(bytes));
        QCOMPARE(table.text(5), QStringLiteral("cinque"));
        QVERIFY(table.text(6).startsWith(QStringLiteral("se")));
        // A lone high surrogate at the end.
        QByteArray odd = utf16(QStringLiteral("STR7 = x"), true) + QByteArray("\x3D\xD8");
        table.overlay(LanguageTable::decode(odd));
        // As above, the check stops at the last whole character.
        QVERIFY(table.text(7).startsWith(QLatin1Char('x')));
    }

    // Entries must be found between random bytes, a 2 MiB line without "=" must be skipped, and a
    // 1 MiB value must be kept whole. The fixed seed makes the input the same on every run.
    void garbageAndLongLines()
    {
        QRandomGenerator random(20261213);
        QByteArray bytes;
        for (int i = 0; i < 200000; ++i)
            bytes.append(char(random.bounded(256)));
        // The leading newline ends whatever garbage line comes before, so the entry starts its own
        // line.
        bytes.append("\nSTR44 = buona riga\n");
        bytes.append(QByteArray(2 * 1024 * 1024, 'A'));  // one very long line without "="
        bytes.append("\nSTR46 = " + QByteArray(1024 * 1024, 'z') + "\n");
        for (int i = 0; i < 100000; ++i)
            bytes.append(char(random.bounded(256)));
        LanguageTable table;
        table.overlay(LanguageTable::decode(bytes));
        QCOMPARE(table.text(44), QStringLiteral("buona riga"));
        // The value keeps all 1024 * 1024 characters, so no length cap below that size cuts it.
        QCOMPARE(table.text(46).size(), 1024 * 1024);
        QCOMPARE(table.texts().size(), LanguageTable::Size);
    }

    // A file is read block by block and each line applied as it completes; the texts must be
    // those of the whole file decoded at once, wherever a block ends: inside a line, a
    // character of several bytes, a line break pair or the byte-order mark.
    void fileReadInBlocksAsAWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Every input is made several times this size, so block ends fall inside lines and inside
        // characters.
        const int block = 65536;
        QRandomGenerator random(20261214);
        QByteArray garbage;
        for (int i = 0; i < 3 * block; ++i)
            garbage.append(char(random.bounded(256)));
        // The file ends in the middle of garbage with no newline, so its last line is never
        // terminated.
        QTest::newRow("garbage between entries")
            << garbage + "\nSTR44 = buona riga\nSTR46 = " + QByteArray(3 * block, 'z') + "\r\n" + garbage.left(5000);
        // Entries whose lines cross the block ends at every offset of a two-byte character.
        QByteArray utf8("\xEF\xBB\xBF");
        // The values run from 1 to 997 two-byte characters, so every line ends at a different
        // offset. Every third line (i % 3 == 0) ends in CRLF, the rest in LF, and i % 2100 keeps
        // indices in range while repeating them, so later lines overwrite earlier ones.
        for (int i = 0; utf8.size() < 3 * block; ++i)
            utf8 += "STR" + QByteArray::number(i % 2100) + " = " + QString(i % 997 + 1, QChar(0x00E9)).toUtf8()
                    + (i % 3 ? "\n" : "\r\n");
        QTest::newRow("utf-8 across blocks") << utf8;
        QString wide;
        // UTF-16 lines holding 0 to 300 euro signs, a CJK character and a trailing pilcrow; the
        // pilcrow never opens the value, so it stays part of the text.
        for (int i = 0; wide.size() < block; ++i)
            wide += QStringLiteral("STR%1 = %2\u4E2D%3\r\n").arg(i % 2100).arg(QString(i % 301, QChar(0x20AC))).arg(Pilcrow);
        QTest::newRow("utf-16le across blocks") << utf16(wide, true);
        // One extra byte makes the length odd, so the last code unit is incomplete.
        QTest::newRow("utf-16be, odd end") << utf16(wide, false) + "\x00";
        // "STR9 = " is 7 bytes and the filler 65528, so the line takes 65535 bytes: the "\r" is
        // the last byte of the first 64 KiB and the "\n" the first byte of the next.
        QByteArray crlf = QByteArray(block - 8, 'x');
        crlf.prepend("STR9 = ");
        QTest::newRow("line break pair split") << crlf + "\r\nSTR10 = dieci";
        // toLatin1 makes the pilcrow the single byte 0xB6, which Windows-1252 decodes back into a
        // pilcrow. The quoted value runs over two blocks and holds control characters, and a
        // remark follows the closing pilcrow.
        QTest::newRow("long value with controls") << "STR11 = " + Pilcrow.toLatin1() + QByteArray(2 * block, 'c') + "\x01\x7F\tq"
                                                          + Pilcrow.toLatin1() + " /#/ remark";
        for (const char *tiny : {"", "\xEF", "\xEF\xBB", "\xFF\xFE", "\xFE\xFF\x00", "STR1 = 1"})
            QTest::addRow("tiny %d bytes", int(qstrlen(tiny))) << QByteArray(tiny);
    }

    // The same bytes go through the file path and through decode plus overlay in memory, and every
    // index must end up with the same text.
    void fileReadInBlocksAsAWhole()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Test.lng"));
        QVERIFY(TestSupport::writeFile(path, bytes));
        LanguageTable whole;
        whole.overlay(LanguageTable::decode(bytes));
        LanguageTable blocks;
        QString error;
        // On failure the error overlayFile reports becomes the test's message.
        QVERIFY2(blocks.overlayFile(path, &error), qPrintable(error));
        for (int i = 0; i < LanguageTable::Size; ++i)
            QCOMPARE(blocks.text(i), whole.text(i));
    }

    // build returns the language it actually used, and each call starts again from the built-in
    // texts before any file is overlaid.
    void buildFromTheLanguageFolder()
    {
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("LANGUAGE"));
        QVERIFY(TestSupport::writeFile(folder + QStringLiteral("/Test.lng"), "STR45 = Nome non valido\r\n"));
        QVERIFY(TestSupport::writeFile(folder + QStringLiteral("/English.lng"), "STR44 = Folder exists\r\n"));
        // Reference texts come from fresh tables, so nothing build does can change them.
        const QString english45 = LanguageTable().text(45);
        const QString english44 = LanguageTable().text(44);

        LanguageTable table;
        // Test.lng exists, so "Test" is returned and its entry replaces 45, while English.lng is
        // not applied on top of it (44 stays built-in).
        QCOMPARE(table.build(folder, QStringLiteral("Test")), QStringLiteral("Test"));
        QCOMPARE(table.text(45), QStringLiteral("Nome non valido"));
        QCOMPARE(table.text(44), english44);

        // A language without a file falls back to English, overlaid by English.lng; the
        // earlier overlay is gone.
        QCOMPARE(table.build(folder, QStringLiteral("Klingon")), QStringLiteral("English"));
        QCOMPARE(table.text(45), english45);
        QCOMPARE(table.text(44), QStringLiteral("Folder exists"));

        // A name that would lead out of the folder is not followed.
        QVERIFY(TestSupport::writeFile(home.filePath(QStringLiteral("Outside.lng")), "STR45 = outside\n"));
        // "../Outside" would reach home/Outside.lng, which does exist; build still returns English
        // and entry 45 stays English.
        QCOMPARE(table.build(folder, QStringLiteral("../Outside")), QStringLiteral("English"));
        QCOMPARE(table.text(45), english45);

        // No folder at all: the built-in texts.
        QCOMPARE(table.build(home.filePath(QStringLiteral("missing")), QStringLiteral("Test")),
                 QStringLiteral("English"));
        QCOMPARE(table.texts(), LanguageTable::builtInEnglish());
    }
};

QTEST_GUILESS_MAIN(TestLangOverlay)
#include "tst_lang_overlay.moc"
