// Music streamed a piece at a time: the same samples as the file holds, pass after pass with no
// seam, in a ring that stays one second long however long the track, starting late but from the
// beginning when its first piece is slow, and a damaged file told once without a crash.
#include "engine/audio/ClipStream.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <mutex>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/StreamWorker.h"
#include "engine/audio/Voice.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/services/TempFolder.h"

using namespace engine;
using namespace audio_test;
using std::chrono::milliseconds;

namespace {

const std::filesystem::path kMusic =
    std::filesystem::path(PLUMWICK_BUILD_CONTENT) / "resources" / "Music" / "menu_1.ogg";

// The file as libvorbisfile decodes it in one go, the yardstick (the track is in the mixing format).
std::vector<int16_t> OvReadWhole(const std::filesystem::path& file) {
  OggVorbis_File vorbis;
  if (ov_fopen(file.string().c_str(), &vorbis) != 0) return {};
  std::vector<int16_t> pcm;
  char buffer[4096];
  int section = 0;
  for (long got; (got = ov_read(&vorbis, buffer, sizeof buffer, 0, 2, 1, &section)) != 0;)
    if (got > 0) pcm.insert(pcm.end(), reinterpret_cast<int16_t*>(buffer), reinterpret_cast<int16_t*>(buffer + got));
  ov_clear(&vorbis);
  return pcm;
}

// Reads `frames` frames as the mixer would, in stretches of uneven sizes, waiting for a worker
// that has not caught up yet.
std::vector<int16_t> ReadAll(ClipStream& stream, int64_t frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
  const int64_t stretches[] = {1024, 333, 4096, 1, 2500};
  for (int64_t done = 0, i = 0; done < frames; ++i) {
    const int64_t want = std::min(stretches[i % 5], frames - done);
    const int64_t got = stream.Read(out.data() + done * 2, want);
    done += got;
    if (got < want && !WaitUntil([&] { return stream.Buffered() > 0 || stream.Failed(); }, milliseconds(5000))) break;
    if (stream.Failed() && stream.Buffered() == 0) break;
  }
  return out;
}

// Where two sample sequences first differ (frames), or -1 when they agree over `frames`.
int64_t FirstDifference(const int16_t* a, const int16_t* b, int64_t frames) {
  for (int64_t i = 0; i < frames * 2; ++i)
    if (a[i] != b[i]) return i / 2;
  return -1;
}

#if !defined(__SANITIZE_ADDRESS__)
// Bytes the allocator has handed out, large blocks (which it maps on their own) included.
size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}
#endif

}  // namespace

TEST(ClipStream, PlaysTheFileSampleForSampleAndRunsOnIntoTheNextPassWithoutASeam) {
  const std::vector<int16_t> reference = OvReadWhole(kMusic);
  auto clip = AudioClip::LoadFile(kMusic, "Music/menu_1");
  ASSERT_TRUE(clip);
  ASSERT_EQ(static_cast<int64_t>(reference.size()), clip->Frames() * 2) << "the header's length is exact";
  const int64_t frames = clip->Frames();
  const int64_t after = 2 * ClipStream::kCapacityFrames;  // well into the second pass

  for (bool inlineDecoding : {true, false}) {
    SCOPED_TRACE(inlineDecoding ? "decoded inline" : "decoded by the worker");
    std::shared_ptr<ClipStream> stream = clip->OpenStream(inlineDecoding);
    ASSERT_TRUE(stream);
    if (!inlineDecoding) {
      ASSERT_TRUE(stream_worker::Add(stream));
    }
    const std::vector<int16_t> played = ReadAll(*stream, frames + after);
    EXPECT_EQ(FirstDifference(played.data(), reference.data(), frames), -1);
    EXPECT_EQ(FirstDifference(played.data() + frames * 2, reference.data(), after), -1) << "the loop's seam";
    EXPECT_FALSE(stream->Failed());
  }
  // Asking for the whole sound decodes it the same way, into memory.
  EXPECT_FALSE(clip->IsDecoded());
  ASSERT_EQ(clip->Samples().size(), reference.size());
  EXPECT_EQ(FirstDifference(clip->Samples().data(), reference.data(), frames), -1);
  EXPECT_FALSE(clip->OpenStream(false)) << "a clip in memory plays from memory";
}

