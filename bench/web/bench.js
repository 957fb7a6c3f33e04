// The web build's size and speed, printed as a table (see bench/web/run).
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const {WEB, EPOCH, start, open, play, walk} = require("../../tests/web/harness");

const LOADS = Number(process.env.ZORM_BENCH_LOADS || 7);
const FRAMES = Number(process.env.ZORM_BENCH_FRAMES || 600);

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const mb = (n) => (n / 1e6).toFixed(2) + " MB";

// Every file the service worker keeps is what a first visit downloads.
function downloadBytes() {
  const sw = fs.readFileSync(path.join(WEB, "sw.js"), "utf8");
  const files = JSON.parse(/const FILES = (\[[^\]]*\])/.exec(sw)[1].replace(/\s+/g, " "))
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
  const size = downloadBytes();
  console.log("download (every file of a first visit)");
  for (const r of size.rows.filter((r) => r.raw > 100000))
    console.log(`  ${r.file.padEnd(22)} ${mb(r.raw).padStart(10)} raw ${mb(r.gzip).padStart(10)} gzip ${mb(r.brotli).padStart(10)} brotli`);
  console.log(`  ${"all files".padEnd(22)} ${mb(size.total.raw).padStart(10)} raw ${mb(size.total.gzip).padStart(10)} gzip ${mb(size.total.brotli).padStart(10)} brotli`);

  const env = await start();
  try {
    const loads = [];
    for (let i = 0; i < LOADS; ++i) {
      const {context, firstScreenMs} = await open(env, {query: "no-offline"});
      loads.push(firstScreenMs);
      await context.close();
    }
    console.log(`first screen drawn after page load: median ${median(loads).toFixed(0)} ms ` +
                `(${LOADS} cold loads, min ${Math.min(...loads).toFixed(0)}, max ${Math.max(...loads).toFixed(0)})`);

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
  } finally {
    await env.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
