/*
 * Builds the "Send Frames" editor by handing J1939FrameWindow the J1939 send file, the transmit
 * captions and its delete-row question.
 */
#include "gui/editors/TFTransmitJ1939.h"

#include "core/editors/J1939Files.h"
#include "core/shell/LanguageIndex.h"

TFTransmitJ1939::TFTransmitJ1939(Workspace &workspace, int converterType, QWidget *parent)
    : J1939FrameWindow(workspace, converterType, J1939Files::j1939Send(), LangIndex::J1939Transmit::Caption,
                       LangIndex::J1939Transmit::AskDeleteRow, 1000, parent)
{
    setObjectName(QStringLiteral("TFTransmitJ1939"));
}
