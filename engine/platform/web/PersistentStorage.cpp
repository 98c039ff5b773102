/*
 * Mounts a folder kept in IndexedDB and copies it back on request. The mount finishes
 * asynchronously in JavaScript, which calls back into C++ through the single callback stored here.
 * Mounting also creates the flag object on Module that write-backs share, so a flush before the
 * mount does nothing.
 */
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/PersistentStorage.h"

#include <emscripten.h>

namespace {

void (*readyCallback)(void*) = nullptr;
void* readyArgument = nullptr;

// clang-format off
EM_JS(void, MountAndFill, (const char* folderText), {
  const folder = UTF8ToString(folderText);
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  Module.plumwickSync = {running: false, again: false};
  FS.syncfs(true, (error) => {
    if (error) console.error("[PersistentStorage] Cannot read the saved games: " + error);
    Module._plumwick_persistent_storage_ready();
  });
});

EM_JS(void, WriteBack, (), {
  const sync = Module.plumwickSync;
  if (!sync) return;
  if (sync.running) {
    // Three requests during one running sync set the same flag, so one further sync follows,
    // started after the last of them.
    sync.again = true;
    return;
  }
  const run = () => {
    sync.running = true;
    sync.again = false;
    FS.syncfs(false, (error) => {
      sync.running = false;
      if (error) console.error("[PersistentStorage] Cannot keep the saved games: " + error);
      if (sync.again) run();
    });
  };
  run();
});
// clang-format on

}  // namespace

// The JavaScript above calls this by its unmangled name, hence the C linkage; KEEPALIVE stops the
// linker dropping a function that no C++ calls.
extern "C" EMSCRIPTEN_KEEPALIVE void plumwick_persistent_storage_ready() {
  if (readyCallback) readyCallback(readyArgument);
}

namespace engine::web {

void MountPersistentStorage(void (*ready)(void*), void* argument) {
  readyCallback = ready;
  readyArgument = argument;
  MountAndFill(kPersistentFolder);
}

void FlushPersistentStorage() { WriteBack(); }

}  // namespace engine::web
#endif
