#pragma once
// A recording filmed whole in memory, as `korvel-replay --gif FILE RECORDING` films it: the
// same run on a machine of its own, the same GIF byte for byte. The page's Save film.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace host {

// How far the run has come, a fraction of the recording's machine time, told as it goes.
using FilmProgress = std::function<void(double fraction)>;

// The GIF of `recording` (a script that CheckScript accepts) run by `program`, at `scale`
// times the picture's size. Throws ScriptError for a bad recording.
std::vector<uint8_t> FilmOf(std::string_view recording, int scale, void (*program)(), const FilmProgress& progress);

}  // namespace host
