/*
 * Checks the GSD descriptor writer against stored model files, a table of ParGen.xml contents,
 * refusals, target-path naming and file replacement, and also checks the grammar checker used to
 * judge its output. Helpers in the anonymous namespace build a project folder with a ParGen.xml
 * inside a temporary directory, pass it to GsdWriter::write and split the result into CR LF lines
 * for comparison. Each slot ending in _data fills the rows that QTest then runs through its twin
 * slot, one run per row. GsdWriter::document builds the expected bytes in memory, so a written
 * file can be compared with what the writer produces directly.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/descriptors/GsdWriter.h"
#include "core/shell/LanguageTable.h"
#include "support/TestSupport.h"
#include "GsdSyntax.h"

namespace {

using Keys = QList<QPair<QString, QString>>;

// A project folder whose ParGen.xml holds exactly these elements (none: no file at all).
QString project(const QTemporaryDir &dir, const std::optional<Keys> &keys)
{
    // The folder lives inside the temporary directory and goes away with the QTemporaryDir the
    // caller keeps alive; mkpath also succeeds when the folder already exists.
    const QString folder = dir.filePath(QStringLiteral("P"));
    QDir().mkpath(folder);
    // An empty list still writes a file with an empty Par_Gen root; only std::nullopt leaves the
    // folder without ParGen.xml, which the refusal rows rely on.
    if (keys) {
        QByteArray xml = "<Par_Gen>\n";
        // Keys and values are written as given, one element per line in list order, with no
        // escaping.
        for (const auto &k : *keys)
            xml += "  <" + k.first.toUtf8() + ">" + k.second.toUtf8() + "</" + k.first.toUtf8() + ">\n";
        xml += "</Par_Gen>\n";
        TestSupport::writeFile(folder + QStringLiteral("/ParGen.xml"), xml);
    }
    return folder;
}

Keys sizes(const QString &nbIn, const QString &nbOut)
{
    // Every project carries PROFIBUS_SLAVE_ID_DEV 10, so the rows differ only in the two length
    // keys.
    Keys k{{"PROFIBUS_SLAVE_ID_DEV", "10"}};
    // A null QString (QString()) leaves the key out, while an empty non-null string would write an
    // empty element; the "keys missing" rows depend on this difference.
    if (!nbIn.isNull())
        k.append({"PROFIBUS_SLAVE_NB_IN", nbIn});
    if (!nbOut.isNull())
        k.append({"PROFIBUS_SLAVE_NB_OUT", nbOut});
    return k;
}

QStringList linesOf(const QByteArray &file)
{
    // Latin-1 maps each byte to one character, and splitting on CR LF alone leaves any stray LF
    // inside a line, where the comparisons will see it.
    QStringList l = QString::fromLatin1(file).split(QStringLiteral("\r\n"));
    // A file ending in CR LF splits into a last empty element, which is dropped here: "a\r\nb\r\n"
    // gives {a, b}.
    l.removeLast();
    return l;
}

QByteArray goodFile()
{
    // Type 23 with input length 130 and output length 64, so Max_Data_Len is 194; the checker rows
    // search this file for fragments, so each fragment must appear in it.
    return GsdWriter::document(23, {130, 64});
}

} // namespace

class TestDescriptorsGsd : public QObject {
    Q_OBJECT
private slots:
    // The files of a model written apart from the writer, for the same ParGen.xml read by
    // both types: type 23 takes its input length from NB_OUT, type 3 from NB_IN.
    void matchesTheModelFile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("fixture");
        // Both rows read the same ParGen.xml, NB_IN 64 and NB_OUT 130: type 23 gets input length
        // 130 from it and type 3 gets input length 64.
        QTest::newRow("type 23") << 23 << "gsd_type23_out130_in64.gsd";
        QTest::newRow("type 3") << 3 << "gsd_type3_out130_in64.gsd";
    }
    void matchesTheModelFile()
    {
        QFETCH(int, type);
        QFETCH(QString, fixture);
        QTemporaryDir dir;
        const QString folder = project(dir, sizes("64", "130"));
        const QString path = dir.filePath("out.gsd");
        // write reads ParGen.xml from the folder and creates path; when r.ok is false, r.message
        // holds the reason and is printed on failure.
        const DescriptorResult r = GsdWriter::write(type, folder, path);
        QVERIFY2(r.ok, qPrintable(r.message));
        const QByteArray written = TestSupport::readFile(path);
        const QByteArray expected = TestSupport::readFile(TestSupport::dataDir() + "/descriptors/" + fixture);
        // An empty fixture would leave nothing meaningful to compare, so it is rejected before the
        // comparisons.
        QVERIFY(!expected.isEmpty());
        // Comparing line lists first makes a mismatch point at the first differing line; the byte
        // comparison after it still catches what the split hides, such as line ends or bytes after
        // the last CR LF.
        QCOMPARE(linesOf(written), linesOf(expected));
        QCOMPARE(written, expected);
    }

    // Lengths, modules and their numbering over a table of ParGen.xml contents; every file
    // passes the syntax checker and keeps its 85-column header.
    void modulesFollowTheLengths_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("nbIn");
        QTest::addColumn<QString>("nbOut");
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<QStringList>("moduleLines");
        QTest::addColumn<QString>("lengths");   // Max_Module, Max_Input_Len, Max_Output_Len, Max_Data_Len

        // %1 is the port and module number, %2 the length byte and %3 the module number again;
        // .arg(n) fills %1, then .arg(a, b) fills %2 and %3. A length byte is the module's byte
        // count less one, so 0x3F is 64 bytes and 0x01 is 2.
        const QString di = QStringLiteral("Module=\"DI  (PORT%1)    \" 0x42,0x%2,0x00,0x%3");
        const QString dout = QStringLiteral("Module=\"DO  (PORT%1)    \" 0x82,0x%2,0x00,0x%3");
        // Type 23 takes its input from NB_OUT 130, as DI modules of 64, 64 and 2 bytes (0x3F,
        // 0x3F, 0x01), then its output from NB_IN 64 as one DO module (0x3F). That gives 4 modules
        // and 130 + 64 = 194, and 198 base lines plus 4 per module gives 214.
        QTest::newRow("23: the example") << 23 << "64" << "130" << 214
                                         << QStringList{di.arg(1).arg("3F", "01"), di.arg(2).arg("3F", "02"),
                                                        di.arg(3).arg("01", "03"), dout.arg(4).arg("3F", "04")}
                                         << "4 130 64 194";
        // Without modules the file keeps its 198 lines of fixed content and every length is 0.
        QTest::newRow("23: both 0") << 23 << "0" << "0" << 198 << QStringList{} << "0 0 0 0";
        // NB_IN 100 is type 23's output, split 64 + 36 (0x3F, 0x23); there are no DI modules, so
        // the DO modules are numbered from 1.
        QTest::newRow("23: input 0, DO from 1") << 23 << "100" << "0" << 206
                                                << QStringList{dout.arg(1).arg("3F", "01"), dout.arg(2).arg("23", "02")}
                                                << "2 0 100 100";
        // Absent keys read as 244 for type 23. Each side splits 64 + 64 + 64 + 52 (0x33), giving
        // eight modules numbered 1 to 8, with the DO modules after the DI ones.
        QTest::newRow("23: keys missing read 244") << 23 << QString() << QString() << 198 + 8 * 4
                                                   << QStringList{di.arg(1).arg("3F", "01"), di.arg(2).arg("3F", "02"),
                                                                  di.arg(3).arg("3F", "03"), di.arg(4).arg("33", "04"),
                                                                  dout.arg(5).arg("3F", "05"), dout.arg(6).arg("3F", "06"),
                                                                  dout.arg(7).arg("3F", "07"), dout.arg(8).arg("33", "08")}
                                                   << "8 244 244 488";
        // NB_OUT "abc" is not a number and reads as 244 on the input side, while NB_IN 12 gives
        // one DO module of 12 bytes (0x0B); 244 + 12 = 256.
        QTest::newRow("23: not a number reads 244") << 23 << "12" << "abc" << 198 + 5 * 4
                                                    << QStringList{di.arg(1).arg("3F", "01"), di.arg(2).arg("3F", "02"),
                                                                   di.arg(3).arg("3F", "03"), di.arg(4).arg("33", "04"),
                                                                   dout.arg(5).arg("0B", "05")}
                                                    << "5 244 12 256";
        // Type 3 reads absent keys as 0, not 244, so no module is written.
        QTest::newRow("3: keys missing read 0") << 3 << QString() << QString() << 198 << QStringList{} << "0 0 0 0";
        // 64 bytes fill exactly one module, and a single byte of output still makes a module with
        // length byte 0x00.
        QTest::newRow("3: exactly one module") << 3 << "64" << "1" << 206
                                               << QStringList{di.arg(1).arg("3F", "01"), dout.arg(2).arg("00", "02")}
                                               << "2 64 1 65";
        // 65 bytes need a second module for the one byte left over.
        QTest::newRow("3: one byte over a module") << 3 << "65" << "0" << 206
                                                   << QStringList{di.arg(1).arg("3F", "01"), di.arg(2).arg("00", "02")}
                                                   << "2 65 0 65";
        // "$F4" and "0xF4" are both read as hexadecimal 244, the largest length accepted (245 is
        // refused below), and give the same eight modules as the 244 row.
        QTest::newRow("3: hexadecimal, the limit") << 3 << "$F4" << "0xF4" << 198 + 8 * 4
                                                   << QStringList{di.arg(1).arg("3F", "01"), di.arg(2).arg("3F", "02"),
                                                                  di.arg(3).arg("3F", "03"), di.arg(4).arg("33", "04"),
                                                                  dout.arg(5).arg("3F", "05"), dout.arg(6).arg("3F", "06"),
                                                                  dout.arg(7).arg("3F", "07"), dout.arg(8).arg("33", "08")}
                                                   << "8 244 244 488";
    }
    void modulesFollowTheLengths()
    {
        QFETCH(int, type);
        QFETCH(QString, nbIn);
        QFETCH(QString, nbOut);
        QFETCH(int, lineCount);
        QFETCH(QStringList, moduleLines);
        QFETCH(QString, lengths);
        QTemporaryDir dir;
        const QString folder = project(dir, sizes(nbIn, nbOut));
        const QString path = dir.filePath("out.gsd");
        const DescriptorResult r = GsdWriter::write(type, folder, path);
        QVERIFY2(r.ok, qPrintable(r.message));
        const QByteArray file = TestSupport::readFile(path);
        // An empty string means the checker accepted the file; otherwise its fault text appears in
        // the failure output.
        QCOMPARE(GsdSyntax::check(file), QString());

        const QStringList lines = linesOf(file);
        QCOMPARE(lines.size(), lineCount);
        // Every byte must be 7-bit ASCII.
        for (char c : file)
            QVERIFY(uchar(c) < 0x80);
        // There may be no pair of bare LFs, and every LF must belong to a CR LF pair.
        QVERIFY(!file.contains("\n\n") && file.count('\n') == file.count("\r\n"));
        for (int i = 0; i < 21; ++i) {
            if (i != 0)
                QCOMPARE(lines.at(i).size(), 85);
            QVERIFY(lines.at(i).startsWith(';'));
        }
        QCOMPARE(lines.at(20), QStringLiteral(";") + QString(84, '*'));
        // Each of the two types has its own Ident_Number line, matched exactly, including the
        // spaces around '='.
        QVERIFY(lines.contains(type == 23 ? "Ident_Number = 0x3E91" : "Ident_Number = 0x3E96"));

        QStringList modules;
        // Module lines are collected in file order, so the comparison checks their sequence and
        // numbering, not only which lines are present.
        for (const QString &l : lines) {
            if (l.startsWith("Module="))
                modules << l;
        }
        QCOMPARE(modules, moduleLines);
        // The lengths column holds four numbers in the order named beside its addColumn.
        const QStringList v = lengths.split(' ');
        QVERIFY(lines.contains("Max_Module=" + v.at(0)));
        QVERIFY(lines.contains("Max_Input_Len=" + v.at(1)));
        QVERIFY(lines.contains("Max_Output_Len=" + v.at(2)));
        QVERIFY(lines.contains("Max_Data_Len=" + v.at(3)));
        // One slot per module, numbered like the modules, closing the file.
        const int slotCount = int(moduleLines.size());
        const qsizetype first = lines.indexOf("SlotDefinition");
        for (int s = 1; s <= slotCount; ++s)
            QCOMPARE(lines.at(first + s), QStringLiteral("Slot(%1) = \"Slot %1\" %1 %1").arg(s));
        // After the last slot only EndSlotDefinition and four empty lines may remain.
        QCOMPARE(lines.mid(first + slotCount + 1), QStringList({"EndSlotDefinition", "", "", "", ""}));
    }

    // Nothing is written when the lengths cannot be described: the message is the Set
    // Communication one of the key at fault.
    void refusals_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("parGen");
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("textIndex");
        // textIndex is the language-table index of the expected message; these rows use 335 when
        // ParGen.xml is absent or unreadable, 173 for an NB_IN fault and 174 for an NB_OUT fault.
        QTest::newRow("23: no ParGen.xml") << 23 << false << QByteArray() << 335;
        QTest::newRow("3: no ParGen.xml") << 3 << false << QByteArray() << 335;
        QTest::newRow("23: unreadable") << 23 << true << QByteArray("<Par_Gen><PROFIBUS") << 335;
        // The NB_IN rows sit just outside the accepted range: -1 below it for type 3, and 245
        // above the limit of 244 for type 23.
        QTest::newRow("3: NB_IN negative") << 3 << true
                                           << QByteArray("<P><PROFIBUS_SLAVE_NB_IN>-1</PROFIBUS_SLAVE_NB_IN></P>") << 173;
        QTest::newRow("23: NB_IN 245") << 23 << true
                                       << QByteArray("<P><PROFIBUS_SLAVE_NB_IN>245</PROFIBUS_SLAVE_NB_IN></P>") << 173;
        // NB_OUT is refused far above any usable length: the largest int for type 23, and 16400
        // for type 3 even with NB_IN at its limit of 244, so the fault lies with the NB_OUT key.
        QTest::newRow("23: NB_OUT huge") << 23 << true
                                         << QByteArray("<P><PROFIBUS_SLAVE_NB_OUT>2147483647</PROFIBUS_SLAVE_NB_OUT></P>")
                                         << 174;
        QTest::newRow("3: NB_OUT 16400") << 3 << true
                                         << QByteArray("<P><PROFIBUS_SLAVE_NB_IN>244</PROFIBUS_SLAVE_NB_IN>"
                                                       "<PROFIBUS_SLAVE_NB_OUT>16400</PROFIBUS_SLAVE_NB_OUT></P>")
                                         << 174;
    }
    void refusals()
    {
        QFETCH(int, type);
        QFETCH(bool, parGen);
        QFETCH(QByteArray, xml);
        QFETCH(int, textIndex);
        QTemporaryDir dir;
        // The folder starts without ParGen.xml; rows with parGen true then write their raw bytes,
        // which need not be well-formed XML.
        const QString folder = project(dir, std::nullopt);
        if (parGen)
            QVERIFY(TestSupport::writeFile(folder + "/ParGen.xml", xml));
        const QString path = dir.filePath("out.gsd");
        const DescriptorResult r = GsdWriter::write(type, folder, path);
        QVERIFY(!r.ok);
        // Only the unreadable row has a second line after the table text: the fixed prefix
        // followed by the reader's reason. The length check requires at least a few characters of
        // that reason, since the prefix after the table text is 28 characters.
        if (QTest::currentDataTag() == QByteArray("23: unreadable")) {
            QVERIFY2(r.message.startsWith(Lang::text(textIndex) + "\nParGen.xml cannot be read: "), qPrintable(r.message));
            QVERIFY(r.message.size() > Lang::text(textIndex).size() + 30);
        } else {
            QCOMPARE(r.message, Lang::text(textIndex));
        }
        // A refused write leaves no file at the target path.
        QVERIFY(!QFileInfo::exists(path));
    }

    void targetPath_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // ".gsd" is appended unless the file name ends with it in any letter case. The first
        // ".gsd" in the name must be its end, so "a.gsd.gsd" gains a third one, and a folder named
        // "dir.gsd" does not count.
        QTest::newRow("no extension") << "/p/station" << "/p/station.gsd";
        QTest::newRow("upper case kept") << "/p/STATION.GSD" << "/p/STATION.GSD";
        QTest::newRow("mixed case kept") << "/p/a.Gsd" << "/p/a.Gsd";
        QTest::newRow("not at the end") << "/p/a.gsd.txt" << "/p/a.gsd.txt.gsd";
        QTest::newRow("first occurrence decides") << "/p/a.gsd.gsd" << "/p/a.gsd.gsd.gsd";
        QTest::newRow("other extension") << "/p/a.txt" << "/p/a.txt.gsd";
        QTest::newRow("folder name ignored") << "/p/dir.gsd/station" << "/p/dir.gsd/station.gsd";
        // A name that is only ".gsd" already ends with it and is kept.
        QTest::newRow("only the extension") << "/p/.gsd" << "/p/.gsd";
    }
    void targetPath()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(GsdWriter::targetPath(chosen), written);
    }

    // An existing file is replaced whole; a file that cannot be written is named and nothing
    // of it is left.
    void writingReplacesOrFailsWhole()
    {
        QTemporaryDir dir;
        const QString folder = project(dir, sizes("10", "20"));
        const QString path = dir.filePath("out.gsd");
        // The old file is far longer than the new document, so a write that overwrote in place
        // without truncating would leave trailing 'x' bytes.
        QVERIFY(TestSupport::writeFile(path, QByteArray(20000, 'x')));
        QVERIFY(GsdWriter::write(3, folder, path).ok);
        // The written bytes must equal what document builds in memory for type 3 with input 10 and
        // output 20.
        QCOMPARE(TestSupport::readFile(path), GsdWriter::document(3, {10, 20}));

        // The parent folder does not exist, so this target cannot be created.
        const QString missing = dir.filePath("no-such-folder/out.gsd");
        const DescriptorResult r = GsdWriter::write(3, folder, missing);
        QVERIFY(!r.ok);
        // The message names the target in the platform's native separators, for example
        // backslashes on Windows.
        QVERIFY2(r.message.startsWith("Error! Cannot write " + QDir::toNativeSeparators(missing)), qPrintable(r.message));
        // The temporary directory must still hold only out.gsd from the first write among files
        // matching *.gsd*, so the failed write leaves no other such file there.
        QVERIFY(QDir(dir.path()).entryList({"*.gsd*"}, QDir::Files).size() == 1);
    }

    void onlyPROFIBUSSlavesWriteIt()
    {
        // Only types 3 and 23 write a GSD file here; the loop samples other types, including -1
        // and 99, and each must be refused.
        QVERIFY(GsdWriter::writesGsd(3));
        QVERIFY(GsdWriter::writesGsd(23));
        for (int type : {0, 8, 20, 31, 1018, 2004, -1, 99})
            QVERIFY2(!GsdWriter::writesGsd(type), qPrintable(QString::number(type)));
    }

    // The checker itself: each broken file is refused for its own fault.
    void syntaxCheckerRejectsBrokenFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("fault");
        // Each broken file is the good file with one fragment replaced at its first occurrence.
        const QByteArray good = goodFile();
        auto replaced = [&good](const QByteArray &from, const QByteArray &to) {
            QByteArray f = good;
            const qsizetype at = f.indexOf(from);
            // Every fragment must occur in the good file; Q_ASSERT checks this only in builds
            // without QT_NO_DEBUG.
            Q_ASSERT(at >= 0);
            return f.replace(at, from.size(), to);
        };
        QTest::newRow("unknown line") << replaced("Fail_Safe=1\r\n", "Fail_Safe=1\r\nthis is no keyword\r\n")
                                      << "not a line of the GSD grammar";
        // One line end turned into a bare LF must be reported as a line-end fault, even though the
        // line itself stays valid.
        QTest::newRow("LF line end") << replaced("Fail_Safe=1\r\n", "Fail_Safe=1\n") << "CR LF";
        QTest::newRow("module not closed") << replaced("3\r\nEndModule\r\n", "3\r\n") << "EndModule expected";
        QTest::newRow("text list not closed") << replaced("Text(5)  = \"50\"\r\nEndPrmText\r\n", "Text(5)  = \"50\"\r\n")
                                              << "not a text of a PrmText list";
        QTest::newRow("slot definition open at the end") << replaced("EndSlotDefinition\r\n", "") << "not closed";
        // Removing one of the module's four configuration bytes gives the count fault quoted.
        QTest::newRow("config bytes too few") << replaced("0x42,0x01,0x00,0x03", "0x42,0x01,0x03")
                                              << "the identifier declares 4 bytes but the module has 3";
        // Raising length byte 0x01 to 0x02 makes that module 3 bytes instead of 2, so the modules
        // sum to 131 against Max_Input_Len 130.
        QTest::newRow("config length disagrees") << replaced("0x42,0x01,0x00,0x03", "0x42,0x02,0x00,0x03")
                                                 << "Max_Input_Len is 130 but the modules give 131";
        // The good file has 4 modules and 194 data bytes (130 + 64), so 5 and 200 do not match.
        QTest::newRow("Max_Module wrong") << replaced("Max_Module=4", "Max_Module=5") << "Max_Module is 5";
        QTest::newRow("Max_Data_Len wrong") << replaced("Max_Data_Len=194", "Max_Data_Len=200") << "Max_Data_Len is 200";
        // Slot 4 is pointed at module 9, but the file has only 4 modules.
        QTest::newRow("slot names a missing module") << replaced("Slot(4) = \"Slot 4\" 4 4", "Slot(4) = \"Slot 4\" 4 9")
                                                     << "names module 9";
        QTest::newRow("unquoted string") << replaced("Vendor_Name = \"Tornav\"", "Vendor_Name = Tornav") << "not a value";
        QTest::newRow("text outside its list") << replaced("Fail_Safe=1\r\n", "Fail_Safe=1\r\nText(1)=\"x\"\r\n")
                                               << "outside its block";
        // The default 9 lies outside its declared range 1-5.
        QTest::newRow("default outside range") << replaced("Unsigned8 1 1-5", "Unsigned8 9 1-5") << "default outside its range";
        QTest::newRow("no #Profibus_DP") << replaced("#Profibus_DP\r\n", "") << "before #Profibus_DP";
    }
    void syntaxCheckerRejectsBrokenFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, fault);
        // The unchanged file must pass first, so any fault found below comes from the one replaced
        // fragment.
        QCOMPARE(GsdSyntax::check(goodFile()), QString());
        const QString found = GsdSyntax::check(file);
        QVERIFY2(found.contains(fault), qPrintable(found));
    }
};

// Generates main, which runs every private slot of the test object.
QTEST_MAIN(TestDescriptorsGsd)
#include "tst_descriptors_gsd.moc"
