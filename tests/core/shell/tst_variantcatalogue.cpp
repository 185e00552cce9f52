/*
 * Checks the converter-type catalogue: the set of valid types, each type's identity record, its
 * rows of step buttons, its project files, its Set Communication groups and its SNMP family
 * membership. Most cases are table-driven. traitRows instead renders every record's full trait row
 * through traitLine and the update, trap and form helpers. It then compares the result line by
 * line with a golden text file, which can be regenerated from the current code. The helpers turn
 * enum fields into text by indexing static name arrays with the enum's integer value.
 */
#include <QTest>

#include "core/shell/VariantCatalogue.h"
#include "support/TestSupport.h"

namespace {
// Maps a row of steps to the object names of their controls, which is the form the step tables
// use.
QStringList captions(const QList<Step> &row)
{
    QStringList out;
    for (Step s : row)
        out.append(QString::fromLatin1(VariantCatalogue::stepInfo(s).objectName));
    return out;
}
} // namespace

QString hex(unsigned address)
{
    // Upper-case hex padded to five digits: 8000 is 0x1F40 and prints as "0x01F40". Values longer
    // than five digits are not cut.
    return QStringLiteral("0x") + QString::number(address, 16).toUpper().rightJustified(5, QLatin1Char('0'));
}

// The update job's part of the row: firmware, bank files with address, code and start of the
// application, and what a command-line updater is handed.
QString updateLine(const VariantRecord &r)
{
    // Indexed by the integer value of the image's code, so the names must follow the order of that
    // enum.
    static const char *codes[] = {"-", "A", "B", "M-Bus A", "M-Bus B", "M-Bus 5"};
    QStringList images;
    for (const UpdateImage &image : r.updateImages) {
        // Images without a file name are left out of the line.
        if (image.file)
            images << QStringLiteral("%1 @%2 %3%4").arg(QString::fromLatin1(image.file), hex(image.start),
                                                        QString::fromLatin1(codes[int(image.code)]),
                                                        image.goToApp ? QStringLiteral(" app") : QString());
    }
    // A firmwareOf below zero prints nothing, and 3 prints " of 3"; the last field says whether
    // the updater is handed the bin folder.
    return QStringLiteral("       update: firmware %1%2%3 | %4 | %5")
            .arg(r.firmwareImage ? "yes" : "no", r.firmwareOf >= 0 ? QStringLiteral(" of %1").arg(r.firmwareOf) : QString(),
                 r.fixMapFirmware ? " fixmap" : "", images.join(QStringLiteral(", ")),
                 r.updaterTakesBinFolder ? "bin folder" : "-");
}

QString trapLine(const VariantRecord &r)
{
    const TrapTraits &t = r.traps;
    // A type without trap lists gets a single dash instead of the eight trap fields.
    if (!t.lists)
        return QStringLiteral("       traps: -");
    const QStringList f{t.writeList ? "write" : "read only", t.onCommandColumn ? "on-cmd column" : "-",
                        t.conversionColumns ? "conversion columns" : "-", t.conversionCodes ? "conversion codes" : "-",
                        t.onCommandFlag ? "on-cmd flag" : "-", hex(t.readAddress) + '/' + hex(t.writeAddress),
                        hex(t.extendedReadAddress) + '/' + hex(t.extendedWriteAddress),
                        QStringLiteral("sw ") + (t.swVersion ? QString::fromLatin1(t.swVersion) : r.firmwareVersion)};
    return QStringLiteral("       traps: ") + f.join(QStringLiteral(" | "));
}

QString formLine(const VariantRecord &r)
{
    // A map type choice also prints the default used for a new project; each other switch prints
    // its label or a dash.
    return QStringLiteral("       form: %1 | %2 | %3 | %4 | %5 | %6")
            .arg(r.mapTypeChoice ? QStringLiteral("map type choice, new %1").arg(r.mapTypeDefault) : QStringLiteral("-"),
                 r.fixedDynamicMap ? "dynamic map" : "-", r.agentBlockAlwaysShown ? "agent block" : "-",
                 r.tunnelingPort ? "tunnelling port" : "-", r.wideFileNameWindow ? "wide file name" : "-",
                 r.canopenProfinetRows ? "CANopen PROFINET rows" : "-");
}

