#include "screen/draw_macro.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "screen/errors.h"
#include "screen/lines.h"
#include "screen/service_state.h"
#include "screen/shapes.h"

namespace screen {

namespace {

constexpr int kEnd = -1;

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsLetter(int c) { return c >= 'A' && c <= 'Z'; }
bool IsSign(int c) { return c == '+' || c == '-'; }

// Reads a macro one character at a time, skipping blanks and tabs everywhere and taking
// letters in either case.
class MacroReader {
 public:
  explicit MacroReader(const Text& text) : text_(text) {}

  // The next character in upper case, or kEnd.
  int Peek() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    if (pos_ == text_.size()) return kEnd;
    const int c = uint8_t(text_[pos_]);
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
  }
  int Take() {
    const int c = Peek();
    if (c != kEnd) ++pos_;
    return c;
  }
  void Expect(int c) {
    if (Take() != c) Fail(Error::IllegalFunctionCall);
  }

  // A number that must be there: an optional sign and decimal digits, within 16 bits.
  int Number() {
    const bool negative = IsSign(Peek()) && Take() == '-';
    if (!IsDigit(Peek())) Fail(Error::IllegalFunctionCall);
    int magnitude = 0;
    while (IsDigit(Peek())) {
      magnitude = magnitude * 10 + (Take() - '0');
      if (magnitude > (negative ? 32768 : 32767)) Fail(Error::IllegalFunctionCall);
    }
    return negative ? -magnitude : magnitude;
  }
  // A number that may be left out before a letter or the end, standing for 1.
  int OptionalNumber() {
    const int c = Peek();
    return c == kEnd || IsLetter(c) ? 1 : Number();
  }

 private:
  const Text& text_;
  size_t pos_ = 0;
};

// The pen moves of the single letters: steps in x and y for a length of 1.
struct Step {
  char letter;
  int8_t dx, dy;
};
constexpr std::array<Step, 8> kSteps{{
    {'U', 0, -1},
    {'D', 0, 1},
    {'L', -1, 0},
    {'R', 1, 0},
    {'E', 1, -1},
    {'F', 1, 1},
    {'G', -1, 1},
    {'H', -1, -1},
}};

const Step* StepOf(int letter) {
  for (const Step& s : kSteps)
    if (s.letter == letter) return &s;
  return nullptr;
}

int16_t PenCoordinate(long value) {
  if (value < -32768 || value > 32767) Fail(Error::Overflow);
  return int16_t(value);
}

class MacroRun {
 public:
  explicit MacroRun(const Text& macro) : in_(macro), d_(Display()), pen_(d_.lastPoint) {}

  void Run() {
    while (in_.Peek() != kEnd) Command(in_.Take());
    d_.lastPoint = pen_;
  }

 private:
  void Command(int letter) {
    if (const Step* step = StepOf(letter)) {
      const int n = in_.OptionalNumber();
      return MoveBy(step->dx * n, step->dy * n);
    }
    switch (letter) {
      case 'M':
        return Move();
      case 'B':
        noDraw_ = true;
        return;
      case 'N':
        returnAfter_ = true;
        return;
      case 'C':
        d_.macroColour = DrawingColour(int16_t(in_.Number()));
        return;
      case 'S':
        return SetScale(in_.Number());
      case 'A':
        return SetAngle(in_.OptionalNumber(), 0, 3, 90);
      case 'T':
        in_.Expect('A');
        return SetAngle(in_.OptionalNumber(), -360, 360, 1);
      case 'P':
        return Paint();
      default:
        Fail(Error::IllegalFunctionCall);  // X and every other character
    }
  }

  void Move() {
    const bool relative = IsSign(in_.Peek());
    const int x = in_.Number();
    in_.Expect(',');
    const int y = in_.Number();
    if (relative) return MoveBy(x, y);
    MoveTo(x, y);
  }

  void SetScale(int n) {
    if (n < 1 || n > 255) Fail(Error::IllegalFunctionCall);
    d_.macroScale = int16_t(n);
  }

  void SetAngle(int n, int lowest, int highest, int degreesPerUnit) {
    if (n < lowest || n > highest) Fail(Error::IllegalFunctionCall);
    d_.macroAngle = int16_t((n < 0 ? n + 360 : n) * degreesPerUnit);
  }

  void Paint() {
    const int fill = in_.Number();
    in_.Expect(',');
    const int border = in_.Number();
    PaintArea(pen_.x, pen_.y, DrawingColour(int16_t(fill)), DrawingColour(int16_t(border)));
  }

  // A relative move: scaled by S / 4 when a scale is set, then turned counter-clockwise (as
  // seen on the screen) by the macro angle.
  void MoveBy(long dx, long dy) {
    if (d_.macroScale != 0) {
      dx = dx * d_.macroScale / 4;
      dy = dy * d_.macroScale / 4;
    }
    if (d_.macroAngle % 360 != 0) {
      const double radians = d_.macroAngle * 3.141592653589793 / 180.0;
      const double c = std::cos(radians), s = std::sin(radians);
      const long turnedX = std::lround(double(dx) * c + double(dy) * s);
      const long turnedY = std::lround(double(dy) * c - double(dx) * s);
      dx = turnedX;
      dy = turnedY;
    }
    MoveTo(pen_.x + dx, pen_.y + dy);
  }

  void MoveTo(long x, long y) {
    const Point to{PenCoordinate(x), PenCoordinate(y)};
    if (!noDraw_) TraceLine(pen_.x, pen_.y, to.x, to.y, uint8_t(d_.macroColour));
    if (!returnAfter_) pen_ = to;
    noDraw_ = returnAfter_ = false;
  }

  MacroReader in_;
  DisplayState& d_;
  Point pen_;
  bool noDraw_ = false, returnAfter_ = false;
};

}  // namespace

void RunDrawMacro(const Text& macro) {
  ChargeService();
  MacroRun(macro).Run();
}

}  // namespace screen
