#pragma once

class TFMain;

// Connects the main window's steps to the windows and writers of this build. Each step window
// is created on its first opening (it registers its Set_Lang with Change_Language then) and
// kept for the rest of the run. A step left out stays visible and disabled.
void wireSteps(TFMain &main);
