#pragma once
// The screen as an 8-bit indexed PNG file in memory, as the window's Alt+P and korvel-replay's
// `shot` write it: each pixel's index is its colour number and the PNG palette is the mode's
// palette (LevelTo8Bit). The page has no libpng: its image data is deflate's stored blocks,
// which every PNG reader reads, at the cost of a file the size of the screen's pixels.
#include <cstdint>
#include <vector>

#include "pc/video.h"

namespace host {

std::vector<uint8_t> EncodeIndexedPng(const pc::Video& video);

}  // namespace host
