/*
 * Passes the NMEA receive file description and its caption and delete-row entries to
 * J1939FrameWindow, with 860 as the size argument.
 */
#include "gui/editors/TFReceiveNMEA.h"

#include "core/editors/J1939Files.h"
#include "core/shell/LanguageIndex.h"

TFReceiveNMEA::TFReceiveNMEA(Workspace &workspace, int converterType, QWidget *parent)
    : J1939FrameWindow(workspace, converterType, J1939Files::nmeaRec(), LangIndex::NmeaReceive::Caption,
                       LangIndex::NmeaReceive::AskDeleteRow, 860, parent)
{
    setObjectName(QStringLiteral("TFReceiveNMEA"));
}
