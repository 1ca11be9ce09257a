#include "host/script/script_recorder.h"

#include <cstdint>

#include "host/number_text.h"
#include "host/script/script.h"

namespace host {

namespace {

const char* ButtonName(int button) { return button == 0 ? "left" : "right"; }

std::string LineOf(const Input& input) {
  switch (input.kind) {
    case Input::Kind::KeyDown:
      return "keydown";
    case Input::Kind::Typed:
      return "keyevent " + HexText(input.event.character, 2) + " " + HexText(input.event.scan, 2);
    case Input::Kind::Move:
      return "mouse " + std::to_string(input.x) + " " + std::to_string(input.y);
    case Input::Kind::Button:
      return std::string(input.down ? "press " : "release ") + ButtonName(input.button);
  }
  return "";
}

}  // namespace

void ScriptRecorder::Begin(const pc::MachineConfig& config, const std::string& where) {
  sink_("# A run of KORVEL " + where + "; korvel-replay plays it back exactly.");
  sink_("clock " + FormatTimeOfDay(config.startTimeOfDay));
  if (!config.mouseInstalled) sink_("no-mouse");
}

void ScriptRecorder::Add(pc::Cycles now, const Input& input) {
  WaitUntil(now);
  sink_(LineOf(input));
}

void ScriptRecorder::MarkShot(pc::Cycles now, const std::string& file) {
  WaitUntil(now);
  // A name that cannot stand in a script (a newline or a control character in the pictures
  // folder's path) would make the recording unplayable, or a command of the rest of it.
  const std::string mark = "# shot " + file;
  sink_(IsScriptLine(mark) ? mark : "# A screen shot was taken here; its file's name cannot stand in a script.");
}

void ScriptRecorder::End(const pc::RunResult& result) {
  switch (result.end) {
    case pc::RunResult::End::Stopped:
      // The run was stopped at a call of the host, which the playback's end makes too.
      WaitUntil(result.endedAt);
      sink_("# The window was closed here.");
      break;
    case pc::RunResult::End::Exited:
    case pc::RunResult::End::Failed:
      // The program ended by itself; a script that ran out at that very time would stop it
      // a moment before.
      WaitUntil(result.endedAt + 1);
      sink_(result.end == pc::RunResult::End::Exited
                ? "# The program ended here with exit code " + std::to_string(result.code) + "."
                : "# The program stopped here with an error: " + result.message);
      break;
    case pc::RunResult::End::HostFailed:
      break;
  }
}

void ScriptRecorder::WaitUntil(pc::Cycles at) {
  if (at <= written_) return;
  sink_(WaitLine(at - written_));
  written_ = at;
}

}  // namespace host
