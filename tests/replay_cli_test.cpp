// korvel-replay from the command line: bad scripts give one message naming the line and exit
// status 2, and write nothing; good ones run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string kReplay = "'" KORVEL_REPLAY "'";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

using Result = testing_support::ProgramRun;

// A row of the shot tests: what stands at the shot's name before the run, and what is there after.
struct ShotCase {
  std::string name;
  std::string target;                          // the file name of the shot command
  std::function<bool(const fs::path&)> make;   // what is there before; false: cannot be made here
  std::string message;                         // on stderr; empty: none, and the shot is written
  std::function<void(const fs::path&)> check;  // what is there after
};

class ReplayCli : public testing_support::TempFolderTest {
 protected:
  fs::path Write(const std::string& name, const std::string& content) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  // korvel-replay with these arguments, run in the test's folder.
  Result Run(const std::string& args) { return RunShell(kReplay + " " + args); }

  // A shell command line in the test's folder, its last command's errors kept.
  Result RunShell(const std::string& line) {
    return testing_support::RunProgram("cd '" + dir_.string() + "' && " + line, (dir_ / "stderr.txt").string());
  }

  // The names of everything in the test's folder, at any depth.
  std::set<std::string> Entries() {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
      names.insert(entry.path().lexically_relative(dir_).string());
    return names;
  }

  // A fresh test folder with what the row puts at its shot's name; false, errno set, when that
  // cannot be made here.
  bool Prepare(const ShotCase& c) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    errno = 0;
    return c.make(dir_);
  }

  // Runs the row's shot: korvel-replay's status and message, what the row checks, and nothing
  // left or removed beside the shot.
  void ExpectShot(const ShotCase& c) {
    const auto before = Entries();
    Write("script.txt", "wait 1s\nshot " + c.target + "\n");
    const Result r = Run("script.txt");
    EXPECT_EQ(r.status, c.message.empty() ? 0 : 2);
    EXPECT_EQ(r.err, c.message.empty() ? "" : "korvel-replay: " + c.message + "\n");
    if (!c.message.empty()) {
      EXPECT_EQ(r.out, "") << "a refused shot stops the script before it runs";
    }
    c.check(dir_);
    auto after = Entries();
    for (const std::string& name : {std::string("script.txt"), std::string("stderr.txt"), c.target,
                                    std::string("sub/target.png"), std::string("made.png")})
      if (!before.contains(name)) after.erase(name);
    EXPECT_EQ(after, before) << "a file was left or removed beside the shot";
  }

  size_t FilesBesidesScripts() {
    size_t n = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name != "stderr.txt" && !name.starts_with("script")) ++n;
    }
    return n;
  }
};

TEST_F(ReplayCli, BadScriptsNameTheLineAndWriteNothing) {
  struct Case {
    std::string script;
    std::string message;  // a part of the one line on stderr
  };
  const std::string longLine(5000, 'x');
  const Case cases[] = {
      {"shot a.png\nwait 1s\njump 3\nshot b.png\n", ":3: unknown command 'jump'"},
      {"wait 1\n", ":1: bad duration '1'"},
      {"wait -1s\n", ":1: bad duration"},
      {"wait 1.5.2s\n", ":1: bad duration"},
      {"keyevent 71\n", ":1: keyevent takes a character code and a scan code"},
      {"keyevent 7g 10\n", ":1: keyevent takes a character code and a scan code"},
      {"keyevent 071 10\n", ":1: keyevent takes a character code and a scan code"},
      {"keydown x\n", ":1: keydown takes nothing after it"},
      {"wait 1s\nclock 12:00:00.00\n", ":2: clock sets the machine: it comes before the first wait or command"},
      {"key x\nno-mouse\n", ":2: no-mouse sets the machine"},
      {"clock 25:00:00.00\n", ":1: clock takes a time of day"},
      {"no-mouse now\n", ":1: no-mouse takes nothing after it"},
      {"wait 1.5cycles\n", ":1: bad duration"},
      {"wait -3cycles\n", ":1: bad duration"},
      {"wait 99999999999999999999cycles\n", ":1: bad duration"},
      {"wait 1193182000000001cycles\n", ":1: bad duration"},
      {"wait 1s 2s\n", ":1: wait takes one duration"},
      {"# fine\nkey Hyper\n", ":2: unknown key name 'Hyper'"},
      {"key Ctrl+\n", ":1: unknown key name"},
      {"mouse 10 ten\n", ":1: mouse coordinates must be whole numbers"},
      {"mouse 10\n", ":1: mouse takes two coordinates"},
      {"mouse 1e3 4\n", ":1: mouse coordinates must be whole numbers"},
      {"click middle\n", ":1: click takes a button"},
      {"shot no/such/folder/a.png\n", ":1: cannot write no/such/folder/a.png: No such file or directory"},
      {"shot\n", ":1: shot takes a file name"},
      {"", ": the script is empty"},
      {"\xEF\xBB\xBF", ": the script is empty"},  // a byte order mark and nothing it marks
      {std::string("wait 1s\n\x89PNG\r\n\x1a\n\0\0\0", 19), ":2: not a line of text"},
      {"wait 1s\n" + longLine + "\n", ":2: line too long (over 1000 bytes)"},
      {std::string(1 << 20, 'x'), ":1: line too long"},
      {"#" + std::string(1000, 'x') + "\n", ":1: line too long"},
      {"wait 99999999999s\n", ":1: bad duration"},
      {"wait 999999999s\nkey a\nwait 2s\n", ":3: the script's waits add up to more than 1e9 seconds"},
      {"mouse 40000 0\n", ":1: mouse coordinates must be whole numbers"},
      {"key \xe9\n", ":1: not a line of text"},
      {std::string("wait 1s\nkey a\0b\n", 16), ":2: not a line of text"},
      {"shot script.txt/a.png\n", ":1: cannot write script.txt/a.png: Not a directory"},
      // A name that would not be seen as it is: a CR, a tab, a right-to-left override, a separator.
      {"shot a\rb.png\n", ":1: cannot write a\\x0db.png: its name holds U+000D, a control character"},
      {"shot a\tb.png\n", ":1: cannot write a\\x09b.png: its name holds U+0009, a control character"},
      {"wait 1s\nshot ok\u202egnp.exe\n",
       ":2: cannot write ok\\xe2\\x80\\xaegnp.exe: its name holds U+202E, an invisible format character"},
      {"shot a\u2028b.png\n",
       ":1: cannot write a\\xe2\\x80\\xa8b.png: its name holds U+2028, a line or paragraph separator"},
  };
  for (const Case& c : cases) {
    Write("script.txt", c.script);
    const Result r = Run("script.txt");
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_EQ(FilesBesidesScripts(), 0u) << c.message;
  }
}

