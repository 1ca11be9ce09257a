/*
 * Turns a typed character into a colour list entry, and plays queued entries out as mouse steps.
 * Picks and the keys typed behind them share one queue, so they leave in the order they came. Next
 * hands out at most one step a call, and a pick takes two of them: its move, then its click.
 */
#include "host/colour_keys.h"

#include "app/workbench_layout.h"

namespace host {

namespace {

// The colour list's first ten entries are the digits' colours, Black (0) to White (9).
constexpr int kFirstDigitEntry = 1;
constexpr int kSilverEntry = app::kGoldEntry + 1, kNoneEntry = app::kGoldEntry + 2;
// Gold, Silver and None must stay the list's last three entries, in that order.
static_assert(kNoneEntry == app::kColourEntries);

}  // namespace

std::optional<int> ColourEntryOfKey(char32_t character) {
  if (character >= U'0' && character <= U'9') return kFirstDigitEntry + int(character - U'0');
  switch (character) {
    case U'g':
    case U'G':
      return app::kGoldEntry;
    case U'v':
    case U'V':
      return kSilverEntry;
    case U'n':
    case U'N':
      return kNoneEntry;
    default:
      return std::nullopt;
  }
}

bool SwatchPicks::TypeBehind(const pc::KeyEvent& typed) {
  if (asked_.empty()) return false;
  asked_.emplace_back(typed);
  return true;
}

std::vector<pc::KeyEvent> SwatchPicks::Clear() {
  std::vector<pc::KeyEvent> typed;
  for (const auto& asked : asked_)
    if (const auto* key = std::get_if<pc::KeyEvent>(&asked)) typed.push_back(*key);
  asked_.clear();
  moved_ = false;
  awaitedReads_.reset();
  return typed;
}

SwatchPicks::Step SwatchPicks::Next(uint64_t positionReads) {
  // The count kept from a click outlives the emptied queue, so a pick asked for later still waits
  // for that click's read.
  if (asked_.empty() || (awaitedReads_ && *awaitedReads_ == positionReads)) return {};
  if (const auto* key = std::get_if<pc::KeyEvent>(&asked_.front())) {
    // awaitedReads_ stays as it was, so what follows a typed key waits for no further read.
    const Step step{.move = std::nullopt, .click = false, .typed = *key};
    asked_.pop_front();
    return step;
  }
  awaitedReads_ = positionReads;
  if (!moved_) {
    moved_ = true;
    // The entry stays in front until its click, which keeps the queue from being empty and later
    // keys behind it.
    return {.move = SwatchPickPoint(std::get<int>(asked_.front())), .click = false, .typed = std::nullopt};
  }
  asked_.pop_front();
  moved_ = false;
  return {.move = std::nullopt, .click = true, .typed = std::nullopt};
}

}  // namespace host
