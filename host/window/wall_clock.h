#pragma once
// The window's wall clock: seconds from SDL's monotonic performance counter.
#include <SDL.h>

namespace host {

inline double WallSeconds() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

}  // namespace host