TEST_F(ReplayCli, BadCommandLinesAreRefused) {
  Write("script.txt", "wait 1s\n");
  for (const char* args :
       {"", "--clock 25:00:00.00 script.txt", "--clock 12:00 script.txt", "--clock +1:02:03.04 script.txt",
        "--clock ' 1:02:03.04' script.txt", "--clock 01:02:03.+4 script.txt", "--fast script.txt",
        "script.txt other.txt", "missing.txt", "--gif script.txt", "--gif a.gif --gif-scale 0 script.txt",
        "--gif a.gif --gif-scale 9 script.txt", "--gif a.gif --gif-scale 2x script.txt", "--gif '' script.txt"})
    EXPECT_EQ(Run(args).status, 2) << args;
}

TEST_F(ReplayCli, RunsAScriptAndWritesItsShots) {
  Write("script.txt", "#" + std::string(999, '-') + "\nwait 60s\nshot title.png\n");  // a line at the limit
  const Result r = Run("--clock 23:59:59.00 script.txt");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "0.000201 mode 13h 320x200 256 colours\nrunning\n");
  EXPECT_TRUE(fs::exists(dir_ / "title.png"));
  EXPECT_EQ(FilesBesidesScripts(), 1u);
}

TEST_F(ReplayCli, TheSameScriptGivesTheSameShotsAndLog) {
  // Through the title, a reading and into the line show, whose colours come from the clock.
  Write("script.txt",
        "key x\nwait 2.5s\nmouse 85 140\nclick left\nwait 300ms\nmouse 85 235\nclick left\nwait 1s\n"
        "shot a1.png\nkey q\nwait 3s\nshot a2.png\n");
  const Result first = Run("script.txt");
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string shot1 = ReadFile(dir_ / "a1.png"), shot2 = ReadFile(dir_ / "a2.png");
  ASSERT_FALSE(shot1.empty());
  const Result second = Run("script.txt");
  EXPECT_EQ(second.out, first.out);
  EXPECT_EQ(ReadFile(dir_ / "a1.png"), shot1);
  EXPECT_EQ(ReadFile(dir_ / "a2.png"), shot2);
}

TEST_F(ReplayCli, ReadsTheScriptFromStandardInputWhetherAFileOrAPipe) {
  // The script is read twice (checked, then run): a pipe can only be read once.
  Write("script.txt", "key x\nwait 2s\nmouse 85 140\nclick left\nwait 1s\nshot a.png\nkey q\nwait 1s\n");
  const Result fromFile = Run("script.txt");
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  const std::string shot = ReadFile(dir_ / "a.png");
  ASSERT_FALSE(shot.empty());
  for (const std::string& line : {kReplay + " - < script.txt", "cat script.txt | " + kReplay + " -"}) {
    fs::remove(dir_ / "a.png");
    const Result r = RunShell(line);
    EXPECT_EQ(r.status, 0) << line << r.err;
    EXPECT_EQ(r.out, fromFile.out) << line;
    EXPECT_EQ(ReadFile(dir_ / "a.png"), shot) << line;
  }
}

// The run uses the very text that was checked: lines added to the script's file while it runs
// (here once its first shot is written, during a long wait) are neither run nor refused.
TEST_F(ReplayCli, AScriptChangedDuringTheRunChangesNothing) {
  for (const std::string added : {"bogus line", "shot b.png"}) {
    fs::remove(dir_ / "a.png");
    Write("script.txt", "wait 1s\nshot a.png\nwait 30000s\nkey x\n");
    const Result r =
        RunShell("{ " + kReplay + " script.txt > log.txt & until test -e a.png; do sleep 0.01; done; echo '" + added +
                 "' >> script.txt; wait $!; echo $?; }");
    EXPECT_EQ(r.out, "0\n") << added << ": " << r.err;
    EXPECT_EQ(r.err, "") << added;
    EXPECT_FALSE(fs::exists(dir_ / "b.png")) << added;
  }
}

}  // namespace

