#include "engine/core/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <system_error>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using AppState = ApplicationState;

AppState& State() { return EngineContext::Current().application; }

std::string EnvOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

std::string Application::LanguageNameFromLocale(const std::string& locale) {
  static const std::map<std::string, std::string> names = {
      {"en", "English"},   {"ru", "Russian"},    {"uk", "Ukrainian"}, {"de", "German"},
      {"ja", "Japanese"},  {"fr", "French"},     {"fi", "Finnish"},   {"es", "Spanish"},
      {"pl", "Polish"},    {"it", "Italian"},    {"pt", "Portuguese"}, {"nl", "Dutch"},
      {"sv", "Swedish"},   {"no", "Norwegian"},  {"nb", "Norwegian"}, {"da", "Danish"},
      {"cs", "Czech"},     {"sk", "Slovak"},     {"hu", "Hungarian"}, {"ro", "Romanian"},
      {"bg", "Bulgarian"}, {"el", "Greek"},      {"tr", "Turkish"},   {"zh", "Chinese"},
      {"ko", "Korean"},    {"ar", "Arabic"},     {"he", "Hebrew"},    {"be", "Belarusian"},
      {"lt", "Lithuanian"}, {"lv", "Latvian"},   {"et", "Estonian"},  {"is", "Icelandic"},
      {"id", "Indonesian"}, {"th", "Thai"},      {"vi", "Vietnamese"}, {"ca", "Catalan"},
      {"eu", "Basque"},    {"af", "Afrikaans"},  {"fo", "Faroese"},   {"sr", "SerboCroatian"},
      {"hr", "SerboCroatian"}, {"sl", "Slovenian"},
  };
  // Keeps what stands before the first separator: "de_DE.UTF-8" is cut at index 2 to "de", which
  // gives "German". Without a separator find_first_of returns npos and the whole text is the code.
  std::string code = locale.substr(0, locale.find_first_of("_.@-"));
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
  // "C.UTF-8" ends here too, cut and lowered to "c": these locales name no language, so they count
  // as English rather than "Unknown".
  if (code.empty() || code == "c" || code == "posix") return "English";
  auto it = names.find(code);
  return it == names.end() ? "Unknown" : it->second;
}

std::string Application::SystemLanguage() {
  AppState& s = State();
  if (!s.languageOverride.empty()) return s.languageOverride;
  // The first variable that is not empty decides, whatever it maps to: with LC_ALL=C and
  // LANG=de_DE the answer is "English".
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    std::string v = EnvOrEmpty(var);
    if (!v.empty()) return LanguageNameFromLocale(v);
  }
  return "English";
}

void Application::OverrideSystemLanguage(std::string name) { State().languageOverride = std::move(name); }

std::string Application::Identifier() { return State().identifier; }
void Application::SetIdentifier(std::string id) { State().identifier = std::move(id); }

std::filesystem::path Application::PersistentDataPath() {
  AppState& s = State();
  // Once filled, the path no longer follows SetIdentifier; setting an empty path makes the next
  // call work it out again.
  if (s.dataPath.empty()) {
    std::string xdg = EnvOrEmpty("XDG_DATA_HOME");
    std::filesystem::path base = !xdg.empty() ? std::filesystem::path(xdg)
                                              : std::filesystem::path(EnvOrEmpty("HOME")) / ".local" / "share";
    s.dataPath = base / s.identifier;
  }
  // Done on every call, so a folder given through SetPersistentDataPath is created as well. A
  // failure is only logged, and the path is still returned.
  std::error_code ec;
  std::filesystem::create_directories(s.dataPath, ec);
  if (ec) Log::Error("Cannot create the data folder " + s.dataPath.string() + ": " + ec.message());
  return std::filesystem::absolute(s.dataPath, ec);
}

void Application::SetPersistentDataPath(std::filesystem::path path) { State().dataPath = std::move(path); }

const std::vector<std::filesystem::path>& Application::ContentRoots() { return State().contentRoots; }
void Application::SetContentRoots(std::vector<std::filesystem::path> roots) {
  State().contentRoots = std::move(roots);
}

std::filesystem::path Application::FindContent(const std::filesystem::path& relative) {
  std::error_code ec;
  for (const auto& root : State().contentRoots) {
    auto candidate = root / relative;
    // With the error_code overload a root that cannot be read counts as having no match instead of
    // throwing, and the search goes on.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

bool Application::RunInBackground() { return State().runInBackground; }
void Application::SetRunInBackground(bool value) { State().runInBackground = value; }

// Only raises a flag: the running loop has to poll QuitRequested, and the request stands until
// ResetQuit.
void Application::Quit() { State().quit = true; }
bool Application::QuitRequested() { return State().quit; }
void Application::ResetQuit() { State().quit = false; }

void Application::OpenURL(const std::string& url) {
  Log::Info("Open URL: " + url);
  // Only the desktop's own handler is asked; the link is passed as one argument, never to a shell.
  if (SDL_OpenURL(url.c_str()) != 0) Log::Warning(std::string("No handler opened the link: ") + SDL_GetError());
}

}  // namespace engine
