// A recording of a live run plays back as the same run: a stand-in for the window, called
// every 4 ms of machine time as the window is, hands the PC input at the calls a user's
// events would fall in; korvel-replay's host then plays the recording back and must give the
// same log (every event at the same machine time), the same end and the same last screen.
#include "host/script/recording.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/korvel.h"
#include "host/core.h"
#include "host/headless/headless_host.h"
#include "host/keys.h"
#include "host/script/script.h"
#include "tests/support/replay_run.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Frame;

std::string LogLine(pc::Cycles now, const std::string& what) {
  char time[32];
  std::snprintf(time, sizeof time, "%.6f ", pc::CyclesToSeconds(now));
  return time + what + "\n";
}

// One thing a user does, at a wall time that machine time stands in for.
struct Action {
  double at;  // seconds
  std::function<void(class LiveStandIn&)> act;
};

class LiveStandIn : public host::HostCore {
 public:
  LiveStandIn(std::vector<Action> actions, double closeAt) : actions_(std::move(actions)), closeAt_(closeAt) {}

  pc::Cycles Reach(pc::Cycles now) override {
    for (; next_ < actions_.size() && pc::SecondsToCycles(actions_[next_].at) <= now; ++next_)
      actions_[next_].act(*this);
    if (now >= pc::SecondsToCycles(closeAt_)) throw pc::HostStop{0};
    return now + pc::kTimerHz / 250;
  }
  void Bell(pc::Cycles now) override { log += LogLine(now, "beep"); }
  void DisplayChanged(pc::Cycles now, const char* what) override { log += LogLine(now, what); }
  void Ended(pc::Pc& pc) override { last = testing_support::CopyFrame(pc.video); }

  // What a window gives for a key: the key going down, then its event from the text input or
  // the key itself.
  void Key(char character, host::Modifiers modifiers = {}) {
    if (modifiers.shift) KeyDown();
    if (modifiers.alt) KeyDown();
    KeyDown();
    if (const auto us = host::UsKeyOf(character))
      if (const auto event = host::TranslateKey({.character = us->first}, modifiers)) Type(*event);
  }
  void Click(int x, int y, int button) {
    MoveMouse(x, y);
    SetButton(button, true);
    MoveMouse(x, y);
    SetButton(button, false);
  }
  using HostCore::MoveMouse;

  std::string log;
  Frame last;

 private:
  std::vector<Action> actions_;
  size_t next_ = 0;
  double closeAt_;
};

class PlaybackHost : public host::HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  Frame last;

 private:
  void Ended(pc::Pc& pc) override { last = testing_support::CopyFrame(pc.video); }
};

class RecordingTest : public testing_support::TempFolderTest {
 protected:
  // Runs the actions live with a recording, plays the recording back, and compares.
  void RecordAndPlayBack(const std::vector<Action>& actions, double closeAt, pc::MachineConfig config,
                         pc::RunResult::End expectedEnd) {
    const fs::path file = dir_ / "run.replay";
    LiveStandIn live(actions, closeAt);
    host::Recording recording(file.string(), config);
    recording.Begin();
    live.WatchInput([&](pc::Cycles now, const host::Input& input) { recording.Add(now, input); });
    const pc::RunResult liveResult = live.Run(config, app::KorvelMain);
    recording.End(liveResult);
    ASSERT_EQ(liveResult.end, expectedEnd) << liveResult.message;

    std::ifstream in(file, std::ios::binary);
    const host::ScriptSummary summary = host::CheckScript(in, "run.replay");
    EXPECT_EQ(summary.machine.startTimeOfDay, config.startTimeOfDay);
    EXPECT_EQ(summary.machine.noMouse, !config.mouseInstalled);
    in.clear();
    in.seekg(0);
    host::ScriptReader reader(in, "run.replay");
    std::ostringstream log;
    PlaybackHost playback(reader, log, [](const pc::Video&, const std::string&) {});
    const pc::RunResult played = playback.Run(config, app::KorvelMain);

    EXPECT_EQ(log.str(), live.log);
    EXPECT_EQ(played.end,
              expectedEnd == pc::RunResult::End::Exited ? pc::RunResult::End::Exited : pc::RunResult::End::Stopped);
    EXPECT_EQ(played.code, liveResult.code);
    EXPECT_EQ(played.endedAt, liveResult.endedAt);
    EXPECT_TRUE(playback.last == live.last) << "the last screens differ";
    EXPECT_EQ(playback.ReadUnreached().lines, 0u);
  }
};

const auto kKey = [](char c, host::Modifiers m = {}) { return [=](LiveStandIn& h) { h.Key(c, m); }; };
const auto kClick = [](int x, int y, int button = 0) { return [=](LiveStandIn& h) { h.Click(x, y, button); }; };

// A key on the title, four picks, a restart, F and S, Q, the show, Q.
TEST_F(RecordingTest, AWholeRunEndingWithQPlaysBackTheSame) {
  const std::vector<Action> actions = {{0.733, kKey('x')},
                                       {3.31, kClick(85, 141)},
                                       {3.9017, kClick(85, 189)},
                                       {4.2, [](LiveStandIn& h) { h.MoveMouse(300, 20); }},
                                       {4.5, kClick(85, 109)},
                                       {4.81, kClick(85, 237)},
                                       {5.6, kClick(85, 100, 1)},
                                       {6.0, kKey('f', {.shift = true})},
                                       {6.4, kKey('s', {.shift = true})},
                                       {6.7, kKey('x', {.alt = true})},
                                       {7.0, kKey('q', {.shift = true})},
                                       {10.25, kKey('c')},
                                       {11.5, kKey('q')}};
  RecordAndPlayBack(actions, 1e6, {.mouseInstalled = true, .startTimeOfDay = 13 * 360000 + 4567},
                    pc::RunResult::End::Exited);
}

