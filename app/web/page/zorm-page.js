// The page around the game's module: loading bar, saved game in IndexedDB,
// the game's fonts as web fonts, the service worker, one tab playing at a
// time, the notices (progress not kept, save failed, new version), and
// window.zorm, the hooks a player's browser never needs but the tests and
// benchmarks use.
"use strict";
(function () {
  const query = new URLSearchParams(location.search);
  const args = [];
  if (query.has("fixed-time")) args.push("--fixed-time", query.get("fixed-time"));
  if (query.has("driven")) args.push("--driven");
  // An invitation to a connected duo: "…/#duo=CODE" joins that room once the
  // game reaches its main menu; the fragment is taken off the address, so that
  // a reload does not join again.
  const invitation = /(?:^#|&)duo=([A-Za-z0-9 -]{1,16})(?:&|$)/.exec(location.hash);
  if (invitation) {
    args.push("--duo-join", invitation[1]);
    history.replaceState(null, "", location.pathname + location.search);
  }
  const FONTS = ["Thonburi", "Thonburi-Bold"];  // fonts/NAME.ttf, the game's two faces
  // A phone held upright is asked to turn; the game waits meanwhile.
  const UPRIGHT = "(orientation: portrait) and (max-width: 900px)";
  const LOCK = "zorm-game";  // held by the one tab that plays
  const CHANNEL = "zorm-game";

  const $ = (id) => document.getElementById(id);
  const loading = $("loading");
  const fill = loading.querySelector(".fill");
  const failed = $("failed");
  const fail = (text) => {
    failed.textContent = text;
    failed.style.display = "flex";
  };
  const live = $("zorm-live");

  // A notice at the top of the screen, said once by a screen reader too; an
  // action button when `action` is given. Each kind is shown once per visit.
  const noticesShown = new Set();
  const notice = (kind, text, action, onAction) => {
    if (noticesShown.has(kind)) return;
    noticesShown.add(kind);
    const box = document.createElement("div");
    box.className = "notice";
    box.dataset.kind = kind;
    box.setAttribute("role", "status");
    const words = document.createElement("span");
    words.textContent = text;
    box.appendChild(words);
    if (action) {
      const button = document.createElement("button");
      button.textContent = action;
      button.addEventListener("click", onAction);
      box.appendChild(button);
    }
    const close = document.createElement("button");
    close.className = "close";
    close.setAttribute("aria-label", "Fermer");
    close.textContent = "\u00d7";
    close.addEventListener("click", () => box.remove());
    box.appendChild(close);
    $("notices").appendChild(box);
    if (!action) setTimeout(() => box.remove(), 8000);
  };

  // Saving: each flush asks for a copy of the store's folder to IndexedDB; a
  // flush counts as saved once a copy started after it has completed. A copy
  // that fails is said once, then tried again later and later (up to a minute).
  let asked = 0, saved = 0, copying = false, waiters = [], retryMs = 0, retryTimer = 0;
  let storage = true;   // IndexedDB is there
  let playing = true;   // this tab plays (another tab may take the game)
  const copy = () => {
    if (copying || retryTimer) return;
    if (saved >= asked || !storage || !playing) {
      if (saved >= asked) {
        waiters.forEach((w) => w());
        waiters = [];
      }
      return;
    }
    copying = true;
    const target = asked;
    FS.syncfs(false, (err) => {
      copying = false;
      if (err) {
        console.error("zorm: the saved game did not reach IndexedDB", err);
        notice("save-failed", "La partie n'a pas pu être enregistrée sur cet appareil. Nouvel essai plus tard.");
        retryMs = Math.min(retryMs ? retryMs * 2 : 1000, 60000);
        retryTimer = setTimeout(() => { retryTimer = 0; copy(); }, retryMs);
        return;
      }
      saved = target;
      retryMs = 0;
      setTimeout(copy, 0);
    });
  };

  let firstFrame;
  const ready = new Promise((resolve) => { firstFrame = resolve; });

  // The files that the first screens do not need (zorm-more.data, listed by
  // zorm-more.json), fetched once the first screen shows; tried again later
  // and later when the network fails. A high-density screen (2 device pixels
  // or so a CSS pixel) gets the version whose pictures are drawn at 2 pixels
  // a point instead, zorm-more-2x: never both. (?pictures=1x or 2x chooses.)
  const PICTURES = /^[12]x$/.test(query.get("pictures") || "") ? query.get("pictures")
    : (window.devicePixelRatio || 1) >= 1.5 ? "2x" : "1x";
  const MORE = PICTURES === "2x" ? "zorm-more-2x" : "zorm-more";
  const later = {index: null, waiting: new Set(), started: false, retryMs: 0};
  later.done = new Promise((resolve) => { later.arrived = resolve; });
  const fetchLater = () => {
    if (later.started) return;
    later.started = true;
    fetch(MORE + ".data").then((r) => {
      if (!r.ok) throw new Error(MORE + ".data: " + r.status);
      return r.arrayBuffer();
    }).then((buffer) => {
      const bytes = new Uint8Array(buffer);
      if (bytes.length !== later.index.bytes) throw new Error(MORE + ".data: " + bytes.length + " bytes");
      for (const f of later.index.files) FS.writeFile(f.path, bytes.subarray(f.offset, f.offset + f.size));
      later.waiting.clear();
      later.arrived();
    }).catch((err) => {
      console.warn("zorm: the rest of the game did not arrive; trying again", err);
      later.started = false;
      later.retryMs = Math.min(later.retryMs ? later.retryMs * 2 : 1000, 30000);
      setTimeout(fetchLater, later.retryMs);
    });
  };

  // Leaving: the game ended (back on the main menu). The page goes back to
  // what came before it; where there is nothing before, it says so and offers
  // to play again.
  let leaving = false;
  const leave = (fromBack) => {
    if (leaving) return;
    leaving = true;
    const closed = $("closed");
    setTimeout(() => { if (!document.hidden) closed.style.display = "flex"; }, 400);
    // The back key came from the browser's back (we stand on our first entry),
    // or from Escape (one entry further); our two entries alone: nothing before.
    if (history.length > 2) history.go(fromBack ? -1 : -2);
  };

  window.Module = {
    canvas: $("canvas"),
    arguments: args,
    preRun: [() => {
      // The saved game: IndexedDB, read back before the game starts. Without
      // it (some private windows, a blocked site) the game plays on, saving
      // nowhere, and says so once.
      FS.mkdir("/data");
      storage = typeof indexedDB !== "undefined" && indexedDB !== null;
      if (storage) {
        try {
          FS.mount(IDBFS, {}, "/data");
        } catch (e) {
          storage = false;
        }
      }
      if (storage) {
        addRunDependency("zorm-saved-game");
        FS.syncfs(true, (err) => {
          if (err) {
            console.error("zorm: the saved game cannot be read", err);
            storage = false;
          }
          if (!storage) noStorage();
          removeRunDependency("zorm-saved-game");
        });
      } else {
        noStorage();
      }
      // The rest of the game's files come behind the first screen: their index
      // first, so that the game knows them (each file stands empty until the
      // rest arrives) and the size of every picture.
      addRunDependency("zorm-later-index");
      fetch(MORE + ".json").then((r) => {
        if (!r.ok) throw new Error(MORE + ".json: " + r.status);
        return r.json();
      }).then((index) => {
        later.index = index;
        for (const f of index.files) {
          FS.mkdirTree(f.path.replace(/\/[^/]*$/, ""));
          FS.writeFile(f.path, new Uint8Array(0));
          later.waiting.add(f.path);
        }
        removeRunDependency("zorm-later-index");
      }).catch((err) => { fail("Le jeu n'a pas pu être chargé. Rechargez la page."); console.error(err); });
      // The fonts: one download serves the browser's text and the game's files.
      addRunDependency("zorm-fonts");
      FS.mkdirTree("/assets/fonts");
      Promise.all(FONTS.map(async (name) => {
        const bytes = await (await fetch("fonts/" + name + ".ttf")).arrayBuffer();
        FS.writeFile("/assets/fonts/" + name + ".ttf", new Uint8Array(bytes));
        const face = new FontFace("zorm-" + name, bytes);
        document.fonts.add(await face.load());
      })).then(() => removeRunDependency("zorm-fonts"),
               (err) => { fail("Les polices du jeu n'ont pas pu être chargées."); console.error(err); });
    }],
    setStatus: (text) => {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + "%";
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: () => fail("Le jeu s'est arrêté. Rechargez la page."),
    zormFontFamily: (path) => {
      const name = path.replace(/^.*\//, "").replace(/\.ttf$/i, "");
      return FONTS.includes(name) ? '"zorm-' + name + '"' : "sans-serif";
    },
    zormPersist: () => {
      asked += 1;
      copy();
    },
    zormFirstFrame: () => {
      loading.style.display = "none";
      firstFrame(performance.now());  // since the page's navigation started
      fetchLater();
    },
    // The files still on their way, and when one has arrived.
    zormArriving: (path) => later.waiting.has(path),
    zormArrived: (path) => (later.waiting.has(path) ? later.done : Promise.resolve()),
    zormAllArrived: () => later.waiting.size === 0,
    // A picture's width and height, from the index (null for a file that is not a picture of the game).
    zormPictureSize: (path) => (later.index && later.index.pictures[path]) || null,
    zormFullscreen: () => {
      if (document.fullscreenElement) document.exitFullscreen();
      else document.documentElement.requestFullscreen({navigationUI: "hide"}).catch(() => {});
    },
    zormUprightQuery: UPRIGHT,
    zormUpright: (upright) => { $("rotate").style.display = upright ? "flex" : "none"; },
    zormLeave: leave,
    // What a screen reader says (the page's live region).
    zormAnnounce: (text) => {
      live.textContent = "";
      setTimeout(() => { live.textContent = text; }, 50);
    },
  };

  function noStorage() {
    notice("no-storage", "Ce navigateur ne garde pas les données du jeu\u00a0: votre progression sera perdue en fermant la page.");
  }

  window.zorm = {
    // Resolves with the milliseconds from the page's navigation to the first screen drawn.
    ready,
    // Resolves once the files fetched behind the first screen have arrived.
    arrived: later.done,
    // Plays a script of steps (as `zorm --script`); resolves with "" or the error, and
    // the screenshots it took as PNG bytes by file name.
    // (The game's files all arrived first: a script plays on the manual clock,
    // which does not wait for the network.)
    runScript: async (text) => {
      await ready;
      await later.done;
      const shotFiles = [];
      for (const line of text.split("\n")) {
        const m = /^\s*screenshot\s+(\S+)/.exec(line);
        if (m) shotFiles.push(m[1]);
      }
      for (const file of shotFiles) {
        const dir = file.replace(/\/[^/]*$/, "");
        if (dir && dir !== file) FS.mkdirTree(dir);
      }
      const withText = (value, call) => {
        const n = lengthBytesUTF8(value) + 1;
        const p = _malloc(n);
        stringToUTF8(value, p, n);
        const r = call(p);
        _free(p);
        return r;
      };
      const runSteps = (steps) => {
        const r = withText(steps, (p) => _zorm_run_script(p));
        const error = UTF8ToString(r);
        _free(r);
        return error;
      };
      // The steps that wait for another program (the partner of a connected
      // duo) follow the wall clock, the browser running its own work between
      // two frames; the others run at once, as in `zorm --script`.
      const waiting = /^\s*(until|until-text|sleep)\s+(\S+)(?:\s+(\S+))?/;
      // A screenshot waits for the pictures the browser is still decoding
      // (the steps before it ran at once) and shows the screen drawn with them.
      const shot = /^\s*screenshot\s/;
      const decoded = async () => {
        const deadline = performance.now() + 10000;
        while ((Module.zormPicturesPending | 0) > 0 && performance.now() < deadline)
          await new Promise((resolve) => setTimeout(resolve, 2));
        _zorm_redraw();
      };
      let error = "", pending = [];
      for (const line of text.split("\n").concat([""])) {
        const m = waiting.exec(line);
        if (!m && line !== "" && !shot.test(line)) {
          pending.push(line);
          continue;
        }
        if (pending.length) {
          error = runSteps(pending.join("\n"));
          pending = [];
          if (error) break;
        }
        if (shot.test(line)) {
          await decoded();
          error = runSteps(line);
          if (error) break;
          continue;
        }
        if (!m) continue;
        const seconds = m[1] === "until" ? Number(m[3] || 60) : Number(m[2]);
        const deadline = performance.now() + 1000 * seconds;
        let shown = false;
        while (performance.now() < deadline) {
          const r = withText(line, (p) => _zorm_script_wait(p));
          if (r < 0) { error = "not a step: " + line; break; }
          if (r === 1) { shown = true; break; }
          await new Promise((resolve) => setTimeout(resolve, 2));
        }
        if (error) break;
        if (!shown && m[1] !== "sleep") {
          const p = _zorm_shown_screen();
          error = line.trim() + ": not shown (still " + UTF8ToString(p) + ")";
          _free(p);
          break;
        }
      }
      const shots = {};
      for (const file of shotFiles) {
        try { shots[file] = FS.readFile(file); } catch (e) { /* not taken: the error says why */ }
      }
      return {error, shots};
    },
    // Resolves once every flush made so far has reached IndexedDB.
    whenSaved: () => new Promise((resolve) => {
      if (saved >= asked && !copying) resolve();
      else waiters.push(resolve);
    }),
    // Where a point of the game's 960 x 640 reference frame is on the page, in CSS pixels.
    pageAt: (x, y) => {
      const out = _malloc(8);
      _zorm_reference_to_frame(x, y, out);
      const canvas = Module.canvas, r = canvas.getBoundingClientRect();
      const point = [r.left + HEAPF32[out >> 2] * r.width / canvas.width,
                     r.top + HEAPF32[(out >> 2) + 1] * r.height / canvas.height];
      _free(out);
      return point;
    },
    // A value of the saved game as text ("" when it has none).
    storeText: (key) => {
      const n = lengthBytesUTF8(key) + 1;
      const p = _malloc(n);
      stringToUTF8(key, p, n);
      const r = _zorm_store_text(p);
      _free(p);
      const text = UTF8ToString(r);
      _free(r);
      return text;
    },
    // The daily challenge's draw of the game's day: "DAY TARGET P1 .. P6 LETTERS".
    dailyDraw: () => {
      const r = _zorm_daily_draw();
      const text = UTF8ToString(r);
      _free(r);
      return text;
    },
    // Seconds of game time run so far (it stands still while the game is paused).
    gameTime: () => _zorm_game_time(),
    // Milliseconds that `count` frames of the running screen take to run and draw
    // (`finish`: each one rasterised to the end).
    timeFrames: (count, finish = true) => _zorm_time_frames(count, finish ? 1 : 0),
    fullscreen: () => Module.zormFullscreen(),
  };

  // The module starts once this tab holds the game. Another tab that plays is
  // asked to let go (it saves what it has, then stops and says so); one that
  // does not answer within a few seconds has the game taken from it.
  const startModule = () => {
    const script = document.createElement("script");
    script.src = "zorm.js";
    script.async = true;
    document.body.appendChild(script);
  };
  const elsewhere = $("elsewhere");
  const channel = typeof BroadcastChannel !== "undefined" ? new BroadcastChannel(CHANNEL) : null;
  let release = null;  // lets go of the lock
  // Asks for the game's lock: resolves true once held, or false when `waitMs`
  // passed first (the request is then withdrawn). Once held, losing it to a
  // tab that takes it (steal) stops this one.
  const hold = ({steal = false, waitMs = 0} = {}) => new Promise((resolve) => {
    let held = false;
    const withdraw = waitMs && !steal ? new AbortController() : null;
    const timer = withdraw ? setTimeout(() => withdraw.abort(), waitMs) : 0;
    const options = steal ? {steal: true} : withdraw ? {signal: withdraw.signal} : {};
    navigator.locks.request(LOCK, options, () => {
      held = true;
      clearTimeout(timer);
      resolve(true);
      return new Promise((letGo) => { release = letGo; });
    }).catch(() => {
      if (held) lost();  // taken by another tab
      else resolve(false);  // withdrawn: the other tab still plays
    });
  });
  // A page that goes away lets go at once (a reload then finds the game free).
  window.addEventListener("pagehide", () => { if (release) release(); });
  // Another tab takes the game: this one saves, stops and offers to play here again.
  const lost = () => {
    if (!playing) return;
    playing = false;
    Module.zormStopped = true;  // paused for good: this tab's game is no longer the one saved
    if (Module.zormPause) Module.zormPause();
    elsewhere.style.display = "flex";
  };
  if (channel) {
    channel.onmessage = (e) => {
      if (e.data !== "let-go" || !playing || !release) return;
      const letGo = release;
      window.zorm.whenSaved().then(() => {
        lost();
        release = null;
        letGo();
      });
    };
  }
  $("play-again").addEventListener("click", () => location.reload());
  $("play-here").addEventListener("click", () => {
    // This tab's game may be older than what the other saved: it starts again.
    sessionStorage.setItem("zorm-take", "1");
    location.reload();
  });
  const claim = async () => {
    if (!navigator.locks) return startModule();  // an old browser: no guard
    const take = sessionStorage.getItem("zorm-take") === "1";
    sessionStorage.removeItem("zorm-take");
    // A page just closed or reloaded may hold the lock a moment longer.
    if (await hold({waitMs: 1500})) return startModule();
    if (!take) {
      // Says so and waits for the player's choice.
      elsewhere.style.display = "flex";
      loading.style.display = "none";
      return;
    }
    // Asks the other tab to let go, waits for it, takes the game if it does not answer.
    if (channel) channel.postMessage("let-go");
    if (!(await hold({waitMs: 4000}))) await hold({steal: true});
    startModule();
  };
  claim();

  // The saved game is asked to stay when the device runs short of space.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

  // Offline play: the service worker keeps every file of the page. When a new
  // version has been kept, the player is told and may start it.
  // On a first visit it is set up once the rest of the game has arrived (it
  // fetches every file again, which would slow the first screen).
  if ("serviceWorker" in navigator && !query.has("no-offline")) {
    const firstVisit = !navigator.serviceWorker.controller;
    (firstVisit ? later.done : new Promise((resolve) => window.addEventListener("load", resolve))).then(() => {
      const hadController = !!navigator.serviceWorker.controller;
      navigator.serviceWorker.register("sw.js?pictures=" + PICTURES).then((registration) => {
        registration.addEventListener("updatefound", () => {
          const worker = registration.installing;
          if (!worker) return;
          worker.addEventListener("statechange", () => {
            if (worker.state === "activated" && hadController)
              notice("update", "Nouvelle version\u00a0:", "relancer", () => location.reload());
          });
        });
      }).catch((err) => console.warn("zorm: no offline play", err));
    });
  }
})();
