#include "game/devtools/LogItem.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiMethods.h"

namespace plumwick {

void LogItem::Init(const LogEntry& entry) {
  _logEntry = entry;
  if (_text) _text->SetText(entry.Message);
  // For a type value of 2, icon 2 is switched on and the others off; a missing icon comes back
  // null and is skipped.
  for (int kind = 0; kind < 5; ++kind)
    if (engine::Transform* icon = LogTypeIcon(kind)) icon->Owner().SetActive(kind == static_cast<int>(entry.Type));
}

void LogItem::OnClick() {
  const auto handlers = OnItemClick;  // a handler may unsubscribe
  for (const auto& [id, handler] : handlers) handler(_logEntry);
}

engine::Transform* LogItem::LogTypeIcon(int index) const {
  if (index < 0 || index >= static_cast<int>(_logTypes.size())) return nullptr;
  return _logTypes[static_cast<size_t>(index)].Get();
}

int LogItem::AddOnItemClick(ItemClickHandler handler) {
  OnItemClick.emplace_back(_nextHandlerId, std::move(handler));
  // Returns the id just stored, then advances: 1, then 2. A removed id is not handed out again.
  return _nextHandlerId++;
}

void LogItem::RemoveOnItemClick(int id) {
  std::erase_if(OnItemClick, [id](const auto& entry) { return entry.first == id; });
}

ENGINE_REGISTER_COMPONENT(LogItem, "LogItem")
ENGINE_REGISTER_UI_METHOD(LogItem, "OnClick", &LogItem::OnClick)

}  // namespace plumwick
