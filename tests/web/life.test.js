// The page's life around the game: two tabs, storage that fails, the back
// button, leaving, an update over stale files. Nothing may lose a save or
// leave the page frozen.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const crypto = require("crypto");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {WEB, EPOCH, start, open, play, walk, serve} = require("./harness");

const DRIVEN = `driven&no-offline&fixed-time=${EPOCH}`;
let env;
test.before(async () => { env = await start(); });
test.after(async () => { if (env) await env.close(); });

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const lines = walk("/shots").split("\n");
// The walk's steps between two of its screenshots (null: its start or end), without screenshots.
const steps = (from, to) => lines.slice(from ? lines.indexOf(`screenshot /shots/${from}`) + 1 : 0,
                                         to ? lines.indexOf(`screenshot /shots/${to}`) : lines.length)
  .filter((l) => !/^screenshot /.test(l)).join("\n") + "\n";
const TO_MENU = steps(null, "menu.png");
// From the main menu, a numbers training round played to its result (a count of rounds goes up).
const NUMBERS_ROUND = steps("menu.png", "numbers-result.png") + "wait 1\n";
// A second start, with a profile: the tip, the welcome, then the main menu.
const AGAIN_TO_MENU = "wait 0.5\ntap 908 52\nwait 0.4\ntap 908 52\nwait 0.4\ntap 908 52\nwait 1.5\n";
const ROUNDS = "chiffre_quick_play_count_p1";
const shown = (page, id) => page.evaluate((id) => getComputedStyle(document.getElementById(id)).display, id);

test("two tabs: the second waits, takes the game on a tap, and no round is lost", async () => {
  const a = await open(env, {query: DRIVEN});
  await play(a.page, TO_MENU + NUMBERS_ROUND);
  assert.strictEqual(await a.page.evaluate((k) => zorm.storeText(k), ROUNDS), "1");

  // The second tab says where the game is and does not start it.
  const b = await a.context.newPage();
  const bErrors = [];
  b.on("pageerror", (e) => bErrors.push(e.message));
  await b.setViewport({width: 1136, height: 720});
  await b.goto(env.url + "?" + DRIVEN, {waitUntil: "load"});
  await b.waitForFunction(() => getComputedStyle(document.getElementById("elsewhere")).display === "flex");
  assert.strictEqual(await b.evaluate(() => typeof Module.calledRun), "undefined");

  // "Jouer ici": the first tab saves, lets go and says so; the second starts with its save.
  await b.click("#play-here");
  await b.waitForFunction(() => window.zorm && Module.calledRun, {timeout: 30000});
  await b.evaluate(() => zorm.ready);
  await a.page.waitForFunction(() => getComputedStyle(document.getElementById("elsewhere")).display === "flex");
  assert.strictEqual(await b.evaluate((k) => zorm.storeText(k), ROUNDS), "1");
  await play(b, AGAIN_TO_MENU + NUMBERS_ROUND);
  assert.strictEqual(await b.evaluate((k) => zorm.storeText(k), ROUNDS), "2");
  await b.evaluate(() => zorm.whenSaved());

  // The first tab, still open, writes nothing over it (its game is stopped and it no longer saves).
  await play(a.page, "tap 320 107\nwait 2\n");
  await sleep(500);
  await a.page.close();
  await b.close();
  const c = await open(env, {query: DRIVEN, context: a.context});
  assert.strictEqual(await c.page.evaluate((k) => zorm.storeText(k), ROUNDS), "2");
  assert.deepStrictEqual([...a.errors, ...bErrors, ...c.errors], []);
  await a.context.close();
});

test("without IndexedDB the game starts and plays, and says once that progress is not kept", async () => {
  const ctx = await env.browser.createBrowserContext();
  const page = await ctx.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.evaluateOnNewDocument(() => Object.defineProperty(window, "indexedDB", {value: undefined}));
  await page.setViewport({width: 1136, height: 720});
  await page.goto(env.url + "?" + DRIVEN, {waitUntil: "load"});
  await page.evaluate(() => zorm.ready);
  await play(page, TO_MENU + NUMBERS_ROUND);
  assert.strictEqual(await page.evaluate((k) => zorm.storeText(k), ROUNDS), "1");
  const notices = await page.evaluate(() => [...document.querySelectorAll(".notice")].map((n) => n.dataset.kind));
  assert.deepStrictEqual(notices, ["no-storage"]);
  assert.strictEqual(await shown(page, "failed"), "none");
  assert.deepStrictEqual(errors, []);
  await ctx.close();
});

