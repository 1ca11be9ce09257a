#pragma once
// Included ahead of every source of the web build (the web preset): the C++ library of
// Debian's Emscripten 3.1.6 lacks std::bit_cast, which its compiler has as a builtin.
#include <version>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

// Nor has it std::from_chars for floating point, which reading a script's durations needs:
// toolchain_compat.cpp's reads with pc::ReadDecimal, correctly rounded too, the plain decimal
// numbers the script allows (digits and one point) to the same double.
#if !defined(__cpp_lib_to_chars)
#include <charconv>
namespace std {
from_chars_result from_chars(const char* first, const char* last, double& value);
}  // namespace std
#endif
