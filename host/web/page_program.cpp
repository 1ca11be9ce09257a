#include "host/web/page_program.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "app/korvel.h"
#include "host/colour_keys.h"
#include "host/printable.h"
#include "host/script/script_feed.h"
#include "host/web/dom_keys.h"
#include "host/web/page.h"
#include "host/web/page_contract.h"

namespace host {

namespace {

pc::MachineConfig LiveMachine() {
  return pc::MachineConfig{.mouseInstalled = true, .startTimeOfDay = page::LocalTimeOfDay()};
}

Modifiers PageModifiers(int bits) {
  return Modifiers{.shift = (bits & contract::kShiftBit) != 0,
                   .ctrl = (bits & contract::kCtrlBit) != 0,
                   .alt = (bits & contract::kAltBit) != 0};
}

}  // namespace

// On the workbench a colour key goes down as any key does, and picks its colour as a click on
// its swatch would in place of entering the keyboard buffer, as in the window.
bool PageProgram::Key(const char* key, const char* code, int modifiers) {
  const DomKeyDown down = TranslateDomKey(key, code, PageModifiers(modifiers));
  const std::optional<int> entry = down.event ? ColourEntryOfKey(char32_t(down.event->character)) : std::nullopt;
  if (entry && host_.ShownScreen() == Screen::Workbench) {
    host_.QueueKey({.pcKey = true, .event = std::nullopt});
    host_.QueuePick(*entry);
  } else if (down.pcKey) {
    host_.QueueKey(down);
  }
  return down.pcKey;
}

void PageProgram::Pick(int entry) {
  if (entry >= contract::kFirstColourEntry && entry <= contract::kLastColourEntry &&
      host_.ShownScreen() == Screen::Workbench)
    host_.QueuePick(entry);
}

void PageProgram::PlayControl(int control) {
  switch (contract::PlayControl(control)) {
    case contract::PlayControl::PauseOrGoOn:
      return host_.PlayControl(PlayClock::Control::Pause);
    case contract::PlayControl::Faster:
      return host_.PlayControl(PlayClock::Control::Faster);
    case contract::PlayControl::Slower:
      return host_.PlayControl(PlayClock::Control::Slower);
    case contract::PlayControl::Stop:
      return host_.StopRun();
  }
}

bool PageProgram::BeginOpening(const char* name, int size) {
  checker_.reset();
  opening_.reset();
  try {
    opening_.emplace(Recording{name, std::string(size_t(std::max(size, 0)), '\0'), {}});
  } catch (const std::bad_alloc&) {
    RefuseOpening(name, "the page has no memory left for its " + std::to_string(size) + " bytes");
    return false;
  }
  return true;
}

void PageProgram::TakeSlice(int offset, int size) {
  if (opening_ && offset >= 0 && size >= 0 && size_t(offset) + size_t(size) <= opening_->text.size())
    page::CopyRecording(opening_->text.data() + offset, offset, size);
}

void PageProgram::RefuseOpening(const std::string& name, const std::string& reason) {
  Refuse("cannot read " + name + ": " + reason);
}

void PageProgram::Refuse(const std::string& message) {
  checker_.reset();
  opening_.reset();
  page::RefuseRecording(Printable(message));
}

// Reads commands in slices of kCommandsBetweenLooks, so that the wall clock is looked at
// seldom; a refused recording changes nothing.
int PageProgram::CheckOpened(double budgetMs) {
  constexpr int kCommandsBetweenLooks = 256;
  if (!opening_) return int(contract::OpenState::Refused);
  if (!checker_) checker_.emplace(opening_->text, opening_->name);
  const double until = page::WallSeconds() + budgetMs / 1000;
  try {
    do {
      for (int i = 0; i < kCommandsBetweenLooks; ++i)
        if (!checker_->Next()) return int(Opened());
    } while (page::WallSeconds() < until);
  } catch (const std::runtime_error& e) {
    Refuse(e.what());
    return int(contract::OpenState::Refused);
  }
  return int(contract::OpenState::Checking);
}

double PageProgram::CheckedFraction() const {
  if (!checker_ || opening_->text.empty()) return 0;
  return double(checker_->textRead()) / double(opening_->text.size());
}

// Checked whole: the recording ends the run in progress and plays next.
contract::OpenState PageProgram::Opened() {
  opening_->machine = checker_->machine();
  checker_.reset();
  opened_ = std::exchange(opening_, std::nullopt);
  host_.StopRun();
  page::RecordingTaken();
  return contract::OpenState::Opened;
}

void PageProgram::Start() {
  const pc::MachineConfig config = LiveMachine();
  saves_.Begin(config);
  result_ = host_.Run(config, app::KorvelMain);
  saves_.End(result_);
  played_ = false;
  PlayOpened();
}

void PageProgram::PlayOpened() {
  while (std::optional<Recording> recording = std::exchange(opened_, std::nullopt)) {
    result_ = Play(*recording);
    played_ = true;
  }
  page::ShowEnd(EndLine());
}

// Plays `recording` on the machine it asks for, as korvel-replay would run it; its shots
// write nothing, as a page has no files to write them to.
pc::RunResult PageProgram::Play(const Recording& recording) {
  ScriptReader reader(recording.text, recording.name);
  ScriptFeed feed(reader, [](const pc::Video&, const std::string&) {});
  host_.Play(&feed);
  const pc::RunResult result = host_.Run(recording.machine.Over({}), app::KorvelMain);
  host_.Play(nullptr);
  return result;
}

std::string PageProgram::EndLine() const {
  if (result_.end == pc::RunResult::End::Failed || result_.end == pc::RunResult::End::HostFailed)
    return "KORVEL stopped with an error: " + Printable(result_.message);
  if (!played_) return "KORVEL has ended.";
  return host_.stopped() ? "The recording was stopped." : "The recording has ended.";
}

}  // namespace host
