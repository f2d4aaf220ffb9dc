// The writable folder of the browser build lives in memory and is copied to the page's
// IndexedDB storage (emscripten's IDBFS): the page loads it before the game starts
// (web/pre.js), and every database commit asks for a write-back right after the frame. A
// write-back never overlaps another; one asked for meanwhile runs when it ends.
#pragma once

namespace acre {

class BrowserStorage {
  public:
    // Every SQLite connection opened from now on asks for a write-back after each commit.
    static void watchDatabases();
    // Asks for a write-back once the current frame is over.
    static void requestSave();
};

}  // namespace acre
