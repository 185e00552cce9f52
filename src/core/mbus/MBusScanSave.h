#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/mbus/MBusTypes.h"

// Writes the meters a scan found into M_Bus.xml, as nodes and variables the network editor
// and the compiler read, and exports them as text.
namespace MBusScanSave {

struct Options {
    bool secondaryScan = false;   // the meters were found by secondary address
    bool sndNke = false;          // "Send SND NKE"
    bool appReset = false;        // "Send Application Reset"
    int cutAfter = 3;             // telegrams per meter as typed (1..250)
    bool bcdToInt = false;        // "Check BCD to int if Variable is BCD"
};

enum class Mode { Replace, Add };

struct Result {
    bool ok = false;
    QString error;
    QStringList warnings;   // meters written disabled because their identification is not decimal
    int nodes = 0;          // nodes written (0: nothing found, nothing written)
};

// The Dim index of a data field code: 8-bit and 2-digit BCD 0, 16-bit and 4-digit BCD 1,
// 32-bit and 8-digit BCD 2, 64-bit 3, 24-bit and 6-digit BCD 4, 48-bit and 12-digit BCD 5,
// 32-bit real 6, variable length 7, anything else 255.
int dimOf(int dataField);
// The 16-bit registers a value takes (the ModReg advance).
int registersOf(int dataField, int length);

// `meterTicked`: per meter whether its line is ticked (missing entries count as ticked); each
// value's own tick is its Enable. Replace writes a new file; Add appends to the file, which
// must then load (a missing file is created). Records that could not be decoded are not
// written, though they keep their place in the Positions of the values after them.
Result write(const QString &path, const QList<TSlave_MBus> &meters, const QList<bool> &meterTicked,
             const Options &options, Mode mode);

// One row per value (primary, secondary, manufacturer, medium, value index, storage, tariff,
// subunit, function, description, value) after a header row; ";"-separated, CR LF line ends,
// a field holding ";", a double quote or a line break quoted.
QByteArray csv(const QList<TSlave_MBus> &meters);

} // namespace MBusScanSave
