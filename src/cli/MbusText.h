#pragma once
#include <QTextStream>

#include "core/mbus/MBusTypes.h"

// The plain-text form of a decoded meter, shared by mbus-decode and mbus-scan.
void printMbusMeter(QTextStream &out, const TSlave_MBus &meter);
