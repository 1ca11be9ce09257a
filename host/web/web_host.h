#pragma once
// Runs the program in a web page: machine time follows the wall clock as in the window, the
// program yields to the browser whenever it is ahead (Asyncify) and at least once a frame
// when it is behind, the page's keys and pointer reach the PC, and the canvas is painted
// whenever the screen or the cursor changed. A hidden page holds the machine still.
#include <cstdint>
#include <vector>

#include "host/frame.h"
#include "host/pacing.h"
#include "host/web/dom_keys.h"
#include "pc/pc.h"

namespace host {

class WebHost : public pc::Host {
 public:
  // Runs `program` on a fresh machine until it ends.
  pc::RunResult Run(pc::MachineConfig config, void (*program)());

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
  struct Input {
    enum class Kind { Key, Pointer, Button } kind;
    DomKeyDown key;
    double x = 0, y = 0;
    int button = 0;
    bool down = false;
  };

  void Queue(const Input& input);
  void ApplyInput();
  void Apply(const Input& input);
  // Sleeps, painting frames as they fall due, until the wall clock reaches `due` (seconds).
  void WaitUntil(double due);
  void YieldIfBusy(double wall);
  bool FrameChanged() const;
  double NextFrameAt() const;
  void Present(double wall);

  pc::Pc* pc_ = nullptr;
  Pacer pacer_;
  std::vector<Input> input_;
  std::vector<Pixel32> frame_;
  double lastFrame_ = -1e9, lastYield_ = 0;  // wall seconds
  ShownFrame shown_;
};

}  // namespace host