// Four lines per converter type: its trait row, field by field (identity and families, the
// update job, the SNMP trap lists, the Set Communication form), so that a reviewer reads every
// family at a glance in tests/data/catalogue/traits.txt. A field added to the row is added
// here and to the expected table.
QString traitLine(int type)
{
    // Each array turns an enum field into text by its integer value, so it must hold one name per
    // value in the enum's declared order.
    static const char *families[] = {"-", "CAN", "DeviceNetM", "SerialModbusM", "ModbusS", "J1939", "NMEA2000",
                                     "CANopen", "M-Bus", "ModbusTcpM", "ModbusTcpS", "EtherNetIP", "DMX"};
    static const char *rules[] = {"-", "CANopen", "CAN", "DeviceNetM", "DeviceNetS", "PROFIBUS", "ModbusM",
                                  "ModbusS", "J1939", "NMEA2000", "Serial", "M-Bus", "ModbusTcpM", "ModbusTcpS",
                                  "EtherNetIP", "SnmpSlave", "ProfibusSnmp", "DMX", "Ethernet"};
    static const char *mapTypes[] = {"-", "ParGen", "dynamic"};
    static const char *buttons[] = {"-", "on", "MapType", "Map"};
    static const char *polls[] = {"-", "ModbusAccess", "CanFrames"};
    static const char *layouts[] = {"general", "M-Bus", "new boot"};
    const VariantRecord &r = VariantCatalogue::record(type);
    // An empty second group name prints as "-".
    const QString second = VariantCatalogue::secondGroupName(r.secondGroup);
    // 23 fields in the same order as the header line in traitRows. The header's "first group"
    // column holds the SNMP agent flag.
    QStringList f{QString::number(r.type).rightJustified(4), QString::number(r.variantNumber),
                  QString::fromLatin1(families[int(r.family)]), second.isEmpty() ? QStringLiteral("-") : second,
                  QString::fromLatin1(rules[int(r.compileRule)]), r.snmpAgent ? "snmp" : "-",
                  r.shortStationName ? "name15" : "-", r.brand, r.hasNewStep ? "new" : "-",
                  QString::number(r.codePointSize), r.updaterMode == UpdaterMode::JobFile ? "job" : "cmdline",
                  r.updaterProgram ? QString::fromLatin1(r.updaterProgram) : QStringLiteral("-"),
                  r.twoGenerations ? "gen2" : "-", QString::number(r.hardwareOf),
                  QString::fromLatin1(mapTypes[int(r.mapTypeSource)]), QString::fromLatin1(buttons[int(r.snmpButtons)]),
                  QString::number(r.scanDeviceCode), QString::fromLatin1(polls[int(r.pollCount)]),
                  r.advancedFunctions ? "advanced" : "-", r.softwareOptions ? "software" : "-",
                  QString::fromLatin1(layouts[int(r.updateLayout)]), QString::number(r.applicationPort),
                  r.secondProcessor ? "cpu2" : "-"};
    // Each type yields four newline-joined lines, so the golden file has four lines per type after
    // the header.
    return f.join(QStringLiteral(" | ")) + QLatin1Char('\n') + updateLine(r) + QLatin1Char('\n') + trapLine(r)
           + QLatin1Char('\n') + formLine(r);
}

class TestVariantCatalogue : public QObject {
    Q_OBJECT
private slots:
    void everyTypeIsKnown()
    {
        const QList<int> types = VariantCatalogue::allTypes();
        // 40 matches the step table below, which names types 0 to 37 plus 1018 and 2004.
        QCOMPARE(types.size(), 40);
        for (int t : types)
            QVERIFY(VariantCatalogue::isValidType(t));
        // 38 lies just past the numbered block, and 1019 just past type 1018.
        QVERIFY(!VariantCatalogue::isValidType(38));
        QVERIFY(!VariantCatalogue::isValidType(-1));
        QVERIFY(!VariantCatalogue::isValidType(1019));
    }

