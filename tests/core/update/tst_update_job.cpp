/*
 * Builds update jobs with UpdateJob for many device types and checks the XML it produces element
 * by element after parsing it back with QDomDocument. The helpers turn an element into ordered
 * lists of tag names or "name=text" strings, so whole operations are compared at once and any
 * change of child order fails. kFolders fixes the program and project folders, so every expected
 * file path is predictable. Further tests cover the updater's program name, the command line of
 * the types without a job file, the protection codes, the map type read from ParGen.xml, the
 * search for the updater and the refusal of type 36 projects.
 */
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "core/shell/VariantCatalogue.h"
#include "core/update/ProtectionCodes.h"
#include "core/update/UpdateJob.h"
#include "support/TestSupport.h"

namespace {

// Program folder and project folder for every build. Expected master images sit under
// /opt/prog/MASTER and project images under the project's bin folder.
const UpdateFolders kFolders{QStringLiteral("/opt/prog"), QStringLiteral("/opt/prog/PROJECTS/P1")};

// Arguments in the order write firmware, read firmware back, write project, read project back.
UpdateOptions opts(bool f, bool rf, bool c, bool rc)
{
    UpdateOptions o;
    o.firmware = f;
    o.readFirmware = rf;
    o.project = c;
    o.readProject = rc;
    return o;
}

// Tag names of the direct child elements only, in document order; text and comment nodes are
// skipped.
QStringList childNames(const QDomElement &e)
{
    QStringList names;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        names << c.tagName();
    return names;
}

// "name=text" of every child, in document order.
QStringList fields(const QDomElement &e)
{
    QStringList list;
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        list << c.tagName() + QLatin1Char('=') + c.text();
    return list;
}

// Each child element of the Operations element counts as one operation, whatever its tag. A null
// element gives an empty list.
QList<QDomElement> operations(const QDomElement &operationsElement)
{
    QList<QDomElement> list;
    for (QDomElement c = operationsElement.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        list << c;
    return list;
}

// doc must outlive the returned element, which points into it. Unparsable XML gives a null
// element, so later lookups return null elements and empty text and the comparisons fail.
QDomElement parse(const UpdateJobFile &job, QDomDocument &doc)
{
    const QByteArray xml = job.toXml();
    if (!doc.setContent(xml))
        return {};
    return doc.documentElement();
}

// A missing child gives an empty string, so an absent field compares like an empty one.
QString field(const QDomElement &op, const char *name)
{
    return op.firstChildElement(QLatin1String(name)).text();
}

// The children every operation has, in their fixed order.
QStringList operationFields(const QString &protection, const QString &file, const QString &start,
                            const QString &bank, const QString &readBack, const QString &writeCss,
                            const QString &cssAddress, const QString &cssCommand, const QString &goToApp,
                            const QString &widAddress = "0x78300", const QString &widCommand = "0x0B",
                            const QString &widData = QString())
{
    // Twenty children. Besides the parameters, everything is fixed: the boot flags, ports 2008 and
    // 2007, the memory type and the internal-data flag. The WID defaults are those of the plain
    // type 8 operations.
    return {"Ope_Protection_Enabled=" + protection,
            "Ope_GoToBoot_Before=0",
            "Ope_GoToApp_Before=0",
            "Ope_IP_Address=",
            "Ope_Port=2008",
            "Ope_Port_Sec=2007",
            "Ope_Erase_Memory=0",
            "Ope_FileName=" + file,
            "Ope_Start_Address=" + start,
            "Ope_Memory_Type=0",
            "Ope_Bank_Type=" + bank,
            "Ope_Read_Back=" + readBack,
            "Ope_Write_CSS=" + writeCss,
            "Ope_Address_CSS=" + cssAddress,
            "Ope_Command_CSS=" + cssCommand,
            "Ope_Write_Internal_Data=0",
            "Ope_WID_Address=" + widAddress,
            "Ope_WID_Command=" + widCommand,
            "Ope_WID_Data=" + widData,
            "Ope_GoToApp_After=" + goToApp};
}

} // namespace

class TestUpdateJob : public QObject {
    Q_OBJECT
private slots:
    void type8AllTicked()
    {
        // Type 8 with all four boxes ticked and map type 0 is the reference job, checked header
        // and operations field by field.
        const UpdateJobFile job = UpdateJob::build(8, opts(true, true, true, true), "10.0.0.7", kFolders, 0);
        QDomDocument doc;
        const QDomElement root = parse(job, doc);
        QCOMPARE(root.tagName(), QStringLiteral("Ethernet_Update"));
        QCOMPARE(childNames(root),
                 QStringList({"Version", "Title", "IP_Address_Dev", "Application_Port", "Boot_Port", "Boot_Port_Sec",
                              "Address_Protection", "Address_Protection_Sec", "Protections", "Operations"}));
        QCOMPARE(field(root, "Version"), QStringLiteral("1000"));
        QCOMPARE(field(root, "Title"), QStringLiteral("Tornav - CFG5108 Ethernet Update"));
        QCOMPARE(field(root, "IP_Address_Dev"), QStringLiteral("10.0.0.7"));
        QCOMPARE(field(root, "Application_Port"), QStringLiteral("10000"));
        QCOMPARE(field(root, "Boot_Port"), QStringLiteral("2008"));
        QCOMPARE(field(root, "Boot_Port_Sec"), QStringLiteral("2007"));
        QCOMPARE(field(root, "Address_Protection"), QStringLiteral("0x78000"));
        QCOMPARE(field(root, "Address_Protection_Sec"), QStringLiteral("0x07800"));

        // Type 8 needs two distinct, non-empty codes, and Protections lists each of them once, A
        // before B.
        const QString a = ProtectionCodes::codeA(8);
        const QString b = ProtectionCodes::codeB(8);
        QVERIFY(!a.isEmpty() && !b.isEmpty() && a != b);
        QCOMPARE(fields(root.firstChildElement("Protections")), QStringList({"Protection=" + a, "Protection=" + b}));

        const QList<QDomElement> ops = operations(root.firstChildElement("Operations"));
        QCOMPARE(ops.size(), 6);
        // The two firmware images use bank type 1 and write CSS; the four bank images use bank
        // type 2 without CSS. Codes alternate A, B, and only the last two images jump to the
        // application.
        QCOMPARE(fields(ops[0]), operationFields(a, "/opt/prog/MASTER/Sim5108.sim", "0x8000", "1", "1", "1",
                                                 "0x78100", "0x0B", "0"));
        QCOMPARE(fields(ops[1]), operationFields(b, "/opt/prog/MASTER/Sim5108_K64.sim", "0x8000", "1", "1", "1",
                                                 "0x7A00", "0x02", "0"));
        QCOMPARE(fields(ops[2]), operationFields(a, "/opt/prog/PROJECTS/P1/bin/bank1.bin", "0x68000", "2", "1", "0",
                                                 "0x50100", "0x0B", "0"));
        QCOMPARE(fields(ops[3]), operationFields(b, "/opt/prog/PROJECTS/P1/bin/bank3.bin", "0x07000", "2", "1", "0",
                                                 "0x50100", "0x0B", "0"));
        QCOMPARE(fields(ops[4]), operationFields(a, "/opt/prog/PROJECTS/P1/bin/bank2.bin", "0x56000", "2", "1", "0",
                                                 "0x50100", "0x0B", "1"));
        QCOMPARE(fields(ops[5]), operationFields(b, "/opt/prog/PROJECTS/P1/bin/bank4.bin", "0x80000", "2", "1", "0",
                                                 "0x50100", "0x0B", "1"));
        // No declaration: the root is the first thing in the file.
        QVERIFY(job.toXml().startsWith("<Ethernet_Update>"));
    }

