#pragma once

namespace app {

// The whole program: title, mouse detection, workbench, farewell. Ends with EndProgram.
void KorvelMain();

}  // namespace app