namespace {

// A byte order mark before the first line, as some editors save UTF-8, is not part of it.
TEST_F(ReplayCli, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  Write("script.txt", "\xEF\xBB\xBFwait 1s\nshot a.png\n");
  const Result r = Run("script.txt");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(fs::exists(dir_ / "a.png"));
  Write("script.txt", "wait 1s\n\xEF\xBB\xBFwait 1s\n");  // only there
  EXPECT_NE(Run("script.txt").err.find(":2: unknown command"), std::string::npos);
}

// Lines after the program has ended cannot run: they are named, and a shot among them that is
// never written makes the run fail.
TEST_F(ReplayCli, LinesAfterTheProgramEndedAreReported) {
  const std::string toTheEnd = "wait 1s\nkey x\nwait 3s\nkey q\nwait 3s\nkey q\nwait 2s\n";
  struct Case {
    std::string rest;
    int status;
    std::string message;  // empty: stderr stays empty
  };
  const Case cases[] = {
      {"shot after.png\n", 2,
       "script.txt:8: the program had ended before this line; not run from here on: 1 line of commands, 1 shot"},
      {"# done\nkey a\nclick left\nwait 1s\nshot a.png\nshot b.png\n", 2,
       "script.txt:9: the program had ended before this line; not run from here on: 4 lines of commands, 2 shots"},
      {"key a\n", 0,
       "script.txt:8: the program had ended before this line; not run from here on: 1 line of commands, 0 shots"},
      {"wait 5s\n", 0, ""},
  };
  for (const Case& c : cases) {
    Write("script.txt", toTheEnd + c.rest);
    const Result r = Run("script.txt");
    EXPECT_EQ(r.status, c.status) << c.rest;
    EXPECT_EQ(r.err, c.message.empty() ? "" : "korvel-replay: " + c.message + "\n") << c.rest;
    EXPECT_TRUE(r.out.ends_with("\nended 0\n")) << r.out;
    EXPECT_EQ(FilesBesidesScripts(), 0u) << c.rest;
  }
}

TEST_F(ReplayCli, ALogThatCannotBeWrittenFailsTheRun) {
  Write("script.txt", "wait 1s\nkey x\nwait 3s\n");
  for (const char* out : {"> /dev/full", ">&-"}) {
    const Result r = Run(std::string("script.txt ") + out);
    EXPECT_EQ(r.status, 2) << out;
    EXPECT_TRUE(r.err.starts_with("korvel-replay: cannot write the log: ")) << out << ": " << r.err;
  }
  EXPECT_NE(Run("script.txt > /dev/full").err.find("No space left on device"), std::string::npos);
}

// A script's clock and no-mouse lines set the machine as the options do; --clock goes first.
TEST_F(ReplayCli, AScriptSetsItsMachineUnlessTheCommandLineSaysOtherwise) {
  const std::string body = "wait 1s\nkey x\nwait 8s\nshot a.png\n";
  Write("script-plain.txt", body);
  Write("script-machine.txt", "# a machine of its own\nclock 07:30:00.00\nno-mouse\n" + body);
  const auto run = [&](const std::string& args) {
    const Result r = Run(args);
    EXPECT_EQ(r.status, 0) << args << ": " << r.err;
    return std::make_pair(r.out, ReadFile(dir_ / "a.png"));
  };
  const auto fromScript = run("script-machine.txt");
  EXPECT_EQ(fromScript, run("--no-mouse --clock 07:30:00.00 script-plain.txt"));
  EXPECT_NE(fromScript, run("--no-mouse --clock 08:00:00.00 script-plain.txt"));  // the show's colours differ
  EXPECT_EQ(run("--clock 08:00:00.00 script-machine.txt"), run("--no-mouse --clock 08:00:00.00 script-plain.txt"));
}

// A movie that the system stops writing says why, as the log and a shot do: here a limit on
// the size of a file (its signal ignored, so that the write fails instead), met part way
// through the frames.
TEST_F(ReplayCli, AMovieThatCannotBeWrittenSaysWhy) {
  Write("script.txt", "key x\nwait 3s\nkey q\nwait 30s\n");  // the line show: a frame every step
  Write("a.gif", "old");
  const Result r = RunShell("trap '' XFSZ; ulimit -f 16; " + kReplay + " --gif a.gif script.txt > /dev/null");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "korvel-replay: cannot write a.gif (image): File too large\n");
  EXPECT_EQ(ReadFile(dir_ / "a.gif"), "old");
  EXPECT_EQ(FilesBesidesScripts(), 1u) << "a temporary file was left";
}

TEST_F(ReplayCli, AMovieReplacesOnlyARegularFile) {
  Write("script.txt", "wait 1s\n");
  Write("run.gif.part", "mine");  // the user's, whatever its name says
  const Result made = Run("--gif run.gif --gif-scale 2 script.txt");
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(ReadFile(dir_ / "run.gif").substr(0, 6), "GIF89a");
  EXPECT_EQ(Run("--gif run.gif script.txt").status, 0);  // a file there already is replaced
  EXPECT_EQ(ReadFile(dir_ / "run.gif.part"), "mine");
  const std::string longest = std::string(251, 'm') + ".gif";  // 255 bytes
  EXPECT_EQ(Run("--gif " + longest + " script.txt").status, 0);
  EXPECT_EQ(ReadFile(dir_ / longest).substr(0, 6), "GIF89a");
  EXPECT_EQ(FilesBesidesScripts(), 3u) << "a temporary file was left";

  // A link is followed, as for a shot: the movie replaces the file it leads to.
  fs::create_directory(dir_ / "films");
  Write("films/old.gif", "old");
  fs::create_symlink("films/old.gif", dir_ / "link.gif");
  EXPECT_EQ(Run("--gif link.gif script.txt").status, 0);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.gif"));
  EXPECT_EQ(ReadFile(dir_ / "films/old.gif").substr(0, 6), "GIF89a");

  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder");
  fs::create_symlink("fifo", dir_ / "to-fifo.gif");
  const struct {
    const char* file;
    const char* message;
  } refused[] = {{"fifo", "is a FIFO"},
                 {"folder", "is a folder"},
                 {"to-fifo.gif", "leads to"},
                 {"no/such/folder/a.gif", "No such file"}};
  for (const auto& c : refused) {
    const Result r = Run(std::string("--gif ") + c.file + " script.txt");
    EXPECT_EQ(r.status, 2) << c.file;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << c.file;  // refused before the run starts
  }
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "to-fifo.gif"));
  // run.gif and its .part, the longest, films, link.gif, fifo, folder and to-fifo.gif.
  EXPECT_EQ(FilesBesidesScripts(), 8u) << "a refused movie left a file";
}

}  // namespace

