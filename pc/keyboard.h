#pragma once
// The keyboard as the BIOS keeps it: a bounded buffer of key events (character code and scan
// code) that the program reads, and a count of keys going down, which ends pauses.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "pc/ring.h"

namespace pc {

struct KeyEvent {
  uint8_t character = 0;  // 0 (or 224, 240 on an enhanced keyboard) for an extended key
  uint8_t scan = 0;
  bool operator==(const KeyEvent&) const = default;
};

class Keyboard {
 public:
  static constexpr size_t kCapacity = 16;

  // A key goes down, modifier keys included.
  void KeyDown() { ++keyDowns_; }
  // A key's event enters the buffer; it is dropped when the buffer is full.
  void Push(KeyEvent event);
  // Takes the oldest event out of the buffer.
  std::optional<KeyEvent> Take();

  uint64_t keyDowns() const { return keyDowns_; }
  size_t waiting() const { return buffer_.size(); }

 private:
  Ring<KeyEvent, kCapacity> buffer_;
  uint64_t keyDowns_ = 0;
};

}  // namespace pc
