#pragma once
#include <QList>
#include <QString>

struct TableCheckInput;

// Where the rows of a table file put their data in the PROFINET areas the PLC exchanges with
// the gateway: each family declares it beside its table registration, and the process image,
// its warnings and its exports read the declaration, never a family's file format.

// What a placed value holds, as the PLC is to read it.
enum class PlacedType {
    Sized,      // by its length: BYTE, WORD, DWORD, else an array of bytes
    Bool,       // one bit
    Int,        // a signed 16-bit number
    DInt,       // a signed 32-bit number
    Real,       // a 32-bit floating-point number
};

// One row in use (or one value of a row) and the area bytes it takes, in the row's order.
// Bit rows name their bits: `bitCount` bits from bit `firstBit` of the first byte on.
struct PlacedRow {
    QString areaKey;            // the size key of the area that bounds the row in its check
    int areaSize = 0;           // that area's size as the check takes it
    QString section;            // the row's table inside its file ("SDO_Read"); empty: the file's only table
    int row = 0;                // 1-based, as the check's messages number it
    QList<int> bytes;
    int firstBit = -1;          // -1: whole bytes
    int bitCount = 0;
    QString name;               // the row's Mnemonic or Description; empty: none given
    PlacedType type = PlacedType::Sized;
    // Rows of one file with different overlays (0 and up) hold the area in turn, never at
    // once, so their bytes never collide; -1: the row is always there.
    int overlay = -1;
};

// A row in use whose numbers do not parse: the map leaves it out and names it.
struct SkippedRow {
    QString section;
    int row = 0;
    QString reason;
};

struct Placement {
    QList<PlacedRow> rows;
    QList<SkippedRow> skipped;
};

// A family's declaration: the placement of one project file, given what its check is given.
using TablePlacement = Placement (*)(const TableCheckInput &input);

namespace TablePlacementRules {

// The bytes `first` .. `first + count - 1`.
QList<int> span(int first, int count);

} // namespace TablePlacementRules
