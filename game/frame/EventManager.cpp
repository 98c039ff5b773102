/*
 * Stores subscriptions in a two-level map, scope then key, whose leaves are shared pointers to
 * constant handler lists. Register and Unregister copy the list, change the copy and swap the
 * pointer, while Call takes its own reference before it invokes anything. Lookups go by
 * string_view through the transparent comparators, so a std::string is built only to insert an
 * entry or to report an error.
 */
#include "game/frame/EventManager.h"

#include <algorithm>
#include <stdexcept>

namespace plumwick::EventSystem {

void EventManager::Register(std::string_view key, const EventHandler& handler, std::string_view scope) {
  auto scopeEntry = _events.find(scope);
  if (scopeEntry == _events.end()) scopeEntry = _events.emplace(std::string(scope), KeyDictionary{}).first;
  KeyDictionary& keys = scopeEntry->second;

  auto keyEntry = keys.find(key);
  auto extended = keyEntry == keys.end() ? std::make_shared<std::vector<EventHandler>>()
                                         : std::make_shared<std::vector<EventHandler>>(*keyEntry->second);
  extended->push_back(handler);
  if (keyEntry == keys.end())
    keys.emplace(std::string(key), std::move(extended));
  else
    keyEntry->second = std::move(extended);
}

void EventManager::Unregister(std::string_view key, const EventHandler& handler, std::string_view scope) {
  auto scopeEntry = _events.find(scope);
  if (scopeEntry == _events.end())
    throw std::out_of_range("EventManager.Unregister: the scope \"" + std::string(scope) +
                            "\" has no registrations (key \"" + std::string(key) + "\")");
  KeyDictionary& keys = scopeEntry->second;

  auto keyEntry = keys.find(key);
  if (keyEntry == keys.end()) return;
  const std::vector<EventHandler>& list = *keyEntry->second;
  auto last = std::find(list.rbegin(), list.rend(), handler);
  if (last == list.rend()) return;

  auto shortened = std::make_shared<std::vector<EventHandler>>(list);
  // Turns the reverse iterator into a forward index. With the list A, B, A and the handler A, last
  // stands at the final A, its distance to rend() is 3, and index 2 is erased.
  shortened->erase(shortened->begin() + (std::distance(last, list.rend()) - 1));
  if (shortened->empty())
    keys.erase(keyEntry);
  else
    keyEntry->second = std::move(shortened);
}

bool EventManager::Call(std::string_view key, engine::Object* sender, EventArgs* args, std::string_view scope) {
  auto scopeEntry = _events.find(scope);
  if (scopeEntry == _events.end()) return false;
  auto keyEntry = scopeEntry->second.find(key);
  if (keyEntry == scopeEntry->second.end() || keyEntry->second->empty()) return false;

  // Holding the list keeps it alive and unchanged while handlers replace the stored one.
  HandlerList handlers = keyEntry->second;
  // Every handler gets the same args pointer, so what one writes into the payload the later ones
  // see.
  for (const EventHandler& handler : *handlers) handler(sender, args);
  return true;
}

}  // namespace plumwick::EventSystem
