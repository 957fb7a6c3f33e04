// What the browser test and the benchmark share: the page served from
// build-web/site/, Debian's chromium, a page opened at a viewport, the walk.
"use strict";
const fs = require("fs");
const path = require("path");
const {serve} = require("./serve");
const {launch} = require("./browser");

const ROOT = path.resolve(__dirname, "../..");
const WEB = path.join(ROOT, "build-web", "site");
const EPOCH = "1700000000";

// Starts the server and the browser once; returns {url, browser, close()}.
// `serve` is kept for a test that needs a server of its own.
async function start() {
  if (!fs.existsSync(path.join(WEB, "zorm.wasm"))) throw new Error("no build-web/site/zorm.wasm: run scripts/web first");
  const {server, url} = await serve(WEB);
  const chromium = await launch();
  return {
    url,
    browser: chromium.browser,
    close: async () => {
      await chromium.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// Opens the page in a fresh context (its own IndexedDB) or in `context`.
// `query` is added to the address; resolves with {page, context, errors} once
// the first screen is drawn.
async function open(env, {width = 1136, height = 720, query = "", context = null, touch = false, scale = 1} = {}) {
  const ctx = context || await env.browser.createBrowserContext();
  const page = await ctx.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => {
    if (/^missing: |^cannot decode the sound /.test(m.text())) errors.push(m.text());
  });
  await page.setViewport({width, height, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch});
  await page.goto(env.url + (query ? "?" + query : ""), {waitUntil: "load"});
  const firstScreenMs = await page.evaluate(() => zorm.ready);
  return {page, context: ctx, errors, firstScreenMs};
}

// Plays a script of steps in the page; resolves with the screenshots by name (PNG bytes).
async function play(page, script) {
  const result = await page.evaluate(async (text) => {
    const r = await zorm.runScript(text);
    const shots = {};
    for (const [name, bytes] of Object.entries(r.shots)) shots[name] = Array.from(bytes);
    return {error: r.error, shots};
  }, script);
  if (result.error) throw new Error("the script stopped: " + result.error);
  const shots = {};
  for (const [name, bytes] of Object.entries(result.shots)) shots[name] = Buffer.from(bytes);
  return shots;
}

// The walk's steps, with its screenshots written into `dir`.
function walk(dir) {
  return fs.readFileSync(path.join(__dirname, "walk.txt"), "utf8")
    .replace(/^screenshot\s+(\S+)/gm, (_, name) => `screenshot ${dir}/${name}`);
}

module.exports = {ROOT, WEB, EPOCH, start, open, play, walk, serve};
