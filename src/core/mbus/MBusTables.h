#pragma once
#include <QString>
#include <QStringList>

// The value lists of the M-Bus network (variable editor and scan results) and the texts
// the telegram decoder gives to media, data fields, functions and value information
// codes (EN 13757-3). One place for every table; the decoder and the windows index into it.
namespace MBusTables {

// --- lists of the network editor (stored by index in M_Bus.xml) ---
const QStringList &typeOfDataList();     // 26 entries, "Energy (Wh)" .. "Bus Address"
const QStringList &vifeList();           // 126 entries, "Not Selected" .. "Premature end of record "
const QStringList &functionFieldList();  // "Instantaneous Value", "Minimun Value", ...
const QStringList &dimensionList();      // "8", "16", "32", "64", "24", "48", "32 Real", "Variable Length"
const QStringList &postOperationList();  // "None", " : 10", ... " * 1000000"
int dimensionSize(int dimensionIndex, int length);  // bytes of a dimension; "Variable Length" is `length`
constexpr int VariableLengthIndex = 7;   // "Variable Length" in dimensionList()
constexpr int MaxVariableLength = 191;   // the longest "Variable Length" value the device reads
constexpr int MaxVifText = 255;          // the longest VIF text of an ASCII value the device stores

// Type-of-data indexes the decoder sets (positions in typeOfDataList()).
enum TypeOfData {
    TodEnergyWh = 0, TodEnergyJ, TodVolume, TodMass, TodOnTime, TodOperatingTime, TodPowerW, TodPowerJh,
    TodVolumeFlow, TodVolumeFlowMin, TodVolumeFlowS, TodMassFlow, TodFlowTemp, TodReturnTemp, TodTempDiff,
    TodExternalTemp, TodPressure, TodAveraging, TodActuality, TodInVife, TodTimePoint, TodAscii, TodHca,
    TodFabrication, TodIdentification, TodBusAddress
};

// --- fixed header ---
QString mediumText(int medium);           // "Water", "Cold Water", ... "Other"
QString manufacturerLetters(quint16 code);  // three letters, "?" for a value outside A..Z

// --- record texts ---
const QString &dataFieldText(int dataField);     // "8 Bit Integer", "8 digit BCD", ... ("" for 13 and 15)
int dataFieldLength(int dataField);        // fixed data length in bytes, -1 for 8, 13 and 15
const QString &functionText(int function);       // "Istantaneous value", "Maximum value", ...

// How a value information code scales and reads.
struct VifInfo {
    QString text;     // the table text
    int exponent = 0; // power of ten applied to the value
    bool scaled = false;
    int typeOfData = -1;   // index into typeOfDataList(), -1 when none
    int vifeIndex = 0;     // index into vifeList() (for the extension tables), 0 when none
};
const VifInfo &primaryVif(int vif);    // VIF without bit 7, 00..7F
const VifInfo &extensionFd(int code);  // first VIFE after FD, without bit 7
const VifInfo &extensionFb(int code);  // first VIFE after FB, without bit 7
const QString &combinableText(int code);  // " - Per Second", ...; code without bit 7 (7C handled by the decoder)
int combinableVifeIndex(int code); // index into vifeList(), 0 when the code has no entry
QString phaseText(int code);       // the byte after a combinable 7C: " - At Phase L1", ...

} // namespace MBusTables
