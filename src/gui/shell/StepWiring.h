#pragma once

class TFMain;

// Connects the main window's steps to the windows and writers of this build, creates the
// step windows once (in the program's start-up order) and registers their Set_Lang with
// Change_Language. A step left out stays visible and disabled.
void wireSteps(TFMain &main);
