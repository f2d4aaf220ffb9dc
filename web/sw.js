// The page's service worker: the page's own files kept by version, so that a reload without
// network starts the game from them (the launcher then meets no server and shows its retry
// alert, as on a desktop without network). Online every file comes from the network as
// before (and refreshes its kept copy); only when that fails is the kept copy used. The
// server folder (server list, resources) is never kept. make web writes the version: a new
// page installs its own set and drops the older ones.
const VERSION = "@VERSION@";
const FILES = ["./", "index.html", "acre.js", "acre.wasm", "acre.data", "loading.svg", "icon.svg",
               "manifest.webmanifest", "res/Sound/beijing.mp3"];
// The film is fetched only when it is played (src/engine/web/video.js): kept from then on.
const WHEN_FETCHED = ["res/video/reward.mp4"];
const CACHE = "acre-page-" + VERSION;

self.addEventListener("install", (event) => {
  // Through the browser's cache: the files of the visit that installed it revalidate (304).
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith("acre-page-") && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const url = new URL(event.request.url);
  const scope = new URL(self.registration.scope);
  if (event.request.method !== "GET" || url.origin !== scope.origin) return;
  const name = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  const key = name === "" ? "./" : name;
  if (!FILES.includes(key) && !WHEN_FETCHED.includes(key)) return;
  event.respondWith(fetch(event.request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(key, copy));
    }
    return response;
  }, () => caches.open(CACHE).then((cache) => cache.match(key)).then((kept) =>
    kept || Response.error())));
});
