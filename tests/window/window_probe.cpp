// korvel-window-probe: looks at the KORVEL window on an X display from outside, as its user
// would, for the window tests and measurements.
//
//   korvel-window-probe point GEOMETRY MODE X Y
//       the root position of the centre of the mode's pixel (X, Y) in the window, "RX RY"
//   korvel-window-probe check CAPTURE.ppm GEOMETRY MODE CHECK...
//       compares a capture of the root window with what the window should show; exit status
//       1, with what differed on standard output, when a check fails. CHECK is one of
//         like SHOT.png          the screen equals this korvel-replay shot
//         scaled SHOT.png        ... every pixel of the window: each of the mode's pixels the
//                                same whole number of screen pixels, single blends between
//                                two of them only, black around the 4:3 picture
//         cursor X Y             ... with the mouse arrow drawn at (X, Y)
//         skip Y0 Y1             ... leaving out the mode's pixel rows Y0 to Y1
//         text ROW COL COLOUR TEXT   the text grid (8x8 cells) shows TEXT there in COLOUR,
//                                    '-' for any one colour; \xNN in TEXT is a byte
//         pixel X Y COLOUR       the mode's pixel (X, Y) shows COLOUR
//         lit X0 Y0 X1 Y1 MIN MAX   MIN to MAX pixels of that box are not black
//   korvel-window-probe locate CAPTURE.ppm WxH MODE like SHOT.png [CHECK]...
//       the GEOMETRY of a window of that size that passes the checks on the capture, where
//       the window system does not say where it placed it (a Wayland compositor); exit status
//       1 when there is none
//   korvel-window-probe same-png A.png B.png [skip Y0 Y1]...
//       both are 8-bit indexed PNG files of one size showing the same colours (rows Y0 to Y1
//       left out); exit status 1, with what differed, when not
//   korvel-window-probe close WINDOW
//       asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW)
//   korvel-window-probe first-frame [--white-in PREFIX] COMMAND...
//       starts COMMAND and prints the milliseconds until its window is first mapped and until
//       the centre of its window is no longer black, then ends COMMAND with SIGTERM (SIGKILL
//       when it is still there 2 s later); exit status 0 when both came and COMMAND then ended
//       with status 0. The window is KORVEL's; with --white-in, the first whose title starts
//       with PREFIX, and its centre is awaited white (another program, whose first picture is
//       white)
//   korvel-window-probe window-manager
//       manages the display's windows until ended: maps and configures them as they ask, and
//       carries out their full-screen requests (_NET_WM_STATE_FULLSCREEN), which on X only a
//       window manager does; Xvfb has none of its own
//
// GEOMETRY is "X,Y,W,H", the window's inside on the root; MODE is the video mode's size,
// "640x480" or "320x200". The window shows the mode letterboxed to 4:3 at any size, as
// SDL's logical size does; each of the mode's pixels is read at its centre.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host/frame.h"
#include "pc/video.h"
#include "tests/support/screen_text.h"

