// Application: facts about the running program that the game asks for — the device language,
// the application identifier, the persistent data folder, running in the background, quitting,
// and where content is found. The running engine keeps them (EngineContext.h): a program sets its
// facts before it makes its engine, and a quit request ends with the engine that saw it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Application {
 public:
  // English name of the device language ("English", "German", "Japanese", ... or "Unknown"),
  // from the locale (LC_ALL, LC_MESSAGES, LANG) unless overridden.
  static std::string SystemLanguage();
  static void OverrideSystemLanguage(std::string name);  // empty: back to the locale
  // Maps a locale code ("de_DE.UTF-8", "pt", "C") to the language's English name.
  static std::string LanguageNameFromLocale(const std::string& locale);

  static std::string Identifier();
  static void SetIdentifier(std::string id);

  // Folder where saves and logs live: the flag's folder, else $XDG_DATA_HOME/<identifier>, else
  // ~/.local/share/<identifier>. Created on first use.
  static std::filesystem::path PersistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);

  // Content roots, searched in order for resources and scenes (generated content first).
  static const std::vector<std::filesystem::path>& ContentRoots();
  static void SetContentRoots(std::vector<std::filesystem::path> roots);
  // First existing file for a path relative to a content root, or empty when none has it.
  static std::filesystem::path FindContent(const std::filesystem::path& relative);

  static bool RunInBackground();
  static void SetRunInBackground(bool value);

  static void Quit();
  static bool QuitRequested();
  static void ResetQuit();

  // Opens an external link with the desktop's handler; logs it when there is none.
  static void OpenURL(const std::string& url);
};

}  // namespace engine
