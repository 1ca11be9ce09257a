#include "pc/keyboard.h"

namespace pc {

void Keyboard::Push(KeyEvent event) {
  if (count_ == kCapacity) return;
  ring_[(first_ + count_) % kCapacity] = event;
  ++count_;
}

std::optional<KeyEvent> Keyboard::Take() {
  if (count_ == 0) return std::nullopt;
  const KeyEvent event = ring_[first_];
  first_ = (first_ + 1) % kCapacity;
  --count_;
  return event;
}

}  // namespace pc
