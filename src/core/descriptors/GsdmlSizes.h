#pragma once
#include <QString>

#include "core/descriptors/DescriptorResult.h"

// The size record of a GSDML document: the I/O lengths of the fixed module and the PROFINET
// station name, gathered afresh from the project files for every generation.
struct GsdmlSizes {
    qint32 input = 0;    // bytes the device sends to the PLC
    qint32 output = 0;   // bytes the PLC sends to the device
    // The keys that size them: a ParGen.xml key, or the frame file whose total it is; empty
    // for a fixed size.
    QString inputKey;
    QString outputKey;
    QString stationName;
    bool stationNameDefaulted = true;  // the name is the type's default, not the stored one

    // Reads ParGen.xml (and the frame lists of the J1939 and NMEA 2000 types, whose sizes are
    // the compile's totals) of the project folder. A missing file or key gives the type's
    // defaults; a file that exists but cannot be read, a frame without the numeric TP_NByte it
    // needs, or frame lists above the device's budget are refused with a message.
    static DescriptorResult gather(int type, const QString &projectFolder, GsdmlSizes *sizes);
};