namespace {

// Under any limit of memory, from one too small to load the program to one it runs in, the
// run either works or ends with the one message and status 1; it never aborts.
TEST_F(ReplayCli, RunningOutOfMemoryEndsWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs far more address space than any limit tried here";
#endif
  Write("script.txt", "wait 1s\nkey x\nwait 3s\nmouse 85 140\nclick left\nwait 1s\n");
  int outOfMemory = 0;
  for (int kib = 4096; kib <= 65536; kib += 64) {
    const Result r = RunShell("ulimit -v " + std::to_string(kib) + " && " + kReplay + " script.txt");
    if (r.status == 0) break;                                              // enough from here on
    if (r.status == 127 && !r.err.starts_with("korvel-replay")) continue;  // the loader could not start it
    EXPECT_EQ(r.status, 1) << kib << " KiB: " << r.err;
    EXPECT_EQ(r.err, "korvel-replay: out of memory\n") << kib << " KiB";
    ++outOfMemory;
  }
  EXPECT_GT(outOfMemory, 0) << "no limit tried made the program itself run out of memory";
}

}  // namespace

namespace {

// On a terminal, a run that takes over a second says on standard error how far it has come,
// steps aside for the log's lines when they go to the same terminal, and erases its line at
// the end; without a terminal it says nothing. The log and the film stay the same. The
// script comes through a pipe that stays open for 1.5 s, so the run starts late.
TEST_F(ReplayCli, ALongRunShowsItsProgressOnATerminalOnly) {
  const std::string slowScript = "(sleep 1.5; printf 'wait 5s\\n') | " + kReplay + " --gif ";
  const Result plain = RunShell(slowScript + "plain.gif - > plain.log");
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(plain.err, "") << "no terminal, no progress";

  const std::regex line(R"(\rkorvel-replay: machine time \d+\.\d s of 5\.0 s \(\d+%\), \d+ frames, \d+\.\d MB\x1b\[K)");
  const std::regex erased(R"(\r\x1b\[K)");
  const std::regex writtenOver(R"(MB\x1b\[K[^\r])");  // a line shown, then something else than a return
  const std::string logShown = std::regex_replace(ReadFile(dir_ / "plain.log"), std::regex("\n"), "\r\n");
  const struct {
    std::string log, rest;  // where the log goes, and what the terminal shows besides the progress
  } cases[] = {{"> terminal.log", ""}, {"", logShown}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    // script(1) runs the command on a pseudo-terminal and copies what it shows to its output.
    const Result shown = RunShell("script -qec \"" + slowScript + "terminal.gif - " + c.log + "\" /dev/null");
    EXPECT_EQ(shown.status, 0);
    EXPECT_TRUE(std::regex_search(shown.out, line)) << shown.out;
    EXPECT_FALSE(std::regex_search(shown.out, writtenOver)) << "the log written over the progress: " << shown.out;
    EXPECT_TRUE(shown.out.ends_with("\r\033[K") || shown.out.ends_with("\r\n")) << "not erased: " << shown.out;
    EXPECT_EQ(std::regex_replace(std::regex_replace(shown.out, line, ""), erased, ""), c.rest);
    EXPECT_EQ(ReadFile(dir_ / "terminal.gif"), ReadFile(dir_ / "plain.gif"));
  }
  EXPECT_EQ(ReadFile(dir_ / "terminal.log"), ReadFile(dir_ / "plain.log"));
}

// A shot replaces a new or regular file whole, or the file a link leads to, through a
// temporary file of its own; anything else is refused before the run and left as it was.
TEST_F(ReplayCli, AShotReplacesOnlyFilesAndLeavesEverythingElseAlone) {
  const std::string longName = std::string(251, 'n') + ".png";  // 255 bytes, the longest a name can be
  const auto isPng = [](const fs::path& path) { return ReadFile(path).starts_with("\x89PNG\r\n\x1a\n"); };
  const auto nothing = [](const fs::path&) { return true; };
  const auto writeOld = [](const fs::path& path) {
    std::ofstream(path) << "old";
    fs::permissions(path, fs::perms(0640));
    return true;
  };
  const ShotCase cases[] = {
      {"a new file", "new.png", nothing, "", [&](const fs::path& d) { EXPECT_TRUE(isPng(d / "new.png")); }},
      {"a regular file, its permissions kept", "old.png", [&](const fs::path& d) { return writeOld(d / "old.png"); },
       "",
       [&](const fs::path& d) {
         EXPECT_TRUE(isPng(d / "old.png"));
         EXPECT_EQ(fs::status(d / "old.png").permissions(), fs::perms(0640));
       }},
      {"a symbolic link", "link.png",
       [&](const fs::path& d) {
         fs::create_symlink("sub/target.png", d / "link.png");
         fs::create_directory(d / "sub");
         return writeOld(d / "sub/target.png");
       },
       "",
       [&](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "link.png"));
         EXPECT_TRUE(isPng(d / "sub/target.png"));
       }},
      {"a link to nothing yet", "dangling.png",
       [](const fs::path& d) {
         fs::create_symlink("made.png", d / "dangling.png");
         return true;
       },
       "",
       [&](const fs::path& d) {
         EXPECT_TRUE(fs::is_symlink(d / "dangling.png"));
         EXPECT_TRUE(isPng(d / "made.png"));
       }},
      {"the longest name", longName, nothing, "", [&](const fs::path& d) { EXPECT_TRUE(isPng(d / longName)); }},
      {"beside a file of the user's named NAME.part", "user.png",
       [](const fs::path& d) {
         std::ofstream(d / "user.png.part") << "mine";
         return true;
       },
       "",
       [&](const fs::path& d) {
         EXPECT_TRUE(isPng(d / "user.png"));
         EXPECT_EQ(ReadFile(d / "user.png.part"), "mine");
       }},
      {"a FIFO", "fifo.png", [](const fs::path& d) { return ::mkfifo((d / "fifo.png").c_str(), 0644) == 0; },
       "script.txt:2: fifo.png is a FIFO, not a file: left as it is",
       [](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(d / "fifo.png")); }},
      {"a link to a FIFO", "to-fifo.png",
       [](const fs::path& d) {
         fs::create_symlink("fifo", d / "to-fifo.png");
         return ::mkfifo((d / "fifo").c_str(), 0644) == 0;
       },
       "script.txt:2: to-fifo.png leads to fifo, which is a FIFO, not a file: left as it is",
       [](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(d / "fifo")); }},
      {"a folder", "folder.png", [](const fs::path& d) { return fs::create_directory(d / "folder.png"); },
       "script.txt:2: folder.png is a folder, not a file: left as it is",
       [](const fs::path& d) { EXPECT_TRUE(fs::is_empty(d / "folder.png")); }},
  };
  for (const ShotCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Prepare(c)) << "cannot be made here: " << std::strerror(errno);
    ExpectShot(c);
  }
}

