#include "core/update/ProtectionCodes.h"

#include <iterator>

#include "core/shell/VariantCatalogue.h"

namespace {

struct ProtectionRow {
    int type;
    const char *genA;    // first hardware generation (a one-generation type: its one code)
    const char *genA2;   // a second first-generation code (type 10 only)
    const char *genB;    // second hardware generation
};

// PLACEHOLDER VALUES. The hardware protection codes are assigned by the device maker and
// burnt into each hardware generation; the values below only have the right form ("0x" and
// two or three upper-case hexadecimal digits, distinct per type and generation) and must be
// confirmed by the device maker before an updater relies on them.
// Types 4 and 2004 share one hardware, and so do 18 and 1018.
const ProtectionRow kRows[] = {
    {0, "0x100", nullptr, "0x101"},
    {4, "0x108", nullptr, "0x109"},
    {6, "0x10C", nullptr, "0x10D"},
    {8, "0x110", nullptr, "0x111"},
    {9, "0x112", nullptr, "0x113"},
    {10, "0x114", "0x1F4", "0x115"},   // M1, M2 / M3
    {11, "0x116", nullptr, "0x117"},
    {12, "0x118", nullptr, "0x119"},
    {13, "0x11A", nullptr, "0x11B"},
    {15, "0x11E", nullptr, nullptr},
    {16, "0x120", nullptr, nullptr},
    {17, "0x122", nullptr, "0x123"},
    {18, "0x124", nullptr, "0x125"},
    {19, "0x126", nullptr, nullptr},
    {20, "0x128", nullptr, nullptr},
    {21, "0x12A", nullptr, "0x12B"},   // M4 / M5
    {25, "0x132", nullptr, nullptr},
    {26, "0x134", nullptr, nullptr},
    {27, "0x136", nullptr, nullptr},
    {28, "0x138", nullptr, nullptr},
    {29, "0x13A", nullptr, nullptr},
    {30, "0x13C", nullptr, nullptr},
    {31, "0x13E", nullptr, nullptr},
    {32, "0x140", nullptr, nullptr},
    {33, "0x142", nullptr, nullptr},
    {34, "0x144", nullptr, nullptr},
    {35, nullptr, nullptr, "0x147"},
    {37, "0x14A", nullptr, nullptr},
};

// Types sold on another type's hardware carry that type's codes.
int hardwareOf(int type)
{
    const int other = VariantCatalogue::record(type).hardwareOf;
    return other >= 0 ? other : type;
}

const ProtectionRow *rowOf(int type)
{
    const int hw = hardwareOf(type);
    for (const ProtectionRow &r : kRows) {
        if (r.type == hw)
            return &r;
    }
    return nullptr;
}

QString text(const char *code)
{
    return code ? QString::fromLatin1(code) : QString();
}

} // namespace

namespace ProtectionCodes {

bool isTwoGeneration(int type)
{
    return VariantCatalogue::record(type).twoGenerations;
}

QString codeA(int type)
{
    if (!isTwoGeneration(type))
        return {};
    const ProtectionRow *r = rowOf(type);
    return r ? text(r->genA) : QString();
}

QString codeB(int type)
{
    if (!isTwoGeneration(type))
        return {};
    const ProtectionRow *r = rowOf(type);
    return r ? text(r->genB) : QString();
}

QString mbus(int index)
{
    const ProtectionRow *t10 = rowOf(10);
    const ProtectionRow *t21 = rowOf(21);
    switch (index) {
    case 1: return text(t10->genA);
    case 2: return text(t10->genA2);
    case 3: return text(t10->genB);
    case 4: return text(t21->genA);
    case 5: return text(t21->genB);
    default: return {};
    }
}

QStringList protections(int type)
{
    const ProtectionRow *r = rowOf(type);
    if (!r)
        return {};
    QStringList list;
    for (const char *code : {r->genA, r->genA2, r->genB}) {
        if (code)
            list << text(code);
    }
    // A type of one generation on another type's hardware (36 on type 18) runs on its first.
    const VariantRecord &record = VariantCatalogue::record(type);
    if (!record.twoGenerations && record.hardwareOf >= 0)
        list = list.mid(0, 1);
    return list;
}

} // namespace ProtectionCodes
