// The connected duo in the browser, through a real zorm-server that serves the
// web build on a free loopback port: two pages play a whole match, the first
// inviting through the share sheet (the page's stand-in for a phone's, which
// headless chromium has not), the second opened at the shared invitation's
// address on a first start; then a page and a desktop game play one together,
// the desktop typing the code the page shared; a phone's page and a desktop
// game paired at random play one while the phone's network drops and comes
// back; and two phones' pages play one at https:// through a TLS front
// (nginx with the sample configuration), the browser checking the
// certificate against an authority its user trusts.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const net = require("net");
const {spawn} = require("child_process");
const {ROOT, WEB, EPOCH, play} = require("./harness");
const {launch} = require("./browser");
const tls = require("./tls");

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
// The standings show their points once the partner's count of the last game came.
const nextGame = "until GameHandlerScene 90\nuntil-text 90 point\nsleep 0.3\ntap 908 52\nsleep 0.3\ntap 908 52\n";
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
// The games `from` to `to` (excluded) of the match; the whole match from its setup.
const games = (host, from, to) => {
  let s = "";
  for (let game = from; game < to; ++game) s += nextGame + (game % 2 === 0 ? numbers(host) : letters()) + feedback;
  return s + (to === 8 ? "until GameHandlerScene 90\nsleep 0.5\n" : "");
};
const wholeMatch = (host) => setUp(host) + games(host, 0, 8);

// Ana's page hosts and Bob's page (on its first start) joins a whole match, which Ana wins:
// both stores count it once, and neither page met an error.
async function hostWinsAWholeMatch(ana, bob) {
  await Promise.all([
    play(ana.page, wholeMatch(true)),
    play(bob.page, firstStart("Bob") + wholeMatch(false)),
  ]);
  const a = await stored(ana.page), b = await stored(bob.page);
  assert.deepStrictEqual([a.played, b.played], [1, 1]);
  assert.deepStrictEqual([a.won, b.won], [1, 0]);
  assert.deepStrictEqual([ana.errors, bob.errors], [[], []]);
}
// The phone players get: landscape, touch, a dense screen.
const PHONE = {width: 844, height: 390, touch: true, scale: 2};

// ---- the server, the browser, the pages ----

// A zorm-server serving the web build on a free loopback port; resolves with {child, port, log()}.
async function startServer(args = []) {
  const child = spawn(path.join(ROOT, "build/zorm-server"),
                        ["--bind", "127.0.0.1", "--port", "0", "--web", WEB, ...args],
                        {stdio: ["ignore", "ignore", "pipe"]});
  let log = "";
  child.stderr.on("data", (chunk) => { log += chunk; });
  const port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("zorm-server did not start: " + log)), 10000);
    const look = () => {
      const m = /listening on http:\/\/127\.0\.0\.1:(\d+)\//.exec(log);
      if (!m) return;
      clearTimeout(timer);
      child.stderr.off("data", look);
      resolve(Number(m[1]));
    };
    child.stderr.on("data", look);
  });
  return {child, port, log: () => log};
}

// The server's counter `name` from its /metrics.
async function metric(serverPort, name) {
  const text = await (await fetch(`http://127.0.0.1:${serverPort}/metrics`)).text();
  const m = new RegExp(`^${name} (\\d+)$`, "m").exec(text);
  return m ? Number(m[1]) : NaN;
}

// A desktop game playing `script` against the duo server at `server`, on a first start;
// resolves with {done (its exit code), log()}.
function desktopGame(script, server) {
  const file = path.join(tmp, `desktop-${Date.now()}.txt`);
  fs.writeFileSync(file, script);
  const data = fs.mkdtempSync(path.join(tmp, "desktop-data-"));
  const game = spawn(path.join(ROOT, "build/zorm"), ["--offscreen", "--fixed-time", EPOCH, "--data-dir", data,
    "--script", file, "--duo-server", server], {stdio: ["ignore", "pipe", "pipe"]});
  let log = "";
  game.stdout.on("data", (c) => { log += c; });
  game.stderr.on("data", (c) => { log += c; });
  return {done: new Promise((resolve) => game.on("exit", (code) => resolve(code))), log: () => log};
}

// The path between a page and the server, which the test can cut as a phone's network goes:
// every connection through it broken at once, and new ones refused for `ms`.
async function networkTo(serverPort) {
  const open = new Set();
  let downUntil = 0;
  const proxy = net.createServer((client) => {
    if (Date.now() < downUntil) return client.resetAndDestroy();
    const upstream = net.connect(serverPort, "127.0.0.1");
    const pair = [client, upstream];
    open.add(pair);
    const drop = () => {
      open.delete(pair);
      client.destroy();
      upstream.destroy();
    };
    client.on("error", drop).on("close", drop);
    upstream.on("error", drop).on("close", drop);
    client.pipe(upstream);
    upstream.pipe(client);
  });
  await new Promise((resolve) => proxy.listen(0, "127.0.0.1", resolve));
  return {
    port: proxy.address().port,
    cut(ms) {
      downUntil = Date.now() + ms;
      for (const [client, upstream] of [...open]) {
        client.resetAndDestroy();
        upstream.destroy();
      }
      open.clear();
    },
    close: () => new Promise((resolve) => {
      for (const [client, upstream] of open) {
        client.destroy();
        upstream.destroy();
      }
      proxy.close(resolve);
    }),
  };
}

