/*
 * Tests the parameter check Controllo_Dati against forms built for each device type number. Each
 * test builds a fresh ParGenForm, applies "control=value" edits through apply, runs the check and
 * compares the result's ok state, text index, control name and message. Most slots are data
 * driven, with one row per edit set and its expected outcome. compareMessage always enforces the
 * index, but lets the wording comparison fail as expected while the language entry is still blank.
 * One slot overwrites language table entries and restores them only at its very end, so that table
 * is state shared with the other tests.
 */
#include <QTest>

#include "core/params/ParGenChecks.h"
#include "core/params/ParGenForm.h"
#include "core/shell/LanguageTable.h"
#include "core/shell/VariantCatalogue.h"

// Edits are "control=value": a check box takes "1"/"0", a list its position, an edit box its text.
static void apply(ParGenForm &form, const QStringList &edits)
{
    // Edits are applied in list order, so a later edit of the same control overrides an earlier
    // one. That is how rows first tick a box and then fill its value.
    for (const QString &edit : edits) {
        // Only the first '=' splits an edit, so a value may itself contain '='.
        // "E_NB_OUT_PROFINET=" yields an empty value, which is how rows test an empty box.
        const int eq = edit.indexOf(QLatin1Char('='));
        const QString name = edit.left(eq);
        const QString value = edit.mid(eq + 1);
        // A failed QVERIFY2 returns from apply only. The calling test is already marked failed but
        // still runs its check.
        QVERIFY2(form.hasControl(name), qPrintable(name));
        switch (form.kind(name)) {
        // Any value other than "1" unticks the box, so "CB_CANopen_ID_BAUD_Profinet=0" clears it.
        case ParGenControlKind::Check: form.setChecked(name, value == QLatin1String("1")); break;
        // Reading the position back makes a position the list does not take fail the row here,
        // instead of quietly checking some other choice.
        case ParGenControlKind::List: form.setIndex(name, value.toInt()); QCOMPARE(form.index(name), value.toInt()); break;
        case ParGenControlKind::Edit: form.setText(name, value); break;
        }
    }
}

// The exact English wording. Until the language table holds an entry it reads " ", and the
// comparison of that row is expected to fail.
static void compareMessage(const ParGenCheckResult &r, int index, const QString &expected)
{
    // The index is compared unconditionally, so a row with a blank language entry still proves
    // which check fired.
    QCOMPARE(r.textIndex, index);
    // With an empty data tag the expected failure covers whichever row is running, and Continue
    // lets the test go on. If the comparison then passes, Qt reports an unexpected pass, which
    // counts as a failure.
    if (Lang::text(index).trimmed().isEmpty())
        QEXPECT_FAIL("", "language entry not filled yet", Continue);
    QCOMPARE(r.message, expected);
}

// Each private slot is one test. A slot ending in _data supplies the rows that QFETCH reads in the
// slot of the same name.
class TestParGenChecks : public QObject {
    Q_OBJECT
private slots:
    // Every type from the catalogue must pass with its default values and produce an empty
    // message, except type 20, which is first brought within its limits.
    void defaultsPassEveryType()
    {
        for (int t : VariantCatalogue::allTypes()) {
            ParGenForm form(t);
            // Type 20 starts at 1439 bytes each way, above its own limit of 1023: the user
            // must lower them before the first save.
            if (t == 20) {
                // Index 922 is the bytes-IN limit of type 20, as the row "20 bytes in" shows, so
                // the default input size is what is rejected first.
                QCOMPARE(Controllo_Dati(form).textIndex, 922);
                // 1023 is the inclusive top of type 20's range, so both counts are set to the
                // highest value that passes.
                apply(form, {"E_NB_IN_PROFINET=1023", "E_NB_OUT_PROFINET=1023"});
            }
            const ParGenCheckResult r = Controllo_Dati(form);
            // The failure text names the type, text index and control, so a failing default can be
            // traced without rerunning.
            QVERIFY2(r.ok(), qPrintable(QStringLiteral("type %1: %2 (%3)").arg(t).arg(r.textIndex).arg(r.control)));
            QVERIFY(r.message.isEmpty());
        }
    }

