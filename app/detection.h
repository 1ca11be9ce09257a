#pragma once

namespace app {

// Switches to the 640x480 mode with 60 text rows, asks the driver for a mouse and reports
// what it found, with a pause. True when a mouse is there.
bool DetectMouse();

}  // namespace app
