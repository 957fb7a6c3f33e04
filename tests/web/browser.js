// Debian's chromium, headless, WebGL on its software renderer, nothing
// fetched from the network, a fresh profile each time.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const {execFileSync} = require("child_process");
const puppeteer = require("puppeteer-core");

function chromiumPath() {
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch (e) { /* not this one */ }
  }
  throw new Error("no chromium on PATH (scripts/setup installs Debian's)");
}

// Resolves with {browser, close()}; close() also removes the profile.
// `home`: the HOME chromium runs with (where it finds the authorities its user trusts).
async function launch({home = null} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "zorm-chromium-"));
  const args = [
    "--headless=new", `--user-data-dir=${profile}`,
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
    "--disable-quic", "--disable-default-apps", "--disable-extensions", "--no-default-browser-check",
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--enable-webgl", "--ignore-gpu-blocklist",
    "--autoplay-policy=no-user-gesture-required", "--disable-gpu-sandbox",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({executablePath: chromiumPath(), headless: true, args,
                                          ignoreDefaultArgs: ["--headless"], protocolTimeout: 120000,
                                          env: home ? {...process.env, HOME: home} : process.env});
  return {
    browser,
    close: async () => {
      await browser.close().catch(() => {});
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

module.exports = {launch};
