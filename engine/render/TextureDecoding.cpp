#include "engine/render/TextureDecoding.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <string>
#include <system_error>

#include "engine/core/Log.h"

#ifndef __EMSCRIPTEN__
#include <thread>
#endif
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
#include <malloc.h>
#endif

namespace engine {
namespace {

size_t PixelBytes(const Texture& t) { return static_cast<size_t>(t.Width()) * static_cast<size_t>(t.Height()) * 4; }

// Decodes `group` on as many threads as it has pictures (and the machine has cores); returns the
// error of each, empty where there was none.
std::vector<std::string> DecodeGroup(const std::vector<Texture*>& group) {
  std::vector<std::string> errors(group.size());
  // Every thread takes the next picture nobody has taken until none is left.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < group.size(); i = next++) {
      try {
        errors[i] = group[i]->DecodePixels();
      } catch (const std::exception& e) {
        // Out of memory, say: the picture stays in its file, and its draw tries again.
        errors[i] = std::string("Decoding ") + group[i]->Name() + " failed: " + e.what();
      }
    }
  };
#ifdef __EMSCRIPTEN__
  work();
#else
  std::vector<std::thread> helpers;
  const size_t threads = std::min<size_t>(std::max(2u, std::thread::hardware_concurrency()), group.size());
  try {
    for (size_t i = 1; i < threads; ++i) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // No more threads to be had: those started, and this one, do the rest.
  }
  work();
  for (std::thread& helper : helpers) helper.join();
#endif
  return errors;
}

// The distinct textures of the list that still wait for their pixels, the largest first.
std::vector<Texture*> WaitingLargestFirst(const std::vector<Texture*>& textures) {
  std::vector<Texture*> waiting;
  for (Texture* t : textures)
    if (t && t->CpuCopyReleased()) waiting.push_back(t);
  std::sort(waiting.begin(), waiting.end());
  waiting.erase(std::unique(waiting.begin(), waiting.end()), waiting.end());
  std::stable_sort(waiting.begin(), waiting.end(),
                   [](const Texture* a, const Texture* b) { return PixelBytes(*a) > PixelBytes(*b); });
  return waiting;
}

}  // namespace

size_t DecodeTogether(const std::vector<Texture*>& textures, const std::function<void(Texture&)>& decoded,
                      size_t groupBytes) {
  // The largest first, each into the first group with room for it.
  const std::vector<Texture*> waiting = WaitingLargestFirst(textures);
  std::vector<std::vector<Texture*>> groups;
  std::vector<size_t> bytes;
  for (Texture* t : waiting) {
    size_t g = 0;
    while (g < groups.size() && bytes[g] + PixelBytes(*t) > groupBytes) ++g;
    if (g == groups.size()) {
      groups.emplace_back();
      bytes.push_back(0);
    }
    groups[g].push_back(t);
    bytes[g] += PixelBytes(*t);
  }
  for (const std::vector<Texture*>& group : groups) {
    const std::vector<std::string> errors = DecodeGroup(group);
    for (const std::string& error : errors)
      if (!error.empty()) Log::Error(error);
    if (decoded)
      for (Texture* t : group) decoded(*t);
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
    // Memory the workers freed stays with their allocator arenas, resident, unless handed back:
    // without this the first frame of a scene would keep its pictures' decoding buffers.
    if (group.size() > 1) malloc_trim(0);
#endif
  }
  return waiting.size();
}

BackgroundDecode::BackgroundDecode(const std::vector<Texture*>& textures, size_t groupBytes) : _groupBytes(groupBytes) {
  // The largest first: they take longest, and the small ones fill in behind them.
  for (Texture* t : WaitingLargestFirst(textures)) {
    auto job = std::make_unique<Job>();
    job->texture = t;
    job->request = t->RequestDecode();
    job->bytes = PixelBytes(*t);
    _jobs.push_back(std::move(job));
    _waiting.insert(t);
  }
#ifndef __EMSCRIPTEN__
  const size_t threads = std::min<size_t>(std::max(2u, std::thread::hardware_concurrency()), _jobs.size());
  try {
    for (size_t i = 0; i < threads; ++i) _workers.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // No more threads to be had: those started do the rest, or HandOver does it all.
  }
#endif
}

BackgroundDecode::~BackgroundDecode() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _room.notify_all();
#ifndef __EMSCRIPTEN__
  for (std::thread& worker : _workers) worker.join();
#endif
}

void BackgroundDecode::Work() {
  for (;;) {
    Job* job = nullptr;
    {
      std::unique_lock lock(_mutex);
      _room.wait(lock, [&] {
        return _stopping || _next == _jobs.size() || _readyBytes == 0 ||
               _readyBytes + _jobs[_next]->bytes <= _groupBytes;
      });
      if (_stopping || _next == _jobs.size()) return;
      job = _jobs[_next++].get();
    }
    Texture::Decoded result = job->request.Decode();
    std::lock_guard lock(_mutex);
    job->result = std::move(result);
    job->ready = true;
    _readyBytes += job->bytes;
    _ready.notify_all();
  }
}

void BackgroundDecode::Deliver(Job& job, const std::function<void(Texture&)>& decoded) {
  Texture* texture = job.texture.Get();
  _waiting.erase(texture);
  if (!texture) return;  // destroyed meanwhile
  const std::string error = texture->AdoptDecoded(std::move(job.result));
  if (!error.empty()) Log::Error(error);
  job.result = {};
  if (decoded) decoded(*texture);
}

bool BackgroundDecode::HandOver(const std::function<void(Texture&)>& decoded, size_t budgetBytes) {
  return Give(decoded, budgetBytes, false);
}

void BackgroundDecode::HandOverAll(const std::function<void(Texture&)>& decoded) {
  Give(decoded, std::numeric_limits<size_t>::max(), true);
}

bool BackgroundDecode::Give(const std::function<void(Texture&)>& decoded, size_t budgetBytes, bool wait) {
  size_t given = 0;
  bool trimmed = false;
  while (_delivered < _jobs.size() && (given == 0 || given + _jobs[_delivered]->bytes <= budgetBytes)) {
    Job& job = *_jobs[_delivered];
#ifdef __EMSCRIPTEN__
    (void)wait;  // this thread decodes each itself
    job.result = job.request.Decode();
#else
    {
      std::unique_lock lock(_mutex);
      if (!job.ready && wait && !_workers.empty()) _ready.wait(lock, [&] { return job.ready; });
      if (!job.ready) {
        if (!_workers.empty()) break;  // still being decoded: the next frame looks again
        ++_next;  // no worker could be started: this thread decodes it
        lock.unlock();
        job.result = job.request.Decode();
        lock.lock();
        _readyBytes += job.bytes;
      }
    }
#endif
    Deliver(job, decoded);
    {
      std::lock_guard lock(_mutex);
      _readyBytes -= std::min(_readyBytes, job.bytes);
    }
    _room.notify_all();
    given += job.bytes;
    ++_delivered;
    trimmed = true;
  }
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
  // As in DecodeTogether: what the workers freed goes back to the system.
  if (trimmed && !_workers.empty()) malloc_trim(0);
#else
  (void)trimmed;
#endif
  return _delivered == _jobs.size();
}

}  // namespace engine
