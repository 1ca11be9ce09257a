#pragma once
// korvel-replay stopped by a signal (Ctrl+C, a kill, a hang-up, a reader that went away) ends
// as a filter does, by that signal, but only once it has cleaned up: the run stops at its next
// step, a movie not finished and the temporary files are taken away, the log is flushed, and
// only then does the signal end the process.
namespace host {

// From now on SIGINT, SIGTERM, SIGHUP and SIGPIPE are noted instead of ending the process.
void NoteEndingSignals();

// The ending signal noted, or 0.
int EndingSignal();

// Ends the process by `signal`, as it would have ended had the signal not been noted.
[[noreturn]] void EndBySignal(int signal);

}  // namespace host