namespace {

using host::Pixel32;

constexpr Pixel32 kRgbMask = 0x00FFFFFFu;
constexpr double kLogicalWidth = 640, kLogicalHeight = 480;

struct Geometry {
  int x, y, width, height;
};

struct Mode {
  int width, height;
};

// An RGB picture, one 0x00RRGGBB pixel each.
struct Picture {
  int width = 0, height = 0;
  std::vector<Pixel32> pixels;
  Pixel32 at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

int ToInt(const std::string& s) {
  size_t used = 0;
  const int value = std::stoi(s, &used);
  if (used != s.size()) Fail("not a whole number: " + s);
  return value;
}

Geometry ParseGeometry(const std::string& s) {
  Geometry g{};
  char comma[3] = {};
  std::istringstream in(s);
  if (!(in >> g.x >> comma[0] >> g.y >> comma[1] >> g.width >> comma[2] >> g.height) ||
      std::string(comma, 3) != ",,," || g.width <= 0 || g.height <= 0)
    Fail("geometry must be X,Y,W,H: " + s);
  return g;
}

Mode ParseMode(const std::string& s) {
  if (s == "640x480") return {640, 480};
  if (s == "320x200") return {320, 200};
  Fail("mode must be 640x480 or 320x200: " + s);
}

// The part of the window that shows the 4:3 screen: the whole width or the whole height,
// centred, the rest black bars.
struct Viewport {
  double x, y, width, height;
};

Viewport ViewportOf(const Geometry& g) {
  const double scale = std::min(g.width / kLogicalWidth, g.height / kLogicalHeight);
  const double w = std::floor(kLogicalWidth * scale), h = std::floor(kLogicalHeight * scale);
  return {double(g.x) + std::floor((g.width - w) / 2), double(g.y) + std::floor((g.height - h) / 2), w, h};
}

// The root position of the centre of the mode's pixel (x, y).
std::pair<int, int> RootPointOf(const Geometry& g, const Mode& mode, int x, int y) {
  const Viewport v = ViewportOf(g);
  return {int(v.x + (x + 0.5) * v.width / mode.width), int(v.y + (y + 0.5) * v.height / mode.height)};
}

// A binary PPM as ImageMagick writes it with -depth 8.
Picture ReadPpm(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  if (!(in >> magic >> width >> height >> maxValue) || magic != "P6" || maxValue != 255)
    Fail(file + ": not an 8-bit binary PPM");
  in.get();
  std::vector<unsigned char> bytes(size_t(width) * size_t(height) * 3);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) Fail(file + ": cut short");
  Picture p{width, height, std::vector<Pixel32>(size_t(width) * size_t(height))};
  for (size_t i = 0; i < p.pixels.size(); ++i)
    p.pixels[i] = Pixel32(bytes[3 * i]) << 16 | Pixel32(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
  return p;
}

Picture ReadPng(const std::string& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) Fail(file + ": " + image.message);
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) Fail(file + ": " + image.message);
  Picture p{int(image.width), int(image.height), std::vector<Pixel32>(size_t(image.width) * image.height)};
  for (size_t i = 0; i < p.pixels.size(); ++i)
    p.pixels[i] = Pixel32(bytes[3 * i]) << 16 | Pixel32(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
  return p;
}

// What the window shows of the mode, one pixel per pixel of the mode.
Picture ScreenOf(const Picture& capture, const Geometry& g, const Mode& mode) {
  if (g.x < 0 || g.y < 0 || g.x + g.width > capture.width || g.y + g.height > capture.height)
    Fail("the window lies outside the capture");
  Picture screen{mode.width, mode.height, std::vector<Pixel32>(size_t(mode.width) * size_t(mode.height))};
  for (int y = 0; y < mode.height; ++y)
    for (int x = 0; x < mode.width; ++x) {
      const auto [rx, ry] = RootPointOf(g, mode, x, y);
      screen.pixels[size_t(y) * size_t(mode.width) + size_t(x)] = capture.at(rx, ry) & kRgbMask;
    }
  return screen;
}

// The colour numbers of the mode's palette that the screen's pixels show; the first number
// of a colour that the palette holds more than once.
testing_support::Frame ColoursOf(const Picture& screen) {
  const bool vga16 = screen.width == 640;
  const pc::Palette& levels = vga16 ? pc::StandardPalette16() : pc::DefaultPalette256();
  const int size = vga16 ? 16 : 256;
  const host::Palette32 palette = host::ToPixels32(levels, size, host::ChannelOrder::Argb);
  testing_support::Frame frame;
  frame.width = screen.width, frame.height = screen.height, frame.paletteSize = size;
  frame.palette = levels;
  frame.pixels.resize(screen.pixels.size());
  for (size_t i = 0; i < screen.pixels.size(); ++i) {
    const auto* found = std::find_if(palette.begin(), palette.begin() + size,
                                     [&](Pixel32 p) { return (p & kRgbMask) == screen.pixels[i]; });
    frame.pixels[i] = found == palette.begin() + size ? 0xFF : uint8_t(found - palette.begin());
  }
  return frame;
}

std::string Unescaped(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, 2, "\\x") == 0 && i + 3 < s.size() && std::isxdigit(uint8_t(s[i + 2])) &&
        std::isxdigit(uint8_t(s[i + 3]))) {
      out += char(std::stoi(s.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::string Escaped(const std::string& s) {
  std::string out;
  char hex[8];
  for (const char c : s) {
    if (c >= 32 && c < 127) {
      out += c;
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02x", unsigned(uint8_t(c)));
      out += hex;
    }
  }
  return out;
}

struct Checks {
  std::optional<std::string> like, scaled;
  std::optional<std::pair<int, int>> cursor;
  std::vector<std::pair<int, int>> skips;
  struct Text {
    int row, column;
    std::optional<int> colour;
    std::string text;
  };
  std::vector<Text> texts;
  struct Dot {
    int x, y, colour;
  };
  std::vector<Dot> dots;
  struct Lit {
    int x0, y0, x1, y1, min, max;
  };
  std::vector<Lit> lits;
};

Checks ParseChecks(const std::vector<std::string>& args) {
  Checks checks;
  auto need = [&](size_t i, size_t n) {
    if (i + n >= args.size()) Fail(args[i] + " takes " + std::to_string(n) + " arguments");
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "like" || a == "scaled") {
      need(i, 1);
      (a == "like" ? checks.like : checks.scaled) = args[++i];
    } else if (a == "cursor") {
      need(i, 2);
      checks.cursor = {ToInt(args[i + 1]), ToInt(args[i + 2])};
      i += 2;
    } else if (a == "skip") {
      need(i, 2);
      checks.skips.emplace_back(ToInt(args[i + 1]), ToInt(args[i + 2]));
      i += 2;
    } else if (a == "text") {
      need(i, 4);
      const std::optional<int> colour = args[i + 3] == "-" ? std::nullopt : std::optional(ToInt(args[i + 3]));
      checks.texts.push_back({ToInt(args[i + 1]), ToInt(args[i + 2]), colour, Unescaped(args[i + 4])});
      i += 4;
    } else if (a == "pixel") {
      need(i, 3);
      checks.dots.push_back({ToInt(args[i + 1]), ToInt(args[i + 2]), ToInt(args[i + 3])});
      i += 3;
    } else if (a == "lit") {
      need(i, 6);
      checks.lits.push_back({ToInt(args[i + 1]), ToInt(args[i + 2]), ToInt(args[i + 3]), ToInt(args[i + 4]),
                             ToInt(args[i + 5]), ToInt(args[i + 6])});
      i += 6;
    } else {
      Fail("unknown check " + a);
    }
  }
  return checks;
}

bool Skipped(const Checks& checks, int y) {
  return std::any_of(checks.skips.begin(), checks.skips.end(), [y](auto r) { return y >= r.first && y <= r.second; });
}

// The differences from the shot: their number, where they lie, and the first few.
bool LooksLike(const Picture& screen, const Checks& checks, std::ostream& report) {
  Picture expected = ReadPng(*checks.like);
  if (expected.width != screen.width || expected.height != screen.height) {
    report << "the shot is " << expected.width << "x" << expected.height << ", the screen " << screen.width << "x"
           << screen.height << "\n";
    return false;
  }
  if (checks.cursor)
    host::DrawCursor(expected.pixels.data(), expected.width, expected.width, expected.height, checks.cursor->first,
                     checks.cursor->second);
  int differing = 0, left = screen.width, right = -1, top = screen.height, bottom = -1;
  std::ostringstream firsts;
  for (int y = 0; y < screen.height; ++y) {
    if (Skipped(checks, y)) continue;
    for (int x = 0; x < screen.width; ++x) {
      const Pixel32 seen = screen.at(x, y), want = expected.at(x, y) & kRgbMask;
      if (seen == want) continue;
      if (++differing <= 5) {
        char line[80];
        std::snprintf(line, sizeof line, "  (%d,%d) shows #%06x, the shot #%06x\n", x, y, seen, want);
        firsts << line;
      }
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (differing == 0) return true;
  report << differing << " pixels differ from " << *checks.like << ", within (" << left << "," << top << ")-(" << right
         << "," << bottom << "):\n"
         << firsts.str();
  return false;
}

// The shot as the window should show it: with the cursor drawn over it, if there is one.
Picture ExpectedScreen(const std::string& shot, const Checks& checks) {
  Picture expected = ReadPng(shot);
  if (checks.cursor)
    host::DrawCursor(expected.pixels.data(), expected.width, expected.width, expected.height, checks.cursor->first,
                     checks.cursor->second);
  return expected;
}

// Along one axis, the source pixels each screen pixel shows by the window's rule: source
// pixel b starts at k * b + (b * e + (source + e) / 2) / source, k = screen / source and
// e = screen - k * source, and covers k screen pixels; a screen pixel after them, before the
// next one starts, is the blend of b and b + 1.
std::vector<std::pair<int, int>> RuleAxis(int source, int screen) {
  std::vector<std::pair<int, int>> axis(size_t(screen), {-1, -1});
  const int k = screen / source, extra = screen - k * source;
  for (int b = 0; b < source; ++b)
    for (int i = 0; i < k; ++i) axis[size_t(k * b + (b * extra + (source + extra) / 2) / source + i)] = {b, b};
  for (size_t x = 1; x < axis.size(); ++x)
    if (axis[x].first < 0) axis[x] = {axis[x - 1].first, axis[x - 1].first + 1};
  return axis;
}

// A blend of these pixels: each channel within their range, and inside it where it is wide
// enough to hold a value between (a blend is neither of the pixels it mixes).
bool Between(Pixel32 seen, std::initializer_list<Pixel32> of) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int c = int(seen >> shift & 0xFF);
    int low = 255, high = 0;
    for (const Pixel32 p : of)
      low = std::min(low, int(p >> shift & 0xFF)), high = std::max(high, int(p >> shift & 0xFF));
    if (c < low || c > high || (high - low >= 2 && (c == low || c == high))) return false;
  }
  return true;
}

// Every pixel of the window against the shot scaled by the rule.
bool ScaledLike(const Picture& capture, const Geometry& g, const Mode& mode, const Checks& checks,
                std::ostream& report) {
  const Picture expected = ExpectedScreen(*checks.scaled, checks);
  if (expected.width != mode.width || expected.height != mode.height) {
    report << "the shot is " << expected.width << "x" << expected.height << ", not of the mode\n";
    return false;
  }
  if (g.x < 0 || g.y < 0 || g.x + g.width > capture.width || g.y + g.height > capture.height)
    Fail("the window lies outside the capture");
  int w = g.width, h = g.height;
  if (w * 3 >= h * 4)
    w = h * 4 / 3;
  else
    h = w * 3 / 4;
  const int left = (g.width - w) / 2, top = (g.height - h) / 2;
  const auto columns = RuleAxis(mode.width, w), rows = RuleAxis(mode.height, h);
  int differing = 0;
  std::ostringstream firsts;
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      const Pixel32 seen = capture.at(g.x + x, g.y + y) & kRgbMask;
      const bool inside = x >= left && x < left + w && y >= top && y < top + h;
      bool ok = true;
      if (!inside) {
        ok = seen == 0;
      } else {
        const auto [c0, c1] = columns[size_t(x - left)];
        const auto [r0, r1] = rows[size_t(y - top)];
        if (Skipped(checks, r0) || Skipped(checks, r1)) continue;
        const Pixel32 a = expected.at(c0, r0) & kRgbMask, b = expected.at(c1, r0) & kRgbMask,
                      c = expected.at(c0, r1) & kRgbMask, d = expected.at(c1, r1) & kRgbMask;
        ok = c0 == c1 && r0 == r1 ? seen == a : Between(seen, {a, b, c, d});
      }
      if (ok) continue;
      if (++differing <= 5) {
        char line[100];
        std::snprintf(line, sizeof line, "  window pixel (%d,%d) shows #%06x\n", x, y, seen);
        firsts << line;
      }
    }
  if (differing == 0) return true;
  report << differing << " window pixels differ from " << *checks.scaled << " scaled " << w << "x" << h << ":\n"
         << firsts.str();
  return false;
}

bool ShowsTexts(const testing_support::Frame& frame, const Checks& checks, std::ostream& report) {
  bool all = true;
  for (const Checks::Text& t : checks.texts) {
    const int length = int(t.text.size());
    const std::string seen = testing_support::ReadText(frame, t.row, t.column, length);
    const int colour = testing_support::ReadColour(frame, t.row, t.column, length);
    const bool colourOk = t.colour ? colour == *t.colour : colour >= 0;
    if (seen == t.text && colourOk) continue;
    all = false;
    report << "row " << t.row << " column " << t.column << " shows \"" << Escaped(seen) << "\" in colour " << colour
           << ", wanted \"" << Escaped(t.text) << "\" in colour "
           << (t.colour ? std::to_string(*t.colour) : std::string("any one")) << "\n";
  }
  for (const Checks::Dot& d : checks.dots) {
    const int seen = frame.at(d.x, d.y);
    if (seen == d.colour) continue;
    all = false;
    report << "pixel (" << d.x << "," << d.y << ") shows colour " << seen << ", wanted " << d.colour << "\n";
  }
  return all;
}

bool LitAsWanted(const Picture& screen, const Checks& checks, std::ostream& report) {
  bool all = true;
  for (const Checks::Lit& l : checks.lits) {
    int lit = 0;
    for (int y = std::max(0, l.y0); y <= std::min(screen.height - 1, l.y1); ++y)
      for (int x = std::max(0, l.x0); x <= std::min(screen.width - 1, l.x1); ++x) lit += screen.at(x, y) != 0;
    if (lit >= l.min && lit <= l.max) continue;
    all = false;
    report << lit << " pixels of (" << l.x0 << "," << l.y0 << ")-(" << l.x1 << "," << l.y1 << ") are lit, wanted "
           << l.min << " to " << l.max << "\n";
  }
  return all;
}

int Check(const std::vector<std::string>& args) {
  if (args.size() < 3) Fail("check takes CAPTURE GEOMETRY MODE CHECK...");
  const Picture capture = ReadPpm(args[0]);
  const Geometry geometry = ParseGeometry(args[1]);
  const Mode mode = ParseMode(args[2]);
  const Picture screen = ScreenOf(capture, geometry, mode);
  const Checks checks = ParseChecks({args.begin() + 3, args.end()});
  bool ok = true;
  if (checks.like) ok = LooksLike(screen, checks, std::cout);
  if (checks.scaled) ok = ScaledLike(capture, geometry, mode, checks, std::cout) && ok;
  if (!checks.texts.empty() || !checks.dots.empty()) ok = ShowsTexts(ColoursOf(screen), checks, std::cout) && ok;
  ok = LitAsWanted(screen, checks, std::cout) && ok;
  return ok ? 0 : 1;
}

bool IsIndexed(const std::string& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) Fail(file + ": " + image.message);
  const bool indexed = (image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
  png_image_free(&image);
  return indexed;
}

int SamePng(const std::vector<std::string>& args) {
  if (args.size() < 2) Fail("same-png takes A.png B.png [skip Y0 Y1]...");
  const Checks checks = ParseChecks({args.begin() + 2, args.end()});
  for (const std::string& file : {args[0], args[1]})
    if (!IsIndexed(file)) {
      std::cout << file << " is not an indexed PNG file\n";
      return 1;
    }
  const Picture a = ReadPng(args[0]), b = ReadPng(args[1]);
  if (a.width != b.width || a.height != b.height) {
    std::cout << args[0] << " is " << a.width << "x" << a.height << ", " << args[1] << " " << b.width << "x" << b.height
              << "\n";
    return 1;
  }
  int differing = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width && !Skipped(checks, y); ++x) differing += a.at(x, y) != b.at(x, y);
  if (differing == 0) return 0;
  std::cout << differing << " pixels differ between " << args[0] << " and " << args[1] << "\n";
  return 1;
}

