// A first visit on a slow link: the first screen comes with the few files it
// needs; the rest of the game (zorm-more.data) comes behind it, and the
// loading screen keeps its hourglass until it has arrived.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const {EPOCH, start, play, walk} = require("./harness");

let env;
test.before(async () => { env = await start(); });
test.after(async () => { if (env) await env.close(); });

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const TO_MENU = walk("/shots").split(/^screenshot \/shots\/menu.png$/m)[0].replace(/^screenshot .*$/gm, "");
// The same from the introduction on (after the splash's next button).
const INTRO_TO_MENU = TO_MENU.split("\n").slice(TO_MENU.split("\n").findIndex((l) => /^tap 908 52/.test(l)) + 1).join("\n");
const shownScreen = (page) => page.evaluate(() => {
  const p = _zorm_shown_screen();
  const name = UTF8ToString(p);
  _free(p);
  return name;
});
// A click on the next button of the loading screens, away from its centre (908, 52).
const clickNext = async (page) => {
  const [x, y] = await page.evaluate(() => zorm.pageAt(908 + 14, 52 - 10));
  await page.mouse.click(x, y);
};

// Opens the page (its own frame loop, in real time) with the rest of the game held back.
async function openHeld(ctx) {
  const page = await ctx.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => {
    if (/^missing: |^cannot decode the sound |cannot read the picture/.test(m.text())) errors.push(m.text());
  });
  const held = [];
  await page.setRequestInterception(true);
  page.on("request", (r) => (/zorm-more\.data$/.test(new URL(r.url()).pathname) ? held.push(r) : r.continue()));
  await page.setViewport({width: 1136, height: 720});
  await page.goto(env.url + `?no-offline&fixed-time=${EPOCH}`, {waitUntil: "load"});
  await page.evaluate(() => zorm.ready);
  return {page, errors, release: () => held.splice(0).forEach((r) => r.continue())};
}

test("the first screen shows before the rest of the game arrives; its hourglass waits for it, then the game goes on", async () => {
  const ctx = await env.browser.createBrowserContext();
  try {
    // A first start (the splash), then a returning player's (the tip).
    for (const [first, next] of [["Splash2Scene", "IntroScene"], ["TipsScene", null]]) {
      const {page, errors, release} = await openHeld(ctx);
      assert.strictEqual(await shownScreen(page), first);
      // Nothing on the first screen was drawn without its picture.
      assert.deepStrictEqual(await page.evaluate(() => Module.zormPicturesEarly || []), []);
      // Without the rest, the next button is not there: a click on its place leads nowhere.
      await sleep(1500);
      await clickNext(page);
      await sleep(500);
      assert.strictEqual(await shownScreen(page), first);
      release();
      await page.evaluate(() => zorm.arrived);
      if (next) {
        await sleep(800);  // the button pops in
        await clickNext(page);
        await page.waitForFunction((n) => {
          const p = _zorm_shown_screen();
          const name = UTF8ToString(p);
          _free(p);
          return name === n;
        }, {timeout: 10000}, next);
        // On to the main menu, which saves the new profile: the next visit starts with the tip.
        await play(page, INTRO_TO_MENU + "until MainMenuScene 10\n");
        await page.evaluate(() => zorm.whenSaved());
      } else {
        await play(page, "wait 0.5\ntap 908 52\nwait 0.4\ntap 908 52\nwait 0.4\ntap 908 52\nuntil MainMenuScene 10\n");
      }
      assert.deepStrictEqual(errors, []);
      await page.close();
    }
  } finally {
    await ctx.close();
  }
});

// How much fine detail a PNG frame holds: the mean square difference between
// neighbouring pixels (a blurred edge spreads the same step over more pixels,
// in smaller and so less squared steps), and how far it is from another
// frame of the same screen (the largest mean difference over 24 x 24 blocks:
// a picture shown at the wrong size or place moves whole blocks).
async function detail(page, a, b) {
  return page.evaluate(async (pa, pb) => {
    const pixels = async (bytes) => {
      const bitmap = await createImageBitmap(new Blob([new Uint8Array(bytes)], {type: "image/png"}));
      const c = new OffscreenCanvas(bitmap.width, bitmap.height);
      const g = c.getContext("2d");
      g.drawImage(bitmap, 0, 0);
      return g.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = [await pixels(pa), await pixels(pb)];
    const fine = (im) => {
      let sum = 0;
      for (let row = 0; row < im.height; ++row)
        for (let col = 1; col < im.width; ++col)
          for (let c = 0; c < 3; ++c) {
            const i = (row * im.width + col) * 4 + c;
            sum += (im.data[i] - im.data[i - 4]) ** 2;
          }
      return sum / (3 * (im.width - 1) * im.height);
    };
    const B = 24, bw = Math.ceil(x.width / B), bh = Math.ceil(x.height / B);
    const blocks = new Float64Array(bw * bh);
    for (let row = 0; row < x.height; ++row)
      for (let col = 0; col < x.width; ++col)
        for (let c = 0; c < 3; ++c) {
          const i = (row * x.width + col) * 4 + c;
          blocks[Math.floor(row / B) * bw + Math.floor(col / B)] += (x.data[i] - y.data[i]) / 3;
        }
    let block = 0;
    for (const v of blocks) block = Math.max(block, Math.abs(v) / (B * B));
    return {a: fine(x), b: fine(y), block, size: [x.width, x.height, y.width, y.height]};
  }, Array.from(a), Array.from(b));
}

test("a high-density screen gets the pictures drawn at 2 pixels a point, a plain one the plain pictures, never both", async () => {
  const shots = {};
  for (const [scale, pictures, wanted] of [[1, "", "zorm-more"], [3, "", "zorm-more-2x"], [3, "&pictures=1x", "zorm-more"]]) {
    const ctx = await env.browser.createBrowserContext();
    try {
      const page = await ctx.newPage();
      const errors = [];
      page.on("pageerror", (e) => errors.push(e.message));
      page.on("console", (m) => {
        if (/^missing: |cannot read the picture/.test(m.text())) errors.push(m.text());
      });
      const asked = [];
      page.on("request", (r) => {
        const m = /\/(zorm-more[^/]*)\.(data|json)$/.exec(new URL(r.url()).pathname);
        if (m) asked.push(m[1]);
      });
      await page.setViewport({width: 1136, height: 720, deviceScaleFactor: scale});
      await page.goto(env.url + `?driven&no-offline&fixed-time=${EPOCH}${pictures}`, {waitUntil: "load"});
      await page.evaluate(() => zorm.ready);
      const played = await play(page, TO_MENU + "screenshot /shots/menu.png\n");
      assert.deepStrictEqual([...new Set(asked)], [wanted], `device pixel ratio ${scale}${pictures}`);
      assert.deepStrictEqual(errors, []);
      shots[`${scale}${pictures}`] = played["/shots/menu.png"];
    } finally {
      await ctx.close();
    }
  }
  // The same main menu at 3 device pixels a CSS pixel, with either set: the
  // doubles stand where the plain pictures do, with more detail.
  const ctx = await env.browser.createBrowserContext();
  try {
    const page = await ctx.newPage();
    await page.goto("about:blank");
    const d = await detail(page, shots["3"], shots["3&pictures=1x"]);
    assert.deepStrictEqual(d.size, [3408, 2160, 3408, 2160]);
    assert.ok(d.block < 20, `the 2x menu differs from the 1x one by ${d.block.toFixed(1)} in a block`);
    assert.ok(d.a > 1.2 * d.b, `detail: ${d.a.toFixed(2)} with the doubles, ${d.b.toFixed(2)} without`);
  } finally {
    await ctx.close();
  }
});