// A character device can only be made by root: its row alone is skipped for other users, so
// that the rows above count for them.
TEST_F(ReplayCli, AShotLeavesACharacterDeviceAlone) {
  const ShotCase device{
      "a character device", "null.png",
      [](const fs::path& d) { return ::mknod((d / "null.png").c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0; },
      "script.txt:2: null.png is a character device, not a file: left as it is",
      [](const fs::path& d) { EXPECT_TRUE(fs::is_character_file(d / "null.png")); }};
  if (!Prepare(device)) {
    const int why = errno;
    GTEST_SKIP() << "a character device cannot be made here (" << std::strerror(why)
                 << (why == EPERM ? "; it needs root" : "") << ")";
  }
  ExpectShot(device);
}

// A shot that cannot be written stops the run with the line, the file and the system's
// reason, and leaves nothing behind.
TEST_F(ReplayCli, AShotThatCannotBeWrittenNamesTheLineTheFileAndTheReason) {
  fs::create_directory(dir_ / "read-only");
  fs::permissions(dir_ / "read-only", fs::perms(0555));
  // Permissions do not hold back root: that run is then made as nobody.
  const std::string asUser = ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const struct {
    std::string before, file, reason;
  } cases[] = {
      {asUser, "read-only/a.png", "Permission denied"},
      {"trap '' XFSZ; ulimit -f 1; ", "big.png", "File too large"},  // a shot of the title is 1941 bytes
  };
  for (const auto& c : cases) {
    Write("script.txt", "wait 1s\n# a comment\nshot " + c.file + "\nwait 1s\n");
    const Result r = RunShell(c.before + kReplay + " script.txt");
    EXPECT_EQ(r.status, 2) << c.file;
    EXPECT_EQ(r.err, "korvel-replay: script.txt:3: cannot write " + c.file + ": " + c.reason + "\n");
    EXPECT_TRUE(fs::is_empty(dir_ / "read-only"));
    EXPECT_EQ(FilesBesidesScripts(), 1u) << "only the read-only folder";
  }
}

}  // namespace

namespace {

// A closed standard descriptor is not handed to the first file opened: a closed output is a
// log that cannot be written (nothing replaced), a closed input is no script for "-", and a
// closed error stream loses only the messages.
TEST_F(ReplayCli, ClosedStandardDescriptorsTakeNoFilesPlace) {
  Write("script.txt", "wait 1s\nkey x\nwait 3s\nshot a.png\n");
  const Result whole = Run("script.txt");
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string shot = ReadFile(dir_ / "a.png");
  struct Case {
    std::string line;  // after korvel-replay
    int status;
    std::string message;
  };
  const Case cases[] = {
      {"--gif m.gif script.txt >&-", 2, "korvel-replay: cannot write the log: standard output is closed\n"},
      {"--gif m.gif - < script.txt >&-", 2, "korvel-replay: cannot write the log: standard output is closed\n"},
      {"- <&-", 2, "korvel-replay: cannot read <stdin>: standard input is closed\n"},
      {"script.txt <&-", 0, ""},
      {"script.txt 2>&-", 0, ""},
  };
  for (const Case& c : cases) {
    Write("m.gif", "old");
    fs::remove(dir_ / "a.png");
    const Result r = RunShell(kReplay + " " + c.line);
    EXPECT_EQ(r.status, c.status) << c.line;
    EXPECT_EQ(r.err, c.message) << c.line;
    EXPECT_EQ(ReadFile(dir_ / "m.gif"), "old") << c.line;
    EXPECT_EQ(r.out, c.status == 0 ? whole.out : "") << c.line;
    EXPECT_EQ(ReadFile(dir_ / "a.png"), c.status == 0 ? shot : "") << c.line;
  }
}

// A script on standard input that the log wrote into, when standard output was closed, came
// back corrupted at the second reading.
TEST_F(ReplayCli, APipedScriptIsNotReadBackThroughAClosedOutput) {
  std::string script = "wait 1s\nkey x\n";
  for (int i = 0; i < 5000; ++i) script += "mouse " + std::to_string(i % 600) + " 100\nwait 1ms\n";
  Write("script.txt", script);
  const Result r = RunShell("cat script.txt | " + kReplay + " - >&-");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "korvel-replay: cannot write the log: standard output is closed\n");
}

