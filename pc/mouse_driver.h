#pragma once
// The mouse driver: what the program reaches through the driver's interrupt interface
// (reset, show and hide, position, press and release data, limits), and what a host feeds
// it (pointer movement, buttons). It tracks the cursor within its limits and counts presses;
// drawing the cursor is the host's job, over the screen and never into video memory.
#include <array>
#include <cstdint>

namespace pc {

class MouseDriver {
 public:
  static constexpr int kButtons = 2;  // 0 left, 1 right

  struct Answer {     // what a position, press or release request answers
    int16_t buttons;  // bit 0 left down, bit 1 right down
    int16_t count;    // presses or releases since the last such request for that button
    int16_t x, y;     // the cursor, or where that button last went down or up
  };

  explicit MouseDriver(bool installed) : installed_(installed) {}

  // The driver's requests. Without a driver they answer nothing and change nothing.
  int16_t Reset(int screenWidth, int screenHeight);  // the number of buttons, 0 when none
  void Show();
  void Hide();
  Answer Position() const;
  void SetPosition(int x, int y);
  Answer PressData(int button);    // resets that button's press count
  Answer ReleaseData(int button);  // resets that button's release count
  void SetHorizontalLimits(int min, int max);
  void SetVerticalLimits(int min, int max);

  // What the host feeds in: the pointer's position in the mode's pixels and the buttons.
  void MoveTo(int x, int y);
  void SetButton(int button, bool down);

  bool installed() const { return installed_; }
  bool cursorShown() const { return installed_ && showLevel_ == 0; }
  int x() const { return x_; }
  int y() const { return y_; }
  // Counts every change of what the host shows of the cursor (position, visibility).
  uint64_t cursorChanges() const { return cursorChanges_; }
  // Counts the program's position requests, so that a host can tell when it has seen a move.
  uint64_t positionReads() const { return positionReads_; }

 private:
  struct ButtonRecord {
    bool down = false;
    int16_t presses = 0, releases = 0;
    int16_t pressX = 0, pressY = 0, releaseX = 0, releaseY = 0;
  };

  int16_t ButtonBits() const;
  void Place(int x, int y);

  bool installed_;
  int showLevel_ = -1;  // the cursor shows at 0; each hide lowers it, each show raises it
  int x_ = 0, y_ = 0;
  int minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 479;
  std::array<ButtonRecord, kButtons> buttons_{};
  uint64_t cursorChanges_ = 0;
  mutable uint64_t positionReads_ = 0;  // a request that only reads is still counted
};

}  // namespace pc
