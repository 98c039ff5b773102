#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/ClipStream.h"
#include "engine/audio/OggDecoder.h"
#include "engine/audio/StreamWorker.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using namespace audio_format;

// Converts interleaved samples of any rate and channel count to the mixing format. SDL's resampler
// holds back the tail of its filter even when flushed, so silence is fed after the samples and the
// result is cut to the length the samples have at the mixing rate.
// A failure is handed back in `error` for the caller to log with the clip's name.
std::vector<int16_t> Convert(const void* data, size_t bytes, SDL_AudioFormat format, int frequency, int channels,
                             std::string& error) {
  // A frame is one sample for each channel: 16-bit stereo takes 16 / 8 * 2 = 4 bytes.
  const size_t bytesPerInputFrame = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  const size_t inputFrames = bytes / bytesPerInputFrame;
  // Adding half the divisor rounds to the nearest frame: 100 frames at 48000 Hz are 91.875 at
  // 44100 Hz and give 92, where plain division would give 91.
  const auto outputFrames =
      static_cast<size_t>((static_cast<uint64_t>(inputFrames) * kFrequency + static_cast<uint64_t>(frequency) / 2) /
                          static_cast<uint64_t>(frequency));
  SDL_AudioStream* stream = SDL_NewAudioStream(format, static_cast<Uint8>(channels), frequency, AUDIO_S16SYS,
                                               kChannels, kFrequency);
  if (!stream) {
    error = std::string("cannot convert its samples: ") + SDL_GetError();
    return {};
  }
  // A tenth of a second plus 64 frames, so 800 + 64 = 864 frames at 8000 Hz; the fixed part keeps
  // some padding at very low rates.
  const std::vector<uint8_t> silence(bytesPerInputFrame * static_cast<size_t>(frequency / 10 + 64), 0);
  std::vector<int16_t> out;
  // The chain stops at the first call that fails, so SDL_GetError below describes that one.
  if (SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 &&
      SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0 &&
      SDL_AudioStreamFlush(stream) == 0) {
    out.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(int16_t));
    int got = SDL_AudioStreamGet(stream, out.data(), static_cast<int>(out.size() * sizeof(int16_t)));
    // SDL returns -1 on failure, which must not be taken as a size; the result is then empty.
    out.resize(got > 0 ? static_cast<size_t>(got) / sizeof(int16_t) : 0);
  } else {
    error = std::string("cannot convert its samples: ") + SDL_GetError();
  }
  SDL_FreeAudioStream(stream);
  // Cuts off what the added silence produced. After an error the vector is empty and stays so.
  out.resize(std::min(out.size(), outputFrames * kChannels));
  out.resize(out.size() - out.size() % kChannels);  // whole frames only
  return out;
}

// Frames at the mixing rate of `frames` at `frequency`, as Convert makes them.
int64_t MixingFrames(int64_t frames, int frequency) {
  // The rounding must match Convert's, so that a length worked out from a header equals that of
  // converted samples: 96000 frames at 48000 Hz become 88200.
  return static_cast<int64_t>((static_cast<uint64_t>(frames) * kFrequency + static_cast<uint64_t>(frequency) / 2) /
                              static_cast<uint64_t>(frequency));
}

std::vector<int16_t> ToMixingFormat(const void* data, size_t bytes, SDL_AudioFormat format, int frequency,
                                    int channels, std::string& error) {
  // Samples already in the mixing format are copied as they are, without the resampler. The
  // division drops a partial frame at the end: 10 bytes of 4-byte frames give 2 frames, or 4
  // samples.
  if (format == AUDIO_S16SYS && frequency == kFrequency && channels == kChannels) {
    std::vector<int16_t> pcm(bytes / kBytesPerFrame * kChannels);
    std::memcpy(pcm.data(), data, pcm.size() * sizeof(int16_t));
    return pcm;
  }
  return Convert(data, bytes, format, frequency, channels, error);
}

