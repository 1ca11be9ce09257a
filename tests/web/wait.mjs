// The browser test's one way to wait for a state that Playwright's own waits cannot name, and to
// check that a state lasts: each polls, and each has its deadline.
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

// Calls `check` every `intervalMs` until it gives a truthy value; true then, false once
// `timeoutMs` have passed without.
export async function waitUntil(check, timeoutMs, intervalMs = 100) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    if (await check()) return true;
    if (Date.now() >= deadline) return false;
    await pause(intervalMs);
  }
}

// Calls `check` every `intervalMs` for `durationMs`: true when it gave a truthy value every
// time, false at the first time it did not (a picture that must stand still, a page that must
// stay).
export async function holds(check, durationMs, intervalMs = 100) {
  const deadline = Date.now() + durationMs;
  do {
    if (!(await check())) return false;
    await pause(intervalMs);
  } while (Date.now() < deadline);
  return true;
}
