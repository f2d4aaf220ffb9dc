// Runs before the game's main(), before web/pre.js: the writable folder /data and the one tab
// that plays.
//
// /data lives in memory. What must survive a closed tab (the preferences with the player
// record, the download database and the downloaded files) is copied into the page's
// IndexedDB after every database commit, one small transaction that writes only the files
// changed since the last one; caches that are made again (the rasters, the log) are never
// written. The database and its records are those of emscripten's IDBFS, which earlier pages
// used, so a farm stored by them loads unchanged.
//
// Only one tab of the origin plays: it holds the lock "acre-game" (Web Locks) while it runs.
// Another tab says so and offers to play there; taking over asks the playing tab (over the
// BroadcastChannel "acre-game") to write what it has, stop writing and give the lock back, and
// only then loads the folder and starts.
/* global Module, FS, addRunDependency, removeRunDependency */
Module.acreStorage = (function () {
  const DB_NAME = "/data", DB_VERSION = 21, STORE = "FILE_DATA";
  const ROOT = "/data";
  const CACHE = /^\/data\/(rasters(\/|$)|acre\.log)/;
  const LOCK = "acre-game";
  const TAKE_OVER = "acre-take-over";
  const storage = {
    db: null,
    stored: new Map(),  // path -> mtime (ms) of what the database holds
    since: 0,  // when the last write-back looked at the folder
    running: false,
    again: false,
    done: [],
    stopped: false,  // handed over to another tab: this one never writes again
    // For the browser test: each write-back's milliseconds from being asked for to durable, and
    // of those the ones spent preparing it on the page's thread.
    timings: [],
    preparing: [],
  };

  function openDb(then) {
    let request;
    try {
      request = indexedDB.open(DB_NAME, DB_VERSION);
    } catch (e) {
      then(e);
      return;
    }
    request.onupgradeneeded = function () {
      const db = request.result;
      const store = db.objectStoreNames.contains(STORE) ? request.transaction.objectStore(STORE)
                                                        : db.createObjectStore(STORE);
      if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp");
    };
    request.onsuccess = function () { then(null, request.result); };
    request.onerror = function (e) {
      e.preventDefault();
      then(request.error);
    };
  }

  // The stored files into /data; cache entries that earlier pages stored are deleted.
  function load(then) {
    FS.mkdir(ROOT);
    openDb(function (err, db) {
      if (err) {
        then(err);
        return;
      }
      storage.db = db;
      const tx = db.transaction(STORE, "readonly");
      const store = tx.objectStore(STORE);
      const keys = store.getAllKeys();
      const values = store.getAll();
      tx.oncomplete = function () {
        const caches = [];
        // Keys come sorted: a folder before what it holds.
        keys.result.forEach(function (path, i) {
          if (!path.startsWith(ROOT + "/")) return;
          if (CACHE.test(path)) {
            caches.push(path);
            return;
          }
          const entry = values.result[i];
          try {
            if (FS.isDir(entry.mode)) {
              FS.mkdirTree(path, entry.mode);
            } else {
              FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
              FS.writeFile(path, entry.contents, { canOwn: true });
              FS.chmod(path, entry.mode);
            }
            FS.utime(path, entry.timestamp, entry.timestamp);
            storage.stored.set(path, entry.timestamp.getTime());
          } catch (e) {
            console.error("acre: cannot load the stored file " + path + ": " + e);
          }
        });
        storage.since = Date.now();
        if (caches.length) {
          const clean = db.transaction(STORE, "readwrite");
          caches.forEach(function (path) { clean.objectStore(STORE).delete(path); });
        }
        then(null);
      };
      tx.onerror = function (e) {
        e.preventDefault();
        then(tx.error);
      };
    });
  }

  // What changed since the last write-back: files and folders to put, paths to delete. A file
  // written in the same millisecond as the last look is written again.
  function changes() {
    const seen = new Set();
    const put = [];
    const walk = function (dir) {
      FS.readdir(dir).forEach(function (name) {
        if (name === "." || name === "..") return;
        const path = dir + "/" + name;
        if (CACHE.test(path)) return;
        const stat = FS.stat(path);
        const mtime = stat.mtime.getTime();
        seen.add(path);
        if (storage.stored.get(path) !== mtime || mtime >= storage.since) put.push([path, stat]);
        if (FS.isDir(stat.mode)) walk(path);
      });
    };
    walk(ROOT);
    const gone = [];
    storage.stored.forEach(function (mtime, path) {
      if (!seen.has(path)) gone.push(path);
    });
    return { put: put, gone: gone };
  }

  function finish(err) {
    storage.running = false;
    if (storage.again) {
      storage.again = false;
      save();
      return;
    }
    storage.done.splice(0).forEach(function (f) { f(err); });
  }

  // One write-back at a time; one asked for meanwhile runs right after. `then` is called once
  // everything written so far is durable (or with the error).
  function save(then) {
    if (then) storage.done.push(then);
    if (storage.stopped || !storage.db) {
      storage.done.splice(0).forEach(function (f) { f(storage.stopped ? null : "no storage"); });
      return;
    }
    if (storage.running) {
      storage.again = true;
      return;
    }
    storage.running = true;
    const asked = performance.now();
    const started = Date.now();
    let work;
    try {
      work = changes();
    } catch (e) {
      console.error("acre: cannot look at the game's files: " + e);
      finish(e);
      return;
    }
    storage.since = started;
    if (!work.put.length && !work.gone.length) {
      finish(null);
      return;
    }
    let tx;
    try {
      tx = storage.db.transaction(STORE, "readwrite");
      const store = tx.objectStore(STORE);
      work.put.forEach(function ([path, stat]) {
        const entry = { timestamp: stat.mtime, mode: stat.mode };
        // put() copies the bytes at once: later writes of the game do not reach this record.
        if (!FS.isDir(stat.mode)) entry.contents = FS.readFile(path);
        store.put(entry, path);
        storage.stored.set(path, stat.mtime.getTime());
      });
      work.gone.forEach(function (path) {
        store.delete(path);
        storage.stored.delete(path);
      });
      if (tx.commit) tx.commit();
      storage.preparing.push(performance.now() - asked);
    } catch (e) {
      tx = null;
      failed(work, e);
      return;
    }
    tx.oncomplete = function () {
      storage.timings.push(performance.now() - asked);
      finish(null);
    };
    tx.onabort = function () { failed(work, tx.error); };
  }

  // Nothing of a failed write-back counts as stored: the next one tries again.
  function failed(work, err) {
    console.error("acre: cannot store the game: " + err);
    work.put.forEach(function ([path]) { storage.stored.delete(path); });
    storage.running = false;
    storage.again = false;
    storage.done.splice(0).forEach(function (f) { f(err); });
  }

  // ---- One tab plays.
  let release = null;  // gives the lock back
  const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(LOCK) : null;

  function notice(text, button, action) {
    let box = document.getElementById("acre-notice");
    if (!box) {
      box = document.createElement("div");
      box.id = "acre-notice";
      document.body.appendChild(box);
    }
    box.innerHTML = "";
    const loading = document.getElementById("loading");
    if (loading) loading.style.visibility = "hidden";
    const line = document.createElement("p");
    line.textContent = text;
    box.appendChild(line);
    if (button) {
      const b = document.createElement("button");
      b.textContent = button;
      b.onclick = action;
      box.appendChild(b);
    }
  }
  function clearNotice() {
    const box = document.getElementById("acre-notice");
    if (box) box.remove();
    const loading = document.getElementById("loading");
    if (loading) loading.style.visibility = "";
  }

  // The playing tab, asked by another: what it has is written, then it stops for good.
  function handOver() {
    if (!release || storage.stopped) return;
    save(function () {
      storage.stopped = true;
      if (Module.pauseMainLoop) Module.pauseMainLoop();
      const audio = Module.SDL2 && Module.SDL2.audioContext;
      if (audio && audio.state === "running") audio.suspend();
      release();
      release = null;
      notice("游戏已在另一个页面打开", "在这里玩", function () {
        sessionStorage.setItem(TAKE_OVER, "1");
        location.reload();
      });
    });
  }
  if (channel) {
    channel.onmessage = function (event) {
      if (event.data === "take") handOver();
    };
  }

  // Holds the lock until handOver, loads the folder and lets the game start.
  function play(lock, start) {
    clearNotice();
    load(function (err) {
      if (err) console.error("acre: cannot load the stored game: " + err);
      start();
    });
    return new Promise(function (resolve) { release = resolve; });
  }

  function takeOver(start) {
    notice("正在接手游戏…");
    navigator.locks.request(LOCK, function (lock) { return play(lock, start); });
    if (channel) channel.postMessage("take");
  }

  function begin(start) {
    if (!navigator.locks) {
      // Without the lock (a page not served over https or from localhost) the tabs are not
      // kept apart.
      console.warn("acre: this browser cannot lock the game to one tab");
      load(function (err) {
        if (err) console.error("acre: cannot load the stored game: " + err);
        start();
      });
      return;
    }
    if (sessionStorage.getItem(TAKE_OVER)) {
      sessionStorage.removeItem(TAKE_OVER);
      takeOver(start);
      return;
    }
    navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
      if (lock) return play(lock, start);
      notice("游戏已在另一个页面打开", "在这里玩", function () { takeOver(start); });
      return null;
    });
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency("acre-storage");
    begin(function () { removeRunDependency("acre-storage"); });
  });
  // A page being left or hidden may be closed without another word.
  window.addEventListener("pagehide", function () { save(); });
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") save();
  });

  storage.save = save;
  return storage;
})();
