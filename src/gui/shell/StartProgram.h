#pragma once
#include <QString>
#include <QStringList>

#include "core/shell/ProgramRunner.h"

class QWidget;

// Starts an external program (never through a shell) and waits for its end, at most
// `limitMs`, behind a modal progress box: the windows keep repainting while the user's
// input waits. Returns what happened; the caller decides what to tell the user.
ProgramRunner::Outcome Start_Program(QWidget *parent, const QString &program, const QStringList &arguments,
                                     bool hidden, int limitMs = ProgramRunner::DefaultLimitMs);
