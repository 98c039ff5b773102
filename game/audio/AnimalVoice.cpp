/*
 * Builds a voice's resource path from the saved language and the last part of a text key, then
 * loads it.
 */
#include "game/audio/AnimalVoice.h"

#include "engine/core/Resources.h"
#include "game/frame/Game.h"
#include "game/frame/Localization.h"
#include "game/frame/UserPref.h"

namespace plumwick {

engine::Ref<engine::AudioClip> AnimalVoice(const std::string& animalKey) {
  // "Animals.Cat" gives "Cat", a key without a dot is used whole, and one ending in a dot gives an
  // empty reference.
  const size_t dot = animalKey.rfind('.');
  const std::string animal = dot == std::string::npos ? animalKey : animalKey.substr(dot + 1);
  if (animal.empty()) return {};
  using Language = Localization::Language;
  int32_t language = Game::UserPref() ? Game::UserPref()->Data().curLang : 0;
  // Checked before the cast, so LanguageName gets only values inside the enum.
  if (language < 0 || language >= static_cast<int32_t>(Language::Count)) language = static_cast<int32_t>(Language::English);
  const std::string path = std::string("Voices/") + Localization::LanguageName(static_cast<Language>(language)) + "/" + animal;
  return engine::Resources::Load<engine::AudioClip>(path);
}

}  // namespace plumwick
