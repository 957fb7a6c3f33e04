// The page around the game's module: loading bar, saved game in IndexedDB,
// the game's fonts as web fonts, the service worker, and window.zorm, the
// hooks a player's browser never needs but the tests and benchmarks use.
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

  const loading = document.getElementById("loading");
  const fill = loading.querySelector(".fill");
  const failed = document.getElementById("failed");
  const fail = (text) => {
    failed.textContent = text;
    failed.style.display = "flex";
  };

  // Saving: each flush asks for a copy of the store's folder to IndexedDB; a
  // flush counts as saved once a copy started after it has completed.
  let asked = 0, saved = 0, copying = false, waiters = [];
  const copy = () => {
    if (copying) return;
    if (saved >= asked) {
      waiters.forEach((w) => w());
      waiters = [];
      return;
    }
    copying = true;
    const target = asked;
    FS.syncfs(false, (err) => {
      copying = false;
      if (err) console.error("zorm: the saved game did not reach IndexedDB", err);
      else saved = target;
      setTimeout(copy, err ? 500 : 0);
    });
  };

  let firstFrame;
  const ready = new Promise((resolve) => { firstFrame = resolve; });

  window.Module = {
    canvas: document.getElementById("canvas"),
    arguments: args,
    preRun: [() => {
      // The saved game: IndexedDB, read back before the game starts.
      FS.mkdir("/data");
      FS.mount(IDBFS, {}, "/data");
      addRunDependency("zorm-saved-game");
      FS.syncfs(true, (err) => {
        if (err) console.error("zorm: the saved game cannot be read", err);
        removeRunDependency("zorm-saved-game");
      });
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
    },
    zormFullscreen: () => {
      if (document.fullscreenElement) document.exitFullscreen();
      else document.documentElement.requestFullscreen({navigationUI: "hide"}).catch(() => {});
    },
  };

  window.zorm = {
    // Resolves with the milliseconds from the page's navigation to the first screen drawn.
    ready,
    // Plays a script of steps (as `zorm --script`); resolves with "" or the error, and
    // the screenshots it took as PNG bytes by file name.
    runScript: async (text) => {
      await ready;
      const shotFiles = [];
      for (const line of text.split("\n")) {
        const m = /^\s*screenshot\s+(\S+)/.exec(line);
        if (m) shotFiles.push(m[1]);
      }
      for (const file of shotFiles) {
        const dir = file.replace(/\/[^/]*$/, "");
        if (dir && dir !== file) FS.mkdirTree(dir);
      }
      const n = lengthBytesUTF8(text) + 1;
      const p = _malloc(n);
      stringToUTF8(text, p, n);
      const r = _zorm_run_script(p);
      _free(p);
      const error = UTF8ToString(r);
      _free(r);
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
    // Milliseconds that `count` frames of the running screen take to run and draw
    // (`finish`: each one rasterised to the end).
    timeFrames: (count, finish = true) => _zorm_time_frames(count, finish ? 1 : 0),
    fullscreen: () => Module.zormFullscreen(),
  };

  // Offline play: the service worker keeps every file of the page.
  if ("serviceWorker" in navigator && !query.has("no-offline")) {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((err) => console.warn("zorm: no offline play", err));
    });
  }
})();
