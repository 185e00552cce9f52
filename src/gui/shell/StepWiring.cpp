#include "gui/shell/StepWiring.h"

#include "gui/shell/TFMain.h"

// One line per step, in the start-up order of the windows:
//
//   auto *parGen = new TFParGen(main.workspace(), &main);   // registers its Set_Lang itself
//   main.setStepAction(Step::SetCommunication, [parGen] { parGen->exec(); });
//
// The main window checks the active project before any action runs and re-reads the SNMP
// switches after Set Communication. "Scan & Decode" is wired with setScanDecodeAction, the
// options window's advanced functions with setAdvancedFunctionsAction, the EDS step asks
// for its file with main.chooseEdsPath().
void wireSteps(TFMain &main)
{
    Q_UNUSED(main);
}
