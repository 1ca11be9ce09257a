// The page's program run natively against a stand-in page (tests/support/fake_page.h): what
// the page's korvel_* calls hand it reaches the PC as the page means it, the page reads the
// screen it shows, and a recording plays under the page's controls.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/web/page_contract.h"
#include "host/web/page_program.h"
#include "tests/support/fake_page.h"

namespace {

using host::Input;
using host::Screen;

// The web host, with what the PC's mouse driver has been asked at each input.
class WatchedHost : public host::WebHost {
 public:
  struct Received {
    Input input;
    uint64_t positionReads;  // the program's reads of the position so far
    double wall;             // seconds
  };
  WatchedHost() {
    WatchInput([this](pc::Cycles, const Input& input) {
      received.push_back({input, machine()->mouse.positionReads(), test::FakePage::Current().now()});
    });
  }
  std::vector<Received> received;

  // What reached the mouse driver, from the first move on.
  std::vector<Received> MouseInput() const {
    std::vector<Received> mouse;
    for (const Received& r : received)
      if (r.input.kind == Input::Kind::Move || r.input.kind == Input::Kind::Button) mouse.push_back(r);
    return mouse;
  }
};

struct Page {
  WatchedHost host;
  host::PageProgram program{host};
  test::FakePage page{host};

  bool Shows(Screen screen) const { return program.ShownScreen() == int(screen); }
  // The title's key, then the workbench once it is drawn whole and waits for the mouse.
  void ToWorkbench() {
    page.When([this] { return Shows(Screen::Title); }, [this] { program.Key("Enter", "Enter", 0); });
    page.When([this] { return Shows(Screen::Workbench); }, [] {});
    page.After(1.0, [] {});
  }
  void Run() {
    program.Start();
    EXPECT_FALSE(page.gaveUp()) << "the page waited in vain at " << page.now() << " s";
  }
};

std::string Describe(const Input& input) {
  switch (input.kind) {
    case Input::Kind::Move:
      return "move " + std::to_string(input.x) + "," + std::to_string(input.y);
    case Input::Kind::Button:
      return "button " + std::to_string(input.button) + (input.down ? " down" : " up");
    case Input::Kind::Typed:
      return "typed " + std::to_string(input.event.character) + "/" + std::to_string(input.event.scan);
    case Input::Kind::KeyDown:
      return "key down";
  }
  return "";
}

std::vector<std::string> Described(const std::vector<WatchedHost::Received>& received) {
  std::vector<std::string> described;
  for (const WatchedHost::Received& r : received) described.push_back(Describe(r.input));
  return described;
}

// A tap: the cursor to the finger's place at a fraction of the canvas (the workbench's
// 640x480 pixels), then the left button down and up, all three handed over in one turn of
// the page. The press waits until the program has read the new place: else it would act
// on what lay under the cursor's old place.
TEST(WebPage, TapMovesThenPressesOnceTheProgramHasReadTheMove) {
  Page p;
  p.ToWorkbench();
  p.page.After(0, [&] {
    p.program.Pointer(100.5 / 640, 200.5 / 480);
    p.program.Button(0, true);
    p.program.Button(0, false);
  });
  p.page.After(0.5, [] {});
  p.Run();

  const std::vector<WatchedHost::Received> mouse = p.host.MouseInput();
  ASSERT_EQ(Described(mouse), (std::vector<std::string>{"move 100,200", "button 0 down", "button 0 up"}));
  EXPECT_GT(mouse[1].positionReads, mouse[0].positionReads) << "the press came before the program read the move";
}

// On the title (320x200) the program reads no position: a press behind a move waits a tenth
// of a second and then goes through.
TEST(WebPage, PressBehindAMoveGoesOnAfterATenthOfASecondUnread) {
  Page p;
  p.page.When([&] { return p.Shows(Screen::Title); },
              [&] {
                p.program.Pointer(0.5, 0.5);
                p.program.Button(1, true);
              });
  p.page.After(0.5, [] {});
  p.Run();

  const std::vector<WatchedHost::Received> mouse = p.host.MouseInput();
  ASSERT_EQ(Described(mouse), (std::vector<std::string>{"move 160,100", "button 1 down"}));
  EXPECT_EQ(mouse[1].positionReads, mouse[0].positionReads);
  EXPECT_GE(mouse[1].wall - mouse[0].wall, 0.1);
  EXPECT_LT(mouse[1].wall - mouse[0].wall, 0.2);  // at the program's next look at its input
}

// The modifier bits of the page's keys: each key gives the PC's event for that key with those
// modifiers; a key the PC lacks is the browser's, and reaches nothing.
TEST(WebPage, KeysWithTheirModifierBits) {
  struct Case {
    const char* key;
    const char* code;
    int modifiers;
    std::optional<std::string> typed;  // none: not a key of the PC
  };
  using host::contract::kAltBit, host::contract::kCtrlBit, host::contract::kShiftBit;
  const Case cases[] = {
      {"q", "KeyQ", 0, "typed 113/16"},
      {"Q", "KeyQ", kShiftBit, "typed 81/16"},
      {"a", "KeyQ", kCtrlBit, "typed 17/16"},  // Ctrl+Q on a French layout's A key
      {"x", "KeyX", kAltBit, "typed 0/45"},
      {"@", "Digit2", kCtrlBit | kAltBit, "typed 64/3"},  // AltGr types the layout's character
      {"Tab", "Tab", kShiftBit, "typed 0/15"},
      {"AudioVolumeUp", "AudioVolumeUp", 0, std::nullopt},
  };
  Page p;
  std::vector<std::string> expected;
  p.page.When([&] { return p.Shows(Screen::Title); },
              [&] {
                for (const Case& c : cases) {
                  EXPECT_EQ(p.program.Key(c.key, c.code, c.modifiers), c.typed.has_value()) << c.key;
                  if (c.typed) expected.push_back(*c.typed);
                }
              });
  p.page.After(0.2, [] {});
  p.Run();

  std::vector<std::string> typed;
  for (const WatchedHost::Received& r : p.host.received)
    if (r.input.kind == Input::Kind::Typed) typed.push_back(Describe(r.input));
  EXPECT_EQ(typed, expected);
}

// The page's screen ids as it reads them from the program, and the colour buttons' picks:
// only entries of the list, and only on the workbench, click; a pick there takes the first
// band, and the workbench asks for the second.
TEST(WebPage, ScreensAndColourPicks) {
  Page p;
  std::vector<int> screens;
  p.page.When([&] { return p.Shows(Screen::Title); },
              [&] {
                screens.push_back(p.program.ShownScreen());
                p.program.Pick(1);  // not on the title
              });
  p.ToWorkbench();
  p.page.After(0, [&] {
    screens.push_back(p.program.ShownScreen());
    for (const int outside : {host::contract::kFirstColourEntry - 1, host::contract::kLastColourEntry + 1})
      p.program.Pick(outside);
    p.program.Pick(host::contract::kLastColourEntry);
  });
  p.page.After(1.0, [] {});
  p.Run();

  EXPECT_EQ(screens, (std::vector<int>{1, 3}));
  const std::vector<WatchedHost::Received> mouse = p.host.MouseInput();
  ASSERT_EQ(mouse.size(), 3U);
  EXPECT_EQ(Describe(mouse[0].input).substr(0, 4), "move");
  EXPECT_EQ(Described({mouse[1], mouse[2]}), (std::vector<std::string>{"button 0 down", "button 0 up"}));
  ASSERT_FALSE(p.page.readouts.empty());
  EXPECT_NE(p.page.readouts.back().second.find("second band"), std::string::npos) << p.page.readouts.back().second;
}

// The colour keys on the workbench: 4, 7, 2 and G read Yellow, Violet, Red and Gold as clicks
// on their swatches would, typing nothing; F is still the program's (faster), and on the title
// a digit is the key that goes on.
TEST(WebPage, ColourKeysPickOnTheWorkbenchAlone) {
  Page p;
  p.page.When([&] { return p.Shows(Screen::Title); }, [&] { EXPECT_TRUE(p.program.Key("4", "Digit4", 0)); });
  p.page.When([&] { return p.Shows(Screen::Workbench); }, [] {});
  p.page.After(1.0, [&] {
    for (const auto& [key, code] : {std::pair{"4", "Digit4"}, {"7", "Digit7"}, {"2", "Digit2"}, {"G", "KeyG"}})
      EXPECT_TRUE(p.program.Key(key, code, key[0] == 'G' ? host::contract::kShiftBit : 0)) << key;
    EXPECT_TRUE(p.program.Key("f", "KeyF", 0));
  });
  p.page.After(2.0, [] {});
  p.Run();

  std::vector<std::string> typed;
  for (const WatchedHost::Received& r : p.host.received)
    if (r.input.kind == Input::Kind::Typed) typed.push_back(Describe(r.input));
  EXPECT_EQ(typed, (std::vector<std::string>{"typed 52/5", "typed 102/33"}));  // the title's 4, then F
  ASSERT_FALSE(p.page.readouts.empty());
  const std::string& words = p.page.readouts.back().second;
  for (const char* line : {"Yellow (4)", "Violet (7)", "Red (X 100)", "Tolerance Color = Gold\n", "4700\u03a9"})
    EXPECT_NE(words.find(line), std::string::npos) << line << " in " << words;
}

// A recording opened during the program's run ends it and plays; the page's controls 0 to 3
// pause and go on, play faster and slower, and stop it; other numbers do nothing. A bad one
// is refused with its line and changes nothing.
TEST(WebPage, RecordingPlaysUnderThePagesControls) {
  Page p;
  const auto open = [&](const std::string& text) {
    p.page.recording = text;
    p.program.OpenRecording("run.replay", int(text.size()));
  };
  p.page.When([&] { return p.Shows(Screen::Title); },
              [&] {
                open("wait 1s\nbogus\n");
                EXPECT_EQ(p.page.recordingsTaken, 0);
                open("wait 1s\nkey x\nwait 30s\n");
              });
  p.page.When([&] { return !p.page.playStates.empty(); }, [] {});
  for (const int control : {0, 0, 1, 2, 4, -1, 3}) p.page.After(0.2, [&p, control] { p.program.PlayControl(control); });
  p.Run();

  ASSERT_EQ(p.page.refusals.size(), 1U);
  EXPECT_NE(p.page.refusals[0].find("run.replay:2"), std::string::npos) << p.page.refusals[0];
  EXPECT_EQ(p.page.recordingsTaken, 1);
  EXPECT_EQ(p.page.playStates,
            (std::vector<std::string>{"playing at 1x", "paused", "playing at 1x", "playing at 2x", "playing at 1x"}));
  EXPECT_EQ(p.page.ends, (std::vector<std::string>{"The recording was stopped."}));
}

// A refused recording's message shows what came from outside as a terminal's would: a
// right-to-left override in its name and a mark in its line escaped, not turning the text.
TEST(WebPage, ARefusedRecordingsMessageShowsFormatCharactersEscaped) {
  Page p;
  p.page.recording = "wait 1s\n\u200fkey x\n";
  p.program.OpenRecording("run\u202egol.replay", int(p.page.recording.size()));
  ASSERT_EQ(p.page.refusals.size(), 1U);
  EXPECT_TRUE(p.page.refusals[0].starts_with("run\\xe2\\x80\\xaegol.replay:2: unknown command '\\xe2\\x80\\x8fkey'"))
      << p.page.refusals[0];
  EXPECT_EQ(p.page.recordingsTaken, 0);
}

}  // namespace