    void type8ProjectOnlyAndNothing()
    {
        // Project alone: read-back is 0 everywhere because readProject is off. The order bank1,
        // bank3, bank2, bank4 matches the project operations of the full job.
        UpdateJobFile job = UpdateJob::build(8, opts(false, false, true, false), "10.0.0.7", kFolders, 0);
        QDomDocument doc;
        QDomElement root = parse(job, doc);
        QList<QDomElement> ops = operations(root.firstChildElement("Operations"));
        QCOMPARE(ops.size(), 4);
        QStringList files, goToApp, readBack;
        for (const QDomElement &op : ops) {
            files << QFileInfo(field(op, "Ope_FileName")).fileName();
            goToApp << field(op, "Ope_GoToApp_After");
            readBack << field(op, "Ope_Read_Back");
        }
        QCOMPARE(files, QStringList({"bank1.bin", "bank3.bin", "bank2.bin", "bank4.bin"}));
        QCOMPARE(goToApp, QStringList({"0", "0", "1", "1"}));
        QCOMPARE(readBack, QStringList({"0", "0", "0", "0"}));

        // Firmware alone: the last firmware operation jumps to the application.
        job = UpdateJob::build(8, opts(true, false, false, false), "10.0.0.7", kFolders, 0);
        root = parse(job, doc);
        ops = operations(root.firstChildElement("Operations"));
        // Only two firmware operations remain. The first carries the go-to-app flag, and with read
        // firmware off the second reads nothing back.
        QCOMPARE(ops.size(), 2);
        QCOMPARE(field(ops[0], "Ope_GoToApp_After"), QStringLiteral("1"));
        QCOMPARE(field(ops[1], "Ope_Read_Back"), QStringLiteral("0"));

        // With no box ticked the Operations element still exists but is empty, and the job names
        // no images.
        job = UpdateJob::build(8, UpdateOptions(), "10.0.0.7", kFolders, 0);
        root = parse(job, doc);
        const QDomElement opsElement = root.firstChildElement("Operations");
        QVERIFY(!opsElement.isNull());
        QVERIFY(opsElement.firstChild().isNull());
        QVERIFY(job.images().isEmpty());
    }

