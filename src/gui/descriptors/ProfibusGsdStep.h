#pragma once

class QWidget;
class Workspace;

// "PROFIBUS GSD" of the main window: without the project's ParGen.xml (or with lengths a
// slave cannot exchange) only the message is shown; otherwise the save dialog opens in the
// project folder, ".gsd" is appended unless the chosen name ends in it, an existing file is
// replaced only after the user agrees, and the file is written without a message. Returns true
// when the file was written.
bool Profibus_GSD(QWidget *parent, const Workspace &workspace);