test("a save that fails is said once and tried again later and later, not every moment", async () => {
  const {page, context, errors} = await open(env, {query: DRIVEN});
  await page.evaluate(() => {
    window.copies = 0;
    FS.syncfs = (populate, done) => { ++window.copies; setTimeout(() => done(new Error("QuotaExceededError")), 0); };
  });
  await play(page, TO_MENU);
  await sleep(3500);
  const copies = await page.evaluate(() => window.copies);
  assert.ok(copies >= 2 && copies <= 3, `${copies} copies in 3.5 s`);  // 0, 1 s, 3 s
  const notices = await page.evaluate(() => [...document.querySelectorAll(".notice")].map((n) => n.dataset.kind));
  assert.deepStrictEqual(notices, ["save-failed"]);
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test("back is the game's back inside the game, and leaves the page from the main menu", async () => {
  const ctx = await env.browser.createBrowserContext();
  const page = await ctx.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.setViewport({width: 1136, height: 720});
  await page.goto(env.url + "icons/icon-192.png");  // a page before the game
  await page.goto(env.url + "?" + DRIVEN, {waitUntil: "load"});
  await page.evaluate(() => zorm.ready);
  await play(page, TO_MENU + "tap 280 302\nwait 1\n");  // the training's time select
  const entries = await page.evaluate(() => history.length);
  // The browser's back: the game goes back to the main menu, the page stays, no entry is added.
  await page.evaluate(() => history.back());
  await page.waitForFunction((n) => history.state && history.state.zorm === "game" && history.length === n, {}, entries);
  await play(page, "wait 1\n");
  assert.ok(page.url().startsWith(env.url + "?"));
  assert.strictEqual(await page.evaluate(() => !!Module.zormEnded), false);
  // Back again, on the main menu: the page is left for the one before it.
  await page.evaluate(() => history.back());
  await page.waitForFunction(() => location.pathname.endsWith("icon-192.png"), {polling: 100, timeout: 10000})
    .catch(() => {});
  assert.ok(page.url().endsWith("icon-192.png"), `still on ${page.url()}`);
  assert.deepStrictEqual(errors, []);
  await ctx.close();
});

test("leaving with nothing before the page offers to play again instead of freezing", async () => {
  const {page, context, errors} = await open(env, {query: DRIVEN});
  // A tab opened on the game: no page before it.
  await (await page.createCDPSession()).send("Page.resetNavigationHistory");
  await play(page, TO_MENU + "key Escape\n");
  await page.waitForFunction(() => getComputedStyle(document.getElementById("closed")).display === "flex");
  await Promise.all([page.waitForNavigation({waitUntil: "load"}), page.click("#play-again")]);
  await page.evaluate(() => zorm.ready);
  assert.strictEqual(await page.evaluate(() => !!Module.zormEnded), false);
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test("an update over a server that sends no Cache-Control runs the new version and says so", async () => {
  // Version 1 of the site, its files dated long ago (browsers then keep them in their HTTP cache).
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zorm-update-"));
  fs.cpSync(WEB, dir, {recursive: true});
  const old = new Date("2024-01-01T00:00:00Z");
  const age = (file) => fs.utimesSync(file, old, old);
  for (const f of fs.readdirSync(dir, {recursive: true})) age(path.join(dir, f));
  const site = await serve(dir, {cacheControl: false});
  const page = await env.browser.defaultBrowserContext().newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  try {
    await page.setViewport({width: 1136, height: 720});
    await page.goto(site.url, {waitUntil: "load"});
    await page.evaluate(() => zorm.ready);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.reload({waitUntil: "load"});  // now under the worker, every file in the HTTP cache too
    await page.evaluate(() => zorm.ready);

    // Version 2: another build stamp, and a page script that says which version runs.
    const sw = path.join(dir, "sw.js");
    fs.writeFileSync(sw, fs.readFileSync(sw, "utf8").replace(/const BUILD = "[^"]*"/, 'const BUILD = "version-2"'));
    const script = path.join(dir, "zorm-page.js");
    fs.appendFileSync(script, "\nwindow.zormVersion = 2;\n");
    age(script);  // dated as old as version 1's, as a copy that keeps dates would leave it
    const sum = crypto.createHash("sha256").update(fs.readFileSync(script)).digest("hex");
    fs.writeFileSync(sw, fs.readFileSync(sw, "utf8").replace(/"zorm-page\.js": *"[0-9a-f]{64}"/, `"zorm-page.js": "${sum}"`));
    age(sw);
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await page.waitForFunction(() => document.querySelector('.notice[data-kind="update"]'), {timeout: 30000});
    await page.reload({waitUntil: "load"});
    await page.evaluate(() => zorm.ready);
    assert.strictEqual(await page.evaluate(() => window.zormVersion), 2);
    assert.deepStrictEqual(errors, []);
  } finally {
    await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r && r.unregister())).catch(() => {});
    await page.close();
    await new Promise((resolve) => site.server.close(resolve));
    fs.rmSync(dir, {recursive: true, force: true});
  }
});

test("a first visit downloads each file once: the offline copy takes the page's own", async () => {
  for (const cacheControl of [true, false]) {
    const sent = [];
    const site = await serve(WEB, {cacheControl, precompressed: true, sent});
    const context = await env.browser.createBrowserContext();
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    try {
      await page.setViewport({width: 1136, height: 720});
      await page.goto(site.url, {waitUntil: "load"});
      await page.evaluate(() => zorm.ready);
      await page.evaluate(() => navigator.serviceWorker.ready);
      // Every file is kept, as it is on the server.
      const kept = await page.evaluate(async () => {
        const cache = await caches.open((await caches.keys()).find((n) => n.startsWith("zorm-")));
        const out = {};
        for (const r of await cache.keys()) out[new URL(r.url).pathname] = (await (await cache.match(r)).arrayBuffer()).byteLength;
        return out;
      });
      for (const f of ["/", "/index.html", "/zorm.wasm", "/zorm.data", "/zorm-more.data", "/fonts/Thonburi.ttf"])
        assert.strictEqual(kept[f], fs.statSync(path.join(WEB, f === "/" ? "index.html" : f)).size, `${f} kept`);
      const times = {};
      for (const {path: p} of sent) {
        const name = p === "/index.html" ? "/" : p;
        times[name] = (times[name] || 0) + 1;
      }
      // The browser fetches the manifest and its icons on its own (for the
      // tab and the install prompt), maybe while the worker fetches them too:
      // those few kilobytes are not the page's.
      const twice = Object.entries(times).filter(([name, n]) => n > 1 && !/^\/(icons\/|manifest)/.test(name));
      assert.deepStrictEqual(twice, [], `cache-control ${cacheControl}: files sent more than once`);
      // Offline, the page starts from what was kept.
      await page.setOfflineMode(true);
      await page.reload({waitUntil: "load"});
      await page.evaluate(() => zorm.ready);
      assert.deepStrictEqual(errors, []);
    } finally {
      await context.close();
      await new Promise((resolve) => site.server.close(resolve));
    }
  }
});

test("a screen reader hears the numbers round's draw through the page's live region, and the canvas is named", async () => {
  const {page, context, errors} = await open(env, {query: DRIVEN});
  await play(page, TO_MENU + steps("menu.png", "numbers.png"));
  await page.waitForFunction(() => /^Plaques\u00a0: (\d+, ){5}\d+\. Nombre à trouver\u00a0: \d{3}\.$/
    .test(document.getElementById("zorm-live").textContent), {timeout: 5000});
  const a11y = await page.evaluate(() => [document.getElementById("canvas").getAttribute("aria-label"),
                                          document.getElementById("zorm-text").getAttribute("aria-hidden")]);
  assert.deepStrictEqual(a11y, ["ZORM, le jeu des chiffres et des lettres", "true"]);
  assert.deepStrictEqual(errors, []);
  await context.close();
});
