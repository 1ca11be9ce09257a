// The script reader holds one line at a time: a line with no end is refused once it passes
// the limit, with no more of it read than that.
#include <gtest/gtest.h>

#include <array>
#include <istream>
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
