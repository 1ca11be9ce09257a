#pragma once
// Frames sent through korvel's image shared with the X server (shared_image.h): the scaler
// draws into the image itself, and only the rectangles that changed go to the server.
#include <memory>
#include <optional>

#include "host/window/presenter.h"
#include "host/window/shared_image.h"

namespace host {

class SharedPresenter final : public Presenter {
 public:
  explicit SharedPresenter(std::unique_ptr<SharedImage> image) : image_(std::move(image)) {}

  // False, and failed from then on, when no image could be made.
  bool Present(WindowPicture& picture, pc::Pc* pc) override;
  bool failed() const override { return failed_; }
  std::optional<Size> WindowSize() override { return image_->WindowSize(); }

 private:
  std::unique_ptr<SharedImage> image_;
  bool failed_ = false;
};

}  // namespace host
