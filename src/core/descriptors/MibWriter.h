#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/descriptors/DescriptorResult.h"

// The SNMP MIB module (SMIv2) of the SNMP agent types: two fixed data blocks, one object per
// enabled read row and per enabled write row of SNMP_Trap.xml, one notification per enabled
// read row, and a conformance subtree. Objects are named after their rows' Descriptions; the
// OIDs are those the device answers to and sends, so they never move.
namespace MibWriter {

constexpr int MaxItems = 256;       // per list, the trap editor's row capacity
constexpr int MaxNameLength = 64;   // the longest descriptor a MIB may hold

struct Item {
    QString description;            // empty when the attribute is missing
    bool isInt = false;             // "Type", upper-cased, is "INT"
};

// The read and write items: the rows whose "Enable", upper-cased, is "Y" (a row without it is
// skipped), in file order, at most 256 each; item n is the n-th enabled row.
struct Input {
    QList<Item> read;
    QList<Item> write;
};

// The maker's texts of the module identity.
struct Maker {
    QString organisation;
    QStringList address;            // three lines
    QString email;
};
Maker maker();                      // the vendor profile's texts

// Reads SNMP_Trap.xml of the project folder; a missing file gives empty lists, one that
// cannot be parsed a message naming it. Types without a write list keep theirs empty.
DescriptorResult readProject(int type, const QString &projectFolder, Input *input);

// The object name of read or write item n (1-based): its Description, or "bufferinval" n /
// "bufferoutval" n when that is empty.
QString objectName(const Item &item, bool writeList, int n);

// Refuses a Description that would make an invalid module, naming the list and the item's
// row ("SNMP Read row 3: ..."): one that is not a lowercase letter followed by letters and
// digits, longer than 64 characters, or equal (in any letter case) to another name of the module.
DescriptorResult check(int type, const Input &input);

// The whole module, lines ended by CR LF; its content is ASCII. The input must have passed check().
QByteArray document(int type, const Input &input);

// Reads, checks and writes the file at `path` (replacing any file there, readable by its owner
// only). Nothing is written when a step fails.
DescriptorResult write(int type, const QString &projectFolder, const QString &path);

} // namespace MibWriter
