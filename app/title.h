#pragma once

namespace app {

// The title screen in the 320x200 mode: the tunnel, the title and the two pulsing lines,
// until a key is pressed.
void ShowTitleScreen();

}  // namespace app
