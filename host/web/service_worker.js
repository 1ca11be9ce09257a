// Keeps the page's files for use offline. The build writes the cache's name, which follows a
// hash of the files, and their list: a new build installs a cache of its own, takes over the
// open pages at once and deletes the caches of the builds before it.
'use strict';
const kCache = '@CACHE@';
const kFiles = [/* @FILES@ */];

// Fetched past the browser's HTTP cache, so that a new cache never keeps an old build's file.
self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(kCache)
      .then((cache) => cache.addAll(kFiles.map((file) => new Request(file, {cache: 'reload'}))))
      .then(() => self.skipWaiting()));
});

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
