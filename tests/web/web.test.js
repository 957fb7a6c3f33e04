// The game in headless chromium: the walk (first start to the main menu, a
// numbers and a letters training round) played through each way a player's
// input reaches the page, every screen compared with the desktop's offscreen
// screenshot of the same steps; a reload keeping the profile; a phone's screen.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {execFileSync} = require("child_process");
const {ROOT, WEB, EPOCH, start, open, play, walk, serve} = require("./harness");

const SHOTS = ["splash.png", "profile.png", "menu.png", "numbers.png", "numbers-line.png", "numbers-result.png",
               "letters.png", "letters-word.png", "letters-result.png"];
const DRIVEN = `driven&no-offline&fixed-time=${EPOCH}`;

let env, desktopDir, keepShots = false;
test.before(async () => {
  env = await start();
  // The desktop's screens of the walk, offscreen, from the release build.
  desktopDir = fs.mkdtempSync(path.join(os.tmpdir(), "zorm-walk-"));
  const scriptFile = path.join(desktopDir, "walk.txt");
  fs.writeFileSync(scriptFile, walk(desktopDir));
  execFileSync(path.join(ROOT, "build/zorm"), ["--offscreen", "--fixed-time", EPOCH, "--data-dir",
    path.join(desktopDir, "data"), "--script", scriptFile], {stdio: "inherit", timeout: 120000});
});
test.after(async () => {
  if (env) await env.close();
  if (desktopDir && !keepShots) fs.rmSync(desktopDir, {recursive: true, force: true});
});

// How two PNG frames differ, measured in the page: the mean difference per
// channel (0..255), and the largest difference of a channel's mean over a
// block of 16 x 16 pixels. Another rasteriser's texts shift along the glyphs'
// edges, which the blocks average out (up to about 33 here); a letter more or
// less, another number drawn, a moved button change a block by 60 and more.
const BLOCK = 16;
async function difference(page, a, b) {
  return page.evaluate(async (pa, pb, B) => {
    const pixels = async (bytes) => {
      const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)], {type: "image/png"}));
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext("2d");
      g.drawImage(bitmap, 0, 0);
      return g.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = [await pixels(pa), await pixels(pb)];
    if (x.width !== y.width || x.height !== y.height)
      return {size: `${x.width}x${x.height} vs ${y.width}x${y.height}`};
    const bw = Math.ceil(x.width / B), bh = Math.ceil(x.height / B);
    const blocks = new Float64Array(bw * bh * 3);
    let sum = 0;
    for (let row = 0; row < x.height; ++row) {
      for (let col = 0; col < x.width; ++col) {
        const i = (row * x.width + col) * 4, k = (Math.floor(row / B) * bw + Math.floor(col / B)) * 3;
        for (let c = 0; c < 3; ++c) {
          const d = x.data[i + c] - y.data[i + c];
          sum += Math.abs(d);
          blocks[k + c] += d;
        }
      }
    }
    let block = 0;
    for (let k = 0; k < blocks.length; ++k) block = Math.max(block, Math.abs(blocks[k]) / (B * B));
    return {mean: sum / (3 * x.width * x.height), block};
  }, Array.from(a), Array.from(b), BLOCK);
}

