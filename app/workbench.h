#pragma once

namespace app {

enum class CycleEnd { Restart, Quit };

// One workbench cycle: every variable reset, the whole screen drawn afresh, the cursor held
// on the colour list, then the interaction loop until a right click (Restart) or Q (Quit).
CycleEnd RunWorkbenchCycle();

// Workbench cycles until the user leaves with Q.
void RunWorkbench();

}  // namespace app
