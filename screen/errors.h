#pragma once
// The errors that stop the program. The program handles none of them: a service given an
// argument it refuses ends the run with the error's message.

namespace screen {

enum class Error { IllegalFunctionCall, Overflow, OutOfMemory, OutOfData, SyntaxError };

const char* MessageOf(Error error);
[[noreturn]] void Fail(Error error);

}  // namespace screen