bool IsWholeGif(const std::string& bytes) { return bytes.starts_with("GIF89a") && bytes.ends_with(";"); }
bool IsWholePng(const std::string& bytes) {
  return bytes.starts_with("\x89PNG\r\n\x1a\n") && bytes.ends_with(std::string("IEND\xae\x42\x60\x82", 8));
}

// An ending signal in the middle of a run: the status is the signal's, no temporary file is
// left, each output is as it was or whole, and the log holds whole lines up to the signal.
TEST_F(ReplayCli, AnEndingSignalLeavesNoTemporaryAndEveryOutputWholeOrAsItWas) {
  // A run long enough to be stopped, whose log comes out as it goes; the other with a shot
  // after each of its waits.
  ASSERT_EQ(RunShell("'" KORVEL_RANDOM_SCRIPT "' 7 20000 > script-random.txt").status, 0);
  ASSERT_EQ(RunShell("sed 's/^wait .*/&\\nshot a.png/' script-random.txt > script-shots.txt").status, 0);
  struct Output {
    std::string args, file, busy;  // `busy`: a shell test that holds once the run is writing `file`
    bool (*whole)(const std::string&);
  };
  const Output outputs[] = {
      // The movie's file is made before the first event; a signal that early would leave the
      // log rightly empty, with nothing to check. A few kilobytes of log mean the run is under way.
      {"--gif a.gif script-random.txt", "a.gif", "test $(wc -c < log.txt) -gt 4096", IsWholeGif},
      {"script-shots.txt", "a.png", "test -e a.png", IsWholePng},
  };
  const struct {
    const char* name;
    int status;
  } signals[] = {{"INT", 130}, {"TERM", 143}, {"HUP", 129}, {"PIPE", 141}};
  for (const Output& output : outputs) {
    for (const auto& signal : signals) {
      const std::string what = output.args + " by SIG" + signal.name;
      fs::remove(dir_ / "a.png");
      Write("a.gif", "old");
      // A broken pipe is a reader that goes away, here after the first byte of the log.
      const std::string line =
          std::string(signal.name) == "PIPE"
              ? "{ " + kReplay + " " + output.args + "; echo $? > status.txt; } | head -c 1 > /dev/null; cat status.txt"
              : "{ " + kReplay + " " + output.args + " > log.txt & until " + output.busy +
                    "; do sleep 0.01; done; kill -" + signal.name + " $!; wait $!; echo $?; }";
      const Result r = RunShell(line);
      EXPECT_EQ(r.out, std::to_string(signal.status) + "\n") << what << ": " << r.err;
      for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".korvel-")) << what << ": " << entry.path();
      const std::string bytes = ReadFile(dir_ / output.file);
      EXPECT_TRUE(bytes == "old" || output.whole(bytes)) << what << ": " << output.file << " is cut short";
      if (std::string(signal.name) != "PIPE") {
        const std::string log = ReadFile(dir_ / "log.txt");
        EXPECT_TRUE(log.starts_with("0.000201 mode 13h") && log.ends_with("\n")) << what << ": " << log.substr(0, 80);
      }
    }
  }
}

// A kill, which no program can see coming, leaves no file of a movie under way: the movie is
// written to a file without a name until it is whole. Early in the run and late.
TEST_F(ReplayCli, AKilledMovieLeavesNoFileBehind) {
  ASSERT_EQ(RunShell("'" KORVEL_RANDOM_SCRIPT "' 7 20000 > script-random.txt").status, 0);
  for (const char* logBytes : {"4096", "16384"}) {
    Write("a.gif", "old");
    const Result r =
        RunShell("{ " + kReplay + " --gif a.gif script-random.txt > log.txt & until test $(wc -c < log.txt) -gt " +
                 logBytes + "; do sleep 0.01; done; kill -KILL $!; wait $!; echo $?; }");
    EXPECT_EQ(r.out, "137\n") << logBytes << ": " << r.err;
    for (const auto& entry : fs::directory_iterator(dir_))
      EXPECT_FALSE(entry.path().filename().string().starts_with(".korvel-")) << logBytes << ": " << entry.path();
    EXPECT_EQ(ReadFile(dir_ / "a.gif"), "old") << logBytes;
  }
}

