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
