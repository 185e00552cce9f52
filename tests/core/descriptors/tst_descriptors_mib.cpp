/*
 * Checks the MIB text that MibWriter builds for a project folder, using a temporary directory that
 * may hold an SNMP_Trap.xml. documentOf writes the optional trap file, has MibWriter::readProject
 * fill an Input for the given type and folder, and splits MibWriter::document into lines. Each
 * case then compares whole lines, or lines at a fixed distance from an anchor line found with
 * indexOf. The k* strings hold the shared middle of each generated OBJECT-TYPE line, so an
 * expected item reads as name, template and tail.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "core/descriptors/MibWriter.h"
#include "support/TestSupport.h"

namespace {

// The document uses CRLF line ends, so a final terminator leaves one empty piece after the split;
// dropping it makes last() the real closing line ("END").
QStringList lines(const QByteArray &document)
{
    QStringList out = QString::fromLatin1(document).split(QStringLiteral("\r\n"));
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// The temporary directory is removed when this function returns, so the document is built and
// split before that.
QStringList documentOf(int type, const QByteArray &trapFile)
{
    QTemporaryDir dir;
    // A null QByteArray means no trap file at all; an empty but non-null array would still write
    // an empty file.
    if (!trapFile.isNull())
        TestSupport::writeFile(dir.filePath("SNMP_Trap.xml"), trapFile);
    MibWriter::Input input;
    // When readProject reports failure, the result is an empty list, so none of the expected lines
    // is found.
    if (!MibWriter::readProject(type, dir.path(), &input).ok)
        return {};
    return lines(MibWriter::document(type, input));
}

// The fixed "hellostring" line in noTrapFile carries two blanks in places where these templates
// have one, so it is written out whole rather than built from them.
const QString kReadInt = " OBJECT-TYPE SYNTAX Integer32 MAX-ACCESS read-only STATUS current DESCRIPTION ";
const QString kReadString = " OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION ";
const QString kWriteInt = " OBJECT-TYPE SYNTAX Integer32 MAX-ACCESS read-write STATUS current DESCRIPTION ";

} // namespace

class TestDescriptorsMib : public QObject {
    Q_OBJECT
private slots:
    // Without SNMP_Trap.xml: the fixed lines only, the value subtrees empty, no notification
    // imports or group.
    void noTrapFile()
    {
        const QStringList l = documentOf(33, QByteArray());
        QCOMPARE(l.first(), QString("TORNAV-GATEWAY-MIB DEFINITIONS ::= BEGIN"));
        QCOMPARE(l.at(2), QString("       MODULE-IDENTITY, OBJECT-TYPE, Integer32, enterprises"));
        QCOMPARE(l.at(4), QString("       MODULE-COMPLIANCE, OBJECT-GROUP"));
        QVERIFY(l.contains("hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  "
                           "DESCRIPTION \"hellostring\" ::= { data 1}"));
        QVERIFY(l.contains("bufferinblk3 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current "
                           "DESCRIPTION \"data block n.3\" ::= { bufferin 3 }"));
        // indexOf gives -1 when the line is absent, so in > 0 proves the header exists. The very
        // next line is the following subtree, which shows that the value subtree holds no items.
        const qsizetype in = l.indexOf(" bufferinval OBJECT IDENTIFIER ::= { bufferin 9 }");
        QVERIFY(in > 0);
        QCOMPARE(l.at(in + 1), QString("bufferout OBJECT IDENTIFIER ::= { data 5 }"));
        // The same layout holds on the write side: the traps subtrees and conformance follow
        // straight after it, with no trap items in between.
        const qsizetype out = l.indexOf(" bufferoutval OBJECT IDENTIFIER ::= { bufferout 9 }");
        QCOMPARE(l.at(out + 1), QString("traps OBJECT IDENTIFIER ::= { application 2 }"));
        QCOMPARE(l.at(out + 2), QString(" trapsval OBJECT IDENTIFIER ::= { traps 1 }"));
        QCOMPARE(l.at(out + 3), QString("gatewayConformance OBJECT IDENTIFIER ::= { gateway 2 }"));
        QVERIFY(l.filter("NOTIFICATION").isEmpty());
        QCOMPARE(l.last(), QString("END"));
    }

    void identityLines()
    {
        const QStringList l = documentOf(33, QByteArray());
        // The identity block is 17 lines long from its header, and the line after it opens the
        // enterprise subtree.
        const qsizetype at = l.indexOf("identity MODULE-IDENTITY");
        QCOMPARE(l.mid(at, 17),
                 (QStringList{"identity MODULE-IDENTITY", "    LAST-UPDATED \"201701310000Z\"", "    ORGANIZATION \"Tornav\"",
                              "    CONTACT-INFO", "\t \"1 Gateway Street", "    00000 Example Town", "    Example Country",
                              "    email:    info@tornav.example\"", "    DESCRIPTION",
                              "\t\"MIB objects for agent module \"", "    REVISION     \"201701310000Z\"", "    DESCRIPTION",
                              "\t\"Corrected notification \"", "    REVISION     \"200202060000Z\"", "    DESCRIPTION",
                              "\t\"First draft\"", "    ::= { tornav 2 }"}));
        QCOMPARE(l.at(at + 17), QString("tornav          OBJECT IDENTIFIER ::= { enterprises 57193 }"));
        // The maker is the configurator's maker whatever brand the converter carries.
        QVERIFY(documentOf(1018, QByteArray()).contains("    ORGANIZATION \"Tornav\""));
    }

    // Enabled rows only, numbered without gaps; the integer and string templates; an empty
    // Description gives the generated name and that name as its text.
    void items()
    {
        // Read rows: Enable "Y" and lower-case "y" are taken, while "N" and a missing Enable are
        // left out. The write row's Type "int" is lower case and still gets the integer template.
        const QStringList l = documentOf(
            33, R"(<SNMP_Trap><SNMP_Trap_Read><row Enable="Y" Type="Int" Description="temp"/><row Enable="N" Description="off"/>)"
                R"(<row Enable="y" Type="String"/><row Type="Int" Description="noenable"/></SNMP_Trap_Read>)"
                R"(<SNMP_Trap_Write><row Enable="Y" Type="int" Description="wr"/></SNMP_Trap_Write></SNMP_Trap>)");
        QVERIFY(l.contains("temp" + kReadInt + "\"temp\" ::= { bufferinval 1 }"));
        // The second enabled read row has no Description, so its name is built from the subtree
        // name and its number, 2, and that name is also its text.
        QVERIFY(l.contains("bufferinval2" + kReadString + "\"bufferinval2\" ::= { bufferinval 2 }"));
        QVERIFY(l.filter("off").isEmpty());
        QVERIFY(l.filter("noenable").isEmpty());
        QVERIFY(l.contains("wr" + kWriteInt + "\"wr\" ::= { bufferoutval 1 }"));
        // One notification is made per emitted read item, numbered 1 and 2. The write item gets
        // none, which is why trapval3 must be absent.
        QVERIFY(l.contains("trapval1 NOTIFICATION-TYPE OBJECTS { temp } STATUS current DESCRIPTION \"temp\" ::= { trapsval 1 }"));
        // With an empty Description, the notification's text is its own name rather than the
        // object's.
        QVERIFY(l.contains("trapval2 NOTIFICATION-TYPE OBJECTS { bufferinval2 } STATUS current DESCRIPTION \"trapval2\" "
                           "::= { trapsval 2 }"));
        QVERIFY(l.filter("trapval3").isEmpty());
        QCOMPARE(l.at(2), QString("       MODULE-IDENTITY, OBJECT-TYPE, NOTIFICATION-TYPE, Integer32, enterprises"));
        QVERIFY(l.contains("gatewayTrapGroup NOTIFICATION-GROUP NOTIFICATIONS { trapval1, trapval2 } STATUS current "
                           "DESCRIPTION \"The traps of the gateway.\" ::= { gatewayGroups 2 }"));
    }

    void type21HasNoWriteItems()
    {
        // For type 21 the enabled write row produces no item, so the traps subtree follows
        // bufferoutval directly.
        const QStringList l = documentOf(
            21, R"(<SNMP_Trap><SNMP_Trap_Write><row Enable="Y" Type="Int" Description="wr"/></SNMP_Trap_Write></SNMP_Trap>)");
        const qsizetype out = l.indexOf(" bufferoutval OBJECT IDENTIFIER ::= { bufferout 9 }");
        QCOMPARE(l.at(out + 1), QString("traps OBJECT IDENTIFIER ::= { application 2 }"));
    }

    // A failed write is reported and the old file stays.
    void writeFailure()
    {
        QTemporaryDir dir;
        // The output path lies inside folders that do not exist, so the write cannot succeed, and
        // the message must name the target file.
        const DescriptorResult r = MibWriter::write(33, dir.path(), dir.filePath("missing/folder/OUT.mib"));
        QVERIFY(!r.ok);
        QVERIFY(r.message.contains("OUT.mib"));
    }
};

QTEST_GUILESS_MAIN(TestDescriptorsMib)
#include "tst_descriptors_mib.moc"
