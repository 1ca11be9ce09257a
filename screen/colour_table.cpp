#include "screen/colour_table.h"

#include "screen/errors.h"
#include "screen/numbers.h"
#include "screen/service_state.h"

namespace screen {

namespace {

// The table as one line of items separated by commas, a colour number and a name in turn.
constexpr char kColourTable[] =
    "0,Black  -,6,Brown  -,4,Red   -,12,Orange -,14,Yellow -,2,Green  -,1,Blue   -,5,Violet -,"
    "8,Gray   -,15,White  -,14,Gold   -,7,Silver -,11,None   -";

// Reads the items of a line in turn.
class ItemReader {
 public:
  explicit ItemReader(const Text& line) : line_(line) {}

  // A number item: read as ParseNumber reads a number; only a comma or the end of the line
  // may follow it.
  float Number() {
    StartItem();
    const ScannedNumber number = ScanNumber(line_, pos_);
    if (number.end < line_.size() && line_[number.end] != ',') Fail(Error::SyntaxError);
    EndItem(number.end);
    return float(number.value);
  }
  // A text item: up to the next comma or the end of the line, without blanks around it.
  Text Name() {
    StartItem();
    while (pos_ < line_.size() && line_[pos_] == ' ') ++pos_;
    const size_t end = std::min(line_.find(',', pos_), line_.size());
    size_t last = end;
    while (last > pos_ && line_[last - 1] == ' ') --last;
    Text name = line_.substr(pos_, last - pos_);
    EndItem(end);
    return name;
  }

 private:
  void StartItem() const {
    if (exhausted_) Fail(Error::OutOfData);
  }
  // The item ended at `end`, a comma or the end of the line.
  void EndItem(size_t end) {
    exhausted_ = end >= line_.size();
    pos_ = end + 1;
  }

  const Text& line_;
  size_t pos_ = 0;
  bool exhausted_ = false;
};

}  // namespace

ColourEntry ReadColourEntry() {
  static const Text line = kColourTable;
  int& next = Services().colourTableNext;
  ItemReader reader(line);
  for (int skipped = 0; skipped < next; ++skipped) reader.Number(), reader.Name();
  ColourEntry entry;
  entry.colour = reader.Number();
  entry.name = reader.Name();
  ++next;
  return entry;
}

}  // namespace screen
