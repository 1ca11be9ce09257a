/*
 * Composes a page's picture in two passes, the cursor last so that the conversion does not
 * overwrite it.
 */
#include "host/web/frame.h"

#include "host/frame.h"

namespace host {

void ComposeFrame(const pc::Video& video, const pc::MouseDriver& mouse, std::vector<Pixel32>& rgba) {
  rgba.resize(size_t(video.width()) * size_t(video.height()));
  // An ABGR value in little-endian memory lies as the bytes R, G, B, A.
  ConvertFrame(video, ToPixels32(video.palette(), video.paletteSize(), ChannelOrder::Abgr), rgba.data(), video.width());
  if (mouse.cursorShown()) DrawCursor(rgba.data(), video.width(), video.width(), video.height(), mouse.x(), mouse.y());
}

}  // namespace host
