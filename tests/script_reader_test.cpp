// The script reader holds one line at a time: a line with no end is refused once it passes
// the limit, with no more of it read than that.
#include <gtest/gtest.h>

#include <array>
#include <istream>
#include <sstream>
#include <string>

#include "host/script/script.h"

namespace {

// Endless input of one byte, counting what is taken from it; it gives up after `limit` bytes
// so that a reader that reads a whole line first still ends.
class EndlessBytes : public std::streambuf {
 public:
  EndlessBytes(std::string prefix, char fill, size_t limit) : prefix_(std::move(prefix)), limit_(limit) {
    chunk_.fill(fill);
  }
  size_t given() const { return given_; }

 protected:
  int_type underflow() override {
    if (given_ >= limit_) return traits_type::eof();
    char* start = chunk_.data();
    size_t size = chunk_.size();
    if (given_ < prefix_.size()) start = prefix_.data() + given_, size = prefix_.size() - given_;
    given_ += size;
    setg(start, start, start + size);
    return traits_type::to_int_type(*start);
  }

 private:
  std::string prefix_;
  std::array<char, 4096> chunk_{};
  size_t limit_;
  size_t given_ = 0;
};

TEST(ScriptReader, ALineWithoutEndIsRefusedAfterTheLimitWithoutReadingOn) {
  EndlessBytes bytes("wait 1s\n", 'x', size_t(64) << 20);
  std::istream in(&bytes);
  host::ScriptReader reader(in, "endless");
  try {
    reader.Next();
    FAIL() << "an endless line was accepted";
  } catch (const host::ScriptError& e) {
    EXPECT_STREQ(e.what(), "endless:2: line too long (over 1000 bytes)");
  }
  EXPECT_LE(bytes.given(), size_t(8 + 4096));
}

}  // namespace

// Every command, with its time and line, or the message that refused the script, as a text.
template <typename Source>
std::string Reading(Source&& source) {
  host::ScriptReader reader(source, "s");
  std::string read;
  try {
    while (const auto c = reader.Next())
      read += std::to_string(int(c->kind)) + "@" + std::to_string(c->at) + ":" + std::to_string(c->line) + " " +
              std::to_string(c->keyDowns) + " " + std::to_string(c->x) + "," + std::to_string(c->y) + " " + c->file +
              (c->event ? " event " + std::to_string(c->event->character) + "/" + std::to_string(c->event->scan) : "") +
              "\n";
    read += "end " + std::to_string(reader.now());
  } catch (const host::ScriptError& e) {
    read += std::string("refused: ") + e.what();
  }
  return read;
}

// A script held in memory (as the page holds the file it opened) reads as the same script
// from a stream does: the same commands at the same times, the same refusals.
TEST(ScriptReader, AScriptInMemoryReadsAsTheSameScriptFromAStream) {
  const std::string kScripts[] = {
      "wait 1s\nkey x\nwait\t2.5s \nmouse 85 141\nclick left\nshot a b.png\n",
      "\xEF\xBB\xBF# caf\xC3\xA9 first\r\nkey Alt+x\r\nwait 4773cycles\r\nkeyevent 71 10",  // a mark, CRLF, no last
                                                                                            // newline
      "clock 14:05:09.27\nno-mouse\n\n   \nwait 250ms\nrelease right\n",
      "",
      "wait 1s\nkey NoSuchKey\n",
      "wait 1s\n\xFF\xFE binary\n",
      std::string(1001, 'x') + "\n",
  };
  for (const std::string& script : kScripts) {
    std::istringstream stream(script);
    EXPECT_EQ(Reading(std::string_view(script)), Reading(static_cast<std::istream&>(stream))) << script;
  }
  EXPECT_EQ(Reading(std::string_view("wait 1s\nkey x\n")), "0@1193182:2 1 0,0  event 120/45\nend 1193182");
}
