#include "app/web/PageAddress.h"

#include <set>
#include <stdexcept>
#include <vector>

namespace app::web {
namespace {

// The flags a link may set, and whether each takes a value. Folders, scripts and screenshots
// stay out of a link's reach.
const std::set<std::string> kSwitches = {"autoplay", "no-ads"};
const std::set<std::string> kValued = {"level", "language"};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes the address's escapes: "%C3%A9" and "+" for a space.
std::string Decode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      // Each escape gives one byte: "%C3" is 12 * 16 + 3 = 195.
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      // A "%" without two hex digits after it stays as written, so "50%" is unchanged.
      out += text[i];
    }
  }
  return out;
}

}  // namespace

Options OptionsFromPageAddress(const std::string& query) {
  std::vector<std::string> args = {"plumwick"};
  const size_t begin = !query.empty() && query[0] == '?' ? 1 : 0;
  for (size_t start = begin; start <= query.size();) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string part = query.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    const size_t equals = part.find('=');
    const std::string name = Decode(part.substr(0, equals));
    const bool hasValue = equals != std::string::npos;
    if (kSwitches.count(name) && !hasValue) {
      args.push_back("--" + name);
    } else if (name == "autoplay" && hasValue && Decode(part.substr(equals + 1)) == "platform") {
      args.push_back("--autoplay=platform");  // its touches as the page's own touch events
    } else if (kValued.count(name) && hasValue) {
      args.push_back("--" + name);
      args.push_back(Decode(part.substr(equals + 1)));
    } else if (kSwitches.count(name) || kValued.count(name)) {
      throw std::invalid_argument("\"" + name + (hasValue ? "\" takes no value" : "\" needs a value (" + name + "=...)"));
    } else {
      throw std::invalid_argument("the page knows no \"" + name + "\" (autoplay, level=N, language=NAME, no-ads)");
    }
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data());
}

}  // namespace app::web
