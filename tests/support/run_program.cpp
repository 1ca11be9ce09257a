/*
 * Runs a shell command to its end, collecting standard output through a pipe and standard error
 * through a file.
 */
#include "tests/support/run_program.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace testing_support {

ProgramRun RunProgram(const std::string& command, const std::string& errFile) {
  ProgramRun run;
  FILE* pipe = popen((command + " 2>'" + errFile + "'").c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer{};
  for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.out.append(buffer.data(), n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Read only after pclose has waited for the shell, so the command has finished writing.
  std::ifstream err(errFile, std::ios::binary);
  run.err.assign(std::istreambuf_iterator<char>(err), {});
  return run;
}

}  // namespace testing_support
