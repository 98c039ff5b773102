// Localization: translates dotted text keys into the texts of the current language. One
// language is loaded at a time from the text resource "Localization/<Language>"; keys are
// matched without regard to case, and a key without a text answers with itself.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace plumwick {

class Localization {
 public:
  enum class Language : int32_t {
    English = 0, Ukrainian = 1, French = 2, Russian = 3, German = 4,
    Finnish = 5, Spanish = 6, Polish = 7, Japanese = 8, Count = 9, None = 10
  };
  static const char* LanguageName(Language language);

  const std::string defaultLanguage = "English";

  // Chooses the language (saved choice, else the device's when available, else English) and loads it.
  void Init();
  void Setup(const std::string& lang);
  std::string Localize(const std::string& key) { return LocalizeKey(key); }
  std::string LocalizeKey(const std::string& key);
  // Adds the leaves below `node`; of two keys equal after lower-casing the later one stays. The
  // language files are read in document order (ordered_json); a plain json is in key order.
  void Parse(const std::string& root, const nlohmann::ordered_json& node);
  void Parse(const std::string& root, const nlohmann::json& node);
  // Switches to another language and saves the choice; the current one changes nothing.
  void ChangeLanguage(Language language);

  bool IsValid() const { return _isValid; }

  // Reads the text of a language file into lower-cased keys and texts. Returns what is wrong
  // with it (not JSON, not an object, a list in place of a text), or empty; texts is then filled.
  static std::string ReadLanguage(std::string_view text, std::unordered_map<std::string, std::string>& texts);

 private:
  bool LoadLanguage(const std::string& lang);
  template <class Json>
  void ParseNode(const std::string& root, const Json& node);

  bool _isValid = false;
  std::unordered_map<std::string, std::string> _dataBase;
  std::vector<Language> _availabLanguages = {Language::English, Language::Russian,  Language::Ukrainian,
                                             Language::German,  Language::Japanese, Language::French,
                                             Language::Finnish, Language::Spanish,  Language::Polish};
};

}  // namespace plumwick
