// How the window's frames reach it: a presenter that fails for good gives way to the fallback
// for every frame after, and a frame that was not drawn has the next one draw the whole
// window, where otherwise only what changed is drawn.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "host/window/presenter.h"
#include "host/window/window_picture.h"
#include "tests/support/test_machine.h"

namespace {

constexpr host::Size kWindow{640, 400};

// A presenter that draws into a canvas of its own, but refuses the frames `refused` (counted
// from 1), or every frame for good, as an X server that refuses korvel's shared image does.
class FakePresenter : public host::Presenter {
 public:
  explicit FakePresenter(std::set<int> refused = {}, bool forGood = false)
      : refused_(std::move(refused)), forGood_(forGood) {}

  bool Present(host::WindowPicture& picture, pc::Pc* pc) override {
    ++frames;
    if (forGood_ || refused_.contains(frames)) return false;
    picture.Draw({pixels_.data(), kWindow.width, kWindow, kWindow, host::ChannelOrder::Argb}, pc);
    sent = picture.rects();
    return true;
  }
  bool failed() const override { return forGood_; }
  std::optional<host::Size> WindowSize() override { return kWindow; }

  int frames = 0;
  std::vector<SDL_Rect> sent;  // by the last frame drawn

 private:
  std::set<int> refused_;
  bool forGood_;
  std::vector<host::Pixel32> pixels_ = std::vector<host::Pixel32>(size_t(kWindow.width) * kWindow.height);
};

bool SentWhole(const FakePresenter& presenter) {
  return presenter.sent.size() == 1 && presenter.sent[0].w == kWindow.width && presenter.sent[0].h == kWindow.height;
}

struct Window {
  testing_support::TestMachine machine;
  host::WindowPicture picture;
  std::unique_ptr<host::Presenter> presenter;
  FakePresenter* fallback = nullptr;  // made at the first failure for good
  int fallbacksMade = 0;

  void Present() {
    host::PresentFrame(
        presenter,
        [this] {
          ++fallbacksMade;
          auto made = std::make_unique<FakePresenter>();
          fallback = made.get();
          return made;
        },
        picture, &machine.pc);
  }
};

TEST(WindowPresenter, OneThatFailsForGoodGivesWayToTheFallbackForEveryFrameAfter) {
  Window window;
  window.presenter = std::make_unique<FakePresenter>(std::set<int>{}, true);
  window.Present();
  ASSERT_NE(window.fallback, nullptr);
  EXPECT_EQ(window.presenter.get(), window.fallback);
  EXPECT_EQ(window.fallback->frames, 1) << "the refused frame is presented by the fallback at once";
  EXPECT_TRUE(SentWhole(*window.fallback));
  window.Present();
  EXPECT_EQ(window.fallbacksMade, 1);
  EXPECT_EQ(window.fallback->frames, 2);
  EXPECT_TRUE(window.fallback->sent.empty()) << "nothing changed: nothing sent";
}

// The screen stands still from the first frame on: a frame after it sends nothing, unless
// the frame before it was not drawn.
TEST(WindowPresenter, AFrameNotDrawnHasTheNextDrawTheWholeWindow) {
  struct Case {
    std::set<int> refused;
    bool thirdWhole;
  };
  for (const Case& c : {Case{{}, false}, Case{{2}, true}, Case{{1}, false}}) {
    Window window;
    auto presenter = std::make_unique<FakePresenter>(c.refused);
    FakePresenter& shown = *presenter;
    window.presenter = std::move(presenter);
    for (int frame = 0; frame < 3; ++frame) window.Present();
    EXPECT_EQ(window.fallbacksMade, 0) << "a frame refused is no failure for good";
    EXPECT_EQ(shown.frames, 3);
    EXPECT_EQ(SentWhole(shown), c.thirdWhole) << "frame " << (c.refused.empty() ? 0 : *c.refused.begin()) << " refused";
    if (!c.thirdWhole) {
      EXPECT_TRUE(shown.sent.empty());
    }
  }
}

}  // namespace
