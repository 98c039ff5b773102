#include <nlohmann/json.hpp>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "game/audio/MusicManager.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundSettings.h"
#include "game/frame/SaveData.h"
#include "tests/game/frame/GameFixture.h"

using namespace plumwick;

namespace {

// Makes a constant mono signal at 44100 samples a second, so the clip lasts as long as asked: 2 s
// is 88200 samples.
std::unique_ptr<engine::AudioClip> Tone(const char* name, float seconds) {
  std::vector<float> samples(static_cast<size_t>(44100 * seconds), 0.25f);
  return engine::AudioClip::FromSamples(name, samples, 44100, 1);
}

class MusicAndSound : public GameFixture {
 protected:
  // The clips have default initializers, so they exist before this body runs and can go into the
  // track list. The template must hang under the sound object, because a test expects new sources
  // under the template's parent.
  MusicAndSound() {
    engine::SceneObject* musicObject = engine::SceneObject::Create("Music");
    musicObject->AddComponent<engine::AudioSource>();
    music = musicObject->AddComponent<MusicManager>();
    music->tracks = {trackA.get(), trackB.get()};
    engine::SceneObject* soundObject = engine::SceneObject::Create("Sound");
    engine::SceneObject* templateObject = engine::SceneObject::Create("SoundSource");
    templateObject->GetTransform().SetParent(&soundObject->GetTransform());
    templateObject->AddComponent<engine::AudioSource>();
    sound = soundObject->AddComponent<SoundManager>();
    SetTemplate(templateObject->GetComponent<engine::AudioSource>());
  }
  // The field is found by its registered name, so a renamed field has to be renamed here too.
  void SetTemplate(engine::AudioSource* source) {
    // The template is a scene-file field; set it the way the reader does.
    const engine::FieldInfo* field = engine::ComponentRegistry::Instance().Find("SoundManager")->FindField("_audioSource");
    engine::ReadContext ctx;
    // The lookup ignores the path it is given and answers with the template's owner; the JSON
    // below only has to have the shape of a reference.
    ctx.findObject = [source](const std::string&) { return &source->Owner(); };
    field->read(*sound, nlohmann::json{{"object", "Sound/SoundSource"}}, ctx);
  }
  float Volume() { return music->Source()->Volume(); }

