/*
 * Moves key events through the ring, checking for emptiness because Pop does not.
 */
#include "pc/keyboard.h"

namespace pc {

void Keyboard::Push(KeyEvent event) { buffer_.Push(event); }

std::optional<KeyEvent> Keyboard::Take() {
  if (buffer_.empty()) return std::nullopt;
  return buffer_.Pop();
}

}  // namespace pc
