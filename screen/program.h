#pragma once
// The start of a run, the reset of the program's variables and the end of the program.

namespace screen {

// Fresh service state for a new run.
void StartServices();

// The program's own variables live with the program; it names their reset once at start.
void SetProgramVariablesReset(void (*reset)());

// Every program variable to zero or empty, the colour table read from its first pair again.
// The generator state and the display are kept.
void ResetProgramState();

// Restores the display mode of the start and ends the program with exit code 0.
[[noreturn]] void EndProgram();

}  // namespace screen
