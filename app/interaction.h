#pragma once

#include "app/workbench.h"

namespace app {

// Polls the mouse and the keys once per pass: left clicks pick the bands in turn, the right
// button restarts, F and S change the speed, Q leaves.
CycleEnd RunInteractionLoop();

}  // namespace app
