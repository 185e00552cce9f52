#pragma once

// The sizes of the PROFINET process areas a table's offsets are checked against
// ("PROFINET_NB_IN" and "PROFINET_NB_OUT" of ParGen.xml). The project layer reads them; the
// editors' checks only receive them.
struct AreaSizes {
    static constexpr int Default = 1440;
    int in = Default;     // what the device sends: read tables, receive tables
    int out = Default;    // what the device receives: write tables, transmit tables
};

// The ParGen.xml keys of a pair of sizes, `in` and `out` as in AreaSizes.
struct AreaKeys {
    const char *in = "";
    const char *out = "";
};
