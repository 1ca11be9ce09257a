#pragma once
// Runs a program through the shell and keeps what it said and how it ended.
#include <string>

namespace testing_support {

struct ProgramRun {
  int status = -1;  // the exit status, or -1 when it did not exit normally
  std::string out, err;
};

// Runs `command` with sh; its standard error goes to `errFile` and is read back from there.
ProgramRun RunProgram(const std::string& command, const std::string& errFile);

}  // namespace testing_support
