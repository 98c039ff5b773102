// The boot does not wait for the menu music: a track is streamed, a piece at a time on a worker
// thread, only once it is played, and the frames go on while its first piece is decoded.
#include <chrono>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "game/audio/MusicManager.h"
#include "tests/game/frame/GameFixture.h"

using namespace plumwick;

namespace {

// Holds every decoding worker for the length of a test.
struct DecodingHeld {
  DecodingHeld() { engine::AudioClip::HoldDecoding(true); }
  ~DecodingHeld() { engine::AudioClip::HoldDecoding(false); }
};

class MenuMusicStart : public GameFixture {
 protected:
  // Runs frames until `done` or a generous cap; false at the cap.
  template <class Done>
  bool FramesUntil(Done done, bool realPause = false) {
    for (int i = 0; i < 5000; ++i) {
      if (done()) return true;
      Frames(1);
      if (realPause) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
};

TEST_F(MenuMusicStart, TheFirstFrameIsDrawnBeforeTheMusicIsDecodedAndTheMusicStartsOnceItIs) {
  DecodingHeld held;
  engine.Scenes().LoadSceneNow("Initializing");
  Frames(1);
  MusicManager* music = Game::Music();
  ASSERT_NE(music, nullptr);
  ASSERT_FALSE(music->tracks.empty());
  for (const auto& track : music->tracks) {
    ASSERT_TRUE(track) << "every menu track loads";
    EXPECT_GT(track->Length(), 1.0f) << track->Name() << ": its length is known from its header";
    EXPECT_FALSE(track->IsDecoded()) << track->Name() << " was decoded before the first frame";
  }

  // The menu asks for its music while the decoder is held: the game goes on and the voice waits.
  ASSERT_TRUE(FramesUntil([&] { return ActiveScene() == "Menu" && music->IsMusicPlaying(); }));
  const engine::AudioClip* playing = music->Source()->Clip().Get();
  ASSERT_NE(playing, nullptr);
  EXPECT_FALSE(playing->IsDecoded());
  EXPECT_EQ(engine::AudioDevice::Instance().WaitingCount(), 1);

  engine::AudioClip::HoldDecoding(false);
  ASSERT_TRUE(FramesUntil([&] { return engine::AudioDevice::Instance().WaitingCount() == 0; }, true));
  EXPECT_TRUE(music->IsMusicPlaying());
  EXPECT_GE(engine::AudioDevice::Instance().PlayingCount(), 1);
  for (const auto& track : music->tracks)
    EXPECT_FALSE(track->IsDecoded()) << track->Name() << ": music streams, no track is decoded whole";
}

}  // namespace
