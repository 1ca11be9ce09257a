#include "screen/keyboard.h"

#include "screen/service_state.h"

namespace screen {

namespace {

// The scan codes of the extended keys that the classic keyboard service reports: Shift+Tab,
// Alt with a letter, F1 to F10 (alone, Shift, Ctrl, Alt), the cursor block, Ctrl+PrtSc, Ctrl
// with Left, Right, End, PgDn, Home, PgUp, Alt with a digit, minus or equals, F11 and F12.
bool IsClassicExtended(uint8_t scan) {
  return scan == 15 || (scan >= 16 && scan <= 25) || (scan >= 30 && scan <= 38) || (scan >= 44 && scan <= 50) ||
         (scan >= 59 && scan <= 68) || scan == 71 || scan == 72 || scan == 73 || scan == 75 || scan == 77 ||
         (scan >= 79 && scan <= 140);
}

// Character code 0, and 224 or 240 with a scan code, mark an extended key.
bool IsExtended(const pc::KeyEvent& key) {
  return key.character == 0 || ((key.character == 224 || key.character == 240) && key.scan != 0);
}

}  // namespace

Text PollKey() {
  ChargeService();
  const auto key = pc::Current().keyboard.Take();
  if (!key) return "";
  if (!IsExtended(*key)) return Text(1, char(key->character));
  if (IsClassicExtended(key->scan)) return Text{'\0', char(key->scan)};
  return "";
}

}  // namespace screen
