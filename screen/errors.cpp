/*
 * Turns an error into its message and throws it as pc::FatalError, so a service that calls Fail
 * goes no further.
 */
#include "screen/errors.h"

#include "pc/pc.h"

namespace screen {

const char* MessageOf(Error error) {
  switch (error) {
    case Error::IllegalFunctionCall:
      return "Illegal function call";
    case Error::Overflow:
      return "Overflow";
    case Error::OutOfMemory:
      return "Out of memory";
    case Error::OutOfData:
      return "Out of DATA";
    case Error::SyntaxError:
      return "Syntax error";
  }
  // Reached only by a value outside the enumeration.
  return "Illegal function call";
}

void Fail(Error error) { throw pc::FatalError(MessageOf(error)); }

}  // namespace screen
