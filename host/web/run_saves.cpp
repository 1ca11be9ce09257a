/*
 * Gathers the page's own run as script text while it goes on, and hands that text or the current
 * screen to the page as a file. The constructor watches the host's input for good; Begin and End
 * set when that input reaches the recorder, whose lines collect in script_. The script stays after
 * End, so it can still be saved between runs, while a picture needs a live machine.
 */
#include "host/web/run_saves.h"

#include "host/number_text.h"
#include "host/web/indexed_png.h"
#include "host/web/page.h"

namespace host {

namespace {

// korvel-YYYY-MM-DD-HHMMSS and `extension`, by the local time: the window's shots' names.
std::string LocalTimeName(const char* extension) {
  const page::LocalDate d = page::LocalDateNow();
  std::string name = "korvel-" + std::to_string(d.year) + "-" + ZeroPaddedText(d.month, 2) + "-";
  name.append(ZeroPaddedText(d.day, 2)).append("-").append(ZeroPaddedText(d.hour, 2));
  return name.append(ZeroPaddedText(d.minute, 2)).append(ZeroPaddedText(d.second, 2)).append(extension);
}

}  // namespace

RunSaves::RunSaves(WebHost& host)
    : host_(host), recorder_([this](const std::string& line) { script_ += line + "\n"; }) {
  host_.WatchInput([this](pc::Cycles now, const Input& input) {
    // Input of a run that Begin did not open is dropped here.
    if (recording_) recorder_.Add(now, input);
  });
}

void RunSaves::Begin(const pc::MachineConfig& config) {
  script_.clear();
  recorder_ = ScriptRecorder([this](const std::string& line) { script_ += line + "\n"; });
  recorder_.Begin(config, "in a web page");
  recording_ = true;
}

void RunSaves::End(const pc::RunResult& result) {
  // Without a Begin before it, or called twice, this adds nothing.
  if (!std::exchange(recording_, false)) return;
  recorder_.End(result);
}

// A run in progress ends where it stands: the script runs to that machine time and stops.
std::string RunSaves::RecordingSoFar() const {
  const pc::Pc* pc = host_.Machine();
  // With the clock at 5000 and the script written up to 3000, a wait of 2000 cycles is added, to
  // the returned copy alone, so the recording can go on unchanged.
  if (!recording_ || !pc || pc->clock.Now() <= recorder_.written()) return script_;
  return script_ + ScriptRecorder::WaitLine(pc->clock.Now() - recorder_.written()) + "\n";
}

std::vector<uint8_t> RunSaves::Picture(const std::string& name) {
  const pc::Pc* pc = host_.Machine();
  if (!pc) return {};
  if (recording_) recorder_.MarkShot(pc->clock.Now(), name);
  return EncodeIndexedPng(pc->video);
}

void RunSaves::SaveFilm() const {
  const std::string text = RecordingSoFar();
  if (!text.empty()) page::MakeFilm(LocalTimeName(".gif"), text);
}

void RunSaves::SaveRecording() const {
  const std::string text = RecordingSoFar();
  if (!text.empty())
    page::Download(LocalTimeName(".replay"), "text/plain", reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void RunSaves::SavePicture() {
  // Taken once, so that the mark in the script and the downloaded file bear the same name.
  const std::string name = LocalTimeName(".png");
  const std::vector<uint8_t> png = Picture(name);
  if (!png.empty()) page::Download(name, "image/png", png.data(), png.size());
}

}  // namespace host
