// The page's offline copy: keeps every file of one build in a cache named for that build, so that
// the game starts with no network once it has been opened, and never mixes two builds' files.
//
// - Installing copies the build's files into its cache, checked with the server (a file the
//   browser has just downloaded is not sent again), but those the page already put there (the
//   files of this build it downloaded itself on a first visit); then the new build's worker takes
//   over at once and older builds' caches go. A page that is running keeps what it loaded; the next start
//   runs the new build.
// - Every file served from the cache says which build it belongs to (X-Plumwick-Build), so that a
//   page whose download spans a take-over finds out and starts again on the new build instead of
//   running files of two builds (web/shell.html).
// - Anything else the page asks for goes to the network.
// The build writes the two lines below (cmake/WebApp.cmake): the build's version and its files.
const VERSION = "@VERSION@";
const FILES = @FILES@;

const PREFIX = "plumwick-";
const CACHE = PREFIX + VERSION;
const PAGE = "plumwick.html";

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) =>
    Promise.all(FILES.map((file) => cache.match(file).then((kept) => kept || fetch(file, {cache: "no-cache"}).then((response) => {
      if (!response.ok) throw new Error(file + ": " + response.status);
      return cache.put(file, response);
    })))).then(() => self.skipWaiting())).catch((error) => {
      // A half-filled cache is never used: the next visit tries again.
      return caches.delete(CACHE).then(() => { throw error; });
    }));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
                                      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  let file = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  if (file === null) return;
  // The page itself, whatever its address asks for.
  if (request.mode === "navigate" || file === "") file = PAGE;
  if (file === "service-worker.js") return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(file).then((kept) => {
    if (!kept) return fetch(request);
    const headers = new Headers(kept.headers);
    headers.set("X-Plumwick-Build", VERSION);
    return new Response(kept.body, {status: kept.status, statusText: kept.statusText, headers});
  })));
});
