#pragma once
// Runs the program in a web page: machine time follows the wall clock as in the window, the
// program yields to the browser whenever it is ahead (Asyncify) and at least once a frame
// when it is behind, and the page's keys and pointer reach the PC. The canvas is painted in
// the browser's animation frames, at most once each and only when the screen or the cursor
// changed, with the rows that changed: the screen as it stands when the program yields. A
// hidden page holds the machine still.
#include <cstdint>
#include <vector>

#include "host/frame.h"
#include "host/live_host.h"
#include "host/web/dom_keys.h"

namespace host {

class WebHost : public LiveHost {
 public:
  WebHost() = default;

  pc::Cycles Reach(pc::Cycles now) override;
  void Bell(pc::Cycles now) override;
  void DisplayChanged(pc::Cycles now, const char* what) override;

  // The page's input, handed to the machine at once when it waits, else at its next Reach.
  // Pointer positions are fractions of the canvas's width and height, so that they map onto
  // whatever mode is set.
  void QueueKey(const DomKeyDown& key);
  void QueuePointer(double fractionX, double fractionY);
  void QueueButton(int button, bool down);

  // Paints the canvas, if the screen changed since it was last painted; the page calls this in
  // its animation frame.
  void PaintFrame();

 private:
  struct PageInput {
    enum class Kind { Key, Pointer, Button } kind;
    DomKeyDown key;
    double x = 0, y = 0;
    int button = 0;
    bool down = false;
  };

  void Started(pc::Pc& pc) override;
  void Ended(pc::Pc& pc) override;
  double WallNow() override;
  void TakeInput() override;
  void Sleep(int ms) override;

  void Queue(const PageInput& input);
  void Apply(const PageInput& input);
  void YieldIfBusy(double wall);
  // Asks the page for an animation frame, in which it paints the screen as it is then.
  void RequestPaint();
  void RequestPaintIfChanged();

  std::vector<PageInput> input_;
  ComposedScreen screen_;    // as the canvas shows it
  ShownFrame paintedState_;  // what it was composed from
  ShownFrame requested_;     // the screen when the last paint was asked for
  uint64_t inputs_ = 0;      // batches of input taken
  uint64_t answered_ = 0;    // inputs_ when a change was last painted: later batches await their answer
  double lastYield_ = 0;     // wall seconds
};

}  // namespace host
