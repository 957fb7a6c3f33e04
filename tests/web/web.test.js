// The game in headless chromium: the walk against the desktop's offscreen
// screenshots, a reload keeping the profile, touch input, a phone's screen.
"use strict";
const test = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {execFileSync} = require("child_process");
const {ROOT, EPOCH, start, open, play, walk} = require("./harness");

let env;
test.before(async () => { env = await start(); });
test.after(async () => { if (env) await env.close(); });

// How two PNG frames of the same size differ, measured in the page: the mean
// difference per channel (0..255) and the share of pixels off by more than 48
// in some channel.
async function difference(page, a, b) {
  return page.evaluate(async (pa, pb) => {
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
    let sum = 0, off = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(x.data[i + k] - y.data[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 48) ++off;
    }
    const n = x.width * x.height;
    return {mean: sum / (3 * n), off: off / n};
  }, Array.from(a), Array.from(b));
}

test("the walk plays in the page as on the desktop, screen for screen", async () => {
  const desktopDir = fs.mkdtempSync(path.join(os.tmpdir(), "zorm-walk-"));
  try {
    const scriptFile = path.join(desktopDir, "walk.txt");
    fs.writeFileSync(scriptFile, walk(desktopDir));
    execFileSync(path.join(ROOT, "build/zorm"), ["--offscreen", "--fixed-time", EPOCH, "--data-dir",
      path.join(desktopDir, "data"), "--script", scriptFile], {stdio: "inherit", timeout: 120000});

    const {page, context, errors} = await open(env, {query: `driven&no-offline&fixed-time=${EPOCH}`});
    const shots = await play(page, walk("/shots"));
    const names = Object.keys(shots).map((p) => path.basename(p));
    assert.deepStrictEqual(names, ["splash.png", "profile.png", "menu.png", "numbers.png", "numbers-line.png",
      "numbers-result.png", "letters.png", "letters-word.png", "letters-result.png"]);
    const failures = [];
    for (const name of names) {
      const web = shots["/shots/" + name];
      fs.writeFileSync(path.join(desktopDir, "web-" + name), web);
      const d = await difference(page, web, fs.readFileSync(path.join(desktopDir, name)));
      // Texts are drawn by another rasteriser: small shifts along every glyph's edge, never a moved or missing thing.
      if (d.size || d.mean > 3 || d.off > 0.025) failures.push(`${name}: ${JSON.stringify(d)}`);
    }
    assert.deepStrictEqual(errors, []);
    assert.deepStrictEqual(failures, [], `screens differ (both sets kept in ${desktopDir})`);
    await context.close();
  } catch (e) {
    console.error(`zorm web test: the desktop and web screenshots are in ${desktopDir}`);
    throw e;
  }
});