// Plays the walk with its taps and typing done by `tap(page, x, y)` and
// `type(page, text)` (null: as script steps); the other steps go to the page's
// script hook. Resolves with the screenshots by file name.
async function playWalk(page, tap, type) {
  const shots = {};
  let pending = [];
  const flush = async () => {
    if (pending.length) Object.assign(shots, await play(page, pending.join("\n") + "\n"));
    pending = [];
  };
  for (const line of walk("/shots").split("\n")) {
    const step = line.replace(/#.*/, "").trim().split(/\s+/);
    if (step[0] === "tap" && tap) {
      await flush();
      await tap(page, Number(step[1]), Number(step[2]));
    } else if (step[0] === "type" && type) {
      await flush();
      await type(page, line.replace(/^\s*type\s/, ""));
    } else if (step[0]) {
      pending.push(line);
    }
  }
  await flush();
  return shots;
}

const pageAt = (page, x, y) => page.evaluate((x, y) => zorm.pageAt(x, y), x, y);
// One frame of game time, as the script steps let one pass after a press, a release or a text.
const frame = (page) => play(page, "wait 0.01\n");
// Typing into the focused input element, with a slip mended by a backspace on the way.
const typeWithSlip = async (page, text) => {
  await page.keyboard.type(text + "x");
  await page.keyboard.press("Backspace");
  await frame(page);
};
const WAYS = [
  {name: "script steps", touch: false, tap: null, type: null},
  {name: "touches and the input element's keyboard", touch: true,
   tap: async (page, x, y) => {
     const [px, py] = await pageAt(page, x, y);
     await page.touchscreen.touchStart(px, py);
     await frame(page);
     await page.touchscreen.touchEnd();
     await frame(page);
   },
   type: typeWithSlip},
  {name: "the mouse and the keyboard", touch: false,
   tap: async (page, x, y) => {
     const [px, py] = await pageAt(page, x, y);
     await page.mouse.move(px, py);
     await page.mouse.down();
     await frame(page);
     await page.mouse.up();
     await frame(page);
   },
   type: typeWithSlip},
];

for (const way of WAYS) {
  test(`the walk through ${way.name} shows the desktop's screens`, async () => {
    const {page, context, errors} = await open(env, {query: DRIVEN, touch: way.touch});
    const shots = await playWalk(page, way.tap, way.type);
    assert.deepStrictEqual(Object.keys(shots).map((p) => path.basename(p)), SHOTS);
    const failures = [];
    for (const name of SHOTS) {
      const web = shots["/shots/" + name];
      fs.writeFileSync(path.join(desktopDir, `web-${way.touch ? "touch" : way.tap ? "mouse" : "script"}-${name}`), web);
      const d = await difference(page, web, fs.readFileSync(path.join(desktopDir, name)));
      if (d.size || d.mean > 3 || d.block > 48) failures.push(`${name}: ${JSON.stringify(d)}`);
    }
    keepShots ||= failures.length > 0;
    assert.deepStrictEqual(errors, []);
    assert.deepStrictEqual(failures, [], `screens differ (both sets are in ${desktopDir})`);
    await context.close();
  });
}

test("a reload keeps the profile once the flush is saved", async () => {
  const first = await open(env, {query: DRIVEN});
  await play(first.page, walk("/shots").split(/^screenshot \/shots\/menu.png$/m)[0]);
  assert.strictEqual(await first.page.evaluate(() => zorm.storeText("userName_p1")), "Zoé");
  await first.page.evaluate(() => zorm.whenSaved());
  await first.page.close();

  // The same browser profile: the saved game comes back from IndexedDB.
  const again = await open(env, {query: DRIVEN, context: first.context});
  const store = await again.page.evaluate(() => [zorm.storeText("userName_p1"), zorm.storeText("profileCreated_p1"),
                                                 zorm.storeText("firstBootSeen_p1")]);
  assert.deepStrictEqual(store, ["Zoé", "true", "true"]);
  // Another browser profile starts anew, with the default name.
  const other = await open(env, {query: DRIVEN});
  assert.strictEqual(await other.page.evaluate(() => zorm.storeText("userName_p1")), "Joueur");
  assert.deepStrictEqual([...first.errors, ...again.errors, ...other.errors], []);
  await first.context.close();
  await other.context.close();
});

test("a phone held sideways shows the whole game; held upright, it is asked to turn and the game waits", async () => {
  const {page, context, errors} = await open(env, {query: DRIVEN, width: 844, height: 390, touch: true, scale: 3});
  const shots = await play(page, "wait 0.5\nscreenshot /shots/phone.png\n");
  const frame = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.deepStrictEqual(frame, [2532, 1170]);  // the canvas covers the screen, in device pixels
  const veils = () => page.evaluate(() => ["loading", "rotate"].map(
    (id) => getComputedStyle(document.getElementById(id)).display));
  assert.deepStrictEqual(await veils(), ["none", "none"]);
  // The game's frame reaches every edge: the reference frame's corners are on the page.
  const corners = await page.evaluate(() => [zorm.pageAt(0, 0), zorm.pageAt(960, 640)]);
  for (const [x, y] of corners) {
    assert.ok(x >= -1 && x <= 845 && y >= -1 && y <= 391, `corner ${x},${y} off the screen`);
  }
  assert.ok(shots["/shots/phone.png"].length > 10000);
  // Upright, the game waits behind the veil: its clock stands still, and goes on once turned back.
  const clock = () => page.evaluate(() => zorm.gameTime());
  await page.setViewport({width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true});
  await page.waitForFunction(() => getComputedStyle(document.getElementById("rotate")).display === "flex");
  assert.deepStrictEqual(await veils(), ["none", "flex"]);
  const upright = await clock();
  await play(page, "wait 3\n");
  assert.strictEqual(await clock(), upright);
  await page.setViewport({width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true});
  await page.waitForFunction(() => getComputedStyle(document.getElementById("rotate")).display === "none");
  await play(page, "wait 1\n");
  assert.ok(await clock() > upright + 0.9, "the game did not go on once turned back");
  assert.deepStrictEqual(errors, []);
  await page.close();
});

test("the page installs to the home screen and plays again with its server gone", async () => {
  // A server of its own, stopped halfway.
  const own = await serve(WEB);
  // The browser's own profile: a separate context counts as private browsing, where nothing installs.
  const page = await env.browser.defaultBrowserContext().newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.setViewport({width: 1136, height: 720});
  await page.goto(own.url + "?" + `fixed-time=${EPOCH}`, {waitUntil: "load"});
  await page.evaluate(() => zorm.ready);
  // Installable: a manifest with its icons, a service worker that answers offline.
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await page.createCDPSession();
  const {installabilityErrors} = await cdp.send("Page.getInstallabilityErrors");
  assert.deepStrictEqual(installabilityErrors, []);
  const manifest = await cdp.send("Page.getAppManifest");
  assert.deepStrictEqual(manifest.errors, []);

  const closed = new Promise((resolve) => own.server.close(resolve));
  own.server.closeAllConnections();
  await closed;
  await page.reload({waitUntil: "load"});
  const ms = await page.evaluate(() => zorm.ready);
  assert.ok(ms > 0);
  const played = await play(page, "wait 0.5\ntap 908 52\nwait 0.3\nscreenshot /shots/offline.png\n");
  assert.ok(played["/shots/offline.png"].length > 10000);
  assert.deepStrictEqual(errors, []);
  await page.close();
});

// The first start to the main menu, from the walk.
const toMenu = () => walk("/shots").split(/^screenshot \/shots\/menu.png$/m)[0].replace(/^screenshot .*$/gm, "");

test("the page refits the screen when the browser's size changes, as a game started at that size", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zorm-refit-"));
  try {
    const script = path.join(dir, "menu.txt");
    fs.writeFileSync(script, toMenu() + `wait 0.5\nscreenshot ${dir}/menu.png\n`);
    execFileSync(path.join(ROOT, "build/zorm"), ["--offscreen", "--frame-size", "844x390", "--fixed-time", EPOCH,
      "--data-dir", path.join(dir, "data"), "--script", script], {stdio: "inherit", timeout: 60000});

    const {page, context, errors} = await open(env, {query: DRIVEN});
    await play(page, toMenu());
    await page.setViewport({width: 844, height: 390, deviceScaleFactor: 1});
    const shots = await play(page, "wait 0.5\nscreenshot /shots/menu.png\n");
    const d = await difference(page, shots["/shots/menu.png"], fs.readFileSync(path.join(dir, "menu.png")));
    assert.ok(!d.size && d.mean <= 3 && d.block <= 48, `the refitted menu differs: ${JSON.stringify(d)}`);
    assert.deepStrictEqual(errors, []);
    await context.close();
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
});

test("sharing with a friend hands a mailto: address to the browser", async () => {
  const {page, context, errors} = await open(env, {query: DRIVEN});
  await page.evaluate(() => {
    window.opened = [];
    Module.zormOpenAddress = (address, newTab) => window.opened.push([address, newTab]);
  });
  await play(page, toMenu() + "tap 96 71\nwait 1\ntap 480 92\nwait 0.5\n");  // share, then the friend's mail
  const opened = await page.evaluate(() => window.opened);
  assert.strictEqual(opened.length, 1);
  const [address, newTab] = opened[0];
  assert.strictEqual(newTab, false);
  assert.match(address, /^mailto:\?subject=[^&]+&body=/);
  assert.deepStrictEqual(errors, []);
  await context.close();
});

test("the keyboard plays the letters round as on the desktop", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zorm-keys-"));
  try {
    // The walk up to the letters round's board, then four letters typed and Return (validate).
    const toLetters = walk("/shots").split(/^screenshot \/shots\/letters.png$/m)[0].replace(/^screenshot .*$/gm, "");
    const keys = ["l", "i", "s", "e"];
    const script = path.join(dir, "keys.txt");
    fs.writeFileSync(script, toLetters + keys.map((k) => `key ${k}\n`).join("") +
                     `wait 0.5\nscreenshot ${dir}/word.png\nkey Return\nwait 3\nscreenshot ${dir}/result.png\n`);
    execFileSync(path.join(ROOT, "build/zorm"), ["--offscreen", "--fixed-time", EPOCH, "--data-dir",
      path.join(dir, "data"), "--script", script], {stdio: "inherit", timeout: 60000});

    const {page, context, errors} = await open(env, {query: DRIVEN});
    await play(page, toLetters);
    const shots = {};
    for (const k of keys) {
      await page.keyboard.press(k);
      await play(page, "wait 0.01\n");  // the frame a script's key lets pass
    }
    Object.assign(shots, await play(page, "wait 0.5\nscreenshot /shots/word.png\n"));
    await page.keyboard.press("Enter");
    Object.assign(shots, await play(page, "wait 0.01\nwait 3\nscreenshot /shots/result.png\n"));
    for (const name of ["word.png", "result.png"]) {
      const d = await difference(page, shots["/shots/" + name], fs.readFileSync(path.join(dir, name)));
      assert.ok(!d.size && d.mean <= 3 && d.block <= 48, `${name} differs: ${JSON.stringify(d)}`);
    }
    assert.deepStrictEqual(errors, []);
    await context.close();
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
});

test("Tab and the arrows move the focus round the main menu as on the desktop", async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "zorm-focus-"));
  try {
    // The walk up to the main menu, then the focus moved by the browser's keys.
    const toMenu = walk("/shots").split(/^screenshot \/shots\/menu.png$/m)[0].replace(/^screenshot .*$/gm, "");
    const steps = [["Tab", "Tab"], ["ArrowRight", "Right"], ["ArrowDown", "Down"], ["ArrowLeft", "Left"],
                   ["ArrowUp", "Up"], ["ArrowRight", "Right"]];
    const script = path.join(dir, "focus.txt");
    fs.writeFileSync(script, toMenu + "wait 1.5\n" + steps.map(([, k]) => `key ${k}\n`).join("") +
                     `wait 0.5\nscreenshot ${dir}/focus.png\n`);
    execFileSync(path.join(ROOT, "build/zorm"), ["--offscreen", "--fixed-time", EPOCH, "--data-dir",
      path.join(dir, "data"), "--script", script], {stdio: "inherit", timeout: 60000});

    const {page, context, errors} = await open(env, {query: DRIVEN});
    await play(page, toMenu + "wait 1.5\n");
    for (const [k] of steps) {
      await page.keyboard.press(k);
      await play(page, "wait 0.01\n");  // the frame a script's key lets pass
    }
    const shots = await play(page, "wait 0.5\nscreenshot /shots/focus.png\n");
    const d = await difference(page, shots["/shots/focus.png"], fs.readFileSync(path.join(dir, "focus.png")));
    assert.ok(!d.size && d.mean <= 3 && d.block <= 48, `focus.png differs: ${JSON.stringify(d)}`);
    assert.deepStrictEqual(errors, []);
    await context.close();
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
});

test("the day's challenge draws in the page what the desktop draws on that day", async () => {
  const {page, context, errors} = await open(env, {query: DRIVEN});
  const desktop = execFileSync(path.join(ROOT, "build/zorm"), ["--daily-draw", "--fixed-time", EPOCH],
                               {encoding: "utf8", timeout: 30000}).trim();
  const drawn = await page.evaluate(() => zorm.dailyDraw());
  assert.match(drawn, /^\d{8} \d{3}( \d+){6} [a-z]{10}$/);
  assert.strictEqual(drawn, desktop);
  // "Défi du jour" on the menu, then Jouer: the page's play of that day begins.
  await play(page, toMenu() + "wait 1\ntap 868 562\nwait 1\ntap 908 52\nwait 2\n");
  assert.strictEqual(await page.evaluate(() => zorm.storeText("dailyStarted_p1")), drawn.split(" ")[0]);
  assert.deepStrictEqual(errors, []);
  await context.close();
});
