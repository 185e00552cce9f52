#pragma once
#include <QString>

// The bytes an M-Bus configuration publishes: per enabled meter node one status byte when
// "Node_State" is 1, four when "Ident_Num" is 1, and the size of each enabled variable plus
// one scale byte when "Scale" is set. A total of 0 counts as 1.
namespace MBusBytesUsed {

struct Variable {
    int dimension = 0;       // index into "8", "16", "32", "64", "24", "48", "32 Real", "Variable Length"
    int length = 0;          // bytes of a variable-length value
    int typeOfData = 0;      // 20 is "Time Point"
    bool timePointSixBytes = false;  // TP_Mod_Regs
    bool forceInteger32 = false;
    bool convFloat = false;
    bool scale = false;
};

// Bytes of one variable, its scale byte included; `byPosition`: the node's list type is
// "By Position".
int variableBytes(const Variable &v, bool byPosition);

// The count for the project's M_Bus.xml; 1 when the file is missing or unreadable.
int fromFile(const QString &mbusXmlPath);

} // namespace MBusBytesUsed
