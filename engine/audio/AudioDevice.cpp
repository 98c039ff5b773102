#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/ClipStream.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/StreamWorker.h"
#include "engine/audio/Voice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using namespace audio_format;

constexpr int kInitialChannels = 16;
constexpr int kBufferFrames = 1024;  // about 23 ms: the latency of starting, stopping and volume changes

// What a streamed voice's channel plays: silence, looping, which its effect overwrites (Voice.h).
const Chunk* SilentChunk() {
  static int16_t silence[kBufferFrames * kChannels] = {};
  static const Chunk chunk{reinterpret_cast<const Uint8*>(silence), sizeof silence};
  return &chunk;
}

}  // namespace

AudioDevice& AudioDevice::Instance() {
  // Never destroyed: clips may be released after static destructors have begun.
  static AudioDevice* device = new AudioDevice();
  return *device;
}

AudioDevice::AudioDevice() = default;
AudioDevice::~AudioDevice() = default;

std::string AudioDevice::OpenMixer(const char* driver) {
  // An override hint beats SDL_AUDIODRIVER from the environment, which a fallback must ignore.
  if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
  bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  if (!initialised) return SDL_GetError();
  Mixer& mixer = Mixer::Instance();
  if (std::string error = mixer.Open(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames); !error.empty()) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return error;
  }
  const int frequency = mixer.Spec().freq, channels = mixer.Spec().channels;
  const SDL_AudioFormat format = mixer.Spec().format;
  if (frequency != kFrequency || format != AUDIO_S16SYS || channels != kChannels) {
    // Cannot happen with no changes allowed; refuse rather than play clips at the wrong speed.
    mixer.Close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return "the mixer opened at " + std::to_string(frequency) + " Hz, format " + std::to_string(format) + ", " +
           std::to_string(channels) + " channels";
  }
  return {};
}

namespace {

// Mixes what the frames owe at the end of every frame of the engine that captures.
class CaptureClock : public EngineSystem {
 public:
  void EndFrame() override { AudioDevice::Instance().AdvanceCapture(); }
};

void EnsureCaptureClock() {
  if (Engine::Exists() && !Engine::Current().HasSystem<CaptureClock>())
    Engine::Current().AdoptSystem(std::make_unique<CaptureClock>());
}

}  // namespace

void AudioDevice::Adopt() {
  _channels.resize(static_cast<size_t>(Mixer::Instance().AllocateChannels(kInitialChannels)));
  const char* name = SDL_GetCurrentAudioDriver();
  _driver = name ? name : "";
  _open = true;
  _paused = false;
  const std::filesystem::path capture = AudioCapture::RequestedFile();
  if (!capture.empty() && _capture.Start(capture, kBufferFrames, Engine::Exists() ? Engine::Current().RealTime() : 0))
    EnsureCaptureClock();
}

void AudioDevice::AdvanceCapture() {
  if (_capture.Active() && Engine::Exists()) _capture.Advance(Engine::Current().RealTime());
}

void AudioDevice::OpenInBackground() {
  if (_open || _unavailable || _opening.valid()) return;
  // An SDL thread, not a std::thread: SDL frees the error text it keeps for each of its threads.
  auto* result = new std::promise<std::string>();
  _opening = result->get_future();
  auto open = [](void* promise) {
    auto* owned = static_cast<std::promise<std::string>*>(promise);
    owned->set_value(OpenMixer(nullptr));
    delete owned;
    return 0;
  };
  // A capture must start at a frame that does not depend on how fast another thread is.
  SDL_Thread* thread = AudioCapture::RequestedFile().empty() ? SDL_CreateThread(open, "audio open", result) : nullptr;
  if (thread) {
    SDL_DetachThread(thread);
  } else {
    open(result);  // no thread to be had: open here
  }
}

