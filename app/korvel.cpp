/*
 * Runs the screens in order; without a mouse the workbench is skipped and the farewell follows
 * directly.
 */
#include "app/korvel.h"

#include "app/detection.h"
#include "app/farewell.h"
#include "app/program_variables.h"
#include "app/title.h"
#include "app/workbench.h"
#include "screen/program.h"

namespace app {

void StartProgramVariables() {
  vars = ProgramVariables{};
  vars.messagePos = 1.0f;
  // This reset leaves messagePos at 0, so a workbench cycle sets it to 1 again itself.
  screen::SetProgramVariablesReset([] { vars = ProgramVariables{}; });
}

void KorvelMain() {
  screen::StartServices();
  StartProgramVariables();
  ShowTitleScreen();
  if (DetectMouse()) RunWorkbench();
  ShowFarewellScreen();
}

}  // namespace app