  std::unique_ptr<engine::AudioClip> trackA = Tone("A", 2.0f), trackB = Tone("B", 2.0f), beep = Tone("beep", 0.1f);
  MusicManager* music;
  SoundManager* sound;
};

// No scene is changed here: survival is judged by the owners living in a persistent scene.
TEST_F(MusicAndSound, RegistersOnceAndSurvivesSceneChanges) {
  EXPECT_EQ(Game::Music(), music);
  EXPECT_EQ(Game::Sound(), sound);
  EXPECT_TRUE(music->Owner().GetScene()->IsPersistent());
  EXPECT_TRUE(sound->Owner().GetScene()->IsPersistent());
}

TEST_F(MusicAndSound, MusicFadesInToEightTenthsAndASecondStartBeginsAgainFromSilence) {
  music->PlayMusic();
  EXPECT_TRUE(music->IsMusicPlaying());
  EXPECT_EQ(Volume(), 0.0f);
  Frames(50);  // 1 s of 2.5 s
  EXPECT_NEAR(Volume(), 0.8f * 1.0f / 2.5f, 0.01f);
  music->PlayMusic();
  EXPECT_EQ(Volume(), 0.0f) << "the first fade stopped, the new one starts from 0";
  // 130 frames are 2.6 s, just past the 2.5 s fade, so the end value can be compared exactly.
  Frames(130);
  EXPECT_EQ(Volume(), 0.8f);
}

TEST_F(MusicAndSound, StoppingTurnsTheMusicDownButKeepsItPlaying) {
  music->PlayMusic();
  Frames(130);
  music->StopMusic();
  // 1.6 s is enough for the fade down to end at 0.2, not at silence.
  Frames(80);
  EXPECT_NEAR(Volume(), 0.2f, 1e-6f);
  EXPECT_TRUE(music->IsMusicPlaying());
}

TEST_F(MusicAndSound, APausedClockHoldsAFade) {
  music->PlayMusic();
  Frames(25);
  // After 0.5 s the fade is under way, near 0.16, so both a jump to the end and a restart would
  // show.
  float held = Volume();
  engine.SetTimeScale(0);
  Frames(100);
  EXPECT_EQ(Volume(), held);
  engine.SetTimeScale(1);
  Frames(5);
  EXPECT_GT(Volume(), held);
}

TEST_F(MusicAndSound, NoTracksChangeNothing) {
  music->tracks.clear();
  music->PlayMusic();
  EXPECT_FALSE(music->IsMusicPlaying());
}

TEST_F(MusicAndSound, EachEffectHasItsOwnSourceGoneAfterTheClip) {
  engine::AudioSource* first = sound->Play(beep.get(), 0.5f);
  engine::AudioSource* second = sound->Play(beep.get());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->Volume(), 0.5f);
  EXPECT_TRUE(first->IsPlaying());
  EXPECT_EQ(first->GetTransform().Parent(), &sound->GetTransform()) << "under the template's parent";
  // The references turn empty when their objects are destroyed, whereas first and second would
  // dangle after the frames below.
  engine::Ref<engine::SceneObject> a = &first->Owner(), b = &second->Owner();
  // The beep lasts 0.1 s, or five frames: at 0.08 s its object must still be there, at 0.12 s it
  // must be gone.
  Frames(4);
  EXPECT_TRUE(a);
  Frames(2);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(sound->Play(nullptr), nullptr);
}

TEST_F(MusicAndSound, TwoDimensionalSoundsCleanUpAfterThemselves) {
  engine::SceneObject* object = Game::Play2dSound(beep.get(), 0.7f);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Name(), "Sound");
  EXPECT_EQ(object->GetComponent<engine::AudioSource>()->Volume(), 0.7f);
  engine::Ref<engine::SceneObject> handle = object;
  Frames(5);
  EXPECT_TRUE(handle);
  Frames(2);
  EXPECT_FALSE(handle);
  EXPECT_EQ(Game::Play2dSound(nullptr), nullptr);
}

}  // namespace

// The parents' switches: each silences its own group at once, the sounds already playing
// included, and the sources' own volumes (which the fades read back) stay as they were.
TEST_F(MusicAndSound, TheMusicAndSoundSwitchesReachThePlayingVoicesAtOnce) {
  music->PlayMusic();
  Frames(130);
  ASSERT_EQ(Volume(), 0.8f);
  engine::AudioSource* effect = sound->Play(trackA.get(), 0.5f);
  auto heard = [](const engine::AudioSource* source) {
    return engine::AudioDevice::Instance().Volume(source->PlayingVoice());
  };
  ASSERT_NEAR(heard(music->Source()), 0.8f, 1e-6);
  SaveData data;
  data.musicOn = false;
  SoundSettings::Apply(data);
  EXPECT_EQ(heard(music->Source()), 0.0f);
  EXPECT_NEAR(heard(effect), 0.5f, 1e-6);
  EXPECT_EQ(Volume(), 0.8f);
  data.soundsOn = false;
  SoundSettings::Apply(data);
  EXPECT_EQ(heard(effect), 0.0f);
  engine::AudioSource* later = sound->Play(trackB.get(), 1.0f);
  EXPECT_EQ(heard(later), 0.0f) << "a sound started while off is silent too";
  SoundSettings::Apply(SaveData{});
  EXPECT_NEAR(heard(music->Source()), 0.8f, 1e-6);
  EXPECT_NEAR(heard(effect), 0.5f, 1e-6);
  EXPECT_NEAR(heard(later), 1.0f, 1e-6);
}
