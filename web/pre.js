// Runs before the game's main(): the writable folder /data on the browser's IndexedDB
// storage, loaded first; the write-back the game asks for after each database commit; what
// the page tells the game (a WebGL context given back, a new page size, a hidden tab); and
// the page's entry points under window.acre.
/* global Module, FS, IDBFS, addRunDependency, removeRunDependency, ccall, UTF8ToString */
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("acre-storage");
  FS.syncfs(true, function (err) {
    if (err) console.error("acre: cannot load the stored game: " + err);
    removeRunDependency("acre-storage");
  });
});

// One write-back at a time; one asked for meanwhile runs right after.
Module.acreStorage = {
  running: false,
  again: false,
  done: [],
  save: function (then) {
    const storage = Module.acreStorage;
    if (then) storage.done.push(then);
    if (storage.running) {
      storage.again = true;
      return;
    }
    storage.running = true;
    FS.syncfs(false, function (err) {
      if (err) console.error("acre: cannot store the game: " + err);
      storage.running = false;
      if (storage.again) {
        storage.again = false;
        storage.save();
        return;
      }
      const waiting = storage.done.splice(0);
      waiting.forEach(function (f) { f(err); });
    });
  },
};

// A phone takes the WebGL context of a tab in the background. Unless the loss is prevented the
// browser never gives it back; once it does, the game makes its renderer again.
Module.preRun.push(function () {
  Module.canvas.addEventListener("webglcontextlost", function (event) {
    event.preventDefault();
  });
  Module.canvas.addEventListener("webglcontextrestored", function () {
    ccall("acre_context_restored", null, [], []);
  });
});

// A turned phone or a resized window: the game's frame follows the page.
window.addEventListener("resize", function () {
  if (Module.calledRun) ccall("acre_page_resized", null, [], []);
});

// A tab that is hidden may be closed without another word: store what is in memory now. Its
// frames stop, and so does its sound (on a phone the player has gone to another app): the
// audio waits until the page shows again.
let suspendedAudio = null;
document.addEventListener("visibilitychange", function () {
  const audio = Module.SDL2 && Module.SDL2.audioContext;
  if (document.visibilityState === "hidden") {
    if (Module.calledRun) Module.acreStorage.save();
    if (audio && audio.state === "running") {
      suspendedAudio = audio;
      audio.suspend();
    }
  } else if (suspendedAudio) {
    // Unless the game closed its sound meanwhile.
    if (suspendedAudio.state === "suspended") suspendedAudio.resume();
    suspendedAudio = null;
  }
});

window.acre = {
  // Runs play-script lines (an array, or one text) and gives back their output lines.
  run: function (lines) {
    const text = Array.isArray(lines) ? lines.join("\n") : String(lines);
    const out = ccall("acre_run_script", "number", ["string"], [text + "\n"]);
    const result = UTF8ToString(out);
    Module._free(out);
    return result.split("\n").filter(function (line) { return line.length > 0; });
  },
  // The host app's answers, as JSON texts (or objects).
  hostAnswer: function (answer) {
    const text = typeof answer === "string" ? answer : JSON.stringify(answer);
    ccall("acre_host_answer", null, ["string"], [text]);
  },
  // The platform's back key.
  back: function () { ccall("acre_back", null, [], []); },
  // Resolves once everything written so far is in the browser's storage.
  saved: function () {
    return new Promise(function (resolve) { Module.acreStorage.save(resolve); });
  },
};