TEST(ClipStream, HoldsOneSecondOfSamplesWhateverTheTracksLength) {
  auto clip = AudioClip::LoadFile(kMusic, "Music/menu_1");
  ASSERT_TRUE(clip);
  ASSERT_GT(clip->Frames(), 20 * ClipStream::kCapacityFrames);

  std::shared_ptr<ClipStream> ahead = clip->OpenStream(false);
  ASSERT_TRUE(stream_worker::Add(ahead));
  ASSERT_TRUE(WaitUntil([&] { return ahead->Buffered() == ClipStream::kCapacityFrames; }, milliseconds(5000)));
  Sleep(300);  // past the worker's next refill: a full ring is left alone
  EXPECT_EQ(ahead->Buffered(), ClipStream::kCapacityFrames);

#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#else
  // A whole pass played: the heap never holds more than the ring and the decoder's own state,
  // where decoding the track whole takes its full length.
  const size_t before = HeapInUse();
  size_t peak = before;
  std::shared_ptr<ClipStream> stream = clip->OpenStream(true);
  std::vector<int16_t> stretch(1024 * 2);
  for (int64_t done = 0; done < clip->Frames(); done += stream->Read(stretch.data(), 1024))
    peak = std::max(peak, HeapInUse());
  EXPECT_LT(peak - before, 1u << 20);
  const size_t whole = static_cast<size_t>(clip->Frames()) * 4;
  (void)clip->Samples();
  EXPECT_GE(HeapInUse() - before, whole) << "the measure would see a whole decoding";
#endif
}

TEST(StreamedVoice, LoopsOnAtTheEndOfAPassOrEndsThereInSilence) {
  const std::vector<int16_t> reference = OvReadWhole(kMusic);
  auto clip = AudioClip::LoadFile(kMusic, "Music/menu_1");
  ASSERT_TRUE(clip);
  const int64_t frames = clip->Frames();
  std::shared_ptr<ClipStream> stream = clip->OpenStream(true);
  VoiceState voice(frames * 4, 0.5f, true, stream.get());
  auto expected = [&](int64_t frame) { return static_cast<int16_t>(std::lrint(reference[static_cast<size_t>(frame % frames) * 2] * 0.5f)); };

  // The mixer's stretches do not divide the pass: one of them spans the seam.
  std::vector<int16_t> stretch(1000 * 2);
  int64_t mixed = 0;
  int64_t wrong = -1;
  for (; mixed < frames + 5000; mixed += 1000) {
    MixStreamedVoice(0, stretch.data(), 4000, &voice);
    for (int64_t i = 0; i < 1000 && wrong < 0; ++i)
      if (stretch[static_cast<size_t>(i) * 2] != expected(mixed + i)) wrong = mixed + i;
  }
  EXPECT_EQ(wrong, -1) << "at the volume, across the seam";
  EXPECT_FALSE(voice.ended.load());

  // Looping off: the pass in hand plays to its last sample, then silence, and the voice ends.
  voice.loop.store(false);
  while (!voice.ended.load() && mixed < 3 * frames) {
    MixStreamedVoice(0, stretch.data(), 4000, &voice);
    const int64_t last = std::min<int64_t>(1000, 2 * frames - mixed);
    for (int64_t i = 0; i < 1000; ++i) {
      const int16_t want = i < last ? expected(mixed + i) : 0;
      if (stretch[static_cast<size_t>(i) * 2] != want && wrong < 0) wrong = mixed + i;
    }
    mixed += 1000;
  }
  EXPECT_EQ(wrong, -1);
  EXPECT_TRUE(voice.ended.load());
  EXPECT_EQ(mixed, (2 * frames + 999) / 1000 * 1000) << "it ended in the stretch that holds the pass's end";
  EXPECT_EQ(voice.position.load(), voice.length);
}

namespace {

// The mixed output, as the mixer hands it over after mixing (audio thread).
struct Recorder {
  std::mutex mutex;
  std::vector<int16_t> samples = std::vector<int16_t>(44100 * 2 * 6);
  size_t count = 0;

  static void PostMix(void* self, Uint8* stream, int length) {
    auto& r = *static_cast<Recorder*>(self);
    std::lock_guard lock(r.mutex);
    const size_t n = std::min(static_cast<size_t>(length) / 2, r.samples.size() - r.count);
    std::memcpy(r.samples.data() + r.count, stream, n * 2);
    r.count += n;
  }
  size_t Frames() {
    std::lock_guard lock(mutex);
    return count / 2;
  }
};

}  // namespace

