#pragma once
// What the page keeps of its own run, to save as files the browser downloads: the run
// recorded from its start as korvel-replay's script (as `korvel --record` records the
// window's), and the screen as the window's Alt+P writes it. A recording played on the page
// is not recorded again.
#include <cstdint>
#include <string>
#include <vector>

#include "host/script/script_recorder.h"
#include "host/web/web_host.h"

namespace host {

class RunSaves {
 public:
  explicit RunSaves(WebHost& host);

  // The page's own run starts on `config`: recorded from here, afresh.
  void Begin(const pc::MachineConfig& config);
  // That run ended; its recording ends as the run did.
  void End(const pc::RunResult& result);

  // The recording of the run so far, up to the machine time the run stands at, which
  // korvel-replay plays back to the same screen; empty before the first run.
  std::string RecordingSoFar() const;
  // The screen of the run in progress as an indexed PNG; the moment is marked in the
  // recording by its file's `name`. Empty between runs.
  std::vector<uint8_t> Picture(const std::string& name);

  // Both downloaded as korvel-YYYY-MM-DD-HHMMSS.replay and .png, by the local time; the
  // film of the recording so far as .gif, made away from the page (page::MakeFilm).
  void SaveRecording() const;
  void SavePicture();
  void SaveFilm() const;

 private:
  WebHost& host_;
  bool recording_ = false;  // the run in progress is the page's own
  std::string script_;      // its lines so far, each ended by a line feed
  ScriptRecorder recorder_;
};

}  // namespace host
