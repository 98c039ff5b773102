/*
 * Fills one process-wide table of SDL_mixer functions, either from their linked addresses in the
 * Emscripten build or by loading the shared library and looking up each name. Bind does the work
 * on its first call and gives later callers the same result. Get returns the table unchecked, so a
 * successful Bind must come first.
 */
#include "engine/audio/MixerLibrary.h"

#include <SDL.h>

#include <mutex>

namespace engine {
namespace {

// The library's ABI name, the same for every release of its second major version.
constexpr const char* kLibraryFile = "libSDL2_mixer-2.0.so.0";

MixerLibrary bound;
std::string bindError;
std::once_flag bindOnce;

#if defined(__EMSCRIPTEN__)
std::string BindEntryPoints() {
  // Values go to the fields by position, so this order must match the declarations in
  // MixerLibrary.
  bound = {&Mix_OpenAudioDevice, &Mix_QuerySpec,   &Mix_CloseAudio,  &Mix_Quit,
           &Mix_AllocateChannels, &Mix_RegisterEffect, &Mix_UnregisterAllEffects, &Mix_PlayChannel,
           &Mix_HaltChannel,      &Mix_Pause,        &Mix_Resume,      &Mix_SetPostMix};
  return {};
}
#else
template <typename Function>
bool BindOne(void* library, const char* name, Function& out, std::string& missing) {
  out = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
  // Names are collected rather than stopping at the first, so one message lists them all, as in
  // "Mix_Pause, Mix_Resume".
  if (!out) missing += (missing.empty() ? "" : ", ") + std::string(name);
  return out != nullptr;
}

std::string BindEntryPoints() {
  // Kept loaded for the rest of the run: clips and voices point into it.
  void* library = SDL_LoadObject(kLibraryFile);
  if (!library) return std::string("cannot load the mixing library: ") + SDL_GetError();
  // Filled aside and copied to bound only when complete, so a failed binding leaves bound all
  // null.
  MixerLibrary table;
  std::string missing;
  BindOne(library, "Mix_OpenAudioDevice", table.OpenAudioDevice, missing);
  BindOne(library, "Mix_QuerySpec", table.QuerySpec, missing);
  BindOne(library, "Mix_CloseAudio", table.CloseAudio, missing);
  BindOne(library, "Mix_Quit", table.Quit, missing);
  BindOne(library, "Mix_AllocateChannels", table.AllocateChannels, missing);
  BindOne(library, "Mix_RegisterEffect", table.RegisterEffect, missing);
  BindOne(library, "Mix_UnregisterAllEffects", table.UnregisterAllEffects, missing);
  BindOne(library, "Mix_PlayChannel", table.PlayChannel, missing);
  BindOne(library, "Mix_HaltChannel", table.HaltChannel, missing);
  BindOne(library, "Mix_Pause", table.Pause, missing);
  BindOne(library, "Mix_Resume", table.Resume, missing);
  BindOne(library, "Mix_SetPostMix", table.SetPostMix, missing);
  if (!missing.empty()) return std::string("the mixing library ") + kLibraryFile + " lacks " + missing;
  bound = table;
  return {};
}
#endif

}  // namespace

std::string MixerLibrary::Bind() {
  // Threads that arrive during the first call wait for it to finish. A failure is kept and
  // returned again, not retried.
  std::call_once(bindOnce, [] { bindError = BindEntryPoints(); });
  return bindError;
}

const MixerLibrary& MixerLibrary::Get() { return bound; }

}  // namespace engine
