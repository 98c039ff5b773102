#include "engine/render/TextureDecoding.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace engine {

size_t DecodeTogether(const std::vector<Texture*>& textures) {
  std::vector<Texture*> waiting;
  for (Texture* t : textures)
    if (t && t->CpuCopyReleased()) waiting.push_back(t);
  std::sort(waiting.begin(), waiting.end());
  waiting.erase(std::unique(waiting.begin(), waiting.end()), waiting.end());
  std::vector<std::string> errors(waiting.size());
  // Every thread takes the next picture nobody has taken until none is left.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < waiting.size(); i = next++) {
      try {
        errors[i] = waiting[i]->DecodePixels();
      } catch (const std::exception& e) {
        // Out of memory, say: the picture stays in its file, and its draw tries again.
        errors[i] = std::string("Decoding ") + waiting[i]->Name() + " failed: " + e.what();
      }
    }
  };
#ifdef __EMSCRIPTEN__
  work();
#else
  if (waiting.size() < 2) {
    work();
  } else {
    const size_t cores = std::max(2u, std::thread::hardware_concurrency());
    std::vector<std::thread> helpers;
    try {
      for (size_t i = 1; i < std::min(cores, waiting.size()); ++i) helpers.emplace_back(work);
    } catch (const std::system_error&) {
      // No more threads to be had: those started, and this one, do the rest.
    }
    work();
    for (std::thread& helper : helpers) helper.join();
  }
#endif
  for (const std::string& error : errors)
    if (!error.empty()) Log::Error(error);
  return waiting.size();
}

}  // namespace engine
