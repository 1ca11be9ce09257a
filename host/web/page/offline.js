// The service worker keeps the page's files for use offline. When a new build's worker
// takes over from an old one, the page reloads once, so that it is the new build that runs.
export function keepOffline() {
  if (!('serviceWorker' in navigator)) return;
  const updating = Boolean(navigator.serviceWorker.controller);
  navigator.serviceWorker.addEventListener('controllerchange', () => updating && location.reload());
  window.addEventListener('load', () => navigator.serviceWorker.register('sw.js').catch(() => {}));
}