    // Per type, everything ticked: the header and the (file, start, protection, go-to-app) of
    // each operation, in order. "A"/"B" stand for the type's codes, "-" for none.
    void operationsPerType_data()
    {
        // mapType is passed to build. port and addressProtection are header values, and
        // secondAddress tells whether Address_Protection_Sec is present at all.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("mapType");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("addressProtection");
        QTest::addColumn<bool>("secondAddress");
        QTest::addColumn<QStringList>("expected");

        // Type 0 writes bank2.bin twice, at 0x50000 with code A and at 0x80000 with code B.
        QTest::newRow("0") << 0 << 0 << "5000" << "0x78000" << true
                           << QStringList{"MASTER/Sim5100.sim 0x8000 A 0", "MASTER/Sim5100_K64.sim 0x8000 B 0",
                                          "bin/bank1.bin 0x68000 A 0", "bin/bank3.bin 0x07000 B 0",
                                          "bin/bank2.bin 0x50000 A 1", "bin/bank2.bin 0x80000 B 1"};
        QTest::newRow("4") << 4 << 0 << "5000" << "0x78000" << true
                           << QStringList{"MASTER/Sim5104.sim 0x8000 A 0", "MASTER/Sim5104_K64.sim 0x8000 B 0",
                                          "bin/bank.bin 0x68000 A 1", "bin/bank1.bin 0x07000 B 0",
                                          "bin/bank2.bin 0x80000 B 1"};
        QTest::newRow("9") << 9 << 0 << "10000" << "0x78000" << true
                           << QStringList{"MASTER/Sim5109.sim 0x8000 A 0", "MASTER/Sim5109_K64.sim 0x8000 B 0",
                                          "bin/bank.bin 0x68000 A 1", "bin/bank_K64.bin 0x07000 B 1"};
        QTest::newRow("15") << 15 << 0 << "10000" << "0x78000" << false
                            << QStringList{"MASTER/Sim5115.sim 0x8000 - 0", "bin/bank1.bin 0x68000 - 0",
                                           "bin/bank2.bin 0x50000 - 1"};
        // Type 16 picks its firmware by map type: 0 gives the _FixMap image and 1 the plain one.
        QTest::newRow("16 fixed map") << 16 << 0 << "10000" << "0x78000" << false
                                      << QStringList{"MASTER/Sim5116_FixMap.sim 0x8000 - 0",
                                                     "bin/bank.bin 0x68000 - 1"};
        QTest::newRow("16 map 1") << 16 << 1 << "10000" << "0x78000" << false
                                  << QStringList{"MASTER/Sim5116.sim 0x8000 - 0", "bin/bank.bin 0x68000 - 1"};
        QTest::newRow("17") << 17 << 0 << "10000" << "0x78000" << true
                            << QStringList{"MASTER/Sim5117_FixMap.sim 0x8000 A 0",
                                           "MASTER/Sim5117_FixMap_K64.sim 0x8000 B 0", "bin/bank.bin 0x68000 A 1",
                                           "bin/bank1_K64.bin 0x07000 B 0", "bin/bank2_K64.bin 0x80000 B 1"};
        // Image names do not always follow the type number: type 1018 uses Sim5190 and type 36
        // Sim5118.
        QTest::newRow("1018") << 1018 << 1 << "10000" << "0x78000" << true
                              << QStringList{"MASTER/Sim5190.sim 0x8000 A 0", "MASTER/Sim5190_K64.sim 0x8000 B 0",
                                             "bin/bank.bin 0x62000 A 1", "bin/bank1.bin 0x07000 B 0",
                                             "bin/bank2.bin 0x80000 B 1"};
        QTest::newRow("33") << 33 << 0 << "10000" << "0x78000" << false
                            << QStringList{"MASTER/Sim5133.sim 0x8000 - 0", "bin/bank1.bin 0x68000 - 0",
                                           "bin/bank2.bin 0x56000 - 1"};
        QTest::newRow("35") << 35 << 0 << "10000" << "0x78000" << true
                            << QStringList{"MASTER/Sim5135_K64.sim 0x8000 B 0", "bin/bank1.bin 0x07000 B 0",
                                           "bin/bank2.bin 0x80000 B 1"};
        QTest::newRow("36") << 36 << 0 << "10000" << "0x78000" << false
                            << QStringList{"MASTER/Sim5118.sim 0x8000 - 0", "bin/bank.bin 0x62000 - 1"};
        QTest::newRow("31") << 31 << 0 << "5000" << "0x07800" << false
                            << QStringList{"MASTER/Sim5131.sim 0x8000 - 0", "bin/bank.bin 0x07000 - 1"};
        QTest::newRow("29") << 29 << 0 << "5000" << "0x07800" << false
                            << QStringList{"MASTER/Sim5129.sim 0x8000 - 0", "bin/bank1.bin 0x07000 - 0",
                                           "bin/bank2.bin 0x68800 - 1"};
        // Types 10 and 21 use lists of mbus codes instead of A and B; the codes table below maps
        // each list back to M124, M35 or M5.
        QTest::newRow("10") << 10 << 0 << "10000" << "0x78000" << false
                            << QStringList{"MASTER/Sim5110.sim 0x8000 M124 0", "MASTER/Sim5110_B244.sim 0x8000 M35 0",
                                           "bin/bank.bin 0x50000 M124 1", "bin/bank1.bin 0x68000 M35 0",
                                           "bin/bank2.bin 0x50800 M35 1"};
        QTest::newRow("21") << 21 << 0 << "10000" << "0x78000" << false
                            << QStringList{"MASTER/Sim5121.sim 0x8000 M124 0", "MASTER/Sim5121_B244.sim 0x8000 M35 0",
                                           "bin/bank.bin 0x50000 M124 1", "bin/bank1.bin 0x68000 M35 0",
                                           "bin/bank2.bin 0x50800 M35 0", "bin/bank3.bin 0x80000 M5 1"};
    }

