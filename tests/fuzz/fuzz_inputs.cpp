// libFuzzer target for the readers of text that comes from outside or from the program's
// data: korvel-replay's script parser, ParseNumber and the drawing macros. Each input goes
// to all three. A reader may refuse its input, but only in the ways it documents; anything
// else (a crash, a sanitizer report, another error) stops the fuzzer.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "host/script/script.h"
#include "pc/pc.h"
#include "screen/display.h"
#include "screen/draw_macro.h"
#include "screen/numbers.h"
#include "screen/program.h"
#include "screen/service_state.h"

namespace {

// A machine that never brings input and never stops the program.
class QuietHost : public pc::Host {
 public:
  pc::Cycles Reach(pc::Cycles) override { return pc::kForever; }
  void Bell(pc::Cycles) override {}
  void DisplayChanged(pc::Cycles, const char*) override {}
};

void Require(bool holds) {
  if (!holds) std::abort();
}

// A refused script names the script and the line; an accepted one keeps its commands in
// line order and in time order.
void ParseAsScript(const std::string& input) {
  std::istringstream in(input);
  try {
    host::ScriptReader reader(in, "fuzz");
    std::optional<host::ScriptCommand> previous;
    for (auto command = reader.Next(); command; previous = std::move(command), command = reader.Next()) {
      Require(!previous || previous->line <= command->line);
      Require(!previous || previous->at <= command->at);
      Require(command->at <= reader.now());
    }
  } catch (const host::ScriptError& e) {
    Require(std::string_view(e.what()).starts_with("fuzz:"));
  }
}

bool IsOneOf(std::string_view message, std::initializer_list<std::string_view> allowed) {
  for (std::string_view a : allowed)
    if (message == a) return true;
  return false;
}

void ParseAsNumber(const std::string& input) {
  try {
    Require(screen::ScanNumber(input, 0).end <= input.size());
    screen::ParseNumber(input);
  } catch (const pc::FatalError& e) {
    Require(IsOneOf(e.what(), {"Overflow"}));
  }
}

// On the workbench's screen, as the program runs its macros.
void RunAsMacro(const std::string& input) {
  QuietHost host;
  pc::Pc machine(host, {});
  pc::CurrentPc current(machine);
  screen::StartServices();
  screen::SetScreenMode(12);
  screen::SetTextGrid(80, 60);
  try {
    screen::RunDrawMacro(input);
  } catch (const pc::FatalError& e) {
    Require(IsOneOf(e.what(), {"Illegal function call", "Overflow", "Out of memory"}));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  ParseAsScript(input);
  ParseAsNumber(input);
  RunAsMacro(input);
  return 0;
}
