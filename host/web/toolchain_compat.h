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
// strtod, correctly rounded too, reads the plain decimal numbers the script allows (digits
// and one point) to the same double. Included ahead of every source, the page's runs in the
// C locale.
#if !defined(__cpp_lib_to_chars)
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  const string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double read = strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  if (errno == ERANGE) return {first + (end - text.c_str()), errc::result_out_of_range};
  value = read;
  return {first + (end - text.c_str()), errc{}};
}
}  // namespace std
#endif