let server, port, chromium, tmp;
test.before(async () => {
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), "zorm-duo-web-"));
  server = await startServer();
  port = server.port;
  chromium = await launch();
});
test.after(async () => {
  if (chromium) await chromium.close();
  if (server) server.child.kill("SIGTERM");
  if (tmp) fs.rmSync(tmp, {recursive: true, force: true});
});

async function openPage(address, {browser = chromium.browser, width = 1136, height = 720, touch = false,
                                  scale = 1} = {}) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [], logs = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => logs.push(m.text()));
  await page.setViewport({width, height, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch});
  await page.goto(address, {waitUntil: "load"});
  await page.evaluate(() => zorm.ready);
  return {page, errors, logs};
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
  const m = /^https?:\/\/(?:127\.0\.0\.1|localhost):\d+\/#duo=([A-Z0-9]{6})$/.exec(shared[0].url);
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
  await hostWinsAWholeMatch(ana, bob);
});

test("a page and a desktop game play a match together", async () => {
  const ana = await openPage(`http://127.0.0.1:${port}/?${DRIVEN}`);
  const {code} = await inviteFrom(ana.page);
  // The desktop player types the code on his own game, on a first start too.
  const desktop = desktopGame(firstStart("Bob") + toDuo +
    "tap 660 210\nwait 0.5\ntap 470 262\nwait 0.3\ntype " + code.toLowerCase() + "\nkey Return\n" +
    wholeMatch(false) + "quit\n", `ws://127.0.0.1:${port}/duo`);
  await play(ana.page, wholeMatch(true));
  assert.strictEqual(await desktop.done, 0, desktop.log());
  assert.match(desktop.log(), /linked with Ana/);
  const a = await stored(ana.page);
  assert.deepStrictEqual([a.played, a.won], [1, 1]);
  assert.deepStrictEqual(ana.errors, []);
});

test("a phone's page and a desktop game paired at random play a match, the phone's network lost a while", async () => {
  const network = await networkTo(port);
  try {
    const ana = await openPage(`http://127.0.0.1:${network.port}/?${DRIVEN}`, PHONE);
    // Ana asks first: she waits in the queue, and hosts the room when a partner comes.
    await play(ana.page, firstStart("Ana") + toDuo + "tap 700 270\nuntil-text 30 Recherche d’un adversaire\n");
    const desktop = desktopGame(firstStart("Bob") + toDuo + "tap 660 210\nwait 0.5\ntap 730 240\n" +
      wholeMatch(false) + "quit\n", `ws://127.0.0.1:${port}/duo`);
    const comebacks = await metric(port, "zorm_reconnections_total");
    // Three games, then the phone's network is gone for 4 s as the fourth (letters) begins.
    await play(ana.page, setUp(true) + games(true, 0, 3));
    network.cut(4000);
    await play(ana.page, games(true, 3, 8));
    assert.strictEqual(await desktop.done, 0, desktop.log());
    assert.match(desktop.log(), /linked with Ana/);
    assert.ok(ana.logs.some((l) => /back in the room/.test(l)), ana.logs.join("\n"));
    assert.strictEqual(await metric(port, "zorm_reconnections_total"), comebacks + 1);
    // Over, every game counted once, won by the host.
    const a = await stored(ana.page);
    assert.deepStrictEqual([a.played, a.won], [1, 1]);
    assert.deepStrictEqual(ana.errors, []);
  } finally {
    await network.close();
  }
});

test("two phones play a match at https:// through the TLS front, the browser checking its certificate", async () => {
  const dir = fs.mkdtempSync(path.join(tmp, "tls-"));
  tls.makeCertificates(dir);
  const frontPort = await tls.freePort();
  const site = `https://localhost:${frontPort}`;
  // As deployed: the server on loopback, allowing the pages of the site nginx serves.
  const behind = await startServer(["--origin", site]);
  const front = await tls.startFront(dir, frontPort, behind.port);
  const trusting = await launch({home: tls.trustingHome(dir)});
  try {
    // A browser that does not trust the authority, and an address the certificate is not for: refused.
    for (const [browser, address, error] of [
      [chromium.browser, `${site}/`, /ERR_CERT_AUTHORITY_INVALID/],
      [trusting.browser, `https://127.0.0.1:${frontPort}/`, /ERR_CERT_COMMON_NAME_INVALID/],
    ]) {
      const context = await browser.createBrowserContext();
      await assert.rejects((await context.newPage()).goto(address), error);
      await context.close();
    }
    const ana = await openPage(`${site}/?${DRIVEN}`, {...PHONE, browser: trusting.browser});
    const {url} = await inviteFrom(ana.page);
    assert.ok(url.startsWith(site + "/#duo="), url);
    const invited = new URL(url);
    invited.search = DRIVEN;
    const bob = await openPage(invited.toString(), {...PHONE, browser: trusting.browser});
    await hostWinsAWholeMatch(ana, bob);
    // The room was made on the server behind the front, for the pages of its https:// site.
    assert.strictEqual(await metric(behind.port, "zorm_rooms_created_total"), 1);
    assert.ok(await metric(behind.port, "zorm_messages_relayed_total") > 0);
  } finally {
    await trusting.close();
    await front.close();
    behind.child.kill("SIGTERM");
  }
});
