// A TLS front as a deployment puts one before zorm-server: Debian's nginx
// running the project's sample configuration (packaging/nginx-zorm.conf), on a
// free loopback port, with an authority and a certificate for "localhost" made
// by openssl here. The browser is told to trust that authority the way a
// player's system is: an NSS certificate database in the HOME it runs with,
// where chromium on Linux looks for the authorities a user added.
"use strict";
const fs = require("fs");
const net = require("net");
const path = require("path");
const {execFileSync, spawn} = require("child_process");

const ROOT = path.resolve(__dirname, "../..");

function run(dir, program, args) {
  execFileSync(program, args, {cwd: dir, stdio: ["ignore", "ignore", "pipe"]});
}

// The authority, and the certificate it signs for localhost.
function makeCertificates(dir) {
  const key = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"];
  run(dir, "openssl", ["req", "-x509", ...key, "-keyout", "authority.key", "-out", "authority.pem", "-days", "2",
    "-subj", "/CN=ZORM test authority", "-addext", "basicConstraints=critical,CA:TRUE",
    "-addext", "keyUsage=critical,keyCertSign"]);
  fs.writeFileSync(path.join(dir, "localhost.ext"), "subjectAltName=DNS:localhost\n");
  run(dir, "openssl", ["req", ...key, "-keyout", "localhost.key", "-out", "localhost.csr", "-subj", "/CN=localhost"]);
  run(dir, "openssl", ["x509", "-req", "-in", "localhost.csr", "-CA", "authority.pem", "-CAkey", "authority.key",
    "-CAcreateserial", "-days", "2", "-out", "localhost.pem", "-extfile", "localhost.ext"]);
}

// A HOME whose NSS database trusts the authority for web sites; returns its path.
function trustingHome(dir) {
  const home = path.join(dir, "home");
  const db = path.join(home, ".pki", "nssdb");
  fs.mkdirSync(db, {recursive: true});
  run(dir, "certutil", ["-d", `sql:${db}`, "-N", "--empty-password"]);
  run(dir, "certutil", ["-d", `sql:${db}`, "-A", "-t", "C,,", "-n", "ZORM test authority",
    "-i", path.join(dir, "authority.pem")]);
  return home;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.once("error", reject);
    s.listen(0, "127.0.0.1", () => {
      const port = s.address().port;
      s.close(() => resolve(port));
    });
  });
}

// The sample configuration, its addresses and certificates the test's.
function sample(dir, port, serverPort) {
  return fs.readFileSync(path.join(ROOT, "packaging/nginx-zorm.conf"), "utf8")
    .replace(/listen 443/, `listen 127.0.0.1:${port}`)
    .replace(/server_name zorm\.example;/, "server_name localhost;")
    .replace("/etc/letsencrypt/live/zorm.example/fullchain.pem", path.join(dir, "localhost.pem"))
    .replace("/etc/letsencrypt/live/zorm.example/privkey.pem", path.join(dir, "localhost.key"))
    .replace(/127\.0\.0\.1:8080/g, `127.0.0.1:${serverPort}`);
}

function nginxPath() {
  for (const p of ["/usr/sbin/nginx", "/usr/bin/nginx"]) if (fs.existsSync(p)) return p;
  return "nginx";
}

// Starts nginx on `port` (from freePort()) before 127.0.0.1:`serverPort`;
// resolves once it takes connections with {close(), log()}.
async function startFront(dir, port, serverPort) {
  const conf = [
    "daemon off;", "master_process off;", "worker_processes 1;", `pid ${dir}/nginx.pid;`,
    `error_log ${dir}/error.log info;`, "events { worker_connections 256; }", "http {", "  access_log off;",
    ...["client_body", "proxy", "fastcgi", "uwsgi", "scgi"].map((t) => `  ${t}_temp_path ${dir}/${t};`),
    sample(dir, port, serverPort), "}",
  ].join("\n");
  fs.writeFileSync(path.join(dir, "nginx.conf"), conf);
  const nginx = spawn(nginxPath(), ["-p", dir, "-c", path.join(dir, "nginx.conf"), "-e", path.join(dir, "error.log")],
                      {stdio: "ignore"});
  let exited = false;
  nginx.on("exit", () => { exited = true; });
  const log = () => { try { return fs.readFileSync(path.join(dir, "error.log"), "utf8"); } catch (e) { return ""; } };
  const until = Date.now() + 10000;
  for (;;) {
    if (exited) throw new Error("nginx stopped: " + log());
    const up = await new Promise((resolve) => {
      const s = net.connect(port, "127.0.0.1", () => { s.destroy(); resolve(true); });
      s.on("error", () => resolve(false));
    });
    if (up) break;
    if (Date.now() > until) throw new Error("nginx did not start: " + log());
    await new Promise((r) => setTimeout(r, 50));
  }
  return {
    log,
    close: () => new Promise((resolve) => {
      if (exited) return resolve();
      nginx.once("exit", resolve);
      nginx.kill("SIGTERM");
    }),
  };
}

module.exports = {makeCertificates, trustingHome, freePort, startFront};
