#pragma once
// Runs the program in a web page: machine time follows the wall clock as in the window, the
// program yields to the browser whenever it is ahead (Asyncify) and at least once a frame
// when it is behind, and the page's keys and pointer reach the PC. The canvas is painted in
// the browser's animation frames, at most once each and only when the screen or the cursor
// changed, with the rectangles that changed: the screen as it stands when the program
// yields. The canvas holds a pixel for each of the display's, and the picture is scaled up to
// it as the window scales it, even pixels at any size. A hidden page holds the machine still.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "host/frame.h"
#include "host/live_host.h"
#include "host/scaler.h"
#include "host/screen_reading.h"
#include "host/script/script_feed.h"
#include "host/web/dom_keys.h"

namespace host {

class WebHost : public LiveHost {
 public:
  WebHost() = default;

  // The next run plays `feed` in place of the page's input, which then no longer reaches the
  // program: its commands reach the PC at their machine times, at the pace of the play clock.
  // The run ends when the script runs out, the program ends, or StopRun is called; the last
  // screen stays on the canvas. Null: the next run takes the page's input.
  void Play(ScriptFeed* feed);
  // A viewer's control of the script playing.
  void PlayControl(PlayClock::Control control);
  // Ends the run in progress, if there is one, at its next call into the host.
  void StopRun();
  // Whether the last run ended at StopRun.
  bool stopped() const { return stopped_; }

  void Bell(pc::Cycles now) override;
  void DisplayChanged(pc::Cycles now, const char* what) override;

  // The page's input, handed to the machine at once when it waits, else at its next Reach.
  // Pointer positions are fractions of the canvas's width and height, so that they map onto
  // whatever mode is set.
  void QueueKey(const DomKeyDown& key);
  void QueuePointer(double fractionX, double fractionY);
  void QueueButton(int button, bool down);
  // A left click on colour list entry `entry` (from 1): the cursor to its swatch, then the
  // left button down and up.
  void QueuePick(int entry);

  // Paints the canvas, if the screen changed since it was last painted; the page calls this in
  // its animation frame.
  void PaintFrame();
  // The canvas now has `width` x `height` pixels (cleared): the whole picture is painted
  // afresh at that size, the last screen of an ended run too.
  void Resize(int width, int height);

  // The machine of the run in progress, null between runs: what the page saves of it.
  const pc::Pc* Machine() const { return machine(); }

  // The screen the canvas shows, as last painted.
  Screen ShownScreen() const { return readout_.screen(); }

 private:
  struct PageInput {
    enum class Kind { Key, Pointer, Button, Pick } kind;
    DomKeyDown key{};
    double x = 0, y = 0;
    int button = 0;  // Button: 0 left, 1 right
    int entry = 0;   // Pick: the colour list entry, from 1
    bool down = false;
  };

  void Started(pc::Pc& pc) override;
  void Ended(pc::Pc& pc) override;
  double WallNow() override;
  void TakeInput() override;
  void Sleep(int ms) override;
  pc::Cycles ServiceInterval() const override;
  void KeepPace(pc::Cycles now) override;

  void Queue(const PageInput& input);
  void Apply(const PageInput& input);
  void MoveTo(int x, int y);
  bool InputWaits(const PageInput& input);
  void YieldIfBusy(double wall);
  // Asks the page for an animation frame, in which it paints the screen as it is then.
  void RequestPaint();
  void RequestPaintIfChanged();
  // Reads the screen's words and tells the page what changed: the screen, its lines, and the
  // colour list of a workbench.
  void UpdateReadout(const pc::Video& video);
  // Lays the mode's pixels over the whole canvas.
  void LayOutPicture();
  // Scales areas_ of the composed screen onto the canvas and paints them.
  void PaintAreas();
  void PaintBand(const Rect& band);

  bool stopAsked_ = false, stopped_ = false;
  std::vector<PageInput> input_;
  ComposedScreen screen_;        // as the canvas shows it, at the mode's size
  Scaler scaler_;                // from screen_ to the canvas
  std::pair<int, int> laidOut_;  // the size of screen_ that scaler_ was fitted to
  int canvasWidth_ = 0, canvasHeight_ = 0;
  std::vector<Rect> areas_;     // of the canvas, to be painted
  std::vector<Pixel32> band_;   // the rows of the band being painted, the canvas's width each
  std::vector<Rect> bandArea_;  // the area of the canvas that band_ holds
  ShownFrame paintedState_;     // what it was composed from
  ShownFrame requested_;        // the screen when the last paint was asked for
  Readout readout_;             // as the page shows it
  uint64_t inputs_ = 0;         // batches of input taken
  uint64_t answered_ = 0;       // inputs_ when a change was last painted: later batches await their answer
  double lastYield_ = 0;        // wall seconds
  // The last move and the last release of a button: the program's position reads then, and
  // the machine time.
  std::optional<std::pair<uint64_t, pc::Cycles>> moved_, released_;
};

}  // namespace host
