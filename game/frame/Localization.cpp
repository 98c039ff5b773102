#include "game/frame/Localization.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/frame/Game.h"
#include "game/frame/LocalizedText.h"
#include "game/frame/UserPref.h"

namespace plumwick {
namespace {
// ASCII lower-casing on both sides of every comparison; other letters compare as they are.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return c < 128 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c); });
  return text;
}
}  // namespace

const char* Localization::LanguageName(Language language) {
  switch (language) {
    case Language::English: return "English";
    case Language::Ukrainian: return "Ukrainian";
    case Language::French: return "French";
    case Language::Russian: return "Russian";
    case Language::German: return "German";
    case Language::Finnish: return "Finnish";
    case Language::Spanish: return "Spanish";
    case Language::Polish: return "Polish";
    case Language::Japanese: return "Japanese";
    case Language::Count: return "Count";
    case Language::None: return "None";
  }
  return "None";
}

void Localization::Init() {
  std::string device = engine::Application::SystemLanguage();
  engine::Log::Info("System language: " + device);
  SaveData& data = Game::UserPref()->Data();
  if (data.curLang == static_cast<int32_t>(Language::None)) {
    for (int32_t i = 0; i <= static_cast<int32_t>(Language::Count); ++i) {
      Language candidate = static_cast<Language>(i);
      if (device != LanguageName(candidate)) continue;
      if (std::find(_availabLanguages.begin(), _availabLanguages.end(), candidate) != _availabLanguages.end()) {
        data.curLang = i;
        // A damaged save file is not replaced by the automatic first-start choice: it may be the
        // only copy of a child's progress. The choice reaches the disk with the next save.
        if (!Game::UserPref()->FileDamaged()) Game::UserPref()->Save();
      }
      break;
    }
  }
  if (data.curLang == static_cast<int32_t>(Language::None)) data.curLang = static_cast<int32_t>(Language::English);
  Setup(LanguageName(static_cast<Language>(data.curLang)));
}

void Localization::Setup(const std::string& lang) {
  _dataBase.clear();
  auto* text = engine::Resources::Load<engine::TextAsset>("Localization/" + lang);
  if (!text) text = engine::Resources::Load<engine::TextAsset>("Localization/" + defaultLanguage);
  if (text) {
    nlohmann::ordered_json root = nlohmann::ordered_json::parse(text->Text(), nullptr, false);
    if (root.is_discarded()) engine::Log::Error("Language resource \"" + text->Name() + "\" is not JSON");
    else Parse("", root);
  } else {
    engine::Log::Error("No language resource for \"" + lang + "\" nor for " + defaultLanguage);
  }
  _isValid = true;
}

template <class Json>
void Localization::ParseNode(const std::string& root, const Json& node) {
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) ParseNode(root.empty() ? it.key() : root + "." + it.key(), it.value());
    return;
  }
  _dataBase[Lower(root)] = node.is_string() ? node.template get<std::string>() : node.dump();
}

void Localization::Parse(const std::string& root, const nlohmann::ordered_json& node) { ParseNode(root, node); }
void Localization::Parse(const std::string& root, const nlohmann::json& node) { ParseNode(root, node); }

std::string Localization::LocalizeKey(const std::string& key) {
  if (!_isValid) Setup(defaultLanguage);
  std::string lower = Lower(key);
  auto it = _dataBase.find(lower);
  return it == _dataBase.end() ? lower : it->second;
}

void Localization::ChangeLanguage(Language language) {
  SaveData& data = Game::UserPref()->Data();
  if (static_cast<int32_t>(language) == data.curLang) return;
  Setup(LanguageName(language));
  data.curLang = static_cast<int32_t>(language);
  Game::UserPref()->Save();
  // Every label shows the new language, also those on hidden pages.
  if (engine::Engine::Exists())
    for (LocalizedText* text : engine::FindObjectsOfType<LocalizedText>(true)) text->UpdateText();
}

}  // namespace plumwick
