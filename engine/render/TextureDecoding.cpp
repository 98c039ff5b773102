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

}  // namespace

size_t DecodeTogether(const std::vector<Texture*>& textures, const std::function<void(Texture&)>& decoded,
                      size_t groupBytes) {
  std::vector<Texture*> waiting;
  for (Texture* t : textures)
    if (t && t->CpuCopyReleased()) waiting.push_back(t);
  std::sort(waiting.begin(), waiting.end());
  waiting.erase(std::unique(waiting.begin(), waiting.end()), waiting.end());
  // The largest first, each into the first group with room for it.
  std::stable_sort(waiting.begin(), waiting.end(),
                   [](const Texture* a, const Texture* b) { return PixelBytes(*a) > PixelBytes(*b); });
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

BackgroundDecode::BackgroundDecode(const std::vector<Texture*>& textures, size_t groupBytes) : groupBytes_(groupBytes) {
  std::vector<Texture*> waiting;
  for (Texture* t : textures)
    if (t && t->CpuCopyReleased()) waiting.push_back(t);
  std::sort(waiting.begin(), waiting.end());
  waiting.erase(std::unique(waiting.begin(), waiting.end()), waiting.end());
  // The largest first: they take longest, and the small ones fill in behind them.
  std::stable_sort(waiting.begin(), waiting.end(),
                   [](const Texture* a, const Texture* b) { return PixelBytes(*a) > PixelBytes(*b); });
  for (Texture* t : waiting) {
    auto job = std::make_unique<Job>();
    job->texture = t;
    job->request = t->RequestDecode();
    job->bytes = PixelBytes(*t);
    jobs_.push_back(std::move(job));
    waiting_.insert(t);
  }
#ifndef __EMSCRIPTEN__
  const size_t threads = std::min<size_t>(std::max(2u, std::thread::hardware_concurrency()), jobs_.size());
  try {
    for (size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // No more threads to be had: those started do the rest, or HandOver does it all.
  }
#endif
}

BackgroundDecode::~BackgroundDecode() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  room_.notify_all();
#ifndef __EMSCRIPTEN__
  for (std::thread& worker : workers_) worker.join();
#endif
}

void BackgroundDecode::Work() {
  for (;;) {
    Job* job = nullptr;
    {
      std::unique_lock lock(mutex_);
      room_.wait(lock, [&] {
        return stopping_ || next_ == jobs_.size() || readyBytes_ == 0 ||
               readyBytes_ + jobs_[next_]->bytes <= groupBytes_;
      });
      if (stopping_ || next_ == jobs_.size()) return;
      job = jobs_[next_++].get();
    }
    Texture::Decoded result = job->request.Decode();
    std::lock_guard lock(mutex_);
    job->result = std::move(result);
    job->ready = true;
    readyBytes_ += job->bytes;
    ready_.notify_all();
  }
}

void BackgroundDecode::Deliver(Job& job, const std::function<void(Texture&)>& decoded) {
  Texture* texture = job.texture.Get();
  waiting_.erase(texture);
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
  while (delivered_ < jobs_.size() && (given == 0 || given + jobs_[delivered_]->bytes <= budgetBytes)) {
    Job& job = *jobs_[delivered_];
#ifdef __EMSCRIPTEN__
    (void)wait;  // this thread decodes each itself
    job.result = job.request.Decode();
#else
    {
      std::unique_lock lock(mutex_);
      if (!job.ready && wait && !workers_.empty()) ready_.wait(lock, [&] { return job.ready; });
      if (!job.ready) {
        if (!workers_.empty()) break;  // still being decoded: the next frame looks again
        ++next_;  // no worker could be started: this thread decodes it
        lock.unlock();
        job.result = job.request.Decode();
        lock.lock();
        readyBytes_ += job.bytes;
      }
    }
#endif
    Deliver(job, decoded);
    {
      std::lock_guard lock(mutex_);
      readyBytes_ -= std::min(readyBytes_, job.bytes);
    }
    room_.notify_all();
    given += job.bytes;
    ++delivered_;
    trimmed = true;
  }
#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
  // As in DecodeTogether: what the workers freed goes back to the system.
  if (trimmed && !workers_.empty()) malloc_trim(0);
#else
  (void)trimmed;
#endif
  return delivered_ == jobs_.size();
}

}  // namespace engine