    void records_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("software");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("firmware");
        // Types 1018 and 2004 break the numbering: their variant numbers are 5190 and 5191, their
        // software codes are not CFG codes and their document codes are empty.
        QTest::newRow("8") << 8 << 5108 << "CFG5108" << "DOC5108"
                           << "Tornav - Cormander CFG5108 - PROFINET / CANopen "
                           << "PROFINET / CANopen - Converter" << "1.512";
        QTest::newRow("0") << 0 << 5100 << "CFG5100" << "DOC5100" << "Tornav - Cormander CFG5100 - PROFINET / CAN "
                           << "PROFINET / CAN - Converter" << "1.115";
        QTest::newRow("1") << 1 << 5101 << "CFG5101" << "DOC5101"
                           << "Tornav - Cormander CFG5101 - PROFINET / DeviceNet m "
                           << "PROFINET / DeviceNet Master - Converter" << "1.102";
        QTest::newRow("21") << 21 << 5121 << "CFG5121" << "DOC5121"
                            << "Tornav - Cormander CFG5121 - M-Bus Master / SNMP Agent "
                            << "M-Bus Master / SNMP Agent - Converter" << "1.202";
        QTest::newRow("35") << 35 << 5135 << "CFG5135" << "DOC5135"
                            << "Tornav - Cormander CFG5135 - SNMP Agent / EtherNet/IP Slave "
                            << "SNMP Agent / EtherNet/IP Slave - Converter" << "1.000";
        QTest::newRow("1018") << 1018 << 5190 << "QRM-410 Desktop" << ""
                              << "Orvenal - Cormander QRM-410 Desktop - Modbus Master / SNMP "
                              << "Modbus Master / SNMP - Converter" << "1.700";
        QTest::newRow("2004") << 2004 << 5191 << "PX-485PN-5191" << ""
                              << "Telvaro Automation - Cormander PX-485PN-5191 - PROFINET / Modbus m "
                              << "PROFINET / Modbus Master - Converter" << "1.817";
    }
    void records()
    {
        QFETCH(int, type);
        const VariantRecord &r = VariantCatalogue::record(type);
        QFETCH(int, variant);
        QCOMPARE(r.variantNumber, variant);
        QTEST(r.softwareCode, "software");
        QTEST(r.documentCode, "document");
        QTEST(r.title(), "title");
        QTEST(r.description, "description");
        QTEST(r.firmwareVersion, "firmware");
        // The hardware code is "GW" plus the variant number, for example GW5108 for type 8.
        QCOMPARE(r.hardwareCode, QStringLiteral("GW%1").arg(r.variantNumber));
    }

    void hardwareCodeForAll()
    {
        for (int t : VariantCatalogue::allTypes()) {
            const VariantRecord &r = VariantCatalogue::record(t);
            QCOMPARE(r.hardwareCode, QStringLiteral("GW%1").arg(r.variantNumber));
            QVERIFY(r.description.endsWith(QStringLiteral(" - Converter")));
            QVERIFY(r.title().endsWith(QLatin1Char(' ')));
            // Only types 0 to 37 follow the numbering 5100 + type, so type 21 is variant 5121 with
            // code CFG5121.
            if (t <= 37) {
                QCOMPARE(r.variantNumber, 5100 + t);
                QCOMPARE(r.softwareCode, QStringLiteral("CFG%1").arg(5100 + t));
                QCOMPARE(r.brand, QStringLiteral("Tornav"));
            }
        }
    }

    // Rows: number of rows, the middle rows by control name, and the web link row.
    void steps_data()
    {
        // middle lists the rows between the two fixed opening rows and the final build row, each
        // row given as the object names of its controls in order.
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<QStringList>>("middle");
        QTest::addColumn<int>("linkRow");
        const QStringList pn{"Btn_PROFINET_XML"};
        const QStringList canRec{"Btn_CAN_Rec_Frame", "Btn_CAN_Rec_Info"};
        const QStringList canSend{"Btn_CAN_Send_Frame", "Btn_CAN_Send_Info"};
        const QStringList trap{"Btn_SNMP_Trap"}, mib{"Btn_SNMP_MIB"}, access{"Btn_ModM_SetAccess"};
        const QStringList sdoS{"Btn_SDO_Server_CANopen"}, sdoC{"Btn_SDO_Client_CANopen"}, pdo{"Btn_PDO_CANopen"};
        const QStringList ng{"Btn_NodeGuard_CANopen"}, rs{"Btn_ReStart_Devices_CANopen"};
        const QStringList j1{"Btn_J1939_Rec_Frame"}, j2{"Btn_J1939_Send_Frame"};
        const QStringList n1{"Btn_NMEA_Rec_Frame"}, n2{"Btn_NMEA_Send_Frame"}, mbus{"Btn_MBus"};
        const QStringList dmx{"Btn_DMX_Default"};
        // Types 0 and 27 have three middle rows, so six rows in all and a link row of 6. For every
        // listed type except 1018 and 2004 the link row equals the row count; for those two it is
        // 0.
        for (int t : {0, 27})
            QTest::addRow("%d", t) << t << QList<QStringList>{canRec, canSend, pn} << 6;
        QTest::addRow("1") << 1 << QList<QStringList>{{"Btn_DNet_Net", "Btn_DNet_Offset"}, pn} << 5;
        for (int t : {2, 5, 9, 12, 13, 26, 31, 36})
            QTest::addRow("%d", t) << t << QList<QStringList>{pn} << 4;
        QTest::addRow("3") << 3 << QList<QStringList>{{"Btn_PROFINET_XML", "Btn_PROFIBUS_GSD"}} << 4;
        for (int t : {4, 11, 25})
            QTest::addRow("%d", t) << t << QList<QStringList>{access, pn} << 5;
        for (int t : {6, 14})
            QTest::addRow("%d", t) << t << QList<QStringList>{j1, j2, pn} << 6;
        for (int t : {7, 28})
            QTest::addRow("%d", t) << t << QList<QStringList>{n1, n2, pn} << 6;
        // Type 8's last middle row puts the EDS button beside the PROFINET one, giving six middle
        // rows and nine rows in all.
        QTest::addRow("8") << 8 << QList<QStringList>{sdoS, sdoC, pdo, ng, rs, {"Btn_PROFINET_XML", "Btn_CANopen_EDS"}}
                           << 9;
        QTest::addRow("10") << 10 << QList<QStringList>{mbus, pn} << 5;
        for (int t : {15, 34})
            QTest::addRow("%d", t) << t << QList<QStringList>{canRec, canSend, trap, mib} << 7;
        for (int t : {16, 17, 35, 37})
            QTest::addRow("%d", t) << t << QList<QStringList>{trap, mib} << 5;
        for (int t : {18, 19, 30})
            QTest::addRow("%d", t) << t << QList<QStringList>{access, trap, mib} << 6;
        QTest::addRow("1018") << 1018 << QList<QStringList>{access, trap, mib} << 0;
        QTest::addRow("20") << 20 << QList<QStringList>{trap, pn, mib} << 6;
        QTest::addRow("21") << 21 << QList<QStringList>{mbus, trap, mib} << 6;
        for (int t : {22, 29})
            QTest::addRow("%d", t) << t << QList<QStringList>{dmx, pn} << 5;
        QTest::addRow("23") << 23 << QList<QStringList>{{"Btn_PROFIBUS_GSD"}} << 4;
        QTest::addRow("24") << 24 << QList<QStringList>{sdoS, sdoC, pdo, {"Btn_PROFINET_XML", "Btn_CANopen_EDS"}}
                            << 7;
        QTest::addRow("32") << 32 << QList<QStringList>{j1, j2, trap, mib} << 7;
        QTest::addRow("33") << 33
                            << QList<QStringList>{sdoS, sdoC, pdo, ng, rs, trap, {"Btn_SNMP_MIB", "Btn_CANopen_EDS"}}
                            << 10;
        // Type 2004 has no middle rows, and its first row lacks the New button.
        QTest::addRow("2004") << 2004 << QList<QStringList>{} << 0;
    }
    void steps()
    {
        QFETCH(int, type);
        QFETCH(QList<QStringList>, middle);
        QFETCH(int, linkRow);
        const QList<QList<Step>> rows = VariantCatalogue::stepRows(type);
        // Two opening rows, the middle rows and one closing row make the middle size plus three.
        QCOMPARE(rows.size(), middle.size() + 3);
        QCOMPARE(captions(rows.first()),
                 type == 2004 ? QStringList{"Btn_Open"} : QStringList({"Btn_New", "Btn_Open"}));
        QCOMPARE(captions(rows.at(1)), QStringList{"Btn_Prm_Gen"});
        for (int i = 0; i < middle.size(); ++i)
            QCOMPARE(captions(rows.at(2 + i)), middle.at(i));
        QCOMPARE(captions(rows.last()), QStringList{"Btn_CreateBin"});
        QCOMPARE(VariantCatalogue::webLinkRow(type), linkRow);
    }

    void everyTypeHasSteps()
    {
        // The table above names every type once.
        for (int t : VariantCatalogue::allTypes())
            QVERIFY(VariantCatalogue::stepRows(t).size() >= 3);
    }

    void projectFiles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("tables");
        // Every type's list starts with ParGen.xml and SNMP_Trap.xml, and the tables given here
        // follow. Type 8, for example, has seven files in all.
        const QStringList can{"CAN_Rec_Frames.xml", "CAN_Send_Frames.xml", "CAN_Rec_Info.xml", "CAN_Send_Info.xml"};
        const QStringList canopen{"SDO_Server_CANopen.xml", "SDO_Client_CANopen.xml", "PDO_CANopen.xml",
                                  "ReStart_CANopen.xml", "NodeGuard.xml"};
        for (int t : {0, 15, 27, 34})
            QTest::addRow("%d", t) << t << can;
        QTest::addRow("1") << 1 << QStringList{"DNETM_Net.xml", "DNETM_DefOff.xml"};
        for (int t : {4, 18, 25, 30, 1018, 2004})
            QTest::addRow("%d", t) << t << QStringList{"ModbusM_SetAccess.xml"};
        for (int t : {6, 14, 32})
            QTest::addRow("%d", t) << t << QStringList{"J1939_Rec_Frames.xml", "J1939_Send_Frames.xml"};
        for (int t : {7, 28})
            QTest::addRow("%d", t) << t << QStringList{"NMEA_Rec_Frames.xml", "NMEA_Send_Frames.xml"};
        for (int t : {8, 24, 33})
            QTest::addRow("%d", t) << t << canopen;
        for (int t : {10, 21})
            QTest::addRow("%d", t) << t << QStringList{"M_Bus.xml"};
        for (int t : {11, 19})
            QTest::addRow("%d", t) << t << QStringList{"ModbusTCPM_SetAccess.xml"};
        for (int t : {22, 29})
            QTest::addRow("%d", t) << t << QStringList{"DMX_Default_Values.xml"};
        // Types with no extra tables keep only the two common files.
        for (int t : {2, 3, 5, 9, 12, 13, 16, 17, 20, 23, 26, 31, 35, 36, 37})
            QTest::addRow("%d", t) << t << QStringList{};
    }
    void projectFiles()
    {
        QFETCH(int, type);
        QFETCH(QStringList, tables);
        QCOMPARE(VariantCatalogue::projectFiles(type), QStringList({"ParGen.xml", "SNMP_Trap.xml"}) + tables);
    }

    void groups_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("groups");
        // In every row the first group is PROFINET or SNMP, and type 2004 expects a single group.
        QTest::newRow("8") << 8 << QStringList{"PROFINET", "CANopen"};
        QTest::newRow("33") << 33 << QStringList{"SNMP", "CANopen"};
        QTest::newRow("20") << 20 << QStringList{"PROFINET", "SNMP"};
        QTest::newRow("2004") << 2004 << QStringList{"PROFINET"};
        QTest::newRow("1018") << 1018 << QStringList{"SNMP", "Modbus Master"};
        QTest::newRow("31") << 31 << QStringList{"PROFINET", "Ethernet"};
        QTest::newRow("23") << 23 << QStringList{"SNMP", "PROFIBUS Slave"};
        QTest::newRow("36") << 36 << QStringList{"PROFINET", "Serial"};
    }
    void groups()
    {
        QFETCH(int, type);
        QTEST(VariantCatalogue::setCommunicationGroups(type), "groups");
    }

    void traitRows()
    {
        // Column names for the 23 fields traitLine writes, in the same order. The header is part
        // of the compared table, so renaming a column also changes the golden file.
        QStringList lines{QStringLiteral("type | variant | family | second group | rule | first group | station name | "
                                         "brand | New | code pt | updater | program | generations | hardware of | "
                                         "map type | SNMP buttons | scan code | poll count | advanced | software page | "
                                         "update layout | app port | second cpu")};
        for (int t : VariantCatalogue::allTypes())
            lines.append(traitLine(t));
        const QString table = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        const QString expectedPath = TestSupport::dataDir() + QStringLiteral("/catalogue/traits.txt");
        // With the write variable set, the golden file is rewritten from the current code before
        // it is read, so that run always matches.
        if (qEnvironmentVariableIsSet("CORMANDER_WRITE_TRAITS"))
            TestSupport::writeFile(expectedPath, table.toUtf8());
        // The built table ends with a newline, so its split ends with an empty element, and the
        // golden file must end with a newline too.
        const QStringList expected = QString::fromUtf8(TestSupport::readFile(expectedPath)).split(QLatin1Char('\n'));
        const QStringList actual = table.split(QLatin1Char('\n'));
        // value(i) returns an empty string past either end, so a missing or extra line fails at
        // its own position instead of being skipped.
        for (int i = 0; i < qMax(expected.size(), actual.size()); ++i)
            QCOMPARE(actual.value(i), expected.value(i));
    }

    void families()
    {
        // snmpAgent must be set for exactly these 14 types and clear for the other 26.
        const QList<int> snmp{15, 16, 17, 18, 19, 21, 23, 30, 32, 33, 34, 35, 37, 1018};
        for (int t : VariantCatalogue::allTypes())
            QCOMPARE(VariantCatalogue::record(t).snmpAgent, snmp.contains(t));
        // Family membership is checked for one CANopen type, one type outside that family, and
        // type 2004 in the serial Modbus master family.
        QVERIFY(VariantCatalogue::inFamily(Family::CANopen, 24));
        QVERIFY(!VariantCatalogue::inFamily(Family::CANopen, 25));
        QVERIFY(VariantCatalogue::inFamily(Family::SerialModbusMaster, 2004));
    }
};

QTEST_APPLESS_MAIN(TestVariantCatalogue)
#include "tst_variantcatalogue.moc"