    // Columns: the edits for a type 8 form, the expected text index, the exact English message and
    // the control the result must name.
    void type8Messages_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("control");
        const QString pn = "Error PROFINET!! ";
        // For octet i the indices are 151+i, 155+i and 159+i. For example, i = 2 gives 153 for the
        // IP, 157 for the mask and 161 for the gateway, matching the "first failure" row below.
        for (int i = 1; i <= 4; ++i) {
            // 256 is one past the top of the 0..255 octet range.
            QTest::addRow("IP %d", i) << QStringList{QStringLiteral("E_IP%1=256").arg(i)} << 151 + i
                                      << pn + QStringLiteral("IP Address %1 must be between 0 and 255").arg(i) << QStringLiteral("E_IP%1").arg(i);
            // A non-numeric octet fails the same range message as an out-of-range number.
            QTest::addRow("SM %d", i) << QStringList{QStringLiteral("E_SM%1=abc").arg(i)} << 155 + i
                                      << pn + QStringLiteral("SUBNET Mask %1 must be between 0 and 255").arg(i) << QStringLiteral("E_SM%1").arg(i);
            // The gateway box must be ticked first. The passes row "gateway unticked not tested"
            // shows that an unticked gateway goes unchecked.
            QTest::addRow("GAT %d", i) << QStringList{"CB_EN_GAT=1", QStringLiteral("E_GAT%1=-1").arg(i)} << 159 + i
                                       << pn + QStringLiteral("GATEWAY IP %1 must be between 0 and 255").arg(i) << QStringLiteral("E_GAT%1").arg(i);
        }
        const QString port = pn + "Tunneling PORT must be different to 0 or 34962 or 34963 or 34964 or 10000 or 10001 or 5000";
        // The empty text, each reserved port and 65536 all give index 164. In passes_data, 2000
        // and 65535 pass.
        for (const char *p : {"", "0", "5000", "10000", "10001", "34962", "34963", "34964", "65536"})
            QTest::addRow("port '%s'", p) << QStringList{QStringLiteral("E_PORT=") + p} << 164 << port << "E_PORT";
        // 0 and 1440 sit one step outside each end of the 1..1439 range.
        QTest::newRow("NB_IN 0") << QStringList{"E_NB_IN_PROFINET=0"} << 166 << pn + "Number Bytes IN must be between 1 and 1439" << "E_NB_IN_PROFINET";
        QTest::newRow("NB_IN 1440") << QStringList{"E_NB_IN_PROFINET=1440"} << 166 << pn + "Number Bytes IN must be between 1 and 1439" << "E_NB_IN_PROFINET";
        QTest::newRow("NB_OUT empty") << QStringList{"E_NB_OUT_PROFINET="} << 167 << pn + "Number Bytes OUT must be between 1 and 1439" << "E_NB_OUT_PROFINET";
        // With 100 output bytes the top diagnostic address is 92, which is 100 − 8. This is the
        // same eight-byte reach that "0 diagnostic no room" shows for type 0, so 93 fails.
        QTest::newRow("diagnostic") << QStringList{"E_NB_OUT_PROFINET=100", "CB_PROFINET_En_Diagnostic=1", "E_PROFINET_Diagnostic_Address=93"}
                                    << 712 << pn + "Diagnosis Address must be between 0 and 92" << "E_PROFINET_Diagnostic_Address";
        // The node-not-present value is reached only with diagnostics ticked. Its default address
        // passes, so the node value is the one that fails.
        QTest::newRow("node not present") << QStringList{"CB_PROFINET_En_Diagnostic=1", "E_PROFINET_Node_Not_Present=256"}
                                          << 1859 << pn + "When Node Is Not Present must be between 0 and 255" << "E_PROFINET_Node_Not_Present";
        // With 20 output bytes the top command index is 6. 7 fails here, and 6 passes in
        // passes_data.
        QTest::newRow("command index") << QStringList{"E_NB_OUT_PROFINET=20", "CB_PROFINET_CANopen_CMD=1", "E_PROFINET_CANopen_CMD=7"}
                                       << 976 << pn + "CANopen CMD Index must be between 0 and 6" << "E_PROFINET_CANopen_CMD";
        // With 10 output bytes the top status byte is 8, so 9 fails.
        QTest::newRow("status byte") << QStringList{"E_NB_OUT_PROFINET=10", "CB_PROFINET_En_Status_Byte=1", "E_PROFINET_En_Status_Byte=9"}
                                     << 1854 << pn + "Status Byte must be between 0 and 8" << "E_PROFINET_En_Status_Byte";
        // This row and the next probe both ends of the 1..10000000 ms range.
        QTest::newRow("sync time-out") << QStringList{"CB_PROFINET_En_TimeOut_Sync=1", "E_PROFINET_TimeOut_Sync=0"}
                                       << 1856 << pn + "TimeOut must be between 1 and 10000000 ms" << "E_PROFINET_TimeOut_Sync";
        QTest::newRow("sync time-out high") << QStringList{"CB_PROFINET_En_TimeOut_Sync=1", "E_PROFINET_TimeOut_Sync=10000001"}
                                            << 1856 << pn + "TimeOut must be between 1 and 10000000 ms" << "E_PROFINET_TimeOut_Sync";
        // The device ID needs no box ticked, so it is always checked.
        QTest::newRow("device id") << QStringList{"E_ID_CANopen=128"} << 180 << "Error CANopen!! Device ID must be between 1 and 127" << "E_ID_CANopen";
        QTest::newRow("delay") << QStringList{"CB_Net_Ope_CANopen=1", "E_NO_Delay_CANopen=256"} << 181
                               << "Error CANopen!! Delay must be between 0 and 255 seconds" << "E_NO_Delay_CANopen";
        QTest::newRow("sdo time-out") << QStringList{"E_SDO_TO_CANopen=100001"} << 182 << "Error CANopen!! TimeOut SDO must be between 0 and 100000" << "E_SDO_TO_CANopen";
        QTest::newRow("sync") << QStringList{"CB_CANopen_En_Sync=1", "E_CANopen_Sync_Time=4000001"} << 905
                              << "Error CANopen!! Sync Time must be between 1 and 4000000 ms" << "E_CANopen_Sync_Time";
        // The input size is checked before the address: 9 bytes with the unreadable address "x"
        // report 993, and the result names the bytes-IN control, not the address box.
        QTest::newRow("tsdo input size before address") << QStringList{"CB_CANopen_En_TSDO=1", "E_NB_IN_PROFINET=9", "E_CANopen_TSDO_Add_In=x"}
                                                        << 993 << "Error CANopen!! To use Triggered SDO the Profinet needs in Input at least 10 bytes" << "E_NB_IN_PROFINET";
        // At least 10 input bytes are needed, so 20 bytes allow addresses 0..10 (20 − 10), and 11
        // fails.
        QTest::newRow("tsdo input address") << QStringList{"CB_CANopen_En_TSDO=1", "E_NB_IN_PROFINET=20", "E_CANopen_TSDO_Add_In=11"}
                                            << 994 << "Error CANopen!! Triggered SDO Address Input must be between 0 and 10" << "E_CANopen_TSDO_Add_In";
        // At least 5 output bytes are needed, so 4 reports the output size rather than the
        // address.
        QTest::newRow("tsdo output size") << QStringList{"CB_CANopen_En_TSDO=1", "E_NB_OUT_PROFINET=4"}
                                          << 995 << "Error CANopen!! To use Triggered SDO the Profinet needs in Output at least 5 bytes" << "E_NB_OUT_PROFINET";
        // With exactly 5 output bytes the range is 0..0 (5 − 5), so address 1 fails.
        QTest::newRow("tsdo output address") << QStringList{"CB_CANopen_En_TSDO=1", "E_NB_OUT_PROFINET=5", "E_CANopen_TSDO_Add_Out=1"}
                                             << 996 << "Error CANopen!! Triggered SDO Address Output must be between 0 and 0" << "E_CANopen_TSDO_Add_Out";
        QTest::newRow("heartbeat 9") << QStringList{"E_CANopen_HeartBeatTime=9"} << 1832 << pn + "HeartBeat Time must be between 10 and 30000 ms" << "E_CANopen_HeartBeatTime";
        QTest::newRow("heartbeat 30001") << QStringList{"E_CANopen_HeartBeatTime=30001"} << 1832 << pn + "HeartBeat Time must be between 10 and 30000 ms" << "E_CANopen_HeartBeatTime";
        // The top is bytes IN minus 2: type 24 gives 8 for 10 bytes and needs at least 2. So 1437
        // here matches 1439 input bytes, and 1438 fails.
        QTest::newRow("id and rate address") << QStringList{"CB_CANopen_ID_BAUD_Profinet=1", "E_CANopen_ID_BAUD_Profinet=1438"}
                                             << 1848 << "Error CANopen!! Address of ID Device and Baudrate must be between 0 and 1437" << "E_CANopen_ID_BAUD_Profinet";
        // The first failure wins.
        QTest::newRow("first failure") << QStringList{"E_ID_CANopen=0", "E_IP2=300", "E_NB_IN_PROFINET=0"} << 153
                                       << pn + "IP Address 2 must be between 0 and 255" << "E_IP2";
    }
    // Every row gets a fresh type 8 form, so edits from one row never carry into the next.
    void type8Messages()
    {
        QFETCH(QStringList, edits);
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QString, control);
        ParGenForm form(8);
        apply(form, edits);
        const ParGenCheckResult r = Controllo_Dati(form);
        // The control is compared before the message, so a wrong control fails the row even when
        // the entry is blank.
        QCOMPARE(r.control, control);
        compareMessage(r, index, text);
    }

    // Rows that must pass: type number and edits. The check must report ok for each.
    void passes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("edits");
        // Leading zeros and the '$' hexadecimal form are both accepted as octet values.
        QTest::newRow("octet 007") << 8 << QStringList{"E_IP1=007", "E_SM4=$FF"};
        QTest::newRow("gateway unticked not tested") << 8 << QStringList{"E_GAT1=999"};
        QTest::newRow("port 2000") << 8 << QStringList{"E_PORT=2000"};
        QTest::newRow("port 65535") << 8 << QStringList{"E_PORT=65535"};
        // This row and the next show both heartbeat bounds, 10 and 30000, are inclusive.
        QTest::newRow("heartbeat bounds") << 8 << QStringList{"E_CANopen_HeartBeatTime=10"};
        QTest::newRow("heartbeat top") << 8 << QStringList{"E_CANopen_HeartBeatTime=30000"};
        QTest::newRow("id and rate 1437") << 8 << QStringList{"CB_CANopen_ID_BAUD_Profinet=1", "E_CANopen_ID_BAUD_Profinet=1437"};
        // Each of these unreadable values sits behind an unticked box, so none of them is checked.
        QTest::newRow("unticked boxes not tested") << 8 << QStringList{"E_PROFINET_Diagnostic_Address=x", "E_PROFINET_Node_Not_Present=x",
                                                                      "E_PROFINET_CANopen_CMD=x", "E_NO_Delay_CANopen=x", "E_CANopen_Sync_Time=x"};
        QTest::newRow("command index 6 of 20") << 8 << QStringList{"E_NB_OUT_PROFINET=20", "CB_PROFINET_CANopen_CMD=1", "E_PROFINET_CANopen_CMD=6"};
        QTest::newRow("type 24 id/baud not tested beyond") << 33 << QStringList{"E_NB_IN_PROFINET=5"};
        // With CB_PROFI_SNMP_Version ticked, a 7-character authority passes, although row
        // "authority 7" fails it without that box.
        QTest::newRow("snmp version 2 ignores v3") << 15 << QStringList{"CB_PROFI_SNMP_Version=1", "CB_PROFI_SNMP_Secure_Lev=1", "E_PROFI_SNMP_Auth_Pass=1234567"};
        // The authority is trimmed before counting: " 12345678 " leaves 8 characters, exactly the
        // minimum.
        QTest::newRow("authority 8 after trim") << 16 << QStringList{"CB_PROFI_SNMP_Secure_Lev=1", "E_PROFI_SNMP_Auth_Pass= 12345678 "};
        // This hex privacy password has 30 characters in 15 even pairs. Hex mode is therefore not
        // bound by the 16-character limit that "privacy 17 hex unticked" enforces on plain text.
        QTest::newRow("hex even") << 15 << QStringList{"CB_PROFI_SNMP_Secure_Lev=2", "E_PROFI_SNMP_Auth_Pass=12345678", "CB_PROFI_SNMP_Priv_Mode=1",
                                                       "CB_PROFI_SNMP_Priv_Pass_Hex=1", "E_PROFI_SNMP_Priv_Pass=00aaFF0102030405060708090a0b0c"};
        // With privacy mode unticked the hex box is ignored, and "xyz" is judged as a plain
        // password of at most 16 characters.
        QTest::newRow("hex hidden: plain 16") << 15 << QStringList{"CB_PROFI_SNMP_Secure_Lev=2", "E_PROFI_SNMP_Auth_Pass=12345678",
                                                                   "CB_PROFI_SNMP_Priv_Pass_Hex=1", "E_PROFI_SNMP_Priv_Pass=xyz"};
        // List position 10 passes once the serial box is ticked. Row "4 RS232 625000" fails the
        // same position when it is unticked.
        QTest::newRow("modbus RS485 625000") << 4 << QStringList{"CB_Serial_Modbus_Master=1", "CB_Baud_Modbus_Master=10"};
        QTest::newRow("snmp type port not tested") << 16 << QStringList{"E_PORT=1"};
        // Type 17 accepts 34964, while type 12 refuses that port in row "12 port as first group".
        QTest::newRow("type 17 port") << 17 << QStringList{"E_Port_Modbus_TCP_Slave=34964"};
        QTest::newRow("dmx 512") << 22 << QStringList{"E_DMX_Num_Channel=512"};
        // A negative time-out passes on type 2004, which only gets the first group of checks.
        QTest::newRow("2004 second group not tested") << 2004 << QStringList{"E_TO_Modbus_Master=-5"};
    }
    void passes()
    {
        QFETCH(int, type);
        QFETCH(QStringList, edits);
        ParGenForm form(type);
        apply(form, edits);
        const ParGenCheckResult r = Controllo_Dati(form);
        // On failure the text index and control are printed to show which check fired.
        QVERIFY2(r.ok(), qPrintable(QStringLiteral("%1 at %2").arg(r.textIndex).arg(r.control)));
    }

    // The other types: (type, edits, message index, exact English text).
    void otherTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        // The lambda only shortens rows. Unlike type8Messages, these rows carry no control column.
        auto row = [](const char *name, int type, const QStringList &edits, int index, const QString &text) {
            QTest::newRow(name) << type << edits << index << text;
        };
        // First group of the SNMP family.
        row("snmp ip", 15, {"E_IP3=256"}, 867, "Error SNMP!! IP Address 3 must be between 0 and 255");
        row("snmp mask", 18, {"E_SM1=-1"}, 869, "Error SNMP!! SUBNET Mask 1 must be between 0 and 255");
        row("snmp gateway", 23, {"CB_EN_GAT=1", "E_GAT4="}, 876, "Error SNMP!! GATEWAY IP 4 must be between 0 and 255");
        // Type 20 reports IP errors with the PROFINET index 155, not with the SNMP range.
        row("pn ip type 20", 20, {"E_IP4=1000"}, 155, "Error PROFINET!! IP Address 4 must be between 0 and 255");
        // SNMP version 3.
        row("authority 7", 15, {"CB_PROFI_SNMP_Secure_Lev=1", "E_PROFI_SNMP_Auth_Pass=1234567"}, 1836, "Authority must have at least 8 characters");
        // Spaces are trimmed before counting, so only 7 characters remain.
        row("authority trimmed", 34, {"CB_PROFI_SNMP_Secure_Lev=2", "E_PROFI_SNMP_Auth_Pass=  1234567  "}, 1836, "Authority must have at least 8 characters");
        // With a security level chosen and no authority typed, type 23 still fails the 8-character
        // minimum.
        row("authority hidden block", 23, {"CB_PROFI_SNMP_Secure_Lev=1"}, 1836, "Authority must have at least 8 characters");
        // Three characters cannot form whole hex pairs.
        row("hex odd", 21, {"CB_PROFI_SNMP_Secure_Lev=2", "E_PROFI_SNMP_Auth_Pass=abcdefgh", "CB_PROFI_SNMP_Priv_Mode=1",
                            "CB_PROFI_SNMP_Priv_Pass_Hex=1", "E_PROFI_SNMP_Priv_Pass=abc"},
            1801, "Error SNMP!! Privacy Password in Hex must have an even number of characters");
        // "0g" has an even length, so only the character check can reject it.
        row("hex characters", 35, {"CB_PROFI_SNMP_Secure_Lev=2", "E_PROFI_SNMP_Auth_Pass=abcdefgh", "CB_PROFI_SNMP_Priv_Mode=1",
                                   "CB_PROFI_SNMP_Priv_Pass_Hex=1", "E_PROFI_SNMP_Priv_Pass=0g"},
            1802, "Error SNMP!! Privacy Password in Hex must have only correct characters [0..9, A..F, a..f]");
        row("privacy 17", 33, {"CB_PROFI_SNMP_Secure_Lev=2", "E_PROFI_SNMP_Auth_Pass=abcdefgh", "E_PROFI_SNMP_Priv_Pass=12345678901234567"},
            1803, "Error SNMP!! Privacy Password must have at max 16 characters");
        row("privacy 17 hex unticked", 15, {"CB_PROFI_SNMP_Secure_Lev=2", "E_PROFI_SNMP_Auth_Pass=abcdefgh", "CB_PROFI_SNMP_Priv_Mode=1",
                                            "E_PROFI_SNMP_Priv_Pass=12345678901234567"},
            1803, "Error SNMP!! Privacy Password must have at max 16 characters");
        // Type 20 uses other control names for its SNMP settings. Both byte counts are set to 1 so
        // the earlier size checks pass first.
        row("type 20 privacy", 20, {"E_NB_IN_PROFINET=1", "E_NB_OUT_PROFINET=1", "CB_SNMP_Secure_Lev=2", "E_SNMP_Priv_Pass=12345678901234567"}, 1803,
            "Error SNMP!! Privacy Password must have at max 16 characters");
        // Ports.
        row("snmp tunneling port", 34, {"E_PORT=10001"}, 877,
            "Error SNMP!! Tunneling PORT must be between 1 and 65535 and different to 0 or 5000 or 10000 or 10001");
        row("2004 tunneling port", 2004, {"E_PORT=0"}, 164,
            "Error PROFINET!! Tunneling PORT must be different to 0 or 34962 or 34963 or 34964 or 10000 or 10001 or 5000");
        // CANopen relatives.
        row("24 id/baud", 24, {"E_NB_IN_PROFINET=10", "CB_CANopen_ID_BAUD_Profinet=1", "E_CANopen_ID_BAUD_Profinet=9"}, 1848,
            "Error CANopen!! Address of ID Device and Baudrate must be between 0 and 8");
        row("33 bytes in", 33, {"E_NB_IN_PROFINET=1440"}, 166, "Error PROFINET!! Number Bytes IN must be between 1 and 1439");
        // CAN.
        row("0 diagnostic", 0, {"E_NB_OUT_PROFINET=8", "CB_PROFINET_En_Diagnostic=1", "E_PROFINET_Diagnostic_Address=1"}, 712,
            "Error PROFINET!! Diagnosis Address must be between 0 and 0");
        // With no poll count set, 100 output bytes give a top of 100. pollCountsNarrowTheAddress
        // shows the count narrowing it.
        row("0 can polls", 0, {"E_NB_OUT_PROFINET=100", "CB_PROFINET_En_Modbus_Poll=1", "E_PROFINET_ModPolls_Address=101"}, 1839,
            "Error PROFINET!! CAN Polls Address must be between 0 and 100");
        // An area that cannot hold what the address places: no negative upper bound is shown.
        row("0 diagnostic no room", 0, {"E_NB_OUT_PROFINET=5", "CB_PROFINET_En_Diagnostic=1"}, 712,
            "Error PROFINET!! To use the Diagnosis Address the Profinet needs in Output at least 8 bytes");
        // 1 input byte is below the 2 bytes the ID and baudrate block needs, so the size message
        // replaces the range message.
        row("24 id/baud no room", 24, {"E_NB_IN_PROFINET=1", "CB_CANopen_ID_BAUD_Profinet=1", "E_CANopen_ID_BAUD_Profinet=0"},
            1848, "Error CANopen!! To use the Address of ID Device and Baudrate the Profinet needs in Input at least 2 bytes");
        row("27 bytes out", 27, {"E_NB_OUT_PROFINET=0"}, 167, "Error PROFINET!! Number Bytes OUT must be between 1 and 1439");
        // DeviceNet, PROFIBUS.
        row("1 master id", 1, {"E_ID_DNET_Master=64"}, 168, "Error DeviceNet Master!! ID Device must be between 0 and 63");
        row("2 slave id", 2, {"E_ID_DNET_Slave=64"}, 169, "Error DeviceNet Slave!! ID Device must be between 0 and 63");
        row("2 bytes in", 2, {"E_NB_IN_DNET_Slave=456"}, 170, "Error DeviceNet Slave!! Number Byte IN must be between 0 and 455");
        row("2 bytes out", 2, {"E_NB_OUT_DNET_Slave=-1"}, 171, "Error DeviceNet Slave!! Number Byte OUT must be between 0 and 455");
        row("3 id", 3, {"E_ID_DEV_PROFI_Slave=0"}, 172, "Error PROFIBUS Slave!! ID Device must be between 1 and 125");
        row("23 bytes in", 23, {"E_B_IN_PROFI_Slave=245"}, 173, "Error PROFIBUS Slave!! Number Byte IN must be between 0 and 244");
        row("3 bytes out", 3, {"E_B_OUT_PROFI_Slave=245"}, 174, "Error PROFIBUS Slave!! Number Byte OUT must be between 0 and 244");
        // Modbus master.
        row("4 RS232 625000", 4, {"CB_Baud_Modbus_Master=10"}, 967, "Error Modbus Master!! Baudrate is not supported on RS232");
        row("30 RS232 500000", 30, {"CB_Baud_Modbus_Master=9"}, 967, "Error Modbus Master!! Baudrate is not supported on RS232");
        row("18 time-out", 18, {"E_TO_Modbus_Master=100001"}, 175, "Error Modbus Master!! TimeOut must be between 0 and 100000ms");
        row("1018 idle", 1018, {"E_CD_Modbus_Master=10001"}, 176, "Error Modbus Master!! Cyclic Delay must be between 0 and 10000ms");
        row("25 bytes in", 25, {"E_NB_IN_PROFINET=0"}, 166, "Error PROFINET!! Number Bytes IN must be between 1 and 1439");
        row("4 diagnostic", 4, {"E_NB_OUT_PROFINET=512", "CB_PROFINET_En_Diagnostic=1", "E_PROFINET_Diagnostic_Address=512"}, 712,
            "Error PROFINET!! Diagnosis Address must be between 0 and 511");
        row("4 modbus polls", 4, {"E_NB_IN_PROFINET=512", "CB_PROFINET_En_Modbus_Poll=1", "E_PROFINET_ModPolls_Address=513"}, 958,
            "Error PROFINET!! Modbus Polls Address must be between 0 and 512");
        // Two stop bits with parity position 2 are refused.
        row("25 stop bits", 25, {"CB_Stop_Modbus_Master=1", "CB_Par_Modbus_Master=2"}, 960,
            "Error Modbus Master!! Two Stop Bits must be used only with None Parity");
        // Modbus slave.
        row("5 stop bits", 5, {"CB_Stop_Modbus_Slave=1", "CB_Par_Modbus_Slave=1"}, 1830,
            "Error Modbus Slave!! Two Stop Bits must be used only with None Parity");
        // This row and the next hit both ends of the 1..247 range, on two different types.
        row("26 id", 26, {"E_ID_Modbus_Slave=248"}, 177, "Error Modbus Slave!! ID Device must be between 1 and 247");
        row("16 id", 16, {"E_ID_Modbus_Slave=0"}, 177, "Error Modbus Slave!! ID Device must be between 1 and 247");
        row("5 bytes out", 5, {"E_NB_OUT_PROFINET=1440"}, 167, "Error PROFINET!! Number Bytes OUT must be between 1 and 1439");
        // J1939, NMEA 2000.
        row("6 time-out", 6, {"E_TO_J1939=100001"}, 178, "Error J1939!! TimeOut must be between 0 and 100000s");
        row("14 device id", 14, {"E_J1939_DeviceID=256"}, 998, "Error J1939!! Device ID must be between 0 and 255");
        row("32 cancel value", 32, {"CB_J1939_En_Not_Std_Cancel_Data=1", "E_J1939_En_Not_Std_Cancel_Data=256"}, 999,
            "Error J1939!! Not Standard Cancel Data Value must be between 0 and 255");
        row("7 time-out", 7, {"E_TO_NMEA2000=-2"}, 179, "Error NMEA 2000!! TimeOut must be between 0 and 100000s");
        // Serial.
        row("9 bytes in", 9, {"E_NB_IN_PROFINET=501"}, 183, "Error PROFINET!! Number Byte IN must be between 1 and 500");
        row("36 bytes out", 36, {"E_NB_OUT_PROFINET=0"}, 184, "Error PROFINET!! Number Byte OUT must be between 1 and 500");
        // Seven data bits fail with the form's default parity.
        row("9 seven bits no parity", 9, {"CB_Ser_DataBits=1"}, 1834, "Error Serial!! 7 DataBits cannot be used this None Parity");
        // M-Bus.
        row("10 bytes out", 10, {"E_NB_OUT_PROFINET=1440"}, 167, "Error PROFINET!! Number Bytes OUT must be between 1 and 1439");
        row("21 cyclic", 21, {"E_CD_Mbus=864001"}, 185, "Error M-Bus!! Cyclic Delay must be between 0 and 864000 seconds");
        row("10 node state", 10, {"E_NSE_MBus=256"}, 186,
            "Error M-Bus!! Node State value when slave device is not present must be between 0 and 255");
        // Modbus TCP.
        row("11 time-out", 11, {"E_TO_Modbus_TCP_Master=100001"}, 651, "Error Modbus TCP Master!! TimeOut must be between 0 and 100000ms");
        row("19 cyclic", 19, {"E_CD_Modbus_TCP_Master=10001"}, 652, "Error Modbus TCP Master!! Cyclic Delay must be between 0 and 10000ms");
        row("11 ip", 11, {"E_IP1_Modbus_TCP_Master=256"}, 719, "Error Modbus TCP Master!! IP Address 1 must be between 0 and 255");
        row("19 gateway", 19, {"CB_En_GAT_Modbus_TCP_Master=1", "E_GAT4_Modbus_TCP_Master=256"}, 730,
            "Error Modbus TCP Master!! GATEWAY IP 4 must be between 0 and 255");
        // The expected text ends with "and " exactly, so the comparison checks that wording as
        // written.
        row("12 port 10000", 12, {"E_Port_Modbus_TCP_Slave=10000"}, 653,
            "Error Modbus TCP Slave!! Port must be between 0 and 65535, and different from 10000 and ");
        row("12 port as first group", 12, {"E_Port_Modbus_TCP_Slave=34964"}, 653,
            "Error Modbus TCP Slave!! Port must be between 0 and 65535, and different from 10000 and ");
        row("17 mask", 17, {"E_SM2_Modbus_TCP_Slave=256"}, 736, "Error Modbus TCP Slave!! SUBNET Mask 2 must be between 0 and 255");
        // EtherNet/IP.
        row("13 bytes in", 13, {"E_NB_IN_PROFINET=497"}, 885, "Error PROFINET!! Number Bytes IN must be between 1 and 496");
        row("13 bytes out", 13, {"E_NB_OUT_PROFINET=0"}, 886, "Error PROFINET!! Number Bytes OUT must be between 1 and 496");
        row("35 eip ip", 35, {"E_EIP_IP2=256"}, 888, "Error EtherNet/IP!! IP Address 2 must be between 0 and 255");
        row("35 eip bytes in", 35, {"E_EIP_Byte_IN=501"}, 1842, "Error EtherNet/IP!! Number Byte In must be between 0 and 500");
        row("35 eip bytes out", 35, {"E_EIP_Byte_OUT=497"}, 1843, "Error EtherNet/IP!! Number Byte Out must be between 0 and 496");
        // SNMP slave, DMX, Ethernet.
        row("20 bytes in", 20, {"E_NB_IN_PROFINET=1024"}, 922, "Error PROFINET!! Number Byte IN must be between 1 and 1023");
        row("20 bytes out", 20, {"E_NB_IN_PROFINET=1023", "E_NB_OUT_PROFINET=0"}, 923, "Error PROFINET!! Number Byte OUT must be between 1 and 1023");
        row("20 snmp gateway", 20, {"E_NB_IN_PROFINET=1", "E_NB_OUT_PROFINET=1", "CB_SNMP_En_Gat=1", "E_SNMP_GAT1=256"}, 932, "Error SNMP!! GATEWAY IP 1 must be between 0 and 255");
        row("22 channels", 22, {"E_DMX_Num_Channel=513"}, 939, "Error DMX!! Number Channel must be between 1 and 512");
        row("29 channels 0", 29, {"E_DMX_Num_Channel=0"}, 939, "Error DMX!! Number Channel must be between 1 and 512");
        row("31 ip", 31, {"E_Ethernet_IP1=256"}, 1811, "Error Ethernet!! IP Address 1 must be between 0 and 255");
        // 36963 is one of the listed reserved ports.
        row("31 tcp port", 31, {"E_Ethernet_TCP_Port=36963"}, 1823,
            "Error Ethernet!! TCP PORT must be between 0 and 65535 and different from 5000, 36962, 36963, 36964, 49154 and 49155");
        row("31 udp port", 31, {"E_Ethernet_UDP_Port=49155"}, 1824,
            "Error Ethernet!! UDP PORT must be between 0 and 65535 and different from 5000, 36962, 36963, 36964, 49154 and 49155");
        // Type 31 accepts only 34964 in E_PORT, so 34963 fails.
        row("31 fixed port", 31, {"E_PORT=34963"}, 165, "Error PROFINET!! PORT must be equal to 34964");
    }
    // The control is not compared here, only the index and message.
    void otherTypes()
    {
        QFETCH(int, type);
        QFETCH(QStringList, edits);
        QFETCH(int, index);
        QFETCH(QString, text);
        ParGenForm form(type);
        apply(form, edits);
        compareMessage(Controllo_Dati(form), index, text);
    }

    // Poll entries take room at the top of the area: each poll lowers the highest allowed address
    // by one.
    void pollCountsNarrowTheAddress()
    {
        ParGenForm form(4);
        // Modbus polls narrow the input area: 100 input bytes and 3 polls give a top of 97 (100 −
        // 3).
        form.setNumModbusPolls(3);
        apply(form, {"E_NB_IN_PROFINET=100", "CB_PROFINET_En_Modbus_Poll=1", "E_PROFINET_ModPolls_Address=97"});
        QVERIFY(Controllo_Dati(form).ok());
        // The same form is checked again after one edit, so only the address change moves the
        // result from pass to fail.
        form.setText("E_PROFINET_ModPolls_Address", "98");
        const ParGenCheckResult r = Controllo_Dati(form);
        compareMessage(r, 958, "Error PROFINET!! Modbus Polls Address must be between 0 and 97");

        // CAN polls narrow the output area instead: 10 output bytes and 2 polls give a top of 8,
        // so 9 fails.
        ParGenForm can(0);
        can.setNumCanPolls(2);
        apply(can, {"E_NB_OUT_PROFINET=10", "CB_PROFINET_En_Modbus_Poll=1", "E_PROFINET_ModPolls_Address=9"});
        compareMessage(Controllo_Dati(can), 1839, "Error PROFINET!! CAN Polls Address must be between 0 and 8");
    }

    // Messages are data: a translated text holding format directives is shown as it stands,
    // only "%d" of text 1848 is replaced.
    void messagesAreNotFormats()
    {
        // The current entries are saved so they can be restored at the end of the slot.
        const QString saved180 = Lang::text(180);
        const QString saved1848 = Lang::text(1848);
        Lang::active().setText(180, "ID %1 %s %d");
        Lang::active().setText(1848, "between 0 and %d (%s)");
        ParGenForm form(8);
        apply(form, {"E_ID_CANopen=0"});
        // Text 180 is returned verbatim, with "%1", "%s" and "%d" all left in place.
        QCOMPARE(Controllo_Dati(form).message, QStringLiteral("ID %1 %s %d"));
        // The ID is reset to a valid 1 so the check gets past it and reaches the ID and baudrate
        // address. -1 is below its 0 bottom.
        apply(form, {"E_ID_CANopen=1", "CB_CANopen_ID_BAUD_Profinet=1", "E_CANopen_ID_BAUD_Profinet=-1"});
        // Only "%d" becomes the computed top of 1437, and "%s" stays as typed.
        QCOMPARE(Controllo_Dati(form).message, QStringLiteral("between 0 and 1437 (%s)"));
        // "text N + number": the number follows the text directly.
        const QString saved976 = Lang::text(976);
        Lang::active().setText(976, "Error PROFINET!! CANopen CMD Index must be between 0 and ");
        // The ID and baudrate box is unticked so its failing -1 no longer stops the check before
        // the command index.
        apply(form, {"CB_CANopen_ID_BAUD_Profinet=0", "E_NB_OUT_PROFINET=20", "CB_PROFINET_CANopen_CMD=1", "E_PROFINET_CANopen_CMD=7"});
        QCOMPARE(Controllo_Dati(form).message, QStringLiteral("Error PROFINET!! CANopen CMD Index must be between 0 and 6"));
        // Restoring the entries keeps later tests from seeing the altered texts.
        Lang::active().setText(180, saved180);
        Lang::active().setText(976, saved976);
        Lang::active().setText(1848, saved1848);
    }

    // Rows: type, station name typed, and whether the check must pass.
    void stationNameIsRefusedNotAltered_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("passes");
        QTest::newRow("labels") << 8 << "plc-1.line2" << true;
        // An empty name passes.
        QTest::newRow("empty: named by the controller") << 8 << "" << true;
        QTest::newRow("blank and signs") << 8 << "Bad Name_!" << false;
        QTest::newRow("leading dash") << 8 << "-plc" << false;
        QTest::newRow("trailing dash") << 0 << "plc-" << false;
        QTest::newRow("empty label") << 4 << "a..b" << false;
        // A letter outside ASCII is refused, even though it is a lower-case letter.
        QTest::newRow("non-ASCII letter") << 10 << QStringLiteral("stazione\u00e8") << false;
        // Type 15 does not apply the PROFINET naming rule, so a name with a blank passes.
        QTest::newRow("an SNMP agent's name is not a PROFINET name") << 15 << "bad name" << true;
    }

    void stationNameIsRefusedNotAltered()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(bool, passes);
        ParGenForm form(type);
        form.setText("E_Profinet_Name_Station", name);
        // The text is read back after setting, because the box may change what was typed. The
        // comparisons use what the form actually holds.
        const QString stored = form.text("E_Profinet_Name_Station");
        const ParGenCheckResult r = Controllo_Dati(form);
        QCOMPARE(r.ok(), passes);
        // The check never changes what was typed (the box only folds letters to lower case).
        QCOMPARE(form.text("E_Profinet_Name_Station"), stored);
        if (passes)
            return;
        QCOMPARE(r.control, QStringLiteral("E_Profinet_Name_Station"));
        // The message must quote the stored name exactly, followed by "is not valid".
        QVERIFY2(r.message.startsWith(QStringLiteral("Error PROFINET!! PROFINET Name of Station \"") + stored + "\" is not valid"),
                 qPrintable(r.message));
        QVERIFY(r.message.contains("a-z"));
    }
};

// QTEST_GUILESS_MAIN builds main with a core application and no GUI, then runs every slot of the
// class.
QTEST_GUILESS_MAIN(TestParGenChecks)
#include "tst_pargen_checks.moc"