    void operationsPerType()
    {
        QFETCH(int, type);
        QFETCH(int, mapType);
        QFETCH(QString, port);
        QFETCH(QString, addressProtection);
        QFETCH(bool, secondAddress);
        QFETCH(QStringList, expected);

        using ProtectionCodes::mbus;
        // Reverse table from an Ope_Protection_Enabled text to its label. The M entries are joined
        // with ", " the way the operations carry them.
        const QHash<QString, QString> codes{
            {"A", ProtectionCodes::codeA(type)},
            {"B", ProtectionCodes::codeB(type)},
            {"-", QString()},
            {"M124", mbus(1) + ", " + mbus(2) + ", " + mbus(4)},
            {"M35", mbus(3) + ", " + mbus(5)},
            {"M5", mbus(5)}};

        const UpdateJobFile job = UpdateJob::build(type, opts(true, true, true, true), "10.0.0.7", kFolders, mapType);
        QDomDocument doc;
        const QDomElement root = parse(job, doc);
        QCOMPARE(field(root, "Application_Port"), port);
        QCOMPARE(field(root, "Address_Protection"), addressProtection);
        QCOMPARE(!root.firstChildElement("Address_Protection_Sec").isNull(), secondAddress);
        // None of these types writes a second-processor section.
        QVERIFY(root.firstChildElement("STM32").isNull());
        const QList<QDomElement> ops = operations(root.firstChildElement("Operations"));
        QStringList actual;
        for (const QDomElement &op : ops) {
            QString file = field(op, "Ope_FileName");
            // Master paths become MASTER/... and project paths become project-relative, so the
            // rows don't depend on kFolders. Any other path stays absolute and fails the
            // comparison.
            if (file.startsWith(kFolders.master() + '/'))
                file = "MASTER/" + file.mid(kFolders.master().size() + 1);
            else if (file.startsWith(kFolders.project + '/'))
                file = file.mid(kFolders.project.size() + 1);
            const QString protection = field(op, "Ope_Protection_Enabled");
            // An empty protection becomes "-". A code missing from the table becomes "?", which no
            // expected row contains.
            const QString key = protection.isEmpty() ? "-" : codes.key(protection, "?");
            actual << file + ' ' + field(op, "Ope_Start_Address") + ' ' + key + ' ' + field(op, "Ope_GoToApp_After");
        }
        QCOMPARE(actual, expected);
    }

