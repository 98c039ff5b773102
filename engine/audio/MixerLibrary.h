// MixerLibrary: the entry points of the mixing library, bound when the sound device first opens
// rather than when the program starts.
//
// Notes
// - Linked at start-up, the mixing library brings some thirty shared objects with it (decoders of
//   formats the game never plays among them): about 9 ms of every start, before a first frame that
//   needs no sound. The device opens on a thread of its own (AudioDevice::OpenInBackground), which
//   binds the library meanwhile.
// - The browser build links the library into the page: there the entry points are bound as they
//   are, and binding cannot fail.
// - `Bind` may be called from any thread and binds once; `Get` is for code that runs only while the
//   device is open, which needed a successful Bind.
#pragma once

#include <SDL_mixer.h>

#include <string>

namespace engine {

struct MixerLibrary {
  decltype(&::Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_Quit) Quit = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_RegisterEffect) RegisterEffect = nullptr;
  decltype(&::Mix_UnregisterAllEffects) UnregisterAllEffects = nullptr;
  decltype(&::Mix_PlayChannel) PlayChannel = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_Pause) Pause = nullptr;
  decltype(&::Mix_Resume) Resume = nullptr;
  decltype(&::Mix_SetPostMix) SetPostMix = nullptr;

  // Binds the entry points, once; returns an empty text when they are bound, else why they are not.
  static std::string Bind();
  static const MixerLibrary& Get();
};

}  // namespace engine
