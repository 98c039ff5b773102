#include "engine/audio/StreamWorker.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/audio/ClipStream.h"

namespace engine::stream_worker {
namespace {

using namespace std::chrono_literals;

// A quarter of the ring: the ring is never less than three quarters full when the mixer reads.
constexpr auto kRefill = 250ms;

class Worker {
 public:
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_) SDL_WaitThread(thread_, nullptr);
  }

  bool Add(const std::shared_ptr<ClipStream>& stream) {
    {
      std::lock_guard lock(mutex_);
      // An SDL thread, not a std::thread: SDL frees the error text it keeps for each of its threads.
      if (!thread_) thread_ = SDL_CreateThread(Run, "audio stream", this);
      if (!thread_) return false;
      streams_.push_back(stream);
      added_ = true;
    }
    wake_.notify_all();
    return true;
  }

  void Wake() {
    // From the audio thread: no lock, so the worker may miss it and come at its next refill anyway.
    hungry_.store(true, std::memory_order_release);
    wake_.notify_one();
  }

  void Hold(bool hold) {
    {
      std::lock_guard lock(mutex_);
      held_ = hold;
    }
    wake_.notify_all();
  }

 private:
  static int Run(void* self) {
    static_cast<Worker*>(self)->Loop();
    return 0;
  }

  void Loop() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      wake_.wait(lock, [this] { return stop_ || (!held_ && !streams_.empty()); });
      if (stop_) break;
      added_ = false;
      hungry_.store(false, std::memory_order_relaxed);
      std::vector<std::shared_ptr<ClipStream>> live;
      std::erase_if(streams_, [&live](const std::weak_ptr<ClipStream>& weak) {
        if (auto stream = weak.lock()) {
          live.push_back(std::move(stream));
          return false;
        }
        return true;
      });
      lock.unlock();  // decoding takes milliseconds: Add must not wait for it
      for (const auto& stream : live) stream->Refill();
      live.clear();  // a stream whose voice has gone is freed here
      lock.lock();
      wake_.wait_for(lock, kRefill,
                     [this] { return stop_ || added_ || hungry_.load(std::memory_order_acquire); });
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::weak_ptr<ClipStream>> streams_;
  bool added_ = false;
  std::atomic<bool> hungry_{false};  // a reader's ring is half empty
  bool held_ = false;
  bool stop_ = false;
  SDL_Thread* thread_ = nullptr;
};

Worker& Instance() {
  static Worker worker;
  return worker;
}

}  // namespace

bool Add(const std::shared_ptr<ClipStream>& stream) { return Instance().Add(stream); }

void Wake() { Instance().Wake(); }

void Hold(bool hold) { Instance().Hold(hold); }

}  // namespace engine::stream_worker
