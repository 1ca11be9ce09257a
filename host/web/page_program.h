#pragma once
// What the page's korvel_* functions do (web_main.cpp hands each call on): the page's keys,
// pointer, buttons and colour buttons queued for the PC, the screen it shows, a recording
// opened and checked, the controls of one playing, and the runs: the program, then each
// recording opened in turn.
#include <optional>
#include <string>

#include "host/script/script.h"
#include "host/web/page_contract.h"
#include "host/web/run_saves.h"
#include "host/web/web_host.h"

namespace host {

class PageProgram {
 public:
  explicit PageProgram(WebHost& host) : host_(host) {}

  // A key going down, as the DOM names it; `modifiers` holds contract::kShiftBit, kCtrlBit
  // and kAltBit. Returns whether it is a key of the PC: the page then keeps the browser from
  // acting on it.
  bool Key(const char* key, const char* code, int modifiers);
  // The pointer at a fraction of the canvas's width and height.
  void Pointer(double fractionX, double fractionY) { host_.QueuePointer(fractionX, fractionY); }
  // A driver button (0 left, 1 right) going down or up.
  void Button(int button, bool down) { host_.QueueButton(button, down); }
  // A left click on colour list entry `entry`, on the workbench only.
  void Pick(int entry);
  // Which screen the canvas shows, as a host::Screen number.
  int ShownScreen() const { return int(host_.ShownScreen()); }
  // A contract::PlayControl; any other number does nothing.
  void PlayControl(int control);

  // The page opens a recording of `size` bytes, named `name`, in slices that TakeSlice
  // copies in (through page::CopyRecording) and CheckOpened then checks, both between the
  // page's other work: false, and the page told why, when it does not fit in memory.
  bool BeginOpening(const char* name, int size);
  void TakeSlice(int offset, int size);
  // The page could not read the file opening: it says so, with `reason`, and nothing runs.
  void RefuseOpening(const std::string& name, const std::string& reason);
  // Checks the recording being opened for about `budgetMs`, a contract::OpenState: a bad one
  // is refused with korvel-replay's message and changes nothing; a good one ends the run in
  // progress and plays next.
  int CheckOpened(double budgetMs);
  // How much of it has been checked, 0 to 1.
  double CheckedFraction() const;

  // What the page keeps of its own run, to save.
  RunSaves& saves() { return saves_; }

  // The program runs; then each recording opened meanwhile plays in turn, and the page hears
  // how the last run ended.
  void Start();
  // Plays each recording opened since, in turn, and tells the page how the last one ended.
  void PlayOpened();

 private:
  // Drops the recording being opened and says why on the page.
  void Refuse(const std::string& message);
  // A recording opened and checked, waiting for its run.
  struct Recording {
    std::string name, text;
    ScriptMachine machine;
  };

  pc::RunResult Play(const Recording& recording);
  std::string EndLine() const;
  contract::OpenState Opened();

  WebHost& host_;
  RunSaves saves_{host_};
  std::optional<Recording> opening_;     // being read and checked
  std::optional<ScriptReader> checker_;  // over opening_'s text
  std::optional<Recording> opened_;
  pc::RunResult result_{};  // of the last run
  bool played_ = false;     // the last run played a recording
};

}  // namespace host
