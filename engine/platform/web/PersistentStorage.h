// PersistentStorage: the page's save folder. A page's files live in memory; the folder of the
// save files is mounted on the browser's IndexedDB (emscripten's IDBFS), filled from it before
// the game starts, and written back after every save.
//
// Notes
// - A save is still written as a temporary file renamed over the old one; the write-back copies
//   the folder as it then stands, so IndexedDB holds either the old file or the new one.
// - Write-backs do not overlap: one asked for while another runs is done after it (once, however
//   often it was asked for meanwhile).
#pragma once

namespace engine::web {

// The mounted folder of the save files.
constexpr const char* kPersistentFolder = "/save";

// Mounts the folder and starts filling it from IndexedDB; `ready` runs when it is filled (or
// filling failed, which is logged and leaves the folder empty).
void MountPersistentStorage(void (*ready)(void*), void* argument);

// Copies the folder to IndexedDB (in the background).
void FlushPersistentStorage();

}  // namespace engine::web