    void newBootAndMBusFields()
    {
        QDomDocument doc;
        // Type 29 without read firmware: the firmware operation reads nothing back. Both checked
        // operations use CSS 0x07A00/0x02 and WID 0x07810/0x02 with four data bytes, and the job
        // has a single Protection entry.
        QDomElement root = parse(UpdateJob::build(29, opts(true, false, true, true), "10.0.0.7", kFolders, 0), doc);
        QList<QDomElement> ops = operations(root.firstChildElement("Operations"));
        QCOMPARE(ops.size(), 3);
        QCOMPARE(fields(ops[0]), operationFields("", "/opt/prog/MASTER/Sim5129.sim", "0x8000", "1", "0", "1", "0x07A00",
                                                 "0x02", "0", "0x07810", "0x02", "0x00, 0x00, 0x00, 0x01"));
        QCOMPARE(fields(ops[2]), operationFields("", "/opt/prog/PROJECTS/P1/bin/bank2.bin", "0x68800", "2", "1", "0",
                                                 "0x07A00", "0x02", "1", "0x07810", "0x02", "0x00, 0x00, 0x00, 0x01"));
        QCOMPARE(root.firstChildElement("Protections").childNodes().size(), 1);

        // Type 10 without read project: the first firmware operation moves its WID address to
        // 0x78200, while the second keeps the default 0x78300.
        root = parse(UpdateJob::build(10, opts(true, true, true, false), "10.0.0.7", kFolders, 0), doc);
        ops = operations(root.firstChildElement("Operations"));
        QCOMPARE(ops.size(), 5);
        using ProtectionCodes::mbus;
        QCOMPARE(fields(ops[0]), operationFields(mbus(1) + ", " + mbus(2) + ", " + mbus(4), "/opt/prog/MASTER/Sim5110.sim",
                                                 "0x8000", "1", "1", "1", "0x78100", "0x0B", "0", "0x78200"));
        QCOMPARE(field(ops[1], "Ope_WID_Address"), QStringLiteral("0x78300"));
        QCOMPARE(field(ops[2], "Ope_Read_Back"), QStringLiteral("0"));
        // Protections lists mbus 1, 2 and 3 once each, not the combined lists that the operations
        // carry.
        QCOMPARE(fields(root.firstChildElement("Protections")),
                 QStringList({"Protection=" + mbus(1), "Protection=" + mbus(2), "Protection=" + mbus(3)}));
    }