bool AudioDevice::Settle(bool wait) {
  if (!_opening.valid()) return true;
  if (!wait && _opening.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  const std::string error = _opening.get();
  if (error.empty()) {
    Adopt();
    return true;
  }
  // The fallback sets a hint, which only the main thread may do.
  Log::Warning("Audio: no sound output (" + error + "); the game plays silently");
  const std::string fallback = OpenMixer("dummy");
  if (fallback.empty()) {
    Adopt();
  } else {
    Log::Error("Audio: unavailable: " + fallback);
    _unavailable = true;
  }
  return true;
}

bool AudioDevice::Open() {
  Settle(true);
  if (_open) return true;
  if (_unavailable) return false;  // said so once; Close() lets the next Open try again
  OpenInBackground();
  Settle(true);
  return _open;
}

void AudioDevice::Close() {
  Settle(true);
  _waiting.clear();
  _unavailable = false;
  if (!_open) return;
  StopAll();
  _capture.Stop();  // before the mixer closes: closing waits for the audio thread, which it holds
  Mixer::Instance().AllocateChannels(0);
  _channels.clear();
  Mixer::Instance().Close();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  _open = false;
  _paused = false;
  _driver.clear();
}

int AudioDevice::FreeChannel() {
  for (size_t i = 0; i < _channels.size(); ++i)
    if (_channels[i].voice == kNoVoice) return static_cast<int>(i);
  const int before = static_cast<int>(_channels.size());
  const int now = Mixer::Instance().AllocateChannels(std::max(kInitialChannels, before * 2));
  if (now <= before) return -1;
  _channels.resize(static_cast<size_t>(now));
  return before;
}

namespace {

// Starts the waiting voices and tells what went wrong in streams at the end of every frame of the
// engine that played a streamed clip or had a voice wait.
class WaitingVoiceStarter : public EngineSystem {
 public:
  void EndFrame() override { AudioDevice::Instance().StartReadyVoices(); }
};

}  // namespace

std::shared_ptr<ClipStream> AudioDevice::OpenStream(const AudioClip& clip) {
  // A capture mixes on the frame clock and must not depend on another thread's speed; the browser
  // has no threads: there the mixer's call decodes what it plays.
#ifdef __EMSCRIPTEN__
  const bool inlineDecoding = true;
#else
  const bool inlineDecoding = _capture.Active();
#endif
  std::shared_ptr<ClipStream> stream = clip.OpenStream(inlineDecoding);
  if (stream && !inlineDecoding && !stream_worker::Add(stream)) stream = clip.OpenStream(true);
  return stream;
}

VoiceId AudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
  if (clip.Frames() == 0 || _unavailable) return kNoVoice;
  const bool deviceReady = Settle(false);
  if (deviceReady && !_open && !Open()) return kNoVoice;
  if (_capture.Active()) EnsureCaptureClock();
  std::shared_ptr<ClipStream> stream = OpenStream(clip);
  const bool startsNow = deviceReady && (!stream || stream->Primed());
  if ((stream || !startsNow) && Engine::Exists() && !Engine::Current().HasSystem<WaitingVoiceStarter>())
    Engine::Current().AdoptSystem(std::make_unique<WaitingVoiceStarter>());
  if (startsNow) return Start(clip, volume, loop, _nextVoice++, std::move(stream));
  OpenInBackground();
  const VoiceId voice = _nextVoice++;
  _waiting.push_back(Waiting{voice, &clip, std::clamp(volume, 0.0f, 1.0f), loop, std::move(stream)});
  return voice;
}

void AudioDevice::StartReadyVoices() {
  ReportStreamProblems();
  if (_waiting.empty() || !Settle(false)) return;
  std::vector<Waiting> still;
  for (Waiting& w : std::vector<Waiting>(std::move(_waiting))) {
    if (w.stream && !w.stream->Primed()) {
      still.push_back(std::move(w));
    } else if (w.stream && w.stream->Failed() && w.stream->Buffered() == 0) {
      // Nothing to play: the voice ends before it starts (its problem was told above).
    } else if (_open) {
      // Like any voice started now, it plays in a pause.
      Start(*w.clip, w.volume, w.loop, w.voice, std::move(w.stream));
    }
  }
  _waiting = std::move(still);
}

namespace {

void ReportProblem(const AudioClip& clip, ClipStream& stream) {
  bool fatal = false;
  if (std::string problem = stream.TakeProblem(fatal); !problem.empty())
    Log::Write(fatal ? LogLevel::Error : LogLevel::Warning, "Audio clip \"" + clip.Name() + "\": " + problem);
}

}  // namespace

void AudioDevice::ReportStreamProblems() {
  for (const Waiting& w : _waiting)
    if (w.stream) ReportProblem(*w.clip, *w.stream);
  for (const Channel& c : _channels)
    if (c.stream) ReportProblem(*c.clip, *c.stream);
}

AudioDevice::Waiting* AudioDevice::FindWaiting(VoiceId voice) {
  for (Waiting& w : _waiting)
    if (w.voice == voice) return &w;
  return nullptr;
}

const AudioDevice::Waiting* AudioDevice::FindWaiting(VoiceId voice) const {
  for (const Waiting& w : _waiting)
    if (w.voice == voice) return &w;
  return nullptr;
}

VoiceId AudioDevice::Start(const AudioClip& clip, float volume, bool loop, VoiceId voice,
                           std::shared_ptr<ClipStream> stream) {
  ReleaseEnded();
  const int channel = FreeChannel();
  if (channel < 0) {
    Log::Error(std::string("Audio: no mixer channel for \"") + clip.Name() + "\": " + SDL_GetError());
    return kNoVoice;
  }
  const int64_t length = stream ? clip.Frames() * kBytesPerFrame : static_cast<int64_t>(clip.Chunk()->length);
  auto state = std::make_unique<VoiceState>(length, std::clamp(volume, 0.0f, 1.0f), loop, stream.get());
  const Chunk* chunk = stream ? SilentChunk() : clip.Chunk();
  // The effect must be in place before the channel starts, so that no stretch is mixed without it.
  // The channel itself always loops; the effect ends non-looping voices (see Voice.h).
  Mixer& mixer = Mixer::Instance();
  if (!mixer.AddEffect(channel, stream ? MixStreamedVoice : MixVoice, state.get()) ||
      !mixer.Play(channel, chunk, kPlayForever)) {
    Log::Error(std::string("Audio: cannot play \"") + clip.Name() + "\": " + SDL_GetError());
    mixer.RemoveEffects(channel);
    return kNoVoice;
  }
  _channels[static_cast<size_t>(channel)] = Channel{voice, &clip, std::move(state), std::move(stream)};
  _channelOf[voice] = channel;
  return voice;
}

