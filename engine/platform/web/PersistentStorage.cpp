#ifdef __EMSCRIPTEN__
#include "engine/platform/web/PersistentStorage.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <filesystem>

namespace {

void (*readyCallback)(void*) = nullptr;
void* readyArgument = nullptr;
void (*savedElsewhereHandler)(const char*, const char*) = nullptr;

// clang-format off
EM_JS(void, MountAndFill, (const char* folderText), {
  const folder = UTF8ToString(folderText);
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  Module.plumwickSync = {running: false, again: false};
  // Another tab's save: its text waits in the folder for the game to take it in.
  if (typeof BroadcastChannel !== "undefined") {
    Module.plumwickSaves = new BroadcastChannel("plumwick-saves");
    Module.plumwickSaves.onmessage = (message) => {
      const data = message.data;
      if (!data || typeof data.name !== "string" || typeof data.text !== "string") return;
      if (data.name.indexOf("/") >= 0 || data.name.length === 0 || data.name[0] === ".") return;
      try {
        FS.mkdirTree("/incoming-saves");
        FS.writeFile("/incoming-saves/" + data.name, data.text);
        Module._plumwick_saved_elsewhere();
      } catch (error) {
        console.error("[PersistentStorage] Cannot take in another tab's save: " + error);
      }
    };
  }
  FS.syncfs(true, (error) => {
    if (error) console.error("[PersistentStorage] Cannot read the saved games: " + error);
    Module._plumwick_persistent_storage_ready();
  });
});

EM_JS(void, WriteBack, (), {
  const sync = Module.plumwickSync;
  if (!sync) return;
  if (sync.running) {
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
EM_JS(void, Announce, (const char* nameText, const char* text), {
  if (Module.plumwickSaves) Module.plumwickSaves.postMessage({name: UTF8ToString(nameText), text: UTF8ToString(text)});
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void plumwick_saved_elsewhere() {
  const std::filesystem::path waiting = "/incoming-saves";  // beside the mounted folder, never kept
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(waiting, ec)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string name = entry.path().filename().string();
    std::filesystem::remove(entry.path(), ec);
    if (savedElsewhereHandler) savedElsewhereHandler(name.c_str(), text.c_str());
  }
}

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

void AnnounceSavedFile(const char* name, const char* text) { Announce(name, text); }

void SetSavedElsewhereHandler(void (*handler)(const char*, const char*)) { savedElsewhereHandler = handler; }

}  // namespace engine::web
#endif
