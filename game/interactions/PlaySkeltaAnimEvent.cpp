#include "game/interactions/PlaySkeltaAnimEvent.h"

#include <regex>

#include "engine/ui/UiMethods.h"

namespace plumwick {

PlaySkeltaAnimEvent::Request PlaySkeltaAnimEvent::Parse(const std::string& animParams) {
  // Any run of non-digits, one space, one digit. The search takes the first place where that
  // matches, so "Run2 1" matches at " 1" with an empty name.
  static const std::regex pattern(R"((\D*) ([0-9]))");
  std::smatch match;
  if (std::regex_search(animParams, match, pattern)) return {match[1].str(), match[2].str() == "1"};
  return {animParams, true};
}

void PlaySkeltaAnimEvent::Play(const std::string& animParams) {
  if (!_skeleton) return;
  Request request = Parse(animParams);
  if (engine::TrackEntry* entry = _skeleton->SetAnimation(0, request.name, request.loop)) entry->timeScale = _speed;
}

ENGINE_REGISTER_COMPONENT(PlaySkeltaAnimEvent, "PlaySkeltaAnimEvent")
ENGINE_REGISTER_UI_METHOD(PlaySkeltaAnimEvent, "Play", &PlaySkeltaAnimEvent::Play)

}  // namespace plumwick
