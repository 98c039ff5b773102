// TextureDecoding: reads the pixels of several pictures from their files at once, on worker
// threads, for a frame that is about to draw them for the first time (the first frame of a scene
// shows a dozen large pictures that would otherwise decode one after another).
//
//   DecodeTogether(texturesAboutToBeDrawn, [&](Texture& t) { t.GpuTextureFor(device); });
//
// Notes
// - Only textures whose pixels are not in memory are decoded; each is decoded once, even when
//   listed twice. One alone is decoded on the calling thread, and so is everything in the browser
//   build (no threads).
// - Memory: the pictures go in groups of at most `groupBytes` of pixels (a larger one alone), the
//   largest first, and each group is handed to `decoded` on the calling thread before the next
//   starts, so that an upload there can let each group's pixels go before the next is decoded.
//   What the workers freed is handed back to the system after each group.
// - Each worker touches only the textures it decodes (Texture::DecodePixels); a picture that
//   cannot be decoded is logged on the calling thread once its group is done, and reads as
//   transparent as it would when decoded at its draw.
// - Nothing else may use the textures meanwhile.
//
// BackgroundDecode does the same while frames go on: a loading screen starts it for the pictures
// of a scene it hides, and hands them over a few each frame until every one is in memory.
//
//   auto decode = std::make_shared<BackgroundDecode>(pictures);
//   while (!decode->HandOver([&](Texture& t) { t.GpuTextureFor(device); }, kHandOverBytes)) co_await NextFrame();
//
// - The workers read the files and never touch a texture: each picture's file, size and detail
//   are taken when it starts, and its pixels are adopted on the calling thread (Texture::
//   AdoptDecoded). A texture drawn, read or destroyed meanwhile is simply not given them.
// - Memory: the workers stop while `groupBytes` of decoded pixels wait to be handed over.
// - The browser build has no threads: HandOver decodes the pictures itself, as many as its budget
//   allows (at least one).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif
#include <unordered_set>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

// One 2048 x 1024 picture's pixels: several decoding at once cost little more memory than the
// largest alone (each decode briefly holds about twice its pixels).
inline constexpr size_t kGroupBytes = size_t{8} << 20;

// Decodes those of `textures` whose pixels are not in memory, `groupBytes` of pixels at a time;
// returns how many it decoded.
size_t DecodeTogether(const std::vector<Texture*>& textures, const std::function<void(Texture&)>& decoded = {},
                      size_t groupBytes = kGroupBytes);

// About as many pixels as a frame can send to the GPU well within its time.
inline constexpr size_t kHandOverBytes = size_t{12} << 20;

class BackgroundDecode {
 public:
  // Starts decoding those of `textures` whose pixels are not in memory, on worker threads, each at
  // the detail its uses have noted so far.
  explicit BackgroundDecode(const std::vector<Texture*>& textures, size_t groupBytes = kGroupBytes);
  ~BackgroundDecode();  // waits for the workers, dropping what they decoded
  BackgroundDecode(const BackgroundDecode&) = delete;
  BackgroundDecode& operator=(const BackgroundDecode&) = delete;

  // Gives the pictures decoded so far to their textures, calling `decoded` for each (an upload),
  // until about `budgetBytes` of pixels have been given (always one if any is ready); logs what
  // could not be decoded. True once every picture has been given.
  bool HandOver(const std::function<void(Texture&)>& decoded, size_t budgetBytes = kHandOverBytes);
  // Waits for every picture and gives them all.
  void HandOverAll(const std::function<void(Texture&)>& decoded);
  // True while `texture` waits here for its pixels: a draw should leave it out meanwhile.
  bool Holds(const Texture* texture) const { return _waiting.count(texture) != 0; }
  // How many pictures it decodes.
  size_t Count() const { return _jobs.size(); }

 private:
  struct Job {
    Ref<Texture> texture;
    Texture::DecodeRequest request;
    size_t bytes = 0;
    Texture::Decoded result;
    bool ready = false;  // guarded by _mutex
  };
  void Work();
  void Deliver(Job& job, const std::function<void(Texture&)>& decoded);
  bool Give(const std::function<void(Texture&)>& decoded, size_t budgetBytes, bool wait);

  std::vector<std::unique_ptr<Job>> _jobs;
  std::unordered_set<const Texture*> _waiting;  // calling thread only
  size_t _delivered = 0;                         // jobs handed over, in order
  size_t _groupBytes;
  std::mutex _mutex;
  std::condition_variable _room;
  std::condition_variable _ready;  // a job became ready
  size_t _next = 0;            // the next job a worker takes; guarded by _mutex
  size_t _readyBytes = 0;      // decoded, not yet handed over; guarded by _mutex
  bool _stopping = false;      // guarded by _mutex
#ifndef __EMSCRIPTEN__
  std::vector<std::thread> _workers;
#endif
};

}  // namespace engine
