#include "platform/web/BrowserStorage.h"

#include <emscripten.h>
#include <sqlite3.h>

#include "platform/Log.h"

namespace acre {
namespace {

bool scheduled = false;

void save(void*) {
    scheduled = false;
    // The page's acreStorage (web/pre.js) runs one write-back at a time.
    EM_ASM({ Module.acreStorage.save(); });
}

int onCommit(void*) {
    BrowserStorage::requestSave();
    return 0;  // the commit goes on
}

int watch(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_commit_hook(db, onCommit, nullptr);
    return SQLITE_OK;
}

}  // namespace

void BrowserStorage::watchDatabases() {
    if (sqlite3_auto_extension(reinterpret_cast<void (*)()>(watch)) != SQLITE_OK)
        Log::error("storage: cannot watch the databases; saves stay in memory until the tab hides");
}

void BrowserStorage::requestSave() {
    // The commit hook runs before the commit is written; the write-back waits for the frame.
    if (scheduled) return;
    scheduled = true;
    emscripten_async_call(save, nullptr, 0);
}

}  // namespace acre
