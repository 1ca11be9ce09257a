#include "host/script/script.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

#include "host/keys.h"
#include "host/number_text.h"
#include "host/printable.h"

namespace host {

namespace {

// Counted without the newline: a line of 1000 bytes passes, and one more byte makes ReadLine
// throw. A byte order mark counts too, since it is removed after the line is read.
constexpr size_t kMaxLineBytes = 1000;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A longer script would not run to its end in any useful time, and its machine times, added
// up in cycles, must stay far from overflowing.
constexpr double kMaxScriptSeconds = 1e9;

// The words of a line, between spaces and tabs (the only blanks a line of text holds).
std::vector<std::string> Words(const std::string& line) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  std::vector<std::string> words;
  for (size_t at = line.find_first_not_of(kBlanks); at != std::string::npos; at = line.find_first_not_of(kBlanks, at)) {
    const size_t end = std::min(line.find_first_of(kBlanks, at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// from_chars takes a leading minus but no plus or blank, and stops at the first character that is
// not a digit; comparing `end` with the text's end refuses "12px".
std::optional<int> ParseCoordinate(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < -32768 || value > 32767) return std::nullopt;
  return value;
}

// Exactly two hex digits.
std::optional<uint8_t> ParseHexByte(const std::string& text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (text.size() != 2 || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return uint8_t(value);
}

std::optional<int> ParseButton(const std::string& text) {
  if (text == "left") return 0;
  if (text == "right") return 1;
  return std::nullopt;
}

// Text is printable characters in UTF-8, with tabs; anything else is taken for binary data.
bool IsTextLine(const std::string& line) {
  const std::optional<std::u32string> characters = DecodeUtf8(line);
  if (!characters) return false;
  for (const char32_t c : *characters)
    if ((c < 32 && c != '\t' && c != '\r') || c == 127) return false;
  return true;
}

std::string Trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// A DURATION of the script in machine cycles.
std::optional<pc::Cycles> ParseDuration(const std::string& text) {
  // Whole cycles of the machine clock: the exact time, as a recording gives it.
  if (text.size() > 6 && text.ends_with("cycles")) {
    // The cycles suffix is tried before "s", since "4773cycles" ends in "s" too; "ms" goes before
    // "s" below for the same reason.
    const std::string number = text.substr(0, text.size() - 6);
    pc::Cycles cycles = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), cycles);
    if (error != std::errc{} || end != number.data() + number.size() || cycles < 0 ||
        cycles > pc::SecondsToCycles(kMaxScriptSeconds))
      return std::nullopt;
    return cycles;
  }
  double scale = 0;
  std::string number;
  if (text.size() > 2 && text.ends_with("ms"))
    scale = 0.001, number = text.substr(0, text.size() - 2);
  else if (text.size() > 1 && text.ends_with("s"))
    scale = 1, number = text.substr(0, text.size() - 1);
  else
    return std::nullopt;
  // Narrows the number before from_chars, which by itself would take "1e5", "inf" or "-1". "1.5"
  // passes; ".5", "5." and "1.2.3" do not. The size tests above leave at least one character for
  // front() and back().
  if (number.find_first_not_of("0123456789.") != std::string::npos || number.front() == '.' || number.back() == '.' ||
      number.find('.') != number.rfind('.'))
    return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc{} || end != number.data() + number.size() || value * scale > kMaxScriptSeconds)
    return std::nullopt;
  // The limit was tested in seconds first, so a huge value does not reach the conversion. At
  // 1193182 cycles a second, "1.5s" comes to 1789773 cycles.
  return pc::SecondsToCycles(value * scale);
}

// A key NAME of the script as the keys that go down and the event they give.
std::optional<ScriptCommand> ParseKeyName(const std::string& name) {
  ScriptCommand key;
  Modifiers modifiers;
  // Each turn of the loop takes one modifier off the front and counts its key. "Ctrl++" leaves "+"
  // after one turn, and the size test keeps that from being split; "Alt+" leaves nothing and is
  // refused below.
  std::string rest = name;
  // Modifiers joined by +; the last part is the key itself, which may be "+".
  for (size_t plus; rest.size() > 1 && (plus = rest.find('+')) != std::string::npos && plus > 0;) {
    const auto modifier = NamedKeyOf(rest.substr(0, plus));
    if (modifier == NamedKey::Shift)
      modifiers.shift = true;
    else if (modifier == NamedKey::Ctrl)
      modifiers.ctrl = true;
    else if (modifier == NamedKey::Alt)
      modifiers.alt = true;
    else
      return std::nullopt;
    ++key.keyDowns;
    rest = rest.substr(plus + 1);
  }
  if (rest.empty()) return std::nullopt;
  Key hostKey;
  if (rest.size() == 1) {
    const auto us = UsKeyOf(rest[0]);
    if (!us || rest[0] == ' ') return std::nullopt;
    hostKey.character = us->first;
    // A character that UsKeyOf marks as shifted brings its own Shift key, unless the name gave
    // one: if Q is so marked, "Q" and "Shift+Q" both count two keys down.
    if (us->second && !modifiers.shift) modifiers.shift = true, ++key.keyDowns;
  } else {
    const auto named = NamedKeyOf(rest);
    if (!named) return std::nullopt;
    hostKey.named = *named;
  }
  ++key.keyDowns;
  key.event = TranslateKey(hostKey, modifiers);
  return key;
}

}  // namespace

// Holds a line to the limits that ReadLine and ParseLine apply. A newline is a control character
// here, so text that would split into two lines is refused.
bool IsScriptLine(const std::string& line) { return line.size() <= kMaxLineBytes && IsTextLine(line); }

std::optional<int> ParseTimeOfDay(const std::string& text) {
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return std::nullopt;
  const auto field = [&](size_t at) {
    const char hi = text[at], lo = text[at + 1];
    return hi >= '0' && hi <= '9' && lo >= '0' && lo <= '9' ? (hi - '0') * 10 + (lo - '0') : -1;
  };
  const int h = field(0), m = field(3), s = field(6), c = field(9);
  if (h < 0 || m < 0 || s < 0 || c < 0 || h > 23 || m > 59 || s > 59) return std::nullopt;
  // Two digits cannot pass 99, so the hundredths need no upper test. 01:02:03.04 gives ((60 + 2) *
  // 60 + 3) * 100 + 4 = 372304.
  return ((h * 60 + m) * 60 + s) * 100 + c;
}

std::string FormatTimeOfDay(int hundredths) {
  std::string text = ZeroPaddedText(hundredths / 360000 % 24, 2);
  text.append(":").append(ZeroPaddedText(hundredths / 6000 % 60, 2)).append(":");
  return text.append(ZeroPaddedText(hundredths / 100 % 60, 2)).append(".").append(ZeroPaddedText(hundredths % 100, 2));
}

// Keeps the stream's buffer, not the stream: an exception thrown by the buffer while it reads then
// reaches the caller, where an istream's own reading functions would by default turn it into a
// state flag.
ScriptReader::ScriptReader(std::istream& in, std::string name, ShotFileCheck checkShot)
    : in_(in.rdbuf()), name_(std::move(name)), checkShot_(std::move(checkShot)) {}

ScriptReader::ScriptReader(std::string_view text, std::string name, ShotFileCheck checkShot)
    : text_(text), name_(std::move(name)), checkShot_(std::move(checkShot)) {}

int ScriptReader::NextByte() {
  if (in_) return in_->sbumpc();
  return textAt_ < text_.size() ? std::char_traits<char>::to_int_type(text_[textAt_++]) : std::char_traits<char>::eof();
}

std::string ScriptReader::AtLine(uint64_t line, const std::string& what) const {
  return name_ + ":" + std::to_string(line) + ": " + what;
}

// Reads the next line into line_, without its newline. Stops reading as soon as the line is
// longer than the limit, so the rest of a line that never ends is never read.
bool ScriptReader::ReadLine() {
  constexpr int kEnd = std::char_traits<char>::eof();
  if (atEnd_) return false;
  line_.clear();
  const uint64_t number = lineNumber_ + 1;
  int c;
  while ((c = NextByte()) != kEnd && c != '\n') {
    if (line_.size() == kMaxLineBytes)
      throw ScriptError(AtLine(number, "line too long (over " + std::to_string(kMaxLineBytes) + " bytes)"));
    line_.push_back(char(c));
  }
  // The mark is not part of the first line, and a script of a mark alone is as empty as none.
  if (number == 1 && line_.starts_with(kByteOrderMark)) line_.erase(0, kByteOrderMark.size());
  if (c == kEnd && line_.empty()) {
    if (lineNumber_ == 0) throw ScriptError(name_ + ": the script is empty");
    atEnd_ = true;
    return false;
  }
  lineNumber_ = number;
  return true;
}

std::optional<ScriptCommand> ScriptReader::Next() {
  // The second half of a click goes out before another line is read; exchange empties release_ so
  // that it is given once.
  if (release_) return std::exchange(release_, std::nullopt);
  while (ReadLine())
    if (auto command = ParseLine()) return command;
  return std::nullopt;
}

// The command on line_, or nothing for a blank line, a comment or a wait (which moves now_).
std::optional<ScriptCommand> ScriptReader::ParseLine() {
  // Tested before comments are dropped, so binary bytes in a comment are refused too. It also
  // guarantees a first word below: the control characters that Words splits at but Trimmed leaves
  // cannot get past it.
  if (!IsTextLine(line_)) throw Fail("not a line of text (control or binary characters)");
  const std::string line = Trimmed(line_);
  if (line.empty() || line[0] == '#') return std::nullopt;
  const std::vector<std::string> w = Words(line);
  if (w[0] == "clock" || w[0] == "no-mouse") {
    SetMachine(w);
    return std::nullopt;
  }
  // From here on clock and no-mouse are refused, even after a wait of zero.
  started_ = true;
  if (w[0] == "wait") {
    Wait(w);
    return std::nullopt;
  }
  return InputCommand(w, line);
}

// clock or no-mouse, the words `w` of a line: the machine the script runs on.
void ScriptReader::SetMachine(const std::vector<std::string>& w) {
  const std::string& verb = w[0];
  if (started_) throw Fail(verb + " sets the machine: it comes before the first wait or command");
  if (verb == "no-mouse") {
    if (w.size() != 1) throw Fail("no-mouse takes nothing after it");
    machine_.noMouse = true;
  } else {
    const std::optional<int> time = w.size() == 2 ? ParseTimeOfDay(w[1]) : std::nullopt;
    if (!time) throw Fail("clock takes a time of day as HH:MM:SS.CC");
    machine_.startTimeOfDay = time;
  }
}

// wait, the words `w` of a line: the commands after it come that much later.
void ScriptReader::Wait(const std::vector<std::string>& w) {
  if (w.size() != 2) throw Fail("wait takes one duration, such as 250ms, 1.5s or 4773cycles");
  const auto d = ParseDuration(w[1]);
  if (!d)
    throw Fail("bad duration '" + w[1] +
               "' (a number with ms or s, such as 250ms or 1.5s, or whole cycles, such as 4773cycles)");
  // now_ never exceeds the limit, so the subtraction cannot go negative, and no sum is formed that
  // could overflow. Waits that reach the limit exactly are accepted.
  if (*d > pc::SecondsToCycles(kMaxScriptSeconds) - now_)
    throw Fail("the script's waits add up to more than 1e9 seconds");
  now_ += *d;
}

// A command that reaches the PC now, from the words `w` of `line`.
ScriptCommand ScriptReader::InputCommand(const std::vector<std::string>& w, const std::string& line) {
  const std::string& verb = w[0];
  ScriptCommand c;
  c.at = now_;
  c.line = lineNumber_;
  if (verb == "key") {
    if (w.size() != 2) throw Fail("key takes one key name, such as q, Enter or Alt+x");
    auto key = ParseKeyName(w[1]);
    if (!key) throw Fail("unknown key name '" + w[1] + "'");
    c.keyDowns = key->keyDowns;
    c.event = key->event;
  } else if (verb == "keydown") {
    if (w.size() != 1) throw Fail("keydown takes nothing after it");
    c.keyDowns = 1;
  } else if (verb == "keyevent") {
    const std::optional<uint8_t> character = w.size() == 3 ? ParseHexByte(w[1]) : std::nullopt;
    const std::optional<uint8_t> scan = w.size() == 3 ? ParseHexByte(w[2]) : std::nullopt;
    if (!character || !scan)
      throw Fail("keyevent takes a character code and a scan code, two hex digits each: keyevent 71 10");
    c.event = pc::KeyEvent{*character, *scan};
  } else if (verb == "mouse") {
    if (w.size() != 3) throw Fail("mouse takes two coordinates: mouse X Y");
    const auto x = ParseCoordinate(w[1]), y = ParseCoordinate(w[2]);
    if (!x || !y) throw Fail("mouse coordinates must be whole numbers from -32768 to 32767");
    c.kind = ScriptCommand::Kind::Move, c.x = *x, c.y = *y;
  } else if (verb == "press" || verb == "release" || verb == "click") {
    if (w.size() != 2 || !ParseButton(w[1])) throw Fail(verb + " takes a button: left or right");
    c.button = *ParseButton(w[1]);
    c.kind = verb == "release" ? ScriptCommand::Kind::Release : ScriptCommand::Kind::Press;
    if (verb == "click") {
      release_ = c;
      release_->kind = ScriptCommand::Kind::Release;
    }
  } else if (verb == "shot") {
    c.kind = ScriptCommand::Kind::Shot;
    c.file = Trimmed(line.substr(4));
    if (c.file.empty()) throw Fail("shot takes a file name");
    // A name that would not show as it is in a listing (a CR, a right-to-left override) is
    // refused rather than written.
    if (const auto hidden = HiddenCharacter(c.file))
      throw Fail("cannot write " + c.file + ": its name holds " + *hidden);
    if (checkShot_)
      if (const auto problem = checkShot_(c.file)) throw Fail(*problem);
  } else {
    throw Fail("unknown command '" + verb +
               "' (wait, key, keydown, keyevent, mouse, press, release, click, shot; clock and no-mouse first)");
  }
  return c;
}

namespace {

ScriptSummary ReadToTheEnd(ScriptReader& reader) {
  while (reader.Next()) {
  }
  return {reader.now(), reader.machine()};
}

}  // namespace

ScriptSummary CheckScript(std::istream& in, const std::string& name, ShotFileCheck checkShot) {
  ScriptReader reader(in, name, std::move(checkShot));
  return ReadToTheEnd(reader);
}

ScriptSummary CheckScript(std::string_view text, const std::string& name, ShotFileCheck checkShot) {
  ScriptReader reader(text, name, std::move(checkShot));
  return ReadToTheEnd(reader);
}

}  // namespace host
