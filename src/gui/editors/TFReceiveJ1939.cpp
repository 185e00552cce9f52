/*
 * Passes the J1939 receive file description and its caption and delete-row entries to
 * J1939FrameWindow, with 1000 as the size argument.
 */
#include "gui/editors/TFReceiveJ1939.h"

#include "core/editors/J1939Files.h"
#include "core/shell/LanguageIndex.h"

TFReceiveJ1939::TFReceiveJ1939(Workspace &workspace, int converterType, QWidget *parent)
    : J1939FrameWindow(workspace, converterType, J1939Files::j1939Rec(), LangIndex::J1939Receive::Caption,
                       LangIndex::J1939Receive::AskDeleteRow, 1000, parent)
{
    setObjectName(QStringLiteral("TFReceiveJ1939"));
}
