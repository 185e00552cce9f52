#pragma once
#include <QString>
#include <QStringList>

// Hardware protection codes: each hardware generation of a converter type carries a code
// that the updater and the converter's boot loader compare before an operation is carried
// out. All codes live in one table (ProtectionCodes.cpp).
namespace ProtectionCodes {

// Converter types built on two hardware generations (A and B); only their job files carry
// "Address_Protection_Sec" and write code A / code B into their operations.
bool isTwoGeneration(int type);

// Code A (first generation) of a two-generation type; empty for every other type.
QString codeA(int type);
// Code B (second generation) of a two-generation type and of type 35; empty otherwise.
QString codeB(int type);

// The M-Bus codes: M1 and M2 are the two first-generation codes of type 10, M3 its
// second-generation code; M4 the first-generation code of type 21, M5 its second.
QString mbus(int index);  // index 1..5

// The "Protection" children of the job file's "Protections" element, in order.
QStringList protections(int type);

} // namespace ProtectionCodes
