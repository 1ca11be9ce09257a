#pragma once
// KORVEL's icon, the drawn resistor, on its window: the picture of packaging/korvel.svg,
// drawn at build time and built into the program, so that there is no file to find.
#include <SDL.h>

namespace host {

void SetWindowIcon(SDL_Window* window);

}  // namespace host
