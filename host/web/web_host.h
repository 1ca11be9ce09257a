#pragma once
// Runs the program in a web page: machine time follows the wall clock as in the window, the
// program yields to the browser whenever it is ahead (Asyncify) and at least once a frame
// when it is behind, the page's keys and pointer reach the PC, and the canvas is painted
// whenever the screen or the cursor changed. A hidden page holds the machine still.
#include <cstdint>
#include <vector>

#include "host/live_host.h"
#include "host/web/dom_keys.h"

namespace host {

class WebHost : public LiveHost {
 public:
  WebHost();

  pc::Cycles Reach(pc::Cycles now) override;
  void Bell(pc::Cycles now) override;
  void DisplayChanged(pc::Cycles now, const char* what) override;

  // The page's input, handed to the machine at once when it waits, else at its next Reach.
  // Pointer positions are fractions of the canvas's width and height, so that they map onto
  // whatever mode is set.
  void QueueKey(const DomKeyDown& key);
  void QueuePointer(double fractionX, double fractionY);
  void QueueButton(int button, bool down);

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
  void Present(double wall) override;
  void TakeInput() override;
  void Sleep(int ms) override;

  void Queue(const PageInput& input);
  void Apply(const PageInput& input);
  void YieldIfBusy(double wall);

  std::vector<PageInput> input_;
  std::vector<Pixel32> frame_;
  double lastYield_ = 0;  // wall seconds
};

}  // namespace host