// Where on the capture a window of `size` shows the checks' shot: each place is first tried
// on a sparse grid of the mode's pixels, and only one that passes there is read in whole,
// every pixel of it by the scaling rule, so that a place a pixel off is not taken.
int Locate(const std::vector<std::string>& args) {
  if (args.size() < 3) Fail("locate takes CAPTURE WxH MODE like SHOT.png [CHECK]...");
  const Picture capture = ReadPpm(args[0]);
  std::string sizeText = args[1];
  std::replace(sizeText.begin(), sizeText.end(), 'x', ',');
  const Geometry size = ParseGeometry("0,0," + sizeText);
  const Mode mode = ParseMode(args[2]);
  Checks checks = ParseChecks({args.begin() + 3, args.end()});
  if (!checks.like) Fail("locate needs the shot to look for: like SHOT.png");
  checks.scaled = checks.like;
  const Picture expected = ExpectedScreen(*checks.like, checks);
  struct Sample {
    int dx, dy;
    Pixel32 want;
  };
  std::vector<Sample> grid;
  constexpr int kGridStep = 37;  // prime, so that the grid does not follow the text cells
  for (int y = 0; y < mode.height; y += kGridStep)
    for (int x = 0; x < mode.width && !Skipped(checks, y); x += kGridStep) {
      const auto [dx, dy] = RootPointOf(size, mode, x, y);
      grid.push_back({dx, dy, expected.at(x, y) & kRgbMask});
    }
  for (int y = 0; y + size.height <= capture.height; ++y)
    for (int x = 0; x + size.width <= capture.width; ++x) {
      const bool onGrid = std::all_of(grid.begin(), grid.end(),
                                      [&](const Sample& s) { return capture.at(x + s.dx, y + s.dy) == s.want; });
      const Geometry g{x, y, size.width, size.height};
      std::ostringstream ignored;
      if (!onGrid || !LooksLike(ScreenOf(capture, g, mode), checks, ignored) ||
          !ScaledLike(capture, g, mode, checks, ignored))
        continue;
      std::cout << x << "," << y << "," << size.width << "," << size.height << "\n";
      return 0;
    }
  std::cout << "no " << args[1] << " window on the capture shows " << *checks.like << "\n";
  return 1;
}

