// The web build's size and speed, printed as a table (see bench/web/run).
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const {WEB, EPOCH, start, open, play, walk, serve} = require("../../tests/web/harness");

// Which parts to run: `bench/web/run idle frames` (default: every part; `phone` only when asked).
const PARTS = process.argv.slice(2).length ? process.argv.slice(2) : ["download", "load", "slow", "visit", "idle", "frames"];
// The slow link: 9 Mbit/s down, 40 ms each way, the site sent precompressed.
const SLOW = {offline: false, latency: 80, downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8};
const IDLE_SECONDS = Number(process.env.ZORM_BENCH_IDLE_SECONDS || 5);

const LOADS = Number(process.env.ZORM_BENCH_LOADS || 7);
const FRAMES = Number(process.env.ZORM_BENCH_FRAMES || 600);

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const mb = (n) => (n / 1e6).toFixed(2) + " MB";

// CPU seconds used so far by the browser and every process it started
// (renderer, GPU, utilities), from /proc.
function browserCpuSeconds(rootPid) {
  const tick = 100;  // USER_HZ on Linux
  const stats = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const text = fs.readFileSync(`/proc/${name}/stat`, "utf8");
      const fields = text.slice(text.lastIndexOf(")") + 2).split(" ");
      stats.set(Number(name), {ppid: Number(fields[1]), cpu: (Number(fields[11]) + Number(fields[12])) / tick});
    } catch (e) { /* gone meanwhile */ }
  }
  const family = new Set([rootPid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, s] of stats) if (!family.has(pid) && family.has(s.ppid)) { family.add(pid); grew = true; }
  }
  let cpu = 0;
  for (const pid of family) cpu += stats.get(pid) ? stats.get(pid).cpu : 0;
  return cpu;
}

// The WebGL calls a page makes: clears and draw calls, counted in the page.
const COUNT_GL = () => {
  window.zormGlCalls = {clear: 0, draw: 0};
  for (const Ctx of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!Ctx) continue;
    const clear = Ctx.prototype.clear, draw = Ctx.prototype.drawArrays;
    Ctx.prototype.clear = function (...a) { ++window.zormGlCalls.clear; return clear.apply(this, a); };
    Ctx.prototype.drawArrays = function (...a) { ++window.zormGlCalls.draw; return draw.apply(this, a); };
  }
};

// A screen left still for IDLE_SECONDS in real time: CPU of the whole
// browser per second of wall time, clears and draw calls per second.
async function idle(env, label, page) {
  const pid = env.browser.process().pid;
  const before = await page.evaluate(() => ({...window.zormGlCalls}));
  const cpu0 = browserCpuSeconds(pid), t0 = Date.now();
  await new Promise((resolve) => setTimeout(resolve, IDLE_SECONDS * 1000));
  const cpu1 = browserCpuSeconds(pid), t1 = Date.now();
  const after = await page.evaluate(() => ({...window.zormGlCalls}));
  const wall = (t1 - t0) / 1000;
  const line = `${label}: ${((cpu1 - cpu0) / wall).toFixed(3)} cores, ` +
               `${((after.clear - before.clear) / wall).toFixed(1)} clears/s, ` +
               `${((after.draw - before.draw) / wall).toFixed(1)} draw calls/s (${wall.toFixed(1)} s)`;
  console.log(line);
}

// Every file the service worker keeps is what a first visit downloads: with
// `doubled`, a high-density screen's (the later part with the 2x pictures).
function downloadBytes(doubled = false) {
  const sw = fs.readFileSync(path.join(WEB, "sw.js"), "utf8");
  const list = (name) => JSON.parse(new RegExp(`const ${name} = (\\[[^\\]]*\\])`).exec(sw)[1].replace(/\s+/g, " "));
  const twice = list("DOUBLED");
  const files = list("FILES")
    .map((f) => (!doubled ? f : f === "zorm-more.json" ? twice[0] : f === "zorm-more.data" ? twice[1] : f))
    .map((f) => (f === "./" ? "index.html" : f)).filter((f, i, all) => all.indexOf(f) === i).concat(["sw.js"]);
  const rows = files.map((f) => {
    const data = fs.readFileSync(path.join(WEB, f));
    return {file: f, raw: data.length, gzip: zlib.gzipSync(data, {level: 9}).length,
            brotli: zlib.brotliCompressSync(data, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}).length};
  });
  const total = rows.reduce((t, r) => ({raw: t.raw + r.raw, gzip: t.gzip + r.gzip, brotli: t.brotli + r.brotli}),
                            {raw: 0, gzip: 0, brotli: 0});
  return {rows, total};
}

