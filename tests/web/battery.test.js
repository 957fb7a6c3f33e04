// A still screen costs no drawing: the page keeps showing the last frame and
// the game draws again only when something on screen changes.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const {EPOCH, start, play, walk} = require("./harness");

let env;
test.before(async () => { env = await start(); });
test.after(async () => { if (env) await env.close(); });

// Counts the page's WebGL clears and draw calls.
const COUNT_GL = () => {
  window.glCalls = {clear: 0, draw: 0};
  const Ctx = window.WebGLRenderingContext;
  const clear = Ctx.prototype.clear, draw = Ctx.prototype.drawArrays;
  Ctx.prototype.clear = function (...a) { ++window.glCalls.clear; return clear.apply(this, a); };
  Ctx.prototype.drawArrays = function (...a) { ++window.glCalls.draw; return draw.apply(this, a); };
};
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const toMenu = () => walk("/shots").split(/^screenshot \/shots\/menu.png$/m)[0].replace(/^screenshot .*$/gm, "");

test("the still main menu draws no frame, and a screenshot of it still shows it", async () => {
  const ctx = await env.browser.createBrowserContext();
  const page = await ctx.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.evaluateOnNewDocument(COUNT_GL);
  await page.setViewport({width: 1136, height: 720});
  // The page's own frame loop, in real time (not driven).
  await page.goto(env.url + `?no-offline&fixed-time=${EPOCH}`, {waitUntil: "load"});
  await page.evaluate(() => zorm.ready);
  const first = await play(page, toMenu() + "wait 1.5\nscreenshot /shots/a.png\n");
  await sleep(500);
  const before = await page.evaluate(() => ({...window.glCalls}));
  await sleep(1500);
  const after = await page.evaluate(() => ({...window.glCalls}));
  assert.deepStrictEqual([after.clear - before.clear, after.draw - before.draw], [0, 0]);
  // Long after the frame was shown, a screenshot reads it again.
  const again = await play(page, "screenshot /shots/b.png\n");
  assert.ok(Buffer.compare(first["/shots/a.png"], again["/shots/b.png"]) === 0, "the screenshot changed");
  // A tap that changes the screen draws again.
  await play(page, "tap 280 302\nwait 1\n");
  await sleep(200);
  const moved = await page.evaluate(() => ({...window.glCalls}));
  assert.ok(moved.clear > after.clear, "the next screen was not drawn");
  assert.deepStrictEqual(errors, []);
  await ctx.close();
});
