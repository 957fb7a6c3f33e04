// Offline play: every file of the page is kept in a cache named after the
// build (scripts/web writes the build's stamp below); a new build replaces it.
const BUILD = "__ZORM_BUILD__";
const CACHE = "zorm-" + BUILD;
const FILES = ["./", "index.html", "zorm-page.js", "zorm.js", "zorm.wasm", "zorm.data",
               "zorm-more.json", "zorm-more.data", "manifest.webmanifest",
               "icons/icon-192.png", "icons/icon-512.png", "icons/maskable-192.png", "icons/maskable-512.png",
               "icons/apple-touch-icon.png", "fonts/Thonburi.ttf", "fonts/Thonburi-Bold.ttf"];

// Each file is fetched from the server, never from the browser's HTTP cache:
// a server that sends no Cache-Control would otherwise have the old version's
// files kept under the new version's name.
self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, {cache: "reload"}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("zorm-") && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The cache first (the query of the page's address does not matter), the network for anything else.
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, {ignoreSearch: true}).then((hit) => hit || fetch(event.request))));
});