    void type12SecondProcessor()
    {
        QDomDocument doc;
        // Type 12 appends an STM32 element after Operations, with its own protection address and
        // operation list.
        const QDomElement root = parse(UpdateJob::build(12, opts(true, true, true, true), "10.0.0.7", kFolders, 0), doc);
        QCOMPARE(childNames(root).last(), QStringLiteral("STM32"));
        const QDomElement stm = root.firstChildElement("STM32");
        QCOMPARE(childNames(stm), QStringList({"Address_Protection", "Operations"}));
        QCOMPARE(field(stm, "Address_Protection"), QStringLiteral("0x08020000"));
        const QList<QDomElement> ops = operations(stm.firstChildElement("Operations"));
        QCOMPARE(ops.size(), 2);
        // Starts from the usual twenty children at the STM32 addresses. The erase below removes
        // positions 15 to 18, namely Ope_Write_Internal_Data and the three WID fields, leaving
        // sixteen.
        QStringList firmware = operationFields("", "/opt/prog/MASTER/Sim5112_STM32.sim", "0x08040000", "1", "1", "1",
                                               "0x08020400", "0x02", "0");
        // The firmware of the second processor carries no internal-data children.
        firmware.erase(firmware.begin() + 15, firmware.begin() + 19);
        QCOMPARE(fields(ops[0]), firmware);
        // The STM32 bank operation keeps all twenty children, with the same WID values as type 29.
        QCOMPARE(fields(ops[1]), operationFields("", "/opt/prog/PROJECTS/P1/bin/bank1.bin", "0x08020800", "2", "1", "0",
                                                 "0x50100", "0x0B", "1", "0x07810", "0x02", "0x00, 0x00, 0x00, 0x01"));
        // The first processor's operations come first, in their own list.
        QCOMPARE(operations(root.firstChildElement("Operations")).size(), 4);
    }

    void titles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("title");
        QTest::newRow("8") << 8 << "Tornav - CFG5108 Ethernet Update";
        QTest::newRow("21") << 21 << "Tornav - CFG5121 Ethernet Update";
        QTest::newRow("1018") << 1018 << "Orvenal - QRM-410 Desktop Ethernet Update";
        QTest::newRow("2004") << 2004 << "Telvaro Automation - PX-485PN-5191 Ethernet Update";
    }

    void titles()
    {
        QFETCH(int, type);
        QFETCH(QString, title);
        // Only the type varies: no box is ticked and the map type is 1.
        QCOMPARE(UpdateJob::build(type, UpdateOptions(), "1.2.3.4", kFolders, 1).title, title);
    }

    // The program each type starts, and the arguments of the nine older types.
    void programAndCommandLine_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("jobFile");
        QTest::addColumn<QString>("lastArgument");