(async () => {
  if (PARTS.includes("download")) {
  for (const [doubled, who] of [[false, "a plain screen"], [true, "a high-density screen (2x pictures)"]]) {
    const size = downloadBytes(doubled);
    console.log(`download (every file of a first visit, ${who})`);
    for (const r of size.rows.filter((r) => r.raw > 100000))
      console.log(`  ${r.file.padEnd(22)} ${mb(r.raw).padStart(10)} raw ${mb(r.gzip).padStart(10)} gzip ${mb(r.brotli).padStart(10)} brotli`);
    console.log(`  ${"all files".padEnd(22)} ${mb(size.total.raw).padStart(10)} raw ${mb(size.total.gzip).padStart(10)} gzip ${mb(size.total.brotli).padStart(10)} brotli`);
  }
  }

  const env = await start();
  try {
    if (PARTS.includes("load")) {
    const loads = [];
    for (let i = 0; i < LOADS; ++i) {
      const {context, firstScreenMs} = await open(env, {query: "no-offline"});
      loads.push(firstScreenMs);
      await context.close();
    }
    console.log(`first screen drawn after page load: median ${median(loads).toFixed(0)} ms ` +
                `(${LOADS} cold loads, min ${Math.min(...loads).toFixed(0)}, max ${Math.max(...loads).toFixed(0)})`);
    }

    if (PARTS.includes("slow")) {
      const site = await serve(WEB, {precompressed: true});
      const ctx = await env.browser.createBrowserContext();
      const page = await ctx.newPage();
      const cdp = await page.createCDPSession();
      await cdp.send("Network.enable");
      await cdp.send("Network.emulateNetworkConditions", SLOW);
      let bytes = 0;
      cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
      await page.setViewport({width: 1136, height: 720});
      await page.goto(site.url + "?no-offline", {waitUntil: "load", timeout: 120000});
      const ms = await page.evaluate(() => zorm.ready);
      console.log(`first screen on 9 Mbit/s (80 ms round trip, brotli): ${(ms / 1000).toFixed(2)} s, ` +
                  `${mb(bytes)} transferred before it`);
      await ctx.close();
      await new Promise((resolve) => site.server.close(resolve));
    }

    if (PARTS.includes("visit")) {
      // A first visit with offline play: every byte the server sends until
      // the service worker holds the game (brotli where the browser takes it).
      const sent = [];
      const site = await serve(WEB, {precompressed: true, sent});
      const ctx = await env.browser.createBrowserContext();
      const page = await ctx.newPage();
      await page.setViewport({width: 1136, height: 720});
      await page.goto(site.url, {waitUntil: "load", timeout: 120000});
      await page.evaluate(() => zorm.ready);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const total = sent.reduce((t, s) => t + s.bytes, 0);
      const big = sent.filter((s) => s.bytes > 100000).map((s) => `${s.path} ${mb(s.bytes)}`).join(", ");
      console.log(`first visit with offline play (brotli): ${mb(total)} sent in ${sent.length} answers (${big})`);
      await ctx.close();
      await new Promise((resolve) => site.server.close(resolve));
    }

    if (PARTS.includes("idle")) {
      // A blank page, for comparison; then the main menu and a numbers round
      // waiting for the player, in real time (the first start's steps played
      // by the script hook, then the page's own frame loop).
      const blank = await env.browser.createBrowserContext();
      const bp = await blank.newPage();
      await bp.evaluateOnNewDocument(COUNT_GL);
      await bp.setViewport({width: 1136, height: 720});
      await bp.goto("about:blank");
      await idle(env, "idle, a blank page", bp);
      await blank.close();
      const ctx = await env.browser.createBrowserContext();
      const page = await ctx.newPage();
      await page.evaluateOnNewDocument(COUNT_GL);
      await page.setViewport({width: 1136, height: 720});
      await page.goto(env.url + `?no-offline&fixed-time=${EPOCH}`, {waitUntil: "load"});
      await page.evaluate(() => zorm.ready);
      const lines = walk("/shots").split("\n");
      const cut = (shot) => lines.slice(0, lines.findIndex((l) => l === `screenshot /shots/${shot}`))
        .filter((l) => !/^screenshot /.test(l)).join("\n") + "\n";
      await play(page, cut("menu.png"));
      await new Promise((resolve) => setTimeout(resolve, 1000));
      await idle(env, "idle, the main menu still", page);
      const numbersSteps = lines.slice(lines.indexOf("screenshot /shots/menu.png") + 1,
                                       lines.indexOf("screenshot /shots/numbers.png"))
        .filter((l) => !/^screenshot /.test(l)).join("\n") + "\n";
      await play(page, numbersSteps);
      await idle(env, "idle, a numbers round waiting (its clock running)", page);
      await ctx.close();
    }

    if (PARTS.includes("phone")) {
      // The smallest text and button of each screen of the walk on three
      // phones held sideways (CSS pixels: what a finger and an eye meet).
      const steps = walk("/shots").split("\n");
      for (const [w, h] of [[844, 390], [932, 430], [740, 360]]) {
        const {page, context} = await open(env, {width: w, height: h, scale: 3, touch: true,
                                                 query: `driven&no-offline&fixed-time=${EPOCH}`});
        let chunk = [];
        console.log(`phone ${w} x ${h} at 3 device pixels a CSS pixel (aims: text 12, button 44 x 44):`);
        for (const line of steps) {
          const m = /^screenshot \/shots\/(\S+)\.png$/.exec(line);
          if (!m) {
            chunk.push(line);
            continue;
          }
          await play(page, chunk.join("\n") + "\n");
          chunk = [];
          const [textPx, text, bw, bh, button] = await page.evaluate(() => {
            const p = _zorm_smallest_sizes();
            const fields = UTF8ToString(p).split("\t");
            _free(p);
            // The game measures in CSS pixels already.
            return [Number(fields[0]), fields[1], Number(fields[2]), Number(fields[3]), fields[4]];
          });
          console.log(`  ${m[1].padEnd(16)} text ${textPx.toFixed(1).padStart(5)} px ("${text.slice(0, 24)}"), ` +
                      `button ${bw.toFixed(0)} x ${bh.toFixed(0)} px (${button || "unnamed"})`);
        }
        await context.close();
      }
    }

    if (PARTS.includes("frames")) {
    // Busy screens: the rounds' boards, reached by the walk's own steps.
    const steps = walk("/shots");
    const upTo = (shot) => steps.split(new RegExp(`^screenshot /shots/${shot}$`, "m"))[0];
    for (const [label, shot] of [["numbers round, board shown", "numbers.png"], ["letters round, letters falling", "letters.png"]]) {
      const {page, context} = await open(env, {query: `driven&no-offline&fixed-time=${EPOCH}`});
      await play(page, upTo(shot));
      await page.evaluate((n) => zorm.timeFrames(n), 60);  // warm up
      const whole = await page.evaluate((n) => zorm.timeFrames(n, true), FRAMES);
      const module = await page.evaluate((n) => zorm.timeFrames(n, false), FRAMES);
      console.log(`frame time, ${label}: ${(whole / FRAMES).toFixed(2)} ms rasterised to the end by swiftshader, ` +
                  `${(module / FRAMES).toFixed(2)} ms in the module (${FRAMES} frames at 1136 x 720)`);
      await context.close();
    }
    }
  } finally {
    await env.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
