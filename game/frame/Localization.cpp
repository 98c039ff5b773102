/*
 * Picks a language, flattens its JSON tree into a map of lower-cased dotted keys and answers
 * lookups from that map. Init settles curLang in the save data and passes its name to Setup, which
 * tries that language and then English. LoadLanguage reads into a temporary map and moves it into
 * _dataBase only when the file proved valid. Init and ChangeLanguage need Game::UserPref() to
 * exist, since neither checks it for null.
 */
#include "game/frame/Localization.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/frame/Game.h"
#include "game/frame/LocalizedText.h"
#include "game/frame/UserPref.h"

namespace plumwick {
namespace {
// ASCII lower-casing on both sides of every comparison; other letters compare as they are.
std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for most negative values,
  // which UTF-8 bytes from 128 up can be as plain char. Those bytes pass unchanged, so multi-byte
  // letters stay whole.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return c < 128 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c); });
  return text;
}
}  // namespace

const char* Localization::LanguageName(Language language) {
  // These names are matched against the device language and also form the resource path, so
  // changing one means renaming its language file too.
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
  // Reached by a number outside the enum, such as a saved curLang of 42. Setup then falls back to
  // English unless a resource named None exists.
  return "None";
}

void Localization::Init() {
  std::string device = engine::Application::SystemLanguage();
  engine::Log::Info("System language: " + device);
  SaveData& data = Game::UserPref()->Data();
  if (data.curLang == static_cast<int32_t>(Language::None)) {
    // A device reporting "German" matches at i = 4, and curLang becomes 4. The range takes in
    // Count, but that is not in _availabLanguages, so it is never chosen.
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
  // This fallback is not saved here, so unless another save stores it, the next start tries the
  // device language again.
  if (data.curLang == static_cast<int32_t>(Language::None)) data.curLang = static_cast<int32_t>(Language::English);
  Setup(LanguageName(static_cast<Language>(data.curLang)));
}

void Localization::Setup(const std::string& lang) {
  // Clearing first means that when no language loads, keys answer with themselves and not with
  // texts of the previous language.
  _dataBase.clear();
  // A missing or faulty language falls back to English.
  if (!LoadLanguage(lang) && lang != defaultLanguage && !LoadLanguage(defaultLanguage))
    engine::Log::Error("No usable language resource for \"" + lang + "\" nor for " + defaultLanguage);
  // Set even when nothing was loaded, so LocalizeKey does not retry the files on each lookup.
  _isValid = true;
}

bool Localization::LoadLanguage(const std::string& lang) {
  const std::string path = "Localization/" + lang;
  auto* text = engine::Resources::Load<engine::TextAsset>(path);
  if (!text) return false;
  auto file = engine::Resources::FindFile(path, {".json", ".txt"});
  std::unordered_map<std::string, std::string> texts;
  std::string fault = ReadLanguage(text->Text(), texts);
  if (!fault.empty()) {
    engine::Log::Error("Language file " + (file.empty() ? path : file.string()) + ": " + fault);
    return false;
  }
  _dataBase = std::move(texts);
  return true;
}

namespace {
// The first value that is no text in a language file's tree, as "path: what", or empty.
std::string NonText(const std::string& at, const nlohmann::ordered_json& node) {
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it)
      if (std::string fault = NonText(at + "/" + it.key(), it.value()); !fault.empty()) return fault;
    return {};
  }
  // Only lists are refused: {"menu":{"items":[1]}} yields "/menu/items: a list is no text".
  // Numbers, booleans and null pass, and ParseNode stores their JSON spelling.
  if (node.is_array()) return at + ": a list is no text";
  return {};
}
}  // namespace

std::string Localization::ReadLanguage(std::string_view text, std::unordered_map<std::string, std::string>& texts) {
  nlohmann::ordered_json root;
  std::string fault = engine::ParseJsonText(text, root);
  if (!fault.empty()) return fault;
  if (!root.is_object()) return "a language file holds an object of keys and texts";
  if (fault = NonText("", root); !fault.empty()) return fault;
  // A throwaway instance lets this static function use the same key building as Parse. The
  // caller's texts stay untouched when a fault is returned.
  Localization reader;
  reader.Parse("", root);
  texts = std::move(reader._dataBase);
  return {};
}

template <class Json>
void Localization::ParseNode(const std::string& root, const Json& node) {
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) ParseNode(root.empty() ? it.key() : root + "." + it.key(), it.value());
    return;
  }
  // {"Menu":{"Play":"Go","Max":5}} is stored as menu.play with "Go" and menu.max with "5". An
  // empty object adds no key.
  _dataBase[Lower(root)] = node.is_string() ? node.template get<std::string>() : node.dump();
}

void Localization::Parse(const std::string& root, const nlohmann::ordered_json& node) { ParseNode(root, node); }
void Localization::Parse(const std::string& root, const nlohmann::json& node) { ParseNode(root, node); }

std::string Localization::LocalizeKey(const std::string& key) {
  if (!_isValid) Setup(defaultLanguage);
  std::string lower = Lower(key);
  auto it = _dataBase.find(lower);
  // A missing key comes back lower-cased: "Menu.Quit" gives "menu.quit".
  return it == _dataBase.end() ? lower : it->second;
}

void Localization::ChangeLanguage(Language language) {
  SaveData& data = Game::UserPref()->Data();
  if (static_cast<int32_t>(language) == data.curLang) return;
  Setup(LanguageName(language));
  data.curLang = static_cast<int32_t>(language);
  // Unlike the automatic choice in Init, this save is not held back by FileDamaged().
  Game::UserPref()->Save();
  // Every label shows the new language, also those on hidden pages.
  if (engine::Engine::Exists())
    for (LocalizedText* text : engine::FindObjectsOfType<LocalizedText>(true)) text->UpdateText();
}

}  // namespace plumwick
