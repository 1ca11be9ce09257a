/*
 * Draws a frame into the shared image between Next, which waits out the server's use of it, and
 * Send.
 */
#include "host/window/shared_presenter.h"

namespace host {

bool SharedPresenter::Present(WindowPicture& picture, pc::Pc* pc) {
  const std::optional<SharedImage::Frame> frame = image_->Next();
  if (!frame) {
    failed_ = true;
    return false;
  }
  picture.Draw({frame->pixels, frame->pitch, frame->size, frame->size, image_->order()}, pc);
  image_->Send(picture.rects());
  return true;
}

}  // namespace host
