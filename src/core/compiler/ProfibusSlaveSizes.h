#pragma once
#include <QtGlobal>

class CompileParGen;

// The data sizes of the PROFIBUS slave side in bytes, from "PROFIBUS_SLAVE_NB_IN" and
// "PROFIBUS_SLAVE_NB_OUT". The device image and the GSD file both take them from here, so
// that the two describe the same device. A missing key or a text that is not an integer reads
// as the default of the type's compile rule: 244 for the PROFIBUS slave / SNMP rule, 0 for
// the PROFINET / PROFIBUS rule.
struct ProfibusSlaveSizes {
    static constexpr qint32 Max = 244;   // what a PROFIBUS slave exchanges each way at most

    qint32 in = 0;
    qint32 out = 0;

    // The ParGen.xml must exist: without it the compile keeps the block's reset values.
    static ProfibusSlaveSizes read(int type, const CompileParGen &parGen);
    static qint32 defaultSize(int type);
};