// Reads an OGG file's header: its rate, channels and frames. False when it is no Vorbis stream.
bool ReadOggHeader(const std::filesystem::path& file, int& frequency, int& channels, int64_t& frames) {
  OggVorbis_File vorbis;
  if (ov_fopen(file.string().c_str(), &vorbis) != 0) return false;
  const vorbis_info* info = ov_info(&vorbis, -1);
  // With -1 the total covers the whole file, all its chained streams included; it is negative when
  // the length cannot be told, which counts as a failure.
  const ogg_int64_t total = ov_pcm_total(&vorbis, -1);
  const bool ok = info && info->rate > 0 && info->channels > 0 && total >= 0;
  if (ok) {
    frequency = static_cast<int>(info->rate);
    channels = info->channels;
    frames = total;
  }
  // Also closes the file that ov_fopen opened, so it must run whether or not the header was
  // usable.
  ov_clear(&vorbis);
  return ok;
}

bool ValidFormat(size_t samples, int frequency, int channels, const std::string& name) {
  // The sample count covers all channels together, so 5 samples in stereo are refused as half a
  // frame is left over. Zero samples pass and make an empty clip.
  if ((channels == 1 || channels == 2) && frequency > 0 && samples % static_cast<size_t>(channels) == 0) return true;
  Log::Error("Audio clip \"" + name + "\": " + std::to_string(samples) + " samples at " + std::to_string(frequency) +
             " Hz in " + std::to_string(channels) + " channels make no sound (1 or 2 channels of whole frames)");
  return false;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm)
    : Object(std::move(name)) {
  _frames = static_cast<int64_t>(pcm.size() / kChannels);
  Adopt(std::move(pcm));
}

AudioClip::AudioClip(std::string name, std::filesystem::path oggFile, int64_t frames)
    : Object(std::move(name)), _frames(frames), _oggFile(std::move(oggFile)) {}

AudioClip::~AudioClip() {
  MarkDestroyed();
  // Stopped here in the body, while pcm_ and chunk_ still exist: the chunk handed out for playing
  // points into this clip's samples.
  AudioDevice::Instance().StopClip(*this);
}

void AudioClip::Adopt(std::vector<int16_t> pcm) const {
  _pcm = std::move(pcm);
  _pcm.resize(static_cast<size_t>(_frames) * kChannels);  // exactly the length the header promised
  _chunk.bytes = reinterpret_cast<const Uint8*>(_pcm.data());
  _chunk.length = _pcm.size() * sizeof(int16_t);
  _oggFile.clear();
}

void AudioClip::DecodeWhole() const {
  if (_oggFile.empty()) return;
  // Straight into the clip's own buffer, one pass of the same decoder that streams play from.
  std::vector<int16_t> pcm(static_cast<size_t>(_frames) * kChannels);
  OggDecoder decoder(_oggFile, _frames);
  while (!decoder.AtPassEnd() && !decoder.Failed())
    decoder.Read(pcm.data() + decoder.PassPosition() * kChannels, _frames - decoder.PassPosition());
  bool fatal = false;
  for (std::string problem = decoder.TakeProblem(fatal); !problem.empty(); problem = decoder.TakeProblem(fatal))
    Log::Write(fatal ? LogLevel::Error : LogLevel::Warning, "Audio clip \"" + Name() + "\": " + problem);
  Adopt(std::move(pcm));
}

std::shared_ptr<ClipStream> AudioClip::OpenStream(bool inlineDecoding) const {
  if (_oggFile.empty()) return nullptr;
  return std::make_shared<ClipStream>(_oggFile, _frames, inlineDecoding);
}

void AudioClip::HoldDecoding(bool hold) { stream_worker::Hold(hold); }

std::span<const int16_t> AudioClip::Samples() const {
  DecodeWhole();
  return _pcm;
}

const engine::Chunk* AudioClip::Chunk() const {
  DecodeWhole();
  return &_chunk;
}

// Divided as doubles because a float holds whole numbers exactly only up to 16777216, which is
// about 380 seconds of frames at 44100 Hz.
float AudioClip::Length() const { return static_cast<float>(static_cast<double>(Frames()) / kFrequency); }

