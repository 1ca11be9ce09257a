#pragma once
// The picture a window shows: video memory turned into 32-bit pixels through the palette,
// with the mouse driver's cursor drawn over it. The cursor goes only into this copy, never
// into video memory, so the program's pixel reads never see it.
#include <array>
#include <cstdint>

#include "pc/video.h"

namespace host {

// One 32-bit pixel as 0xAARRGGBB (SDL_PIXELFORMAT_ARGB8888).
using Rgba = uint32_t;
using RgbaPalette = std::array<Rgba, 256>;

// The mode's palette as 32-bit pixels (a 6-bit level shown as round(level x 255 / 63)).
RgbaPalette ToRgba(const pc::Palette& palette, int size);

// Writes video memory into `out`, `pitch` pixels a row, video.width() x video.height().
void ConvertFrame(const pc::Video& video, const RgbaPalette& palette, Rgba* out, int pitch);

// The classic arrow: white with a black outline, its hot spot at the tip (x, y). The
// arrow is clipped at the frame's edges.
void DrawCursor(Rgba* out, int pitch, int width, int height, int x, int y);

}  // namespace host
