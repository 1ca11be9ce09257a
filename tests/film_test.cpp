// A recording filmed in memory, as the page films its run, is korvel-replay's film of it.
#include "host/headless/film.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/korvel.h"
#include "host/script/script.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, not an error, so the caller has to check for
// emptiness. Binary mode keeps the GIF's bytes as they are on disk.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

fs::path SourceDir() {
  const char* source = std::getenv("KORVEL_SOURCE_DIR");
  // getenv gives null when the variable is unset, and a path must not be built from null; the
  // empty path stands for that case and the test stops on it.
  return source ? fs::path(source) : fs::path();
}

// The README's film, which korvel-replay made and the film_reading test remakes.
TEST(Film, OfTheReadingIsTheReadmesGifAndTellsItsProgressInOrder) {
  ASSERT_FALSE(SourceDir().empty()) << "KORVEL_SOURCE_DIR names the source tree";
  const std::string recording = ReadFile(SourceDir() / "docs/reading.replay");
  const std::string expected = ReadFile(SourceDir() / "docs/reading.gif");
  ASSERT_FALSE(expected.empty());
  std::vector<double> told;
  const std::vector<uint8_t> film =
      host::FilmOf(recording, 1, app::KorvelMain, [&](double fraction) { told.push_back(fraction); });
  // Compared inside EXPECT_TRUE so that a mismatch prints the message and not both films byte by
  // byte.
  EXPECT_TRUE(std::string(film.begin(), film.end()) == expected) << "the film differs from docs/reading.gif";
  // Being fatal, this also guards front() and back() below against an empty vector.
  ASSERT_GT(told.size(), 100u);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  EXPECT_GE(told.front(), 0.0);
  EXPECT_GT(told.back(), 0.99);
  EXPECT_LE(told.back(), 1.0);
}

TEST(Film, OfABadRecordingIsRefusedWithItsLine) {
  EXPECT_THROW(host::FilmOf("wait 1s\nkey\n", 1, app::KorvelMain, [](double) {}), host::ScriptError);
}

}  // namespace
