/*
 * Checks that AnimalVoice turns a key such as "Animals.Duck" into the clip for the language in the
 * save data. The first test walks the language files of the source tree and compares every listed
 * animal with the clip under Voices, in the folder named after the language. The second covers a
 * save without a language and keys that have no clip. Both steer the lookup through curLang in the
 * shared preferences, so that field is set before AnimalVoice is called.
 */
#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "game/audio/AnimalVoice.h"
#include "tests/game/frame/GameFixture.h"
#include "game/frame/Localization.h"
#include "game/frame/UserPref.h"

using namespace plumwick;

namespace {

class AnimalVoiceTest : public GameFixture {
 protected:
  UserPref& prefs = *Game::UserPrefForTests();
};

// The build speaks every animal of every language file, and the save file's language chooses
// which of the nine voices answers.
TEST_F(AnimalVoiceTest, EveryAnimalOfEveryLanguageHasItsSpokenName) {
  prefs.Init();
  for (int32_t language = 0; language < static_cast<int32_t>(Localization::Language::Count); ++language) {
    const std::string name = Localization::LanguageName(static_cast<Localization::Language>(language));
    SCOPED_TRACE(name);
    const auto texts = nlohmann::json::parse(
        engine::Resources::ReadFile(std::filesystem::path(PLUMWICK_SOURCE_CONTENT) / "resources/Localization" / (name + ".json")));
    // Without this floor an empty list would let the loop below pass with nothing checked.
    ASSERT_GE(texts["Animals"].size(), 12u);
    prefs.Data().curLang = language;
    for (const auto& [animal, text] : texts["Animals"].items()) {
      engine::Ref<engine::AudioClip> voice = AnimalVoice("Animals." + animal);
      ASSERT_TRUE(voice) << animal;
      // This compares pointers, not contents, so it relies on Load giving the same clip object for
      // the same path.
      EXPECT_EQ(voice.Get(), engine::Resources::Load<engine::AudioClip>("Voices/" + name + "/" + animal)) << animal;
      EXPECT_GT(voice->Length(), 0.25f) << animal << " (" << text << ")";
      EXPECT_LT(voice->Length(), 3.0f) << animal << " (" << text << ")";
    }
  }
}

TEST_F(AnimalVoiceTest, AnAnimalWithoutAVoiceIsSilentAndASaveWithoutALanguageSpeaksEnglish) {
  prefs.Init();
  prefs.Data().curLang = static_cast<int32_t>(Localization::Language::None);
  engine::AudioClip* english = engine::Resources::Load<engine::AudioClip>("Voices/English/Duck");
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(AnimalVoice("Animals.Duck").Get(), english);
  prefs.Data().curLang = static_cast<int32_t>(Localization::Language::Finnish);
  EXPECT_NE(AnimalVoice("Animals.Duck").Get(), english);
  // Both an unknown animal and an empty name after the dot must give an empty reference.
  EXPECT_FALSE(AnimalVoice("Animals.Dragon"));
  EXPECT_FALSE(AnimalVoice("Animals."));
}

}  // namespace
