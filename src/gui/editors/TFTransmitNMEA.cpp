/*
 * Builds the "Send NMEA" editor by handing J1939FrameWindow the NMEA send file, the NMEA transmit
 * captions and its delete-row question.
 */
#include "gui/editors/TFTransmitNMEA.h"

#include "core/editors/J1939Files.h"
#include "core/shell/LanguageIndex.h"

TFTransmitNMEA::TFTransmitNMEA(Workspace &workspace, int converterType, QWidget *parent)
    : J1939FrameWindow(workspace, converterType, J1939Files::nmeaSend(), LangIndex::NmeaTransmit::Caption,
                       LangIndex::NmeaTransmit::AskDeleteRow, 1000, parent)
{
    setObjectName(QStringLiteral("TFTransmitNMEA"));
}
