// The connected duo in the browser, through a real zorm-server that serves the
// web build on a free loopback port: two pages play a whole match, the first
// inviting through the share sheet (the page's stand-in for a phone's, which
// headless chromium has not), the second opened at the shared invitation's
// address on a first start; then a page and a desktop game play one together,
// the desktop typing the code the page shared.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {spawn} = require("child_process");
const {ROOT, WEB, EPOCH, play} = require("./harness");
const {launch} = require("./browser");

const DRIVEN = `driven&no-offline&fixed-time=${EPOCH}`;

// ---- the players' scripts (as the desktop's match tests play them) ----

// A first start: the profile's name typed, on to the main menu.
const firstStart = (name) =>
  `wait 0.5\ntap 908 52\nwait 0.3\ntap 908 52\nwait 0.2\ntap 480 438\ntype ${name}\nwait 0.2\n` +
  "tap 908 52\nwait 0.4\ntap 908 52\nuntil MainMenuScene 30\n";
// The main menu to the pairing screen, through the duo's tutorial the first time.
const toDuo = "wait 2\ntap 680 300\nuntil DuoSelectScene 30\nwait 1\ntap 348 92\ntap 856 36\n" +
  "until FirstPlayScene 30\n" + "wait 0.5\ntap 480 320\n".repeat(5) + "until DuoConnectScene 30\nwait 0.5\n";
// The pairing screen's question about the partner found, answered yes (Oui), then the match's setup.
const setUp = (host) => "until-text 60 Jouer avec\nwait 0.3\ntap 720 80\nuntil DuoScene 60\nwait 0.5\n" +
  (host ? "tap 320 120\nwait 0.5\ntap 320 120\nwait 0.5\nsleep 2\ntap 908 52\n" : "sleep 2\ntap 908 52\n");
const nextGame = "until GameHandlerScene 90\nsleep 0.3\ntap 908 52\nsleep 0.3\ntap 908 52\n";
// The host answers the first plate plus the second, the guest nothing: the host wins each numbers game.
const numbers = (host) => "until ChiffresScene 90\nwait 6.5\n" +
  (host ? "tap 68 508\ntap 894 398\ntap 234 508\n" : "") + "tap 704 32\n";
const letters = () => {
  let s = "until LettresScene 90\n";
  for (let pick = 0; pick < 5; ++pick)
    s += "until-text 60 À votre tour\n" + (pick % 2 === 0 ? "tap 820 240\n" : "tap 140 240\n") + "wait 0.7\n";
  return s + "sleep 1.5\ntap 840 60\n";
};
const feedback = "until FeedBackScene 120\nwait 3\ntap 908 52\n";
const wholeMatch = (host) => {
  let s = setUp(host);
  for (let game = 0; game < 8; ++game) s += nextGame + (game % 2 === 0 ? numbers(host) : letters()) + feedback;
  return s + "until GameHandlerScene 90\nsleep 0.5\n";
};

// ---- the server, the browser, the pages ----

let server, port, chromium, tmp;
test.before(async () => {
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), "zorm-duo-web-"));
  server = spawn(path.join(ROOT, "build/zorm-server"), ["--bind", "127.0.0.1", "--port", "0", "--web", WEB],
                 {stdio: ["ignore", "ignore", "pipe"]});
  let log = "";
  port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("zorm-server did not start: " + log)), 10000);
    server.stderr.on("data", (chunk) => {
      log += chunk;
      const m = /listening on http:\/\/127\.0\.0\.1:(\d+)\//.exec(log);
      if (m) {
        clearTimeout(timer);
        resolve(Number(m[1]));
      }
    });
  });
  chromium = await launch();
});
test.after(async () => {
  if (chromium) await chromium.close();
  if (server) server.kill("SIGTERM");
  if (tmp) fs.rmSync(tmp, {recursive: true, force: true});
});

async function openPage(address) {
  const context = await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.setViewport({width: 1136, height: 720});
  await page.goto(address, {waitUntil: "load"});
  await page.evaluate(() => zorm.ready);
  return {page, errors};
}

// The inviting page: its invitation shared through the share sheet, whose address the test takes.
async function inviteFrom(page) {
  await page.evaluate(() => {
    window.shared = [];
    Module.zormShare = (data) => window.shared.push(data);
  });
  const inviting = play(page, firstStart("Ana") + toDuo +
    "tap 251 236\nuntil-text 30 Donnez ce code\nwait 0.5\ntap 480 170\nwait 0.3\ntap 715 170\n");
  await inviting;
  const shared = await page.evaluate(() => window.shared);
  assert.strictEqual(shared.length, 1, "one invitation shared");
  const m = /^http:\/\/127\.0\.0\.1:\d+\/#duo=([A-Z0-9]{6})$/.exec(shared[0].url);
  assert.ok(m, "an invitation to the server's own page: " + shared[0].url);
  assert.match(shared[0].text, new RegExp(m[1]));
  return {url: shared[0].url, code: m[1]};
}

// A key never written reads as 0, as the game reads it.
const stored = (page) => page.evaluate(() => ({
  played: Number(zorm.storeText("duo_play_count_p1") || 0),
  won: Number(zorm.storeText("duo_win_count_p1") || 0),
}));

test("two pages play a whole match through the server, the second opened at the invitation", async () => {
  const ana = await openPage(`http://127.0.0.1:${port}/?${DRIVEN}`);
  const {url} = await inviteFrom(ana.page);
  // The friend opens the invitation: a first start, then straight into the room.
  const invited = new URL(url);
  invited.search = DRIVEN;
  const bob = await openPage(invited.toString());
  assert.strictEqual(await bob.page.evaluate(() => location.hash), "", "the invitation is taken off the address");
  await Promise.all([
    play(ana.page, wholeMatch(true)),
    play(bob.page, firstStart("Bob") + wholeMatch(false)),
  ]);
  const a = await stored(ana.page), b = await stored(bob.page);
  assert.deepStrictEqual([a.played, b.played], [1, 1]);
  assert.deepStrictEqual([a.won, b.won], [1, 0]);
  assert.deepStrictEqual([ana.errors, bob.errors], [[], []]);
});

test("a page and a desktop game play a match together", async () => {
  const ana = await openPage(`http://127.0.0.1:${port}/?${DRIVEN}`);
  const {code} = await inviteFrom(ana.page);
  // The desktop player types the code on his own game, on a first start too.
  const script = path.join(tmp, "desktop.txt");
  fs.writeFileSync(script, firstStart("Bob") + toDuo +
    "tap 660 210\nwait 0.5\ntap 470 262\nwait 0.3\ntype " + code.toLowerCase() + "\nkey Return\n" +
    wholeMatch(false) + "quit\n");
  const data = path.join(tmp, "desktop-data");
  const desktop = spawn(path.join(ROOT, "build/zorm"), ["--offscreen", "--fixed-time", EPOCH, "--data-dir", data,
    "--script", script, "--duo-server", `ws://127.0.0.1:${port}/duo`], {stdio: ["ignore", "pipe", "pipe"]});
  let desktopLog = "";
  desktop.stdout.on("data", (c) => { desktopLog += c; });
  desktop.stderr.on("data", (c) => { desktopLog += c; });
  const desktopDone = new Promise((resolve) => desktop.on("exit", (code) => resolve(code)));
  await play(ana.page, wholeMatch(true));
  assert.strictEqual(await desktopDone, 0, desktopLog);
  assert.match(desktopLog, /linked with Ana/);
  const a = await stored(ana.page);
  assert.deepStrictEqual([a.played, a.won], [1, 1]);
  assert.deepStrictEqual(ana.errors, []);
});
