// Promises that wait for one thing to happen: each wait() resolves at the next resolveAll().
export function waiters() {
  let waiting = [];
  return {
    wait: () => new Promise((resolve) => waiting.push(resolve)),
    resolveAll() {
      const resolves = waiting;
      waiting = [];
      resolves.forEach((resolve) => resolve());
    },
  };
}
