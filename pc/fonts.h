#pragma once
// The video ROM's code page 437 fonts (generated at build time). Each glyph row is one byte,
// its leftmost pixel in bit 7.
#include <cstdint>

namespace pc {

extern const uint8_t kFont8x8[256][8];
extern const uint8_t kFont8x16[256][16];

}  // namespace pc
