#pragma once
// The console bell as every host sounds it: a square wave of this pitch and length, at this
// fraction of the output's full scale.

namespace host::bell {

inline constexpr double kPitchHz = 850.0;
inline constexpr double kLengthSeconds = 0.25;
inline constexpr double kLevel = 6000.0 / 32768.0;

}  // namespace host::bell