int64_t AudioClip::Frames() const { return _frames; }

std::unique_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, std::string name) {
  // Whatever plays the clip will want the device: start opening it now, off the main thread.
  AudioDevice::Instance().OpenInBackground();
  SDL_RWops* source = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!source) {
    Log::Error("Audio clip \"" + name + "\": cannot open " + file.string() + ": " + SDL_GetError());
    return nullptr;
  }
  // The kind is told from the first four bytes, not from the extension. Anything that does not
  // start with RIFF is tried as OGG, and a file shorter than four bytes goes that way too.
  char magic[4] = {};
  const bool wav = SDL_RWread(source, magic, 1, 4) == 4 && std::memcmp(magic, "RIFF", 4) == 0;
  // SDL_LoadWAV_RW needs the header from its start, so the four bytes read are given back.
  SDL_RWseek(source, 0, RW_SEEK_SET);
  if (!wav) {
    SDL_RWclose(source);
    int frequency = 0, channels = 0;
    int64_t frames = 0;
    if (!ReadOggHeader(file, frequency, channels, frames)) {
      Log::Error("Audio clip \"" + name + "\": cannot decode " + file.string() + ": not a WAV or OGG sound");
      return nullptr;
    }
    // The frame count is already converted to the mixing rate, as the decoded samples will be
    // counted at that rate.
    return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), file, MixingFrames(frames, frequency)));
  }
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  // The 1 lets SDL close the source whether loading succeeds or not, so neither path below closes
  // it.
  if (!SDL_LoadWAV_RW(source, 1, &spec, &data, &bytes)) {
    Log::Error("Audio clip \"" + name + "\": cannot decode " + file.string() + ": " + SDL_GetError());
    return nullptr;
  }
  std::string error;
  // The result is a copy in either case, so SDL's buffer can be freed straight after.
  std::vector<int16_t> pcm = ToMixingFormat(data, bytes, spec.format, spec.freq, spec.channels, error);
  SDL_FreeWAV(data);
  if (!error.empty()) {
    Log::Error("Audio clip \"" + name + "\": " + error);
    return nullptr;
  }
  return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), std::move(pcm)));
}

std::unique_ptr<AudioClip> AudioClip::LoadResource(const std::string& path) {
  // The path as given is tried first, then .ogg before .wav, so of two files that differ only in
  // extension the OGG one is loaded. The first file found decides: if it cannot be read, the
  // result is nullptr and the other extensions are not tried.
  for (const char* extension : {"", ".ogg", ".wav"}) {
    std::filesystem::path file = Application::FindContent(std::filesystem::path("resources") / (path + extension));
    if (!file.empty()) return LoadFile(file, path);
  }
  return nullptr;
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const int16_t> samples, int frequency,
                                                  int channels) {
  if (!ValidFormat(samples.size(), frequency, channels, name)) return nullptr;
  std::vector<int16_t> pcm;
  if (frequency == kFrequency && channels == kChannels) {
    pcm.assign(samples.begin(), samples.end());
  } else if (!samples.empty()) {
    std::string error;
    // A failed conversion is logged and leaves no samples, so the caller gets a clip of zero
    // frames, whereas LoadFile returns nullptr.
    pcm = Convert(samples.data(), samples.size_bytes(), AUDIO_S16SYS, frequency, channels, error);
    if (!error.empty()) Log::Error("Audio clip \"" + name + "\": " + error);
  }
  return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), std::move(pcm)));
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> samples, int frequency,
                                                  int channels) {
  if (!ValidFormat(samples.size(), frequency, channels, name)) return nullptr;
  std::vector<int16_t> pcm;
  if (!samples.empty()) {
    std::string error;
    // Float samples take this way even at the mixing rate and in stereo, because they still have
    // to become 16-bit.
    pcm = Convert(samples.data(), samples.size_bytes(), AUDIO_F32SYS, frequency, channels, error);
    if (!error.empty()) Log::Error("Audio clip \"" + name + "\": " + error);
  }
  return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), std::move(pcm)));
}

}  // namespace engine
