/*
 * Turns the project's SNMP trap table into an SNMPv2 MIB module for the gateway. readProject()
 * fills an Input with the enabled rows of the read list, and of the write list when the type has
 * one. check() refuses descriptions that would be bad or clashing MIB names. document() then
 * builds the module line by line: a fixed header and object tree, one object per item, one
 * notification per read item, and the conformance groups. write() runs these three in that order
 * and stops at the first failure, and document() relies on check() having passed.
 */
#include "core/descriptors/MibWriter.h"
#include "core/descriptors/VendorProfile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include "core/compiler/CompileTable.h"
#include "core/editors/SnmpTrapFile.h"
#include "core/project/ExportTarget.h"
#include "core/shell/VariantCatalogue.h"

namespace {

// Every line of the document, the closing END included, ends with this pair.
const QString kEol = QStringLiteral("\r\n");
constexpr char16_t DQ = u'"';

// The names the module defines whatever the project holds, and the one it imports in lower case.
QStringList fixedNames()
{
    // All are lower case except the gateway* conformance names, so check() keys them by their
    // lower-case form; bufferinblk1..8 and bufferoutblk1..8 are the eight block objects document()
    // emits under each buffer node.
    QStringList names{"enterprises", "identity", "tornav", "gateway", "application", "data", "hellostring",
                      "countin", "countout", "bufferin", "bufferinval", "bufferout", "bufferoutval", "traps",
                      "trapsval", "gatewayConformance", "gatewayGroups", "gatewayCompliances", "gatewayObjectGroup",
                      "gatewayTrapGroup", "gatewayCompliance"};
    for (int k = 1; k <= 8; ++k) {
        names << QStringLiteral("bufferinblk%1").arg(k);
        names << QStringLiteral("bufferoutblk%1").arg(k);
    }
    return names;
}

// Used only to name the list in check()'s error messages.
QString listName(bool writeList)
{
    return writeList ? QStringLiteral("SNMP Write") : QStringLiteral("SNMP Read");
}

// A first character a..z, then ASCII letters and digits only; for example "Temp1" fails on its
// first letter, "temp_1" on the underscore, and an empty text fails.
bool validName(const QString &text)
{
    if (text.isEmpty() || text.at(0).unicode() < u'a' || text.at(0).unicode() > u'z')
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')))
            return false;
    }
    return true;
}

QString quoted(const QString &text)
{
    return DQ + text + DQ;
}

// An item without a description gets its own name as DESCRIPTION text; for example an unnamed
// third read item gives DESCRIPTION "bufferinval3".
QString description(const QString &text, const QString &name)
{
    return quoted(text.isEmpty() ? name : text);
}

// Keeps at most MaxItems enabled rows and ignores any later rows without an error; "Enable" and
// "Type" are compared case-insensitively, and any type other than INT becomes an OCTET STRING.
QList<MibWriter::Item> items(const QList<CompileTable::Row> &rows)
{
    QList<MibWriter::Item> out;
    for (const CompileTable::Row &row : rows) {
        if (out.size() == MibWriter::MaxItems)
            break;
        // A row without "Enable" is skipped like a disabled one.
        if (row.text(QLatin1StringView("Enable")).toUpper() != QLatin1String("Y"))
            continue;
        MibWriter::Item item;
        item.description = row.text(QLatin1StringView("Description"));
        item.isInt = row.text(QLatin1StringView("Type")).toUpper() == QLatin1String("INT");
        out.append(item);
    }
    return out;
}

// One-line OBJECT-TYPE; for example ("bufferinblk2", false, false, "data block n.2", "bufferin",
// 2) gives `bufferinblk2 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current
// DESCRIPTION "data block n.2" ::= { bufferin 2 }`.
QString objectType(const QString &name, bool isInt, bool writable, const QString &text, const QString &parent, int n)
{
    return name + (isInt ? QStringLiteral(" OBJECT-TYPE SYNTAX Integer32") : QStringLiteral(" OBJECT-TYPE SYNTAX OCTET STRING"))
           + (writable ? QStringLiteral(" MAX-ACCESS read-write") : QStringLiteral(" MAX-ACCESS read-only"))
           + QStringLiteral(" STATUS current DESCRIPTION ") + description(text, name) + QStringLiteral(" ::= { ")
           + parent + QLatin1Char(' ') + QString::number(n) + QStringLiteral(" }");
}

} // namespace

