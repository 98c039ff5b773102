// PersistentStorage: the page's save folder. A page's files live in memory; the folder of the
// save files is mounted on the browser's IndexedDB (emscripten's IDBFS), filled from it before
// the game starts, and written back after every save.
//
// Notes
// - A save is still written as a temporary file renamed over the old one; the write-back copies
//   the folder as it then stands, so IndexedDB holds either the old file or the new one.
// - Write-backs do not overlap: one asked for while another runs is done after it (once, however
//   often it was asked for meanwhile).
// - Two tabs of the page have a memory copy each; a save is announced to the others, which take
//   the saved text in (see SetSavedElsewhereHandler).
#pragma once

namespace engine::web {

// The mounted folder of the save files.
constexpr const char* kPersistentFolder = "/save";

// Mounts the folder and starts filling it from IndexedDB; `ready` runs when it is filled (or
// filling failed, which is logged and leaves the folder empty).
void MountPersistentStorage(void (*ready)(void*), void* argument);

// Copies the folder to IndexedDB (in the background).
void FlushPersistentStorage();

// Tells the page's other tabs (a BroadcastChannel) that the file `name` of the folder was saved
// with `text`, so that they take its changes in before their own next save.
void AnnounceSavedFile(const char* name, const char* text);

// What a tab does with a file another tab announced: called with the file's name and its text.
// The text waits in memory, outside the kept folder, until the handler has run.
void SetSavedElsewhereHandler(void (*handler)(const char* name, const char* text));

}  // namespace engine::web
