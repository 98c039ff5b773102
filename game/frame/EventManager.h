// EventManager: the process's publish/subscribe bus. Events are grouped into scopes; within a
// scope each event key has an ordered list of handlers, called in the order they registered.
//
// Notes
// - A handler list is an immutable value: Register and Unregister store a new list. A Call walks
//   the list as it was when the call began, so a handler that registers or unregisters others
//   changes only the calls after it.
// - A scope entry is created by the first registration in it and is never removed; a key entry
//   exists while its list is not empty.
// - Unregistering in a scope that never had a registration is a usage error and throws
//   std::out_of_range. A handler throwing from Call ends the call and propagates.
// - Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/frame/EventArgs.h"
#include "game/frame/EventHandler.h"
#include "game/frame/Scope.h"

namespace plumwick::EventSystem {

class EventManager {
 public:
  // Adds handler at the end of key's list in scope (the same handler may be added twice).
  void Register(std::string_view key, const EventHandler& handler, std::string_view scope = Scope::COMMON);
  // Removes the last occurrence of an equal handler from key's list; nothing when there is none.
  void Unregister(std::string_view key, const EventHandler& handler, std::string_view scope = Scope::COMMON);
  // Invokes key's handlers with (sender, args); whether there was at least one handler.
  bool Call(std::string_view key, engine::Object* sender, EventArgs* args = nullptr,
            std::string_view scope = Scope::COMMON);

 private:
  using HandlerList = std::shared_ptr<const std::vector<EventHandler>>;
  using KeyDictionary = std::map<std::string, HandlerList, std::less<>>;

  std::map<std::string, KeyDictionary, std::less<>> _events;
};

}  // namespace plumwick::EventSystem