// No output may be the script itself, by its name, a symbolic link or a hard link, nor may
// two outputs be one file: refused before the run, the script as it was.
TEST_F(ReplayCli, AnOutputThatIsTheScriptIsRefused) {
  const std::string script = "wait 1s\nkey x\nwait 3s\n";
  struct Case {
    std::string scriptText, line, message;
  };
  const Case cases[] = {
      {script, "--gif script.txt script.txt", "cannot write script.txt: it is the script being read"},
      {script, "--gif link.txt script.txt", "cannot write link.txt: it is the script being read"},
      {script, "--gif hard.txt script.txt", "cannot write hard.txt: it is the script being read"},
      {script, "--gif script.txt - < script.txt", "cannot write script.txt: it is the script being read"},
      {script + "shot script.txt\n", "script.txt",
       "script.txt:4: cannot write script.txt: it is the script being read"},
      {script + "shot hard.txt\n", "- < script.txt", "<stdin>:4: cannot write hard.txt: it is the script being read"},
      {script, "script.txt >> script.txt", "cannot write the log: standard output is the script being read"},
      {script, "--gif log.txt script.txt > log.txt", "cannot write log.txt: the log goes into it (standard output)"},
      // A shot into the movie's file would be replaced by the movie at the end.
      {script + "shot m.gif\n", "--gif m.gif script.txt",
       "script.txt:4: cannot write m.gif: the --gif movie goes into it"},
      {script + "shot ./m.gif\n", "--gif m.gif script.txt",
       "script.txt:4: cannot write ./m.gif: the --gif movie goes into it"},
      {script + "shot link.gif\n", "--gif m.gif script.txt",
       "script.txt:4: cannot write link.gif: the --gif movie goes into it"},
      // The file standard error goes to (stderr.txt here) is kept as standard output's is.
      {script + "shot /dev/stderr\n", "script.txt",
       "script.txt:4: cannot write /dev/stderr: the errors go into it (standard error)"},
      {script, "--gif /dev/stderr script.txt", "cannot write /dev/stderr: the errors go into it (standard error)"},
      {script, "--gif stderr.txt script.txt", "cannot write stderr.txt: the errors go into it (standard error)"},
      {script + "shot /dev/stdout\n", "script.txt > log.txt",
       "script.txt:4: cannot write /dev/stdout: the log goes into it (standard output)"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write("script.txt", c.scriptText);
    fs::create_symlink("script.txt", dir_ / "link.txt");
    fs::create_hard_link(dir_ / "script.txt", dir_ / "hard.txt");
    fs::create_symlink("m.gif", dir_ / "link.gif");
    const Result r = Run(c.line);
    EXPECT_EQ(r.status, 2) << c.line;
    EXPECT_EQ(r.err, "korvel-replay: " + c.message + "\n") << c.line;
    EXPECT_EQ(ReadFile(dir_ / "script.txt"), c.scriptText) << c.line;
  }
}

// Two outputs that are one file are found by the file itself, however deep the folder they are
// in: here one whose path is longer than the system's limit for a path (PATH_MAX, 4096).
TEST_F(ReplayCli, OutputsThatAreOneFileAreFoundAtAnyDepth) {
  const struct {
    std::string shot, args, message;
  } cases[] = {
      {"x.png", "--gif x.png", "s.txt:2: cannot write x.png: the --gif movie goes into it"},
      {"./x.png", "--gif x.png", "s.txt:2: cannot write ./x.png: the --gif movie goes into it"},
      {"s.txt", "", "s.txt:2: cannot write s.txt: it is the script being read"},
  };
  // Made a folder at a time, in bash, whose cd goes on where the path is too long to name.
  Write("script-deep.sh",
        "mkdir top && cd top || exit\n"
        "for i in $(seq 24); do mkdir \"$(printf '%0200d' 0)\" && cd 0* || exit; done\n"
        "printf 'wait 1s\\nshot %s\\n' \"$1\" > s.txt\n"
        "shift\n"
        "\"$@\" s.txt 2>&1 > /dev/null\n"
        "echo $?\n");
  for (const auto& c : cases) {
    const Result r = RunShell("bash script-deep.sh " + c.shot + " " + kReplay + " " + c.args);
    EXPECT_EQ(r.out, "korvel-replay: " + c.message + "\n2\n") << c.shot;
    RunShell("rm -rf top");
  }
}

// Outside text quoted in a message is shown escaped, never given to the terminal to obey.
TEST_F(ReplayCli, MessagesShowControlCharactersAndStrayBytesEscaped) {
  Write("script.txt", "wait 1s\n");
  // U+009B, a C1 control in UTF-8, is the one-character form of ESC [.
  Write("script-name.txt",
        "wait 1s\nshot \xc2\x9b"
        "2J/a.png\n");
  const std::string kCommands =
      " (wait, key, keydown, keyevent, mouse, press, release, click, shot; clock and no-mouse first)";
  Write("script-format.txt", "wait 1s\n\u202ekey x\n");
  Write("script-key.txt", "key \u200fq\n");
  Write("script-typed.txt", "key \\x1b\n");
  Write("script-mark.txt", "wait 1s\n\ufeffwait 1s\n");
  const struct {
    std::string line, message;
  } cases[] = {
      {"script-name.txt",
       "script-name.txt:2: cannot write \\xc2\\x9b2J/a.png: its name holds U+009B, a control character"},
      {"--gif \"$(printf '\\033]0;PWNED\\007/a.gif')\" script.txt",
       "cannot write \\x1b]0;PWNED\\x07/a.gif: No such file or directory"},
      {"$(printf 'missing-\\377\\033c.txt')", "cannot read missing-\\xff\\x1bc.txt: No such file or directory"},
      {"--clock \"$(printf '\\033[2J')\" script-name.txt",
       "--clock takes a time of day as HH:MM:SS.CC, not '\\x1b[2J' (try 'korvel-replay --help')"},
      // Invisible format characters and separators, and a backslash typed, are escaped alike.
      {"script-format.txt", "script-format.txt:2: unknown command '\\xe2\\x80\\xaekey'" + kCommands},
      {"script-key.txt", "script-key.txt:1: unknown key name '\\xe2\\x80\\x8fq'"},
      {"script-typed.txt", "script-typed.txt:1: unknown key name '\\x5cx1b'"},
      {"script-mark.txt", "script-mark.txt:2: unknown command '\\xef\\xbb\\xbfwait'" + kCommands},
      {"$(printf 'missing\\342\\200\\250.txt')", "cannot read missing\\xe2\\x80\\xa8.txt: No such file or directory"},
  };
  for (const auto& c : cases) {
    const Result r = Run(c.line);
    EXPECT_EQ(r.status, 2) << c.line;
    EXPECT_EQ(r.err, "korvel-replay: " + c.message + "\n") << c.line;
  }
}

// "-" names standard output, which holds the log: as an output's name it is refused, and
// never made into a file; a name that leads to something else than a file says what it is.
TEST_F(ReplayCli, OutputsNamedDashOrNotFilesAndAStrayGifScaleAreRefused) {
  Write("script.txt", "wait 1s\nkey x\nwait 3s\n");
  Write("script-dash.txt", "wait 1s\nshot -\n");
  const struct {
    std::string line, message;
  } cases[] = {
      {"--gif - script.txt",
       "--gif writes a file, and standard output is not one: '-' is refused (./- names a file called -) (try "
       "'korvel-replay --help')"},
      {"script-dash.txt",
       "script-dash.txt:2: shot writes a file, and standard output is not one: '-' is refused (./- names a file "
       "called -)"},
      {"--gif /dev/stdout script.txt | cat", "/dev/stdout is a FIFO, not a file: left as it is"},
      {"--gif-scale 2 script.txt",
       "--gif-scale sets the size of the --gif movie, and no --gif is given (try 'korvel-replay --help')"},
  };
  for (const auto& c : cases) {
    const Result r = RunShell("{ " + kReplay + " " + c.line + "; }");
    EXPECT_EQ(r.err, "korvel-replay: " + c.message + "\n") << c.line;
    EXPECT_FALSE(fs::exists(dir_ / "-")) << c.line;
  }
  for (const char* line : {"--gif - script.txt", "script-dash.txt", "--gif-scale 2 script.txt"})
    EXPECT_EQ(Run(line).status, 2) << line;
}

// --readout FILE: docs/reading.replay, then Q on the workbench and Q on the farewell screen.
// Each screen's lines are told top to bottom when it appears, then each line that changed,
// after its machine time, shortly after the click that changed it; the log stays as it is
// without the option.
TEST_F(ReplayCli, TheReadoutTellsEachChangeOfTheScreenWithItsTime) {
  const char* source = std::getenv("KORVEL_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "KORVEL_SOURCE_DIR names the source tree";
  const std::string reading = ReadFile(fs::path(source) / "docs/reading.replay");
  ASSERT_FALSE(reading.empty());
  Write("script.txt", reading + "key q\nwait 3s\nkey q\nwait 1s\n");
  const Result plain = Run("script.txt");
  const Result r = Run("--readout lines.txt script.txt");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, plain.out);

  struct Told {
    const char* line;
    double after, before;  // seconds: the script's moments around it
  };
  // The clicks of the reading come at 4.0, 4.7, 5.4 and 6.1 seconds, the first Q at 8.6.
  const Told expected[] = {
      {"A resistor colour code reader for VGA", 0, 1.2},
      {"K O R V E L v1.5", 0, 1.2},
      {"Press any key to continue", 0, 1.2},
      {"A mouse with 2 buttons was detected.", 1.2, 3.6},
      {"1st Significant Color =", 1.2, 3.6},
      {"2nd Significant Color =", 1.2, 3.6},
      {"Multiplier Color =", 1.2, 3.6},
      {"Tolerance Color =", 1.2, 3.6},
      {"Resistor Value =", 1.2, 3.6},
      {"Tolerance Rating =", 1.2, 3.6},
      {"Current action--->Click left button on color of first band", 1.2, 3.6},
      {"1st Significant Color = Yellow (4)", 4.0, 4.5},
      {"Current action--->Click left button on color of second band", 4.0, 4.5},
      {"2nd Significant Color = Violet (7)", 4.7, 5.2},
      {"Current action--->Click left button on color of third band", 4.7, 5.2},
      {"Multiplier Color = Red (X 100)", 5.4, 5.9},
      {"Current action--->Click left button on color of fourth band", 5.4, 5.9},
      {"Tolerance Color = Gold", 6.1, 6.6},
      {"Resistor Value = 4700\u03a9", 6.1, 6.6},
      {"Tolerance Rating = \u00b1 5%", 6.1, 6.6},
      {"Current action--->Press right button to check value of another resistor", 6.1, 6.6},
      {"\"M I R A D E N  F A N T A S Y\"", 8.6, 11.6},
      {"Thanks for using KORVEL, hope you enjoyed it.", 8.6, 11.6},
      {"Please support your local BBS...DONATE!!", 8.6, 11.6},
      {"Press [Q] to quit, [C] to clear display, [S] for slower, [F] for faster", 8.6, 11.6},
      {"(or just watch the show for awhile)", 8.6, 11.6},
      {"KORVEL has ended.", 11.6, 12.6},
  };
  std::istringstream lines(ReadFile(dir_ / "lines.txt"));
  std::string line;
  for (const Told& told : expected) {
    ASSERT_TRUE(std::getline(lines, line)) << "no line for " << told.line;
    const size_t space = line.find(' ');
    EXPECT_EQ(line.substr(space + 1), told.line);
    const double at = std::stod(line.substr(0, space));
    EXPECT_GT(at, told.after) << line;
    EXPECT_LT(at, told.before) << line;
  }
  EXPECT_FALSE(std::getline(lines, line)) << "more: " << line;
}

}  // namespace
