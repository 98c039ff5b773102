#include "engine/audio/OggDecoder.h"

#include <SDL.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "engine/audio/AudioFormat.h"

namespace engine {

using namespace audio_format;

struct OggDecoder::Vorbis {
  OggVorbis_File file{};
  SDL_AudioStream* converter = nullptr;  // null when the file is in the mixing format already
  int frequency = 0, channels = 0;
  bool opened = false;   // ov_fopen succeeded: there is something to clear
  bool flushed = false;  // the converter has had the pass's last samples and its tail of silence

  ~Vorbis() {
    if (converter) SDL_FreeAudioStream(converter);
    if (opened) ov_clear(&file);
  }
};

OggDecoder::OggDecoder(std::filesystem::path file, int64_t passFrames)
    : _file(std::move(file)), _passFrames(passFrames) {}

// Defaulted here, where Vorbis is a complete type, which deleting it requires.
OggDecoder::~OggDecoder() = default;

bool OggDecoder::Open() {
  auto vorbis = std::make_unique<Vorbis>();
  vorbis->opened = ov_fopen(_file.string().c_str(), &vorbis->file) == 0;
  if (!vorbis->opened) {
    Fail("cannot decode " + _file.string() + " (it is no longer an OGG sound)");
    return false;
  }
  const vorbis_info* info = ov_info(&vorbis->file, -1);
  vorbis->frequency = static_cast<int>(info->rate);
  vorbis->channels = info->channels;
  if (vorbis->frequency != kFrequency || vorbis->channels != kChannels) {
    vorbis->converter = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(vorbis->channels), vorbis->frequency,
                                           AUDIO_S16SYS, kChannels, kFrequency);
    if (!vorbis->converter) {
      Fail(std::string("cannot convert its samples: ") + SDL_GetError());
      return false;
    }
  }
  _vorbis = std::move(vorbis);
  return true;
}

void OggDecoder::Fail(std::string problem) {
  _failed = true;
  if (_problemFatal) return;
  // An end of decoding is told even after a skipped gap was.
  _problem = std::move(problem);
  _problemFatal = true;
  _problemTold = false;
}

void OggDecoder::NoteGap() {
  if (_problem.empty()) _problem = _file.string() + " is damaged: a gap in its stream is skipped";
}

std::string OggDecoder::TakeProblem(bool& fatal) {
  fatal = _problemFatal;
  if (_problemTold || _problem.empty()) return {};
  _problemTold = true;
  return _problem;
}

int64_t OggDecoder::Read(int16_t* out, int64_t frames) {
  if (_failed || AtPassEnd() || frames <= 0) return 0;
  if (!_vorbis && !Open()) return 0;
  const int64_t wanted = std::min(frames, _passFrames - _position);
  int64_t done = 0;
  while (done < wanted && !_failed) {
    if (_inputEnded) {
      // The file held less than its header promised: the pass is made up with silence.
      std::memset(out + done * kChannels, 0, static_cast<size_t>(wanted - done) * kBytesPerFrame);
      done = wanted;
      break;
    }
    int16_t* to = out + done * kChannels;
    done += _vorbis->converter ? DecodeConverted(to, wanted - done) : DecodeDirect(to, wanted - done);
  }
  _position += done;
  return done;
}

int64_t OggDecoder::DecodeDirect(int16_t* out, int64_t frames) {
  const int bytes = static_cast<int>(std::min<int64_t>(frames * kBytesPerFrame, INT_MAX / 2));
  int section = 0;
  const long got = ov_read(&_vorbis->file, reinterpret_cast<char*>(out), bytes, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1,
                           &section);
  if (got == OV_HOLE) {
    // A gap in the stream: decoding goes on after it.
    NoteGap();
    return 0;
  }
  if (got < 0) {
    Fail("cannot decode " + _file.string() + " (damaged stream)");
    return 0;
  }
  if (got == 0) _inputEnded = true;
  return got / kBytesPerFrame;
}

int64_t OggDecoder::DecodeConverted(int16_t* out, int64_t frames) {
  Vorbis& v = *_vorbis;
  const int wanted = static_cast<int>(std::min<int64_t>(frames * kBytesPerFrame, INT_MAX / 2));
  char piece[8192];
  for (;;) {
    const int available = SDL_AudioStreamAvailable(v.converter);
    if (available >= wanted || v.flushed) {
      const int take = std::min(available, wanted) / kBytesPerFrame * kBytesPerFrame;
      const int got = take > 0 ? SDL_AudioStreamGet(v.converter, out, take) : 0;
      if (got < 0) {
        Fail(std::string("cannot convert its samples: ") + SDL_GetError());
        return 0;
      }
      if (got < wanted) _inputEnded = true;  // flushed and drained
      return got / kBytesPerFrame;
    }
    int section = 0;
    const long got = ov_read(&v.file, piece, sizeof piece, SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
    if (got == OV_HOLE) {
      NoteGap();
      continue;
    }
    if (got < 0) {
      Fail("cannot decode " + _file.string() + " (damaged stream)");
      return 0;
    }
    bool put = true;
    if (got > 0) {
      put = SDL_AudioStreamPut(v.converter, piece, static_cast<int>(got)) == 0;
    } else {
      // SDL's resampler holds back the tail of its filter even when flushed: silence pushes it out,
      // and the pass is cut to its promised length.
      const std::vector<uint8_t> silence(static_cast<size_t>(2 * v.channels) * static_cast<size_t>(v.frequency / 10 + 64));
      put = SDL_AudioStreamPut(v.converter, silence.data(), static_cast<int>(silence.size())) == 0 &&
            SDL_AudioStreamFlush(v.converter) == 0;
      v.flushed = true;
    }
    if (!put) {
      Fail(std::string("cannot convert its samples: ") + SDL_GetError());
      return 0;
    }
  }
}

void OggDecoder::Rewind() {
  _position = 0;
  _inputEnded = false;
  if (!_vorbis || _failed) return;
  _vorbis->flushed = false;
  if (_vorbis->converter) SDL_AudioStreamClear(_vorbis->converter);
  if (ov_pcm_seek(&_vorbis->file, 0) != 0) Fail("cannot decode " + _file.string() + " again from its start");
}

}  // namespace engine
