#pragma once
#include <QList>
#include <QString>

#include "core/editors/TablePlacement.h"

class ParGenKeys;

// The blocks of the general parameters that occupy bytes of the PROFINET areas: a switch, the
// key of the block's first byte and its length. Set Communication checks each address
// against its area ("0 .. size - length"), the compile hands it to the device, and the
// process image places it. A block belongs to every type whose ParGen.xml has its address key.
struct ParGenAreaBlock {
    enum Length { Fixed, Diagnostic, Polls };

    const char *enableKey;
    const char *addressKey;
    bool inArea;        // the area of "E_NB_IN_PROFINET" (else "E_NB_OUT_PROFINET"); the polls follow the type
    const char *name;   // what the map calls it
    Length rule = Fixed;
    int bytes = 1;      // the length of a Fixed block
};

namespace ParGenAreaBlocks {

const QList<ParGenAreaBlock> &all();

// The length of the diagnostic block: 1 byte on the Modbus masters, 8 on the others.
int diagnosticBytes(int type);
// The lengths of the CANopen master's blocks.
constexpr int CanopenCommandBytes = 14;
constexpr int CanopenStatusBytes = 2;
constexpr int TriggeredSdoInBytes = 10;
constexpr int TriggeredSdoOutBytes = 5;
constexpr int IdBaudBytes = 2;

// The length of a block of the type: the poll counters take one byte per poll
// (`modbusPolls` on the Modbus master, `canPolls` over the CAN frames).
int length(int type, const ParGenAreaBlock &block, int modbusPolls, int canPolls);
// The area of a block of the type: the Modbus master's poll counters lie in the area of
// "E_NB_IN_PROFINET", those over the CAN frames in the other.
bool inArea(int type, const ParGenAreaBlock &block);

// The ParGen.xml keys of the type's two area sizes ("E_NB_IN_PROFINET", "E_NB_OUT_PROFINET");
// empty when the type has none.
QString sizeKey(int type, bool inArea);

// The blocks switched on in the project's keys, placed in their areas (the areas sized as the
// file says, the schema's default when the key is missing). A switched-on block whose address
// is not a number is listed as skipped.
Placement place(int type, const ParGenKeys &keys, int modbusPolls, int canPolls);

} // namespace ParGenAreaBlocks
