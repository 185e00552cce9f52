#pragma once
#include <QList>
#include <QString>

#include "core/editors/TablePlacement.h"

// The process image of a project: where every row in use of every table (and every block of
// the general parameters that takes area bytes) puts its data in the two PROFINET areas the
// PLC exchanges with the gateway, read from the families' placement declarations. The map,
// the check's warnings and the PLC tag exports all read it.

// The direction of an area as the PLC sees it: the area the GSDML input submodule sizes is
// the PLC's input (%I), the other its output (%Q).
enum class AreaDirection { Input, Output };

struct ImageArea {
    QString key;            // the size key (a ParGen.xml key, or the frame file whose total it is)
    AreaDirection direction = AreaDirection::Input;
    int size = 0;
};

// One value: a row, or one run of consecutive bytes of a row whose bytes lie apart.
struct ImageEntry {
    QString file;
    QString section;
    int row = 0;
    QString key;
    AreaDirection direction = AreaDirection::Input;
    QList<int> bytes;       // consecutive, ascending
    int firstBit = -1;      // -1: whole bytes; else `bitCount` bits from this bit of the first byte
    int bitCount = 0;
    QString name;           // the row's own name, or where it sits when it has none
    PlacedType type = PlacedType::Sized;
    int overlay = -1;

    // The IEC 61131-3 type: BOOL, BYTE, WORD, DWORD, INT, DINT, REAL, ARRAY [0..n-1] OF BYTE.
    QString typeName() const;
    // Names the row as the check's messages do: "file, section, row N".
    QString where() const;
    int first() const { return bytes.isEmpty() ? 0 : bytes.first(); }
    int last() const { return bytes.isEmpty() ? 0 : bytes.last(); }
};

// A byte that two or more rows claim with overlapping bits: in the PLC's input area a
// collision, in its output area a byte shared by the rows that read it.
struct ImageOverlap {
    QString key;
    int byte = 0;
    QList<int> entries;     // indexes into `entries`, in order
};

struct ImageSkip {
    QString file;
    QString section;
    int row = 0;
    QString reason;

    QString where() const;
};

struct ProcessImage {
    bool ok = true;
    QString error;          // why there is no map (no PROFINET side, unreadable settings)
    QList<ImageArea> areas; // the PLC's input area first
    QList<ImageEntry> entries;
    QList<ImageOverlap> collisions;
    QList<ImageOverlap> shared;
    QList<int> pastArea;    // entries reaching past the end of their area
    QList<ImageSkip> skipped;

    // The types with a PROFINET side have a map; the SNMP agent types have none.
    static bool hasMap(int type);
    static ProcessImage build(int type, const QString &projectFolder);

    const ImageArea *area(const QString &key) const;
    // The index of the entry that holds the byte of the area, -1 when none (the first of
    // several).
    int entryAt(const QString &key, int byte) const;
    // Whether the byte of the area is part of a collision.
    bool collides(const QString &key, int byte) const;
};
