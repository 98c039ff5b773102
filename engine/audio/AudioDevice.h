// AudioDevice: the sound output and the voices playing on it. Opens SDL's audio device once, in
// the mixing format (AudioFormat.h), and plays clips on as many mixer channels as there are voices.
//
// Notes
// - Opening need not hold up the main thread: OpenInBackground() probes the driver SDL picks on a
//   worker thread (that probe is slow when there is no sound card), and loading a clip starts it.
//   Until the probe is over, Play() answers at once with a voice that starts when the device is
//   open and, for a streamed clip (AudioClip.h), the first piece of its stream is decoded;
//   meanwhile the voice reports playing, at its volume, at time 0. Such voices are started at the
//   end of every frame. Open() and every question about
//   the device itself (IsOpen, DriverName) wait for the probe.
// - Opening tries the driver SDL picks (SDL_AUDIODRIVER, else the first that works). When that
//   fails (no sound server, no sound card, an unknown driver name) the device opens on SDL's
//   silent "dummy" driver instead and logs a warning: the game runs on without sound, and voices
//   behave exactly as with a speaker — a voice reports playing for the clip's length on the real
//   clock, because the dummy driver consumes samples in real time. Only when even that fails is
//   there no audio at all: clips still load, and Play returns kNoVoice.
// - The device owns SDL's audio subsystem: it initialises it on Open and quits it on Close, so the
//   next Open reads SDL_AUDIODRIVER again. The application should not initialise SDL audio itself.
// - A voice is one playing of a clip, named by a VoiceId that is never reused. A finished voice
//   frees its channel; channels grow on demand, so any number of voices can play at once.
// - Volume and looping can change while a voice plays; both take effect within one mixing buffer
//   (about 23 ms), and turning looping off lets the current pass finish.
// - With PLUMWICK_AUDIO_CAPTURE set, the device opens on the main thread and mixes on the frame
//   clock into that file (AudioCapture.h); streams are then decoded inside the mixer's call, so
//   what the file holds does not depend on another thread's speed.
// - Each voice of a streamed clip has its own ClipStream, which its channel holds until the
//   channel is halted (the mixer's effect reads it until then); the stream worker's share is weak.
// - Main thread only. The audio thread runs nothing of ours but the mixing step of Voice.h (and
//   the capture's writing).
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioCapture.h"

namespace engine {

class AudioClip;
class ClipStream;
struct VoiceState;

using VoiceId = uint64_t;
inline constexpr VoiceId kNoVoice = 0;

class AudioDevice {
 public:
  // The process-wide device. It opens on first use (playing or loading a clip).
  static AudioDevice& Instance();

  // Opens the device if it is not open. False only when there is no audio at all (said once in
  // the log; later calls return false at once until Close()).
  bool Open();
  // Starts opening the device on a worker thread unless it is open or opening already.
  void OpenInBackground();
  // Stops every voice and closes the device. Clips stay valid for the next Open.
  void Close();
  bool IsOpen() {
    Settle(true);
    return _open;
  }
  // True when the output goes nowhere: the dummy driver, chosen or fallen back to.
  bool IsSilent() { return IsOpen() && _driver == "dummy"; }
  // The SDL driver in use ("pulseaudio", "alsa", "disk", "dummy", ...), empty when closed.
  const std::string& DriverName() {
    Settle(true);
    return _driver;
  }
  // Starts the waiting voices whose device and stream are ready, and logs what went wrong in
  // streams (the engine does this every frame).
  void StartReadyVoices();
  // Voices waiting for the device or the first piece of their stream.
  int WaitingCount() const { return static_cast<int>(_waiting.size()); }

  // Starts `clip` at `volume` (clamped to 0..1), looping or once. kNoVoice when there is no audio
  // at all or the clip holds no samples.
  VoiceId Play(const AudioClip& clip, float volume = 1.0f, bool loop = false);
  void Stop(VoiceId voice);
  void StopAll();
  // Stops every voice playing `clip` (a clip does this when it is destroyed).
  void StopClip(const AudioClip& clip);
  // True while a voice plays `clip` or waits to start on it (what the clip's last pass may
  // still be mixing counts: it ends within one mixing buffer).
  bool UsesClip(const AudioClip& clip) const;

  // True from Play until the voice is stopped or its last pass has been mixed (up to one mixing
  // buffer before it is heard). A paused voice is still playing.
  bool IsPlaying(VoiceId voice);
  // The volume exactly as last set (clamped), 0 for a voice that is not playing.
  float Volume(VoiceId voice) const;
  void SetVolume(VoiceId voice, float volume);
  bool IsLooping(VoiceId voice) const;
  void SetLoop(VoiceId voice, bool loop);
  // Seconds into the current pass that have been mixed, 0 for a voice that is not playing.
  float Time(VoiceId voice) const;

  // Pauses every voice playing now (a paused game); voices started later play. ResumeAll
  // continues them where they stood.
  void PauseAll();
  void ResumeAll();
  bool IsPaused() const { return _paused; }

  // Voices playing now (finished ones are freed first).
  int PlayingCount();
  // Mixer channels allocated so far; they grow as more voices play at once.
  int ChannelCount() const { return static_cast<int>(_channels.size()); }

  // True while the output is captured on the frame clock.
  bool IsCapturing() const { return _capture.Active(); }
  // Mixes what the frame clock owes up to the engine's real time (the engine does this every frame).
  void AdvanceCapture();

 private:
  struct Channel {
    VoiceId voice = kNoVoice;
    const AudioClip* clip = nullptr;
    std::unique_ptr<VoiceState> state;
    std::shared_ptr<ClipStream> stream;  // what the effect reads a streamed clip from (freed after it)
  };

  // A voice asked for before its device or its stream's first piece was ready.
  struct Waiting {
    VoiceId voice = kNoVoice;
    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    bool loop = false;
    std::shared_ptr<ClipStream> stream;
  };

  AudioDevice();
  ~AudioDevice();
  // Opens SDL audio and the mixer on `driver` (nullptr: SDL's choice, no hint touched, so it may
  // run on a worker thread); empty on success, else why not.
  static std::string OpenMixer(const char* driver);
  // Takes over a mixer opened by OpenMixer (main thread).
  void Adopt();
  // Ends a background opening that is over (or, with `wait`, waits for it); false while it runs.
  bool Settle(bool wait);
  VoiceId Start(const AudioClip& clip, float volume, bool loop, VoiceId voice, std::shared_ptr<ClipStream> stream);
  // A stream for a voice of `clip`, decoded by the stream worker or inline; null for a clip in memory.
  std::shared_ptr<ClipStream> OpenStream(const AudioClip& clip);
  // Logs what went wrong in the streams of the voices, once each.
  void ReportStreamProblems();
  Waiting* FindWaiting(VoiceId voice);
  const Waiting* FindWaiting(VoiceId voice) const;
  int FreeChannel();
  const Channel* Find(VoiceId voice) const;
  void Release(int channel);
  void ReleaseEnded();

  bool _open = false;
  bool _unavailable = false;  // opening failed even on the dummy driver
  bool _paused = false;
  std::string _driver;
  VoiceId _nextVoice = 1;
  std::vector<Channel> _channels;
  std::unordered_map<VoiceId, int> _channelOf;
  std::vector<Waiting> _waiting;
  std::future<std::string> _opening;  // the background opening, while it runs
  AudioCapture _capture;
};

}  // namespace engine
