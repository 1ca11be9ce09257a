/*
 * The loop ends at a drawn frame or a passing failure; a lasting one swaps the presenter and
 * retries.
 */
#include "host/window/presenter.h"

namespace host {

void PresentFrame(std::unique_ptr<Presenter>& presenter, const std::function<std::unique_ptr<Presenter>()>& fallback,
                  WindowPicture& picture, pc::Pc* pc) {
  while (!presenter->Present(picture, pc)) {
    picture.DrawWholeNext();
    if (!presenter->failed()) return;
    presenter = fallback();
  }
}

}  // namespace host
