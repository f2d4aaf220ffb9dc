// Runs before the game's main(), after web/storage.js (the writable folder and the one tab
// that plays): what the page tells the game (a WebGL context given back, a new page size, a
// hidden tab) and the page's entry points under window.acre.
/* global Module, ccall, UTF8ToString, lengthBytesUTF8, stringToUTF8 */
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

// A hidden tab's frames stop, and so does its sound (on a phone the player has gone to another
// app): the audio waits until the page shows again. (web/storage.js writes what it has.)
let suspendedAudio = null;
document.addEventListener("visibilitychange", function () {
  const audio = Module.SDL2 && Module.SDL2.audioContext;
  if (document.visibilityState === "hidden") {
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

// The most a text handed to the game may hold (a host's answer, a script): larger ones are
// refused with a log line. Texts go through the heap, never the stack, whose 64 KB a long
// answer would overrun.
const MAX_TEXT_BYTES = 16 * 1024 * 1024;
function withText(text, what, use) {
  const size = lengthBytesUTF8(text) + 1;
  if (size > MAX_TEXT_BYTES) {
    console.error("acre: " + what + " of " + size + " bytes is more than the " + MAX_TEXT_BYTES +
                  " taken; dropped");
    return undefined;
  }
  const buffer = Module._malloc(size);
  if (!buffer) {
    console.error("acre: no memory for " + what + " of " + size + " bytes; dropped");
    return undefined;
  }
  try {
    stringToUTF8(text, buffer, size);
    return use(buffer);
  } finally {
    Module._free(buffer);
  }
}
Module.acreMaxTextBytes = MAX_TEXT_BYTES;

// The music is no part of acre.data (scripts/build-web), so the first screen comes without its
// bytes: fetched once the game runs, it starts as it arrives (when the sound is on). Resolves
// when it is in /res or has failed (logged: the game then plays without it).
Module.acreFetchMusic = function () {
  const name = "Sound/beijing.mp3";
  return fetch("res/" + name).then(function (response) {
    if (!response.ok) throw new Error("HTTP " + response.status);
    return response.arrayBuffer();
  }).then(function (bytes) {
    FS.writeFile("/res/" + name, new Uint8Array(bytes));
    withText(name, "a file name", function (buffer) { Module._acre_file_arrived(buffer); });
  }).catch(function (e) {
    console.error("acre: no music (" + name + "): " + e);
  });
};

window.acre = {
  // Runs play-script lines (an array, or one text) and gives back their output lines.
  run: function (lines) {
    const text = Array.isArray(lines) ? lines.join("\n") : String(lines);
    const result = withText(text + "\n", "a script", function (buffer) {
      const out = Module._acre_run_script(buffer);
      const printed = UTF8ToString(out);
      Module._free(out);
      return printed;
    });
    if (result === undefined) return ["error: the script is too long"];
    return result.split("\n").filter(function (line) { return line.length > 0; });
  },
  // The host app's answers, as JSON texts (or objects).
  hostAnswer: function (answer) {
    const text = typeof answer === "string" ? answer : JSON.stringify(answer);
    withText(text, "a host answer", function (buffer) { Module._acre_host_answer(buffer); });
  },
  // The platform's back key.
  back: function () { ccall("acre_back", null, [], []); },
  // Resolves once everything written so far is in the browser's storage.
  saved: function () {
    return new Promise(function (resolve) { Module.acreStorage.save(resolve); });
  },
};

// A tester's session recorded (?record): the bar below the game shows, before main() measures
// the frame it leaves free, and its button downloads the session so far as a play script
// (docs/play-script.md). The recording goes on after each download.
if (new URLSearchParams(location.search).has("record")) {
  const bar = document.getElementById("acre-record");
  bar.hidden = false;
  document.documentElement.style.setProperty("--acre-bar", bar.getBoundingClientRect().height + "px");
  bar.querySelector("button").addEventListener("click", function () {
    if (!Module.calledRun) return;
    const out = Module._acre_recording();
    const text = UTF8ToString(out);
    Module._free(out);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
    link.download = "acre-session.play";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  });
}