        // All nine types use TCP_<5100 + type>_Update.exe and no job file. These six pass a single
        // bank.bin as last argument, while 7, 14 and 24 below pass the bin folder.
        for (int t : {1, 2, 3, 5, 22, 23}) {
            const QString n = QString::number(5100 + t);
            QTest::newRow(qPrintable(QString::number(t))) << t << "TCP_" + n + "_Update.exe" << false
                                                          << "/opt/prog/PROJECTS/P1/bin/bank.bin";
        }
        for (int t : {7, 14, 24}) {
            const QString n = QString::number(5100 + t);
            QTest::newRow(qPrintable(QString::number(t))) << t << "TCP_" + n + "_Update.exe" << false
                                                          << "/opt/prog/PROJECTS/P1/bin";
        }
        QTest::newRow("2004") << 2004 << "Ethernet_Update_TVX.exe" << true << QString();
        QTest::newRow("1018") << 1018 << "Ethernet_Update_OV.exe" << true << QString();
        // The remaining types use a job file and one of three updater names.
        for (int t : {0, 8, 10, 12, 21, 29, 31, 35, 36, 37})
            QTest::newRow(qPrintable(QString::number(t))) << t << "Ethernet_Update.exe" << true << QString();
    }

    void programAndCommandLine()
    {
        QFETCH(int, type);
        QFETCH(QString, program);
        QFETCH(bool, jobFile);
        QFETCH(QString, lastArgument);
        QCOMPARE(UpdateJob::updaterName(type), program);
        QCOMPARE(UpdateJob::usesJobFile(type), jobFile);
        if (jobFile)
            return;
        // Firmware path is lower-case sim plus 5100 + type, so type 7 gives
        // /opt/prog/MASTER/sim5107.sim.
        const QString sim = "/opt/prog/MASTER/sim" + QString::number(5100 + type) + ".sim";
        // Argument order: address, port 2007, the four box flags FW FR PW PR, the firmware image,
        // then the project image or folder.
        QCOMPARE(UpdateJob::commandLine(type, opts(true, true, true, true), "10.0.0.7", kFolders),
                 QStringList({"10.0.0.7", "2007", "FW", "FR", "PW", "PR", sim, lastArgument}));
        // An unticked box gives "NO" in its place; the images are named all the same.
        QCOMPARE(UpdateJob::commandLine(type, opts(false, true, false, true), "192.168.0.5", kFolders),
                 QStringList({"192.168.0.5", "2007", "NO", "FR", "NO", "PR", sim, lastArgument}));
        QCOMPARE(UpdateJob::commandLine(type, opts(true, false, true, false), "1.2.3.4", kFolders).mid(2, 4),
                 QStringList({"FW", "NO", "PW", "NO"}));
        // Only the images that will be written have to exist.
        QCOMPARE(UpdateJob::requiredFiles(type, opts(false, true, true, true), kFolders, {}), QStringList{lastArgument});
    }

    // Every code has the documented form; codes differ across types and generations except
    // where two types share one hardware.
    void protectionCodes()
    {
        // Two or three upper-case hex digits after 0x.
        static const QRegularExpression form("^0x[0-9A-F]{2,3}$");
        QHash<QString, QString> owner;
        // claim fails when a code already belongs to another label; claiming it again under the
        // same label is allowed.
        auto claim = [&](const QString &code, const QString &who) {
            QVERIFY2(form.match(code).hasMatch(), qPrintable(who + ": " + code));
            QVERIFY2(!owner.contains(code) || owner.value(code) == who,
                     qPrintable(code + " of " + who + " and " + owner.value(code)));
            owner.insert(code, who);
        };
        for (int t : VariantCatalogue::allTypes()) {
            // 2004 and 1018 are labelled as 4 and 18, so they may share those types' codes.
            const int hw = t == 2004 ? 4 : t == 1018 ? 18 : t;
            if (!ProtectionCodes::codeA(t).isEmpty())
                claim(ProtectionCodes::codeA(t), QString::number(hw) + "A");
            if (!ProtectionCodes::codeB(t).isEmpty())
                claim(ProtectionCodes::codeB(t), QString::number(hw) + "B");
            const QStringList p = ProtectionCodes::protections(t);
            // Types 10, 21, 36 and the two-generation types are exempt from the next rule: a
            // job-file type has exactly one protection, and any other type has none.
            if (t == 10 || t == 21 || t == 36 || ProtectionCodes::isTwoGeneration(t))
                continue;
            if (UpdateJob::usesJobFile(t)) {
                QCOMPARE(p.size(), 1);
                claim(p.first(), QString::number(t));
            } else {
                QVERIFY(p.isEmpty());
            }
        }
        // The five mbus codes must differ from each other and from every type code.
        for (int i = 1; i <= 5; ++i)
            claim(ProtectionCodes::mbus(i), "M" + QString::number(i));
        QCOMPARE(ProtectionCodes::protections(4), ProtectionCodes::protections(2004));
        // Type 36 protects with type 18's A code; type 35 has no A code and protects with its B
        // code.
        QCOMPARE(ProtectionCodes::protections(36), QStringList{ProtectionCodes::codeA(18)});
        QCOMPARE(ProtectionCodes::protections(35), QStringList{ProtectionCodes::codeB(35)});
        QVERIFY(ProtectionCodes::codeA(35).isEmpty());
    }

    void mapType()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ParGen.xml");
        // A missing file gives 1. With SNMP_MapType 0, type 16 reads 0 while types 30 and 1018
        // still give 1. A non-numeric value or a missing element gives 0 for types 18 and 19.
        QCOMPARE(UpdateJob::Get_Map_Type_5118(16, path), 1);   // no ParGen.xml
        TestSupport::writeFile(path, "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>");
        QCOMPARE(UpdateJob::Get_Map_Type_5118(16, path), 0);
        QCOMPARE(UpdateJob::Get_Map_Type_5118(30, path), 1);
        QCOMPARE(UpdateJob::Get_Map_Type_5118(1018, path), 1);
        TestSupport::writeFile(path, "<ParGen><SNMP_MapType>1</SNMP_MapType></ParGen>");
        QCOMPARE(UpdateJob::Get_Map_Type_5118(17, path), 1);
        TestSupport::writeFile(path, "<ParGen><SNMP_MapType>one</SNMP_MapType></ParGen>");
        QCOMPARE(UpdateJob::Get_Map_Type_5118(18, path), 0);
        TestSupport::writeFile(path, "<ParGen><Other>1</Other></ParGen>");
        QCOMPARE(UpdateJob::Get_Map_Type_5118(19, path), 0);
    }

    void findUpdater()
    {
        QTemporaryDir dir;
        // An empty folder gives an empty path.
        QCOMPARE(UpdateJob::findUpdater(dir.path(), 8), QString());
        // Outside Windows the updater carries no ".exe".
        const QString bare = dir.filePath("Ethernet_Update");
        TestSupport::writeFile(bare, "#!/bin/sh\n");
        QCOMPARE(UpdateJob::findUpdater(dir.path(), 8), QString());   // not executable
        QFile::setPermissions(bare, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Once executable, the bare name is found. When Ethernet_Update.exe is also executable,
        // that file is returned instead.
        QCOMPARE(UpdateJob::findUpdater(dir.path(), 8), bare);
        const QString exe = dir.filePath("Ethernet_Update.exe");
        TestSupport::writeFile(exe, "#!/bin/sh\n");
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(UpdateJob::findUpdater(dir.path(), 8), exe);
        // Type 1018 looks for a different program name, so neither file matches.
        QCOMPARE(UpdateJob::findUpdater(dir.path(), 1018), QString());
    }

    void type36ProjectRefused()
    {
        // Type 36 refuses a project write with a non-empty message. Firmware alone for type 36,
        // and type 8 with everything ticked, give no refusal.
        QVERIFY(!UpdateJob::refusal(36, opts(false, false, true, false)).isEmpty());
        QVERIFY(UpdateJob::refusal(36, opts(true, true, false, false)).isEmpty());
        QVERIFY(UpdateJob::refusal(8, opts(true, true, true, true)).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUpdateJob)
#include "tst_update_job.moc"