TEST(StreamedVoice, AVoiceStartedBeforeItsFirstPieceBeginsLateButFromTheBeginning) {
  AudioDevice& device = AudioDevice::Instance();
  ASSERT_TRUE(device.Open());
  const std::vector<int16_t> reference = OvReadWhole(kMusic);
  auto clip = AudioClip::LoadFile(kMusic, "Music/menu_1");
  ASSERT_TRUE(clip);
  Recorder recorder;
  Mixer::Instance().SetPostMix(Recorder::PostMix, &recorder);

  AudioClip::HoldDecoding(true);
  const VoiceId voice = device.Play(*clip);
  ASSERT_NE(voice, kNoVoice);
  // The mixer goes on meanwhile (silence), the voice waits and the main thread did not.
  EXPECT_TRUE(WaitUntil([&] { return recorder.Frames() >= 8192; }, milliseconds(5000)));
  device.StartReadyVoices();
  EXPECT_EQ(device.WaitingCount(), 1);
  EXPECT_TRUE(device.IsPlaying(voice));
  EXPECT_EQ(device.Time(voice), 0.0f);
  const size_t released = recorder.Frames();
  AudioClip::HoldDecoding(false);

  EXPECT_TRUE(WaitUntil(
      [&] {
        device.StartReadyVoices();
        return device.WaitingCount() == 0;
      },
      milliseconds(5000)));
  EXPECT_TRUE(WaitUntil([&] { return recorder.Frames() >= released + 44100; }, milliseconds(10000)));
  Mixer::Instance().SetPostMix(nullptr, nullptr);
  device.Stop(voice);

  const std::vector<int16_t> heard(recorder.samples.begin(), recorder.samples.begin() + static_cast<long>(recorder.count));
  auto firstSound = [](const std::vector<int16_t>& s) {
    return static_cast<int64_t>(std::find_if(s.begin(), s.end(), [](int16_t v) { return v != 0; }) - s.begin()) / 2;
  };
  const int64_t start = firstSound(heard) - firstSound(reference);
  EXPECT_GE(start, static_cast<int64_t>(released)) << "nothing was heard while the first piece was held";
  const int64_t compared = std::min<int64_t>(static_cast<int64_t>(heard.size()) / 2 - start, 22050);
  ASSERT_GT(compared, 4096);
  EXPECT_EQ(FirstDifference(heard.data() + start * 2, reference.data(), compared), -1) << "it began at its first sample";
}

TEST(ClipStream, ADamagedFileIsToldOnceAndPlaysNoWorse) {
  testing_support::ErrorCatcher log;
  testing_support::TempFolder folder;
  const auto& dir = folder.Path();
  const auto file = dir / "damaged.ogg";
  std::filesystem::copy_file(kMusic, file);
  {
    // Pages in the middle overwritten: their checksums no longer hold.
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    out.seekp(static_cast<std::streamoff>(std::filesystem::file_size(file) / 2));
    const std::string junk(6000, '\x55');
    out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  auto clip = AudioClip::LoadFile(file, "damaged");
  ASSERT_TRUE(clip) << "its header and its last page are whole";
  std::shared_ptr<ClipStream> stream = clip->OpenStream(true);
  const std::vector<int16_t> played = ReadAll(*stream, 2 * clip->Frames() + 1000);
  bool fatal = true;
  const std::string problem = stream->TakeProblem(fatal);
  EXPECT_NE(problem.find("damaged.ogg"), std::string::npos) << problem;
  EXPECT_EQ(stream->TakeProblem(fatal), "") << "told once, though both passes met the damage";
  if (!stream->Failed()) {
    const std::vector<int16_t> whole(clip->Samples().begin(), clip->Samples().end());
    EXPECT_EQ(FirstDifference(played.data(), whole.data(), clip->Frames()), -1) << "the gap skipped alike";
  }
  EXPECT_TRUE(log.errors.empty());

  // A file that is no sound any more by the time it plays: one error, a voice that never starts.
  const auto copy = dir / "replaced.ogg";
  std::filesystem::copy_file(kMusic, copy);
  auto replaced = AudioClip::LoadFile(copy, "replaced");
  ASSERT_TRUE(replaced);
  std::ofstream(copy, std::ios::trunc) << "no longer a sound";
  AudioDevice& device = AudioDevice::Instance();
  ASSERT_TRUE(device.Open());
  const VoiceId voice = device.Play(*replaced, 1.0f, true);
  EXPECT_TRUE(WaitUntil([&] { return !device.IsPlaying(voice); }, milliseconds(5000)));
  for (int i = 0; i < 3; ++i) device.StartReadyVoices();
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("replaced.ogg"), std::string::npos) << log.errors[0];
  EXPECT_EQ(replaced->Samples().size(), static_cast<size_t>(replaced->Frames()) * 2) << "silence of its length";
  EXPECT_EQ(log.errors.size(), 2u);
}
