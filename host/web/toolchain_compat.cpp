// std::from_chars for doubles, which the C++ library of Debian's Emscripten lacks
// (toolchain_compat.h declares it).
#include <charconv>

#include "pc/decimal.h"

#if !defined(__cpp_lib_to_chars)
namespace std {
from_chars_result from_chars(const char* first, const char* last, double& value) {
  const pc::DecimalReading read = pc::ReadDecimal({first, size_t(last - first)});
  if (read.length == 0) return {first, errc::invalid_argument};
  if (read.outOfRange) return {first + read.length, errc::result_out_of_range};
  value = read.value;
  return {first + read.length, errc{}};
}
}  // namespace std
#endif
