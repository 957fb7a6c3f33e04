// The day's challenge in the browser with the ranking of a real zorm-server,
// which serves the web build on a free loopback port: the page plays the day
// (on the real date, the server's), posts its result, and shows its place
// among the others in the ranking panel; a result played while the server is
// away waits in the page until it is back.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const {spawn} = require("child_process");
const {ROOT, WEB, play} = require("./harness");
const {launch} = require("./browser");

// A zorm-server serving the web build on loopback, on `port` (0: any free one);
// resolves once it listens, with its process and its port.
function startServer(wanted = 0) {
  const proc = spawn(path.join(ROOT, "build/zorm-server"),
                     ["--bind", "127.0.0.1", "--port", String(wanted), "--web", WEB,
                      "--assets", path.join(ROOT, "build/assets")],
                     {stdio: ["ignore", "ignore", "pipe"]});
  let log = "";
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("zorm-server did not start: " + log)), 10000);
    proc.stderr.on("data", (chunk) => {
      log += chunk;
      const m = /listening on http:\/\/127\.0\.0\.1:(\d+)\//.exec(log);
      if (m) {
        clearTimeout(timer);
        resolve({proc, port: Number(m[1])});
      }
    });
  });
}
const stopServer = (proc) => new Promise((resolve) => {
  proc.on("exit", resolve);
  proc.kill("SIGTERM");
});

let server, port, chromium;
test.before(async () => {
  ({proc: server, port} = await startServer());
  chromium = await launch();
});
test.after(async () => {
  if (chromium) await chromium.close();
  if (server) await stopServer(server);
});

// The page of the server on `at`, on the real date; resolves once its first screen shows.
async function openPage(at) {
  const context = await chromium.browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.setViewport({width: 1136, height: 720});
  const now = Math.floor(Date.now() / 1000);
  await page.goto(`http://127.0.0.1:${at}/?driven&no-offline&fixed-time=${now}`, {waitUntil: "load"});
  await page.evaluate(() => zorm.ready);
  return {page, context, errors};
}

// A first start with the profile's name typed, on to the main menu.
const firstStart = (name) =>
  `wait 0.5\ntap 908 52\nwait 0.3\ntap 908 52\nwait 0.2\ntap 480 438\ntype ${name}\nwait 0.2\n` +
  "tap 908 52\nwait 0.4\ntap 908 52\nuntil MainMenuScene 30\n";

// "Défi du jour", Jouer, the first two plates added, no word: the letters round runs out.
const playTheDay = (first, second) => "wait 1\ntap 868 562\nwait 1\ntap 908 52\n" +
  `until ChiffresScene 30\nwait 6.5\ntype ${first}+${second}\nwait 1\nkey Return\n` +
  "until LettresScene 60\nwait 50\nuntil DailyScene 60\nwait 1\n";

test("the page posts the day's result and shows its place in the ranking", async () => {
  const {page, context, errors} = await openPage(port);

  // Another player's result is in already: no line, no word, all the time used.
  const [day, , first, second] = (await page.evaluate(() => zorm.dailyDraw())).split(" ");
  const tom = await fetch(`http://127.0.0.1:${port}/daily/result`, {method: "POST",
    body: `zorm-defi 1\nday ${day}\nname Tom\nword\ntime 450 450\npoints 0\n`});
  assert.strictEqual(tom.status, 200, await tom.text());

  // Classement, then the place once the result is in.
  const shots = await play(page, firstStart("Ana") + playTheDay(first, second) + "tap 896 580\n" +
    "until-text 30 Votre place\u00a0: 1er sur 2 joueurs\nwait 0.5\nscreenshot /shots/ranking.png\n");
  const out = path.join(ROOT, "build", "screenshots");
  fs.mkdirSync(out, {recursive: true});
  fs.writeFileSync(path.join(out, "web_daily_ranking.png"), shots["/shots/ranking.png"]);

  assert.strictEqual(await page.evaluate(() => zorm.storeText("dailyPending_p1")), "", "nothing left to post");
  const ranking = await (await fetch(`http://127.0.0.1:${port}/daily/ranking?day=${day}&name=Ana`)).text();
  assert.match(ranking, /^1 \d+ \d+ Ana\n2 0 900 Tom\nown 1\n/m);
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test("a result played while the server is away waits in the page and goes when it is back", async () => {
  let away = await startServer();
  const {page, context, errors} = await openPage(away.port);
  const [, , first, second] = (await page.evaluate(() => zorm.dailyDraw())).split(" ");
  await stopServer(away.proc);

  await play(page, firstStart("Zoé") + playTheDay(first, second) + "tap 896 580\n" +
    "until-text 30 Votre résultat est gardé\n");
  const day = (await page.evaluate(() => zorm.dailyDraw())).split(" ")[0];
  assert.strictEqual(await page.evaluate(() => zorm.storeText("dailyPending_p1")), day);

  // The server is back on the same address: the result goes, and the panel, left open, shows the place.
  away = await startServer(away.port);
  try {
    await play(page, "until-text 60 Votre place\u00a0: 1er sur 1 joueur\n");
    assert.strictEqual(await page.evaluate(() => zorm.storeText("dailyPending_p1")), "");
  } finally {
    await stopServer(away.proc);
  }
  // The page's fetch failing while the server was away is no page error.
  assert.deepStrictEqual(errors, []);
  await context.close();
});
