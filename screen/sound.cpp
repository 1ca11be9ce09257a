/*
 * Counts the service call, then rings the machine's bell.
 */
#include "screen/sound.h"

#include "screen/service_state.h"

namespace screen {

void Beep() {
  ChargeService();
  pc::Current().Bell();
}

}  // namespace screen
