// The page's program run natively against a stand-in page (tests/support/fake_page.h): what
// the page's korvel_* calls hand it reaches the PC as the page means it, the page reads the
// screen it shows, and a recording plays under the page's controls.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "host/frame.h"
#include "host/web/page_contract.h"
#include "host/web/page_program.h"
#include "tests/support/fake_page.h"
#include "tests/support/replay_run.h"

namespace {

using host::Input;
using host::Screen;

// The web host, with what the PC's mouse driver has been asked at each input.
class WatchedHost : public host::WebHost {
 public:
  struct Received {
    Input input;
    uint64_t positionReads;  // the program's reads of the position so far
    pc::Cycles at;           // machine time
  };
  WatchedHost() {
    WatchInput([this](pc::Cycles now, const Input& input) {
      received.push_back({input, machine()->mouse.positionReads(), now});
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
  // Opens `text` as the page does, in slices of `sliceBytes`, checked a command slice a turn;
  // returns the last contract::OpenState.
  int Open(const std::string& name, const std::string& text, size_t sliceBytes = 7) {
    page.recording = text;
    if (!program.BeginOpening(name.c_str(), int(text.size()))) return int(host::contract::OpenState::Refused);
    for (size_t at = 0; at < text.size(); at += sliceBytes)
      program.TakeSlice(int(at), int(std::min(sliceBytes, text.size() - at)));
    int state = 0;
    while ((state = program.CheckOpened(0)) == int(host::contract::OpenState::Checking)) {
    }
    return state;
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

// The keys that entered the keyboard buffer, in order.
std::vector<std::string> TypedKeys(const WatchedHost& host) {
  std::vector<std::string> typed;
  for (const WatchedHost::Received& r : host.received)
    if (r.input.kind == Input::Kind::Typed) typed.push_back(Describe(r.input));
  return typed;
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

// On a slow page the wall clock runs on between the program's steps, and a tenth of a second
// of it can pass before the program gets to read the move: the press still waits for the
// read, as the wait is counted in the machine's time, which moves only as the program runs.
TEST(WebPage, TapOnASlowPageStillPressesOnceTheProgramHasReadTheMove) {
  Page p;
  p.ToWorkbench();
  p.page.After(0, [&] {
    p.page.slowness = 0.02;
    p.program.Pointer(100.5 / 640, 200.5 / 480);
    p.program.Button(0, true);
    p.program.Button(0, false);
  });
  p.page.After(0.5, [&] { p.page.slowness = 0; });
  p.Run();

  const std::vector<WatchedHost::Received> mouse = p.host.MouseInput();
  ASSERT_EQ(Described(mouse), (std::vector<std::string>{"move 100,200", "button 0 down", "button 0 up"}));
  EXPECT_GT(mouse[1].positionReads, mouse[0].positionReads) << "the press came before the program read the move";
}

// On the title (320x200) the program reads no position: a press behind a move waits a tenth
// of a second of the program's time and then goes through.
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
  EXPECT_GE(mouse[1].at - mouse[0].at, pc::SecondsToCycles(0.1));
  EXPECT_LT(mouse[1].at - mouse[0].at, pc::SecondsToCycles(0.2));  // at the program's next look at its input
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

  EXPECT_EQ(TypedKeys(p.host), expected);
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

  EXPECT_EQ(TypedKeys(p.host), (std::vector<std::string>{"typed 52/5", "typed 102/33"}));  // the title's 4, then F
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
  const auto open = [&](const std::string& text) { p.Open("run.replay", text); };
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
  EXPECT_EQ(p.Open("run\u202egol.replay", "wait 1s\n\u200fkey x\n"), int(host::contract::OpenState::Refused));
  ASSERT_EQ(p.page.refusals.size(), 1U);
  EXPECT_TRUE(p.page.refusals[0].starts_with("run\\xe2\\x80\\xaegol.replay:2: unknown command '\\xe2\\x80\\x8fkey'"))
      << p.page.refusals[0];
  EXPECT_EQ(p.page.recordingsTaken, 0);
}

// The PNG's pixels as red, green and blue, and whether it is indexed; empty when libpng
// cannot read it.
struct DecodedPng {
  bool indexed = false;
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};
DecodedPng Decode(const std::string& png) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
  DecodedPng decoded{(image.format & PNG_FORMAT_FLAG_COLORMAP) != 0, int(image.width), int(image.height), {}};
  image.format = PNG_FORMAT_RGB;
  decoded.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, decoded.rgb.data(), 0, nullptr)) return {};
  return decoded;
}

std::vector<uint8_t> RgbOf(const testing_support::Frame& frame) {
  std::vector<uint8_t> rgb;
  for (const uint8_t index : frame.pixels) {
    const pc::Levels& l = frame.palette[index];
    rgb.insert(rgb.end(), {host::LevelTo8Bit(l.r), host::LevelTo8Bit(l.g), host::LevelTo8Bit(l.b)});
  }
  return rgb;
}

// A picture and a recording saved at one moment of a run: korvel-replay's run of the
// recording shows that picture where it ends, and the recording marks the picture there.
TEST(WebPage, SavedRecordingPlaysBackToTheSavedPicture) {
  Page p;
  p.ToWorkbench();
  for (const int entry : {5, 8}) p.page.After(0.5, [&p, entry] { p.program.Pick(entry); });
  p.page.After(1.0, [&p] {
    p.program.saves().SavePicture();
    p.program.saves().SaveRecording();
  });
  p.page.After(0.5, [&p] { p.program.Key("q", "KeyQ", 0); });
  p.Run();

  ASSERT_EQ(p.page.downloads.size(), 2U);
  const auto& [pictureName, pictureType, picture] = p.page.downloads[0];
  const auto& [recordingName, recordingType, recording] = p.page.downloads[1];
  EXPECT_TRUE(std::regex_match(pictureName, std::regex(R"(korvel-\d{4}-\d\d-\d\d-\d{6}\.png)"))) << pictureName;
  EXPECT_TRUE(std::regex_match(recordingName, std::regex(R"(korvel-\d{4}-\d\d-\d\d-\d{6}\.replay)"))) << recordingName;
  EXPECT_EQ(pictureType, "image/png");
  EXPECT_NE(recording.find("\n# shot " + pictureName + "\n"), std::string::npos) << recording;

  const testing_support::ReplayRun run = testing_support::RunScript(recording + "shot end\n");
  EXPECT_EQ(run.lastLine, "running");
  const DecodedPng decoded = Decode(picture);
  EXPECT_TRUE(decoded.indexed);
  const testing_support::Frame& end = run.shot("end");
  ASSERT_EQ(std::pair(decoded.width, decoded.height), std::pair(end.width, end.height));
  EXPECT_TRUE(decoded.rgb == RgbOf(end)) << "the saved picture differs from korvel-replay's shot";
}

// Saved after the run ended, the recording ends as the run did; a recording played after it
// is not recorded.
TEST(WebPage, SavedRecordingOfAnEndedRunEndsAsItDid) {
  Page p;
  p.ToWorkbench();
  p.page.After(0.5, [&p] { p.program.Key("q", "KeyQ", 0); });
  p.page.When([&p] { return p.Shows(Screen::Farewell); }, [&p] { p.program.Key("q", "KeyQ", 0); });
  p.page.After(5.0, [] {});  // the program ends before
  p.Run();
  EXPECT_EQ(p.Open("played.replay", "wait 1s\nkey x\nwait 1s\n"), int(host::contract::OpenState::Opened));
  p.program.PlayOpened();
  p.program.saves().SaveRecording();

  ASSERT_EQ(p.page.downloads.size(), 1U);
  const std::string& recording = p.page.downloads[0].bytes;
  EXPECT_TRUE(recording.starts_with("# A run of KORVEL in a web page;")) << recording;
  EXPECT_EQ(testing_support::RunScript(recording).lastLine, "ended 0") << recording;
}

// A long recording is checked over several turns of the page, not in one.
TEST(WebPage, ALongRecordingIsCheckedInTurns) {
  Page p;
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "mouse 1 1\n";
  p.page.recording = text;
  ASSERT_TRUE(p.program.BeginOpening("long.replay", int(text.size())));
  p.program.TakeSlice(0, int(text.size()));
  int turns = 1;
  while (p.program.CheckOpened(0) == int(host::contract::OpenState::Checking)) {
    EXPECT_GT(p.program.CheckedFraction(), 0.0);
    ++turns;
  }
  EXPECT_GT(turns, 10);
  EXPECT_EQ(p.page.recordingsTaken, 1);
}

}  // namespace