const AudioDevice::Channel* AudioDevice::Find(VoiceId voice) const {
  auto it = _channelOf.find(voice);
  return it == _channelOf.end() ? nullptr : &_channels[static_cast<size_t>(it->second)];
}

void AudioDevice::Release(int channel) {
  // Halting removes the channel's effect under the device's lock; only then may its state go.
  Mixer::Instance().Halt(channel);
  Channel& slot = _channels[static_cast<size_t>(channel)];
  if (slot.stream) ReportProblem(*slot.clip, *slot.stream);  // what ended it, if anything did
  _channelOf.erase(slot.voice);
  slot = Channel{};
}

void AudioDevice::ReleaseEnded() {
  for (size_t i = 0; i < _channels.size(); ++i)
    if (_channels[i].voice != kNoVoice && _channels[i].state->ended.load(std::memory_order_acquire))
      Release(static_cast<int>(i));
}

void AudioDevice::Stop(VoiceId voice) {
  std::erase_if(_waiting, [voice](const Waiting& w) { return w.voice == voice; });
  auto it = _channelOf.find(voice);
  if (it != _channelOf.end()) Release(it->second);
}

void AudioDevice::StopAll() {
  _waiting.clear();
  for (size_t i = 0; i < _channels.size(); ++i)
    if (_channels[i].voice != kNoVoice) Release(static_cast<int>(i));
}

void AudioDevice::StopClip(const AudioClip& clip) {
  std::erase_if(_waiting, [&clip](const Waiting& w) { return w.clip == &clip; });
  for (size_t i = 0; i < _channels.size(); ++i)
    if (_channels[i].voice != kNoVoice && _channels[i].clip == &clip) Release(static_cast<int>(i));
}

bool AudioDevice::UsesClip(const AudioClip& clip) const {
  for (const Waiting& w : _waiting)
    if (w.clip == &clip) return true;
  for (const Channel& c : _channels)
    if (c.voice != kNoVoice && c.clip == &clip && !c.state->ended.load(std::memory_order_acquire)) return true;
  return false;
}

bool AudioDevice::IsPlaying(VoiceId voice) {
  StartReadyVoices();
  if (FindWaiting(voice)) return true;
  auto it = _channelOf.find(voice);
  if (it == _channelOf.end()) return false;
  if (_channels[static_cast<size_t>(it->second)].state->ended.load(std::memory_order_acquire)) {
    Release(it->second);
    return false;
  }
  return true;
}

float AudioDevice::Volume(VoiceId voice) const {
  if (const Waiting* w = FindWaiting(voice)) return w->volume;
  const Channel* channel = Find(voice);
  return channel ? channel->state->volume.load(std::memory_order_relaxed) : 0.0f;
}

void AudioDevice::SetVolume(VoiceId voice, float volume) {
  if (Waiting* w = FindWaiting(voice)) w->volume = std::clamp(volume, 0.0f, 1.0f);
  if (const Channel* channel = Find(voice)) channel->state->volume.store(std::clamp(volume, 0.0f, 1.0f));
}

bool AudioDevice::IsLooping(VoiceId voice) const {
  if (const Waiting* w = FindWaiting(voice)) return w->loop;
  const Channel* channel = Find(voice);
  return channel && channel->state->loop.load(std::memory_order_relaxed);
}

void AudioDevice::SetLoop(VoiceId voice, bool loop) {
  if (Waiting* w = FindWaiting(voice)) w->loop = loop;
  if (const Channel* channel = Find(voice)) channel->state->loop.store(loop, std::memory_order_release);
}

float AudioDevice::Time(VoiceId voice) const {
  const Channel* channel = Find(voice);
  if (!channel) return 0.0f;
  const int64_t bytes = std::min(channel->state->position.load(std::memory_order_relaxed), channel->state->length);
  return static_cast<float>(static_cast<double>(bytes) / (kBytesPerFrame * kFrequency));
}

void AudioDevice::PauseAll() {
  Settle(true);
  if (!_open) return;
  Mixer::Instance().PauseAll();
  _paused = true;
}

void AudioDevice::ResumeAll() {
  Settle(true);
  if (!_open) return;
  Mixer::Instance().ResumeAll();
  _paused = false;
}

int AudioDevice::PlayingCount() {
  StartReadyVoices();
  ReleaseEnded();
  return static_cast<int>(_channelOf.size() + _waiting.size());
}

}  // namespace engine