TEST_F(RecordingTest, ARunWhoseWindowClosedPlaysBackToThatMoment) {
  const std::vector<Action> actions = {{1.0, kKey('x')}, {3.6, kClick(85, 141)}, {4.0, kKey('q')}};
  RecordAndPlayBack(actions, 6.2345, {.mouseInstalled = true, .startTimeOfDay = 23 * 360000},
                    pc::RunResult::End::Stopped);
}

TEST_F(RecordingTest, AMachineWithoutAMouseIsRecordedAsOne) {
  RecordAndPlayBack({{0.5, kKey('x')}, {6.0, kKey('q')}}, 1e6, {.mouseInstalled = false, .startTimeOfDay = 0},
                    pc::RunResult::End::Exited);
}

TEST_F(RecordingTest, OnlyARegularFileIsWrittenAndALinkIsFollowed) {
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_symlink("fifo", dir_ / "to-fifo.replay");
  for (const fs::path& file : {dir_ / "fifo", dir_ / "to-fifo.replay", dir_, dir_ / "no/such/folder/run.replay"})
    EXPECT_THROW(host::Recording(file.string(), {}), std::runtime_error) << file;
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));

  { std::ofstream(dir_ / "old.replay") << "old"; }
  fs::create_symlink("old.replay", dir_ / "link.replay");
  host::Recording((dir_ / "link.replay").string(), {}).Begin();
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.replay"));
  std::ifstream written(dir_ / "old.replay");
  std::string first;
  std::getline(written, first);
  EXPECT_EQ(first.substr(0, 1), "#") << "the link's target holds the recording";
}

// A run that does not start (no window opens) loses nothing: a file that was there keeps what
// it held, and one made for the recording goes again.
TEST_F(RecordingTest, OneThatNeverBeginsLeavesTheFileAsItWas) {
  { std::ofstream(dir_ / "earlier.replay") << "wait 1s\n"; }
  { host::Recording earlier((dir_ / "earlier.replay").string(), {}); }
  std::ifstream kept(dir_ / "earlier.replay");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "wait 1s\n");

  { host::Recording fresh((dir_ / "new.replay").string(), {}); }
  EXPECT_FALSE(fs::exists(dir_ / "new.replay"));
  {
    host::Recording begun((dir_ / "new.replay").string(), {});
    begun.Begin();
  }
  EXPECT_GT(fs::file_size(dir_ / "new.replay"), 0u);
}

// Records key after key into `file` on a disk that is full at `limit` bytes (the file-size
// limit stands in for it), and ends with the message that stopped the recording on stderr.
[[noreturn]] void RecordUntilFull(const fs::path& file, rlim_t limit) {
  std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
  rlimit size{};
  ::getrlimit(RLIMIT_FSIZE, &size);
  const rlim_t unlimited = size.rlim_cur;
  size.rlim_cur = limit;
  ::setrlimit(RLIMIT_FSIZE, &size);
  try {
    host::Recording recording(file.string(), {});
    recording.Begin();
    for (pc::Cycles now = 1000;; now += 1000)
      recording.Add(now, {.kind = host::Input::Kind::Typed, .event = {.character = 0x78, .scan = 0x2d}});
  } catch (const std::runtime_error& e) {
    size.rlim_cur = unlimited;  // the message is kept in a file too
    ::setrlimit(RLIMIT_FSIZE, &size);
    std::fprintf(stderr, "%s\n", e.what());
  }
  std::_Exit(0);
}

// A disk that fills part of the way through a line: the file is cut back to its last whole
// line, which plays back, and the recording stops saying why.
TEST_F(RecordingTest, AFullDiskLeavesTheLinesUpToTheLastWholeOne) {
  const fs::path file = dir_ / "full.replay";
  for (const rlim_t limit : {rlim_t(100), rlim_t(8192 + 5), rlim_t(20000)}) {
    EXPECT_EXIT(RecordUntilFull(file, limit), ::testing::ExitedWithCode(0),
                "cannot write the recording .*full.replay: File too large");
    std::ifstream in(file, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(text.empty()) << limit;
    EXPECT_EQ(text.back(), '\n') << limit;
    EXPECT_LE(text.size(), limit);
    EXPECT_GT(text.size() + 20, limit) << "stopped before the disk was full";
    std::istringstream script(text);
    EXPECT_NO_THROW(host::CheckScript(script, "full.replay")) << limit;
  }
}

// A shot's mark becomes a `shot` of the same file once its "# " is taken away; a name that
// cannot stand in a script line leaves a mark without it, and the recording still plays.
TEST_F(RecordingTest, AShotIsMarkedByNameOnlyWhenTheNameCanStandInAScript) {
  const struct {
    std::string name;
    bool named;
  } kCases[] = {{"/home/a b/Pictures/korvel-1.png", true},
                {"/p\nkey q/korvel-1.png", false},
                {"/p\x01/korvel-1.png", false},
                {"/p\xff/korvel-1.png", false},
                {"/" + std::string(1000, 'p') + "/korvel-1.png", false}};
  for (const auto& c : kCases) {
    const fs::path file = dir_ / "shot.replay";
    {
      host::Recording recording(file.string(), {});
      recording.Begin();
      recording.MarkShot(pc::SecondsToCycles(1), c.name);
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("\n# shot " + c.name + "\n") != std::string::npos, c.named) << text;
    std::istringstream script(text);
    host::ScriptReader reader(script, "shot.replay");
    std::optional<host::ScriptCommand> command;
    EXPECT_NO_THROW(command = reader.Next()) << text;
    EXPECT_FALSE(command.has_value()) << "the mark is a comment, not a command: " << text;
    EXPECT_EQ(reader.now(), pc::SecondsToCycles(1));
  }
}

}  // namespace
