// The page's contract.js, as korvel-page-contract writes it: each number that the page's
// scripts pass to the program, or read from it, is the program's own.
#include "host/web/page_contract.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/play_clock.h"

namespace {

using host::Screen;
using host::contract::PlayControl;

// Runs the generator as a separate process with the output path as its argument, then reads the
// file back whole and removes it. A failed run is recorded but doesn't stop here, since gtest's
// ASSERT macros need a function that returns void; the text that comes back may then be empty.
std::string Written() {
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "korvel-contract-test.js";
  const std::string command = std::string(KORVEL_PAGE_CONTRACT) + " " + out.string();
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(out);
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove(out);
  return text.str();
}

TEST(PageContract, TheScriptsConstantsAreTheProgramsNumbers) {
  // The numbers come from the program's enums and constants, so renumbering one changes the
  // expected line with it. The key names, their order, the spacing and the first colour entry, 1,
  // are spelled out and must match the generator's text exactly.
  const std::string lines[] = {
      "export const kScreens = Object.freeze({none: " + std::to_string(int(Screen::None)) +
          ", title: " + std::to_string(int(Screen::Title)) + ", startUp: " + std::to_string(int(Screen::StartUp)) +
          ", workbench: " + std::to_string(int(Screen::Workbench)) +
          ", farewell: " + std::to_string(int(Screen::Farewell)) + "});",
      "export const kModifiers = Object.freeze({shift: " + std::to_string(host::contract::kShiftBit) + ", ctrl: " +
          std::to_string(host::contract::kCtrlBit) + ", alt: " + std::to_string(host::contract::kAltBit) + "});",
      "export const kPlayControls = Object.freeze({pauseOrGoOn: " + std::to_string(int(PlayControl::PauseOrGoOn)) +
          ", faster: " + std::to_string(int(PlayControl::Faster)) + ", slower: " +
          std::to_string(int(PlayControl::Slower)) + ", stop: " + std::to_string(int(PlayControl::Stop)) + "});",
      "export const kColourEntries = Object.freeze({first: 1, last: " + std::to_string(app::kColourEntries) + "});",
  };
  const std::string written = Written();
  // The added newline makes each match run to the end of its line, while the order of the lines is
  // left free.
  for (const std::string& line : lines)
    EXPECT_NE(written.find(line + "\n"), std::string::npos) << line << "\nin\n" << written;
}

}  // namespace
