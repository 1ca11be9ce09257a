#pragma once
// The picture a page shows: video memory through the palette as a canvas's RGBA bytes, with
// the mouse cursor drawn over it while the driver shows it.
#include <vector>

#include "host/frame.h"
#include "pc/mouse_driver.h"
#include "pc/video.h"

namespace host {

// Fills `rgba` (resized to width x height pixels) with the screen and the cursor.
void ComposeFrame(const pc::Video& video, const pc::MouseDriver& mouse, std::vector<Pixel32>& rgba);

}  // namespace host
