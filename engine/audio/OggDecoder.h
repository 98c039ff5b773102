// OggDecoder: an OGG Vorbis file decoded a piece at a time into the mixing format (AudioFormat.h),
// pass after pass. Both ways of playing music use it: the stream a voice reads from
// (ClipStream.h) and the whole decoding a caller of AudioClip::Samples() asks for, so the two
// hold the same samples.
//
// Notes
// - A pass holds exactly the frames its clip's header promised (AudioClip::Frames()): what the
//   decoding falls short of is silence, what it makes beyond is cut. Rewind() starts the next pass
//   from the first sample, which is what makes a loop seamless.
// - Files at another rate or channel count are converted on the way, the converter's tail flushed
//   with silence at the end of each pass, as the in-memory conversion does.
// - The file is opened by the first Read, so that whoever decodes also pays for the opening.
// - A gap in the stream (a damaged page) is skipped and decoding goes on; any other error ends
//   the decoding: Read gives nothing more. Each is told once by TakeProblem().
// - One thread at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class OggDecoder {
 public:
  OggDecoder(std::filesystem::path file, int64_t passFrames);
  ~OggDecoder();
  OggDecoder(const OggDecoder&) = delete;
  OggDecoder& operator=(const OggDecoder&) = delete;

  // Writes up to `frames` frames of the current pass to `out` (interleaved stereo); returns how
  // many. Fewer than asked only at the end of the pass or when decoding has failed.
  int64_t Read(int16_t* out, int64_t frames);
  // Frames of the current pass written so far.
  int64_t PassPosition() const { return _position; }
  bool AtPassEnd() const { return _position >= _passFrames; }
  // Starts the next pass from the beginning of the file.
  void Rewind();
  // True once decoding has ended on an error: Read gives nothing more.
  bool Failed() const { return _failed; }
  // What went wrong, once: the first call after a problem returns it, later ones an empty text.
  // `fatal` tells whether decoding ended (else a gap was skipped).
  std::string TakeProblem(bool& fatal);

 private:
  struct Vorbis;

  bool Open();
  // Decode up to `frames` frames into `out`, straight from the file or through the converter;
  // they return how many (0 after a gap, at the end of the file or on an error).
  int64_t DecodeDirect(int16_t* out, int64_t frames);
  int64_t DecodeConverted(int16_t* out, int64_t frames);
  void Fail(std::string problem);
  void NoteGap();

  std::filesystem::path _file;
  int64_t _passFrames;
  int64_t _position = 0;
  bool _inputEnded = false;  // the file is read to its end in this pass
  bool _failed = false;
  std::string _problem;
  bool _problemFatal = false;
  bool _problemTold = false;
  std::unique_ptr<Vorbis> _vorbis;
};

}  // namespace engine
