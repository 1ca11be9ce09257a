// Keeps the page's files for use offline. The build writes the cache's name, which follows a
// hash of the files, and their list with each one's SHA-256: a new build installs a cache of
// its own, takes over the open pages at once and deletes the caches of the builds before it.
'use strict';
const kCache = '@CACHE@';
const kFiles = [/* @FILES@ */];  // [file, its SHA-256 in hex]

const hex = (digest) => [...new Uint8Array(digest)].map((byte) => byte.toString(16).padStart(2, '0')).join('');

// Fetched past the browser's HTTP cache, and checked against this build's hash: a server
// that is halfway through a deployment may serve another build's file, and a cache that kept
// it would run a mix of two builds.
async function fetchChecked([file, sha256]) {
  const response = await fetch(new Request(file, {cache: 'reload'}));
  if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
  const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (digest !== sha256) throw new Error(`${file} is not this build's`);
  return [file, response];
}

// A build is kept whole or not at all: a file that is missing or another build's fails the
// install, the worker before goes on serving its build, and the browser tries this one again
// at a later visit.
async function install() {
  const responses = await Promise.all(kFiles.map(fetchChecked));
  await caches.delete(kCache);
  const cache = await caches.open(kCache);
  await Promise.all(responses.map(([file, response]) => cache.put(file, response)));
  await self.skipWaiting();
}

self.addEventListener('install', (event) => event.waitUntil(install()));

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith('korvel-') && name !== kCache)
                                        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The page's own files come from the cache; anything else, or a file missing there, from the
// network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(kCache)
      .then((cache) => cache.match(request, {ignoreSearch: true}))
      .then((cached) => cached || fetch(request)));
});