namespace MibWriter {

// The organisation, address lines and email come from the vendor profile and are written into the
// module identity unchecked.
Maker maker()
{
    const VendorProfile &profile = VendorProfile::maker();
    return {profile.name, profile.address, profile.email};
}

// Clears the input first, so on an unreadable file the caller holds empty lists; the write list is
// read only when the type's traits have one and otherwise stays empty.
DescriptorResult readProject(int type, const QString &projectFolder, Input *input)
{
    *input = {};
    const CompileTable file = CompileTable::read(projectFolder, SnmpTrapFile::fileName());
    if (file.unreadable())
        return DescriptorResult::failure(file.error());
    input->read = items(file.section(QStringLiteral("SNMP_Trap_Read")));
    if (SnmpTrapFile::traits(type).writeList)
        input->write = items(file.section(QStringLiteral("SNMP_Trap_Write")));
    return DescriptorResult::success();
}

// n is the 1-based position in its own list; for example an unnamed third write item becomes
// "bufferoutval3".
QString objectName(const Item &item, bool writeList, int n)
{
    if (!item.description.isEmpty())
        return item.description;
    return (writeList ? QStringLiteral("bufferoutval") : QStringLiteral("bufferinval")) + QString::number(n);
}

// The type is not used; the checks run on the lists alone.
DescriptorResult check(int, const Input &input)
{
    // Every name the module will hold, by its lower-case form: SMI names must differ in more
    // than letter case.
    QHash<QString, QString> taken;
    for (const QString &name : fixedNames())
        taken.insert(name.toLower(), name);
    // document() emits a notification trapvalN for each read item, so those names are taken as
    // well.
    for (int n = 1; n <= input.read.size(); ++n)
        taken.insert(QStringLiteral("trapval%1").arg(n), QStringLiteral("trapval%1").arg(n));
    const QList<Item> *lists[] = {&input.read, &input.write};
    for (int w = 0; w < 2; ++w) {
        for (int i = 0; i < lists[w]->size(); ++i) {
            // Default names are seeded before any description is checked, so a description equal
            // to another row's default name clashes whatever the row order.
            if (lists[w]->at(i).description.isEmpty()) {
                const QString name = objectName(lists[w]->at(i), w == 1, i + 1);
                taken.insert(name.toLower(), name);
            }
        }
    }
    // Read descriptions come before write ones, and each accepted description is added to the set,
    // so a later duplicate in either list is reported at its own row; for example read row 2
    // "countIn" fails as giving the same MIB name as "countin".
    for (int w = 0; w < 2; ++w) {
        for (int i = 0; i < lists[w]->size(); ++i) {
            const QString &text = lists[w]->at(i).description;
            if (text.isEmpty())
                continue;
            const QString where = listName(w == 1) + QStringLiteral(" row ") + QString::number(i + 1)
                                  + QStringLiteral(": the Description ") + quoted(text);
            // Form first, then length, then clash, so the message names the first rule broken.
            if (!validName(text))
                return DescriptorResult::failure(where + QStringLiteral(
                                                     " is not a valid MIB name (a lowercase letter a..z first, then only "
                                                     "letters and digits)."));
            if (text.size() > MaxNameLength)
                return DescriptorResult::failure(where + QStringLiteral(" is longer than %1 characters.").arg(MaxNameLength));
            const QString key = text.toLower();
            if (taken.contains(key))
                return DescriptorResult::failure(where + QStringLiteral(" gives the same MIB name as ")
                                                 + quoted(taken.value(key)) + QLatin1Char('.'));
            taken.insert(key, text);
        }
    }
    return DescriptorResult::success();
}

// The type is unused; traps is true when there are read items, and it adds NOTIFICATION-TYPE and
// NOTIFICATION-GROUP to the imports and the trap group at the end.
QByteArray document(int type, const Input &input)
{
    const Maker m = maker();
    const bool traps = !input.read.isEmpty();
    QStringList lines;
    lines << QStringLiteral("TORNAV-GATEWAY-MIB DEFINITIONS ::= BEGIN") << QStringLiteral("IMPORTS")
          << (traps ? QStringLiteral("       MODULE-IDENTITY, OBJECT-TYPE, NOTIFICATION-TYPE, Integer32, enterprises")
                    : QStringLiteral("       MODULE-IDENTITY, OBJECT-TYPE, Integer32, enterprises"))
          << QStringLiteral("         FROM SNMPv2-SMI")
          << (traps ? QStringLiteral("       MODULE-COMPLIANCE, OBJECT-GROUP, NOTIFICATION-GROUP")
                    : QStringLiteral("       MODULE-COMPLIANCE, OBJECT-GROUP"))
          << QStringLiteral("         FROM SNMPv2-CONF;") << QString();
    // The contact text opens its quote on the first address line and closes it after the email;
    // address.value() yields an empty line when the profile has fewer than three address lines.
    lines << QStringLiteral("identity MODULE-IDENTITY") << QStringLiteral("    LAST-UPDATED \"201701310000Z\"")
          << QStringLiteral("    ORGANIZATION ") + quoted(m.organisation) << QStringLiteral("    CONTACT-INFO")
          << QStringLiteral("\t \"") + m.address.value(0) << QStringLiteral("    ") + m.address.value(1)
          << QStringLiteral("    ") + m.address.value(2) << QStringLiteral("    email:    ") + m.email + DQ
          << QStringLiteral("    DESCRIPTION") << QStringLiteral("\t\"MIB objects for agent module \"")
          << QStringLiteral("    REVISION     \"201701310000Z\"") << QStringLiteral("    DESCRIPTION")
          << QStringLiteral("\t\"Corrected notification \"") << QStringLiteral("    REVISION     \"200202060000Z\"")
          << QStringLiteral("    DESCRIPTION") << QStringLiteral("\t\"First draft\"") << QStringLiteral("    ::= { tornav 2 }");
    // Fixed object tree: tornav under enterprises, gateway at tornav 1, application at gateway 1,
    // data at application 1, and the three counters at data 1..3.
    lines << QStringLiteral("tornav          OBJECT IDENTIFIER ::= { enterprises 57193 }")
          << QStringLiteral("gateway OBJECT IDENTIFIER ::= { tornav 1 }")
          << QStringLiteral("application OBJECT IDENTIFIER ::= { gateway 1 }")
          << QStringLiteral("data OBJECT IDENTIFIER ::= { application 1 }")
          << QStringLiteral("hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  "
                            "DESCRIPTION \"hellostring\" ::= { data 1}")
          << QStringLiteral("countin  OBJECT-TYPE SYNTAX Integer32       MAX-ACCESS read-only  STATUS current  "
                            "DESCRIPTION \"countin\" ::= { data 2}")
          << QStringLiteral("countout  OBJECT-TYPE SYNTAX Integer32       MAX-ACCESS read-write STATUS current  "
                            "DESCRIPTION \"countout\" ::= { data 3}");

    // objects gathers every OBJECT-TYPE name for the object group; readNames holds the read items'
    // names in order, one per item.
    QStringList objects{QStringLiteral("hellostring"), QStringLiteral("countin"), QStringLiteral("countout")};
    QStringList readNames;
    // Pass 0 writes bufferin at data 4 as read-only and pass 1 writes bufferout at data 5 as
    // read-write; both buffers and their eight blocks are written even when a list is empty.
    for (int w = 0; w < 2; ++w) {
        const bool writeList = w == 1;
        const QString block = writeList ? QStringLiteral("bufferout") : QStringLiteral("bufferin");
        const QString values = block + QStringLiteral("val");
        lines << block + QStringLiteral(" OBJECT IDENTIFIER ::= { data ") + QString::number(4 + w) + QStringLiteral(" }");
        for (int k = 1; k <= 8; ++k) {
            const QString name = block + QStringLiteral("blk") + QString::number(k);
            lines << objectType(name, false, writeList, QStringLiteral("data block n.") + QString::number(k), block, k);
            objects << name;
        }
        // The value node sits at 9, after the blocks at 1..8, and the items hang under it numbered
        // from 1.
        lines << QLatin1Char(' ') + values + QStringLiteral(" OBJECT IDENTIFIER ::= { ") + block + QStringLiteral(" 9 }");
        const QList<Item> &list = writeList ? input.write : input.read;
        for (int i = 0; i < list.size(); ++i) {
            const QString name = objectName(list.at(i), writeList, i + 1);
            lines << objectType(name, list.at(i).isInt, writeList, list.at(i).description, values, i + 1);
            objects << name;
            if (!writeList)
                readNames << name;
        }
    }

    lines << QStringLiteral("traps OBJECT IDENTIFIER ::= { application 2 }")
          << QStringLiteral(" trapsval OBJECT IDENTIFIER ::= { traps 1 }");
    QStringList notifications;
    // readNames.at(i) is read item i's object name, since the first pass appended exactly one name
    // per read item in the same order.
    for (int i = 0; i < input.read.size(); ++i) {
        const QString name = QStringLiteral("trapval") + QString::number(i + 1);
        lines << name + QStringLiteral(" NOTIFICATION-TYPE OBJECTS { ") + readNames.at(i)
                     + QStringLiteral(" } STATUS current DESCRIPTION ") + description(input.read.at(i).description, name)
                     + QStringLiteral(" ::= { trapsval ") + QString::number(i + 1) + QStringLiteral(" }");
        notifications << name;
    }

    lines << QStringLiteral("gatewayConformance OBJECT IDENTIFIER ::= { gateway 2 }")
          << QStringLiteral("gatewayGroups OBJECT IDENTIFIER ::= { gatewayConformance 1 }")
          << QStringLiteral("gatewayCompliances OBJECT IDENTIFIER ::= { gatewayConformance 2 }")
          << QStringLiteral("gatewayObjectGroup OBJECT-GROUP OBJECTS { ") + objects.join(QStringLiteral(", "))
                 + QStringLiteral(" } STATUS current DESCRIPTION \"The objects of the gateway.\" ::= { gatewayGroups 1 }");
    QString groups = QStringLiteral("gatewayObjectGroup");
    // The trap group and its mandatory-group entry appear only when there are notifications,
    // matching the imports chosen above.
    if (traps) {
        lines << QStringLiteral("gatewayTrapGroup NOTIFICATION-GROUP NOTIFICATIONS { ") + notifications.join(QStringLiteral(", "))
                     + QStringLiteral(" } STATUS current DESCRIPTION \"The traps of the gateway.\" ::= { gatewayGroups 2 }");
        groups += QStringLiteral(", gatewayTrapGroup");
    }
    lines << QStringLiteral("gatewayCompliance MODULE-COMPLIANCE STATUS current DESCRIPTION \"What an agent of the "
                            "gateway implements.\" MODULE MANDATORY-GROUPS { ")
                 + groups + QStringLiteral(" } ::= { gatewayCompliances 1 }");
    lines << QStringLiteral("END");

    QString text;
    for (const QString &line : lines)
        text += line + kEol;
    // The names and texts are ASCII once check() passed, which the 8-bit code page holds unchanged.
    return text.toLatin1();
}

// Returns the first failing step's result; on success it returns check()'s success, and the error
// names the path with native separators.
DescriptorResult write(int type, const QString &projectFolder, const QString &path)
{
    Input input;
    DescriptorResult r = readProject(type, projectFolder, &input);
    if (!r.ok)
        return r;
    r = check(type, input);
    if (!r.ok)
        return r;
    QString error;
    if (!ExportTarget::write(projectFolder, path, document(type, input), &error, true))
        return DescriptorResult::failure(QStringLiteral("Error! Cannot write %1: %2").arg(QDir::toNativeSeparators(path), error));
    return r;
}

} // namespace MibWriter
