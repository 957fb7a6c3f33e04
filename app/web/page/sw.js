// Offline play: every file of the page is kept in a cache named after the
// build (scripts/web writes the build's stamp and each file's SHA-256 below);
// a new build replaces it.
const BUILD = "__ZORM_BUILD__";
const CACHE = "zorm-" + BUILD;
const FILES = ["./", "index.html", "zorm-page.js", "zorm.js", "zorm.wasm", "zorm.data",
               "zorm-more.json", "zorm-more.data", "manifest.webmanifest",
               "icons/icon-192.png", "icons/icon-512.png", "icons/maskable-192.png", "icons/maskable-512.png",
               "icons/apple-touch-icon.png", "fonts/Thonburi.ttf", "fonts/Thonburi-Bold.ttf"];
// A high-density screen's page (sw.js?pictures=2x) keeps the later part whose
// pictures are drawn at 2 pixels a point instead of the plain one.
const DOUBLED = ["zorm-more-2x.json", "zorm-more-2x.data"];
const KEPT = new URL(self.location).searchParams.get("pictures") === "2x"
  ? FILES.map((f) => (f === "zorm-more.json" ? DOUBLED[0] : f === "zorm-more.data" ? DOUBLED[1] : f)) : FILES;
const SHA256 = __ZORM_SHA256__;

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
const sha256 = async (response) => hex(await crypto.subtle.digest("SHA-256", await response.clone().arrayBuffer()));

// What this build holds under a file's name. The page has just fetched each
// file, so the browser's HTTP cache has them: that copy is taken when it is
// this build's (its SHA-256 says so), which spends the bytes of a first visit
// once. Any other copy (an older version's, kept by a server that sends no
// Cache-Control) is fetched again from the server; a file the server does not
// give as this build made it fails the install, which is tried again later.
const fetchKept = async (file) => {
  const name = file === "./" ? "index.html" : file;
  const want = SHA256[name];
  const cached = await fetch(file, {cache: "force-cache"}).catch(() => null);
  if (cached && cached.ok && want && (await sha256(cached)) === want) return cached;
  const fresh = await fetch(new Request(file, {cache: "reload"}));
  if (!fresh.ok) throw new Error(file + ": " + fresh.status);
  if (want && (await sha256(fresh)) !== want) throw new Error(file + ": not this version's");
  return fresh;
};

// The page's address and index.html are one file, fetched once.
self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(KEPT.filter((f) => f !== "index.html").map((f) => fetchKept(f).then((response) =>
      f === "./" ? Promise.all([cache.put("index.html", response.clone()), cache.put(f, response)])
                 : cache.put(f, response)))))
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
