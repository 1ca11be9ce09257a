#pragma once
// The colour table from which the colour list is drawn: 13 pairs of a colour number and a
// name, read one pair at a time from the first pair on.
#include "screen/text.h"

namespace screen {

struct ColourEntry {
  float colour;
  Text name;
};

// The next pair of the table. Reading past the 13th pair stops the program with "Out of DATA".
ColourEntry ReadColourEntry();

}  // namespace screen
