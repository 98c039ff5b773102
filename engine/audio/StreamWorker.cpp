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
      std::lock_guard lock(_mutex);
      _stop = true;
    }
    _wake.notify_all();
    if (_thread) SDL_WaitThread(_thread, nullptr);
  }

  bool Add(const std::shared_ptr<ClipStream>& stream) {
    {
      std::lock_guard lock(_mutex);
      // An SDL thread, not a std::thread: SDL frees the error text it keeps for each of its threads.
      if (!_thread) _thread = SDL_CreateThread(Run, "audio stream", this);
      if (!_thread) return false;
      _streams.push_back(stream);
      _added = true;
    }
    _wake.notify_all();
    return true;
  }

  void Wake() {
    // From the audio thread: no lock, so the worker may miss it and come at its next refill anyway.
    _hungry.store(true, std::memory_order_release);
    _wake.notify_one();
  }

  void Hold(bool hold) {
    {
      std::lock_guard lock(_mutex);
      _held = hold;
    }
    _wake.notify_all();
  }

 private:
  static int Run(void* self) {
    static_cast<Worker*>(self)->Loop();
    return 0;
  }

  void Loop() {
    std::unique_lock lock(_mutex);
    while (!_stop) {
      _wake.wait(lock, [this] { return _stop || (!_held && !_streams.empty()); });
      if (_stop) break;
      _added = false;
      _hungry.store(false, std::memory_order_relaxed);
      std::vector<std::shared_ptr<ClipStream>> live;
      std::erase_if(_streams, [&live](const std::weak_ptr<ClipStream>& weak) {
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
      _wake.wait_for(lock, kRefill,
                     [this] { return _stop || _added || _hungry.load(std::memory_order_acquire); });
    }
  }

  std::mutex _mutex;
  std::condition_variable _wake;
  std::vector<std::weak_ptr<ClipStream>> _streams;
  bool _added = false;
  std::atomic<bool> _hungry{false};  // a reader's ring is half empty
  bool _held = false;
  bool _stop = false;
  SDL_Thread* _thread = nullptr;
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
