// Keeps this build for offline play: every file of the build is cached at install (a file the
// page fetches only when it needs it, once it was fetched), under a name that carries the
// build's hash, and served from there; a new build's worker takes over
// and drops the old cache. Calls to the leaderboard service always go to the network.
"use strict";
var VERSION = "@VERSION@";
var CACHE = "zalvoria-" + VERSION;
var FILES = @FILES@;
// Files a page fetches only when it needs them (the Chinese face): kept once fetched.
var LATER = @LATER@;

self.addEventListener("install", function (event) {
  event.waitUntil(
    caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
      .then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(
    caches.keys().then(function (names) {
      return Promise.all(names.filter(function (name) {
        return name.indexOf("zalvoria-") === 0 && name !== CACHE;
      }).map(function (name) { return caches.delete(name); }));
    }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET") {
    return;
  }
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) {
    return;
  }
  var scope = new URL(self.registration.scope);
  var path = url.pathname.indexOf(scope.pathname) === 0
    ? url.pathname.substring(scope.pathname.length) : url.pathname;
  if (path === "") {
    path = "index.html";
  }
  if (LATER.indexOf(path) >= 0) {
    event.respondWith(
      caches.open(CACHE).then(function (cache) {
        return cache.match(path).then(function (kept) {
          return kept || fetch(request).then(function (reply) {
            if (reply.ok) {
              cache.put(path, reply.clone());
            }
            return reply;
          });
        });
      }));
    return;
  }
  if (FILES.indexOf(path) < 0) {
    return;
  }
  event.respondWith(
    caches.open(CACHE).then(function (cache) {
      return cache.match(path).then(function (kept) {
        return kept || fetch(request);
      });
    }));
});
