#pragma once
// A first-in first-out queue in storage fixed in advance: room for N items, of which a
// capacity of at most N is used. Nothing is allocated as it fills.
#include <algorithm>
#include <array>
#include <cstddef>

namespace pc {

template <class T, size_t N>
class Ring {
 public:
  explicit Ring(size_t capacity = N) { Reset(capacity); }

  // Empties the queue and sets the number of items it takes (at most N).
  void Reset(size_t capacity) {
    capacity_ = std::min(capacity, N);
    first_ = count_ = 0;
  }

  bool empty() const { return count_ == 0; }
  bool full() const { return count_ == capacity_; }
  size_t size() const { return count_; }

  // Adds `item` at the back; false, with nothing added, when the queue is full.
  bool Push(const T& item) {
    if (full()) return false;
    items_[(first_ + count_) % capacity_] = item;
    ++count_;
    return true;
  }
  // Takes the item at the front; the queue must not be empty.
  T Pop() {
    const T item = items_[first_];
    first_ = (first_ + 1) % capacity_;
    --count_;
    return item;
  }

 private:
  std::array<T, N> items_{};
  size_t capacity_ = N, first_ = 0, count_ = 0;
};

}  // namespace pc