int Point(const std::vector<std::string>& args) {
  if (args.size() != 4) Fail("point takes GEOMETRY MODE X Y");
  const auto [x, y] = RootPointOf(ParseGeometry(args[0]), ParseMode(args[1]), ToInt(args[2]), ToInt(args[3]));
  std::cout << x << " " << y << "\n";
  return 0;
}

struct DisplayConnection {
  Display* display = XOpenDisplay(nullptr);
  DisplayConnection() {
    if (!display) Fail("cannot open the X display");
  }
  ~DisplayConnection() { XCloseDisplay(display); }
};

int Close(const std::vector<std::string>& args) {
  if (args.size() != 1) Fail("close takes WINDOW");
  DisplayConnection x;
  const Window window = Window(std::stoul(args[0], nullptr, 0));
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x.display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(x.display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  if (!XSendEvent(x.display, window, False, NoEventMask, &event)) Fail("cannot send to the window");
  XSync(x.display, False);
  return 0;
}

// A mapped top-level window with this title, if there is one.
// The first viewable top window titled `title`, or whose title starts with it when `prefix`.
std::optional<Window> FindWindow(Display* display, const char* title, bool prefix = false) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes{};
    if (XFetchName(display, children[i], &name) && name) {
      const bool named = prefix ? std::strncmp(name, title, std::strlen(title)) == 0 : std::strcmp(name, title) == 0;
      if (named && XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
        found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

// The colour at the centre of the window; nothing when the window has gone.
std::optional<unsigned long> CentreColour(Display* display, Window window) {
  XWindowAttributes a{};
  if (!XGetWindowAttributes(display, window, &a)) return std::nullopt;
  XImage* image = XGetImage(display, window, a.width / 2, a.height / 2, 1, 1, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  const unsigned long colour = XGetPixel(image, 0, 0) & kRgbMask;
  XDestroyImage(image);
  return colour;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }  // the window may go away while we look

int FirstFrame(std::vector<std::string> args) {
  std::optional<std::string> prefix;
  if (args.size() >= 2 && args[0] == "--white-in") prefix = args[1], args.erase(args.begin(), args.begin() + 2);
  if (args.empty()) Fail("first-frame takes [--white-in PREFIX] COMMAND...");
  DisplayConnection x;
  XSetErrorHandler(IgnoreXErrors);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  auto ms = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
  Window window = None;
  double mapped = -1, shown = -1;
  while (ms() < 10000 && shown < 0 && waitpid(child, nullptr, WNOHANG) == 0) {
    if (window == None)
      window = FindWindow(x.display, prefix ? prefix->c_str() : "KORVEL v1.5", prefix.has_value()).value_or(None);
    if (window != None) {
      if (mapped < 0) mapped = ms();
      const std::optional<unsigned long> colour = CentreColour(x.display, window);
      if (!colour) window = None;  // closed, and perhaps made afresh: looked for again
      if (colour && (prefix ? *colour == kRgbMask : *colour != 0)) shown = ms();
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  std::printf("window mapped after %.1f ms\nfirst frame of the program after %.1f ms\n", mapped, shown);
  std::fflush(stdout);
  kill(child, SIGTERM);
  int status = 0;
  for (int waited = 0; waitpid(child, &status, WNOHANG) == 0; ++waited) {
    if (waited == 2000) kill(child, SIGKILL);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return mapped >= 0 && shown >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

// The requests of the window manager's protocol that the KORVEL window makes: to be mapped,
// moved or resized, and to fill the screen or leave it (the geometry it had is restored).
int WindowManager(const std::vector<std::string>& args) {
  if (!args.empty()) Fail("window-manager takes nothing");
  DisplayConnection x;
  Display* d = x.display;
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(d, False);  // a second window manager would get its error here
  XSetErrorHandler(IgnoreXErrors);
  const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  const Atom fullScreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
  XWindowAttributes screen{};
  XGetWindowAttributes(d, root, &screen);
  std::vector<std::pair<Window, XWindowAttributes>> windowed;  // full-screen windows, as they were
  while (true) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == MapRequest) {
      XMapWindow(d, e.xmaprequest.window);
    } else if (e.type == ConfigureRequest) {
      const XConfigureRequestEvent& r = e.xconfigurerequest;
      XWindowChanges changes{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
      XConfigureWindow(d, r.window, unsigned(r.value_mask), &changes);
    } else if (e.type == ClientMessage && e.xclient.message_type == state &&
               (Atom(e.xclient.data.l[1]) == fullScreen || Atom(e.xclient.data.l[2]) == fullScreen)) {
      const Window w = e.xclient.window;
      const auto was = std::find_if(windowed.begin(), windowed.end(), [w](auto& p) { return p.first == w; });
      const long action = e.xclient.data.l[0];  // 0 leave, 1 fill, 2 toggle
      const bool fill = action == 1 || (action == 2 && was == windowed.end());
      if (fill && was == windowed.end()) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d, w, &a)) continue;
        windowed.emplace_back(w, a);
        XMoveResizeWindow(d, w, 0, 0, unsigned(screen.width), unsigned(screen.height));
        XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&fullScreen),
                        1);
      } else if (!fill && was != windowed.end()) {
        const XWindowAttributes& a = was->second;
        XMoveResizeWindow(d, w, a.x, a.y, unsigned(a.width), unsigned(a.height));
        XDeleteProperty(d, w, state);
        windowed.erase(was);
      }
    }
    XFlush(d);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + std::min(argc, 2), argv + argc);
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    if (command == "point") return Point(args);
    if (command == "check") return Check(args);
    if (command == "locate") return Locate(args);
    if (command == "close") return Close(args);
    if (command == "same-png") return SamePng(args);
    if (command == "first-frame") return FirstFrame(args);
    if (command == "window-manager") return WindowManager(args);
    std::cerr << "usage: korvel-window-probe point|check|locate|same-png|close|first-frame|window-manager ...\n";
  } catch (const std::exception& e) {
    std::cerr << "korvel-window-probe: " << e.what() << "\n";
  }
  return 2;
}
