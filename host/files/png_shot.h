#pragma once
// Screen shots as 8-bit indexed PNG files: each pixel's index is its colour number, the PNG
// palette is the mode's palette (a 6-bit level L shown as round(L x 255 / 63)).
#include <string>
#include <vector>

#include "host/frame.h"
#include "pc/video.h"

namespace host {

// The shot encoded as PNG, in memory. Throws std::runtime_error saying why it could not be.
std::vector<unsigned char> EncodePng(const pc::Video& video);

// Writes the shot to `file`, replacing it whole or not at all (ReplaceFile). Throws
// std::runtime_error naming the file and the reason.
void WriteShot(const pc::Video& video, const std::string& file);

}  // namespace host
