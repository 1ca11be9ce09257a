#pragma once
// Drawing macros: short texts of pen commands ("c6bm224,125l50d2r50u1l50") that draw lines
// from the last point referenced in the macro colour.
#include "screen/text.h"

namespace screen {

// Runs the macro's commands in order; the pen starts at the last point referenced and stays
// there as the new last point. A command it does not know stops the program.
void RunDrawMacro(const Text& macro);

}  // namespace screen
