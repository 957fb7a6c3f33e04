// A static web server for build-web/site/ on the loopback address, as any plain
// web server would serve the page (no code of ours runs on the server).
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".png": "image/png",
  ".ttf": "font/ttf", ".txt": "text/plain",
};

// Resolves with {server, url}. `root` is the folder served. With
// `{cacheControl: false}` it sends no Cache-Control, only each file's
// Last-Modified, as many plain servers do (browsers then keep files a while
// in their HTTP cache on their own reckoning). With `{precompressed: true}`
// it sends FILE.br or FILE.gz (made by scripts/web) to a browser that takes
// them, as a server that publishes the site as it is built does. With
// `{sent: []}` it records each answer there: {path, bytes} (the bytes sent).
function serve(root, {cacheControl = true, precompressed = false, sent = null} = {}) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    let file = path.join(base, decodeURIComponent(url.pathname));
    if (!file.startsWith(base + path.sep) && file !== base) {
      res.writeHead(403).end();
      return;
    }
    if (file.endsWith(path.sep)) file = path.join(file, "index.html");
    const accepts = String(req.headers["accept-encoding"] || "");
    let encoding = null;
    if (precompressed) {
      for (const [name, ext] of [["br", ".br"], ["gzip", ".gz"]])
        if (!encoding && accepts.includes(name) && fs.existsSync(file + ext)) encoding = [name, ext];
    }
    fs.readFile(encoding ? file + encoding[1] : file, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      const headers = {"Content-Type": TYPES[path.extname(file)] || "application/octet-stream"};
      if (encoding) headers["Content-Encoding"] = encoding[0];
      if (cacheControl) headers["Cache-Control"] = "no-cache";
      else headers["Last-Modified"] = fs.statSync(file).mtime.toUTCString();
      res.writeHead(200, headers);
      res.end(data);
      if (sent) sent.push({path: url.pathname, bytes: data.length});
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => resolve({server, url: `http://127.0.0.1:${server.address().port}/`}));
  });
}

module.exports = {serve};
