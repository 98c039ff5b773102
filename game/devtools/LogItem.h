// LogItem: one line of the console's list — the message and the icon of its kind (one icon object
// per kind, indexed by the kind's value; only the entry's own is active). Tapping the line (its
// button is bound to OnClick) hands the entry to every OnItemClick subscriber.
// Fields: "_text" (TextLabel), "_logTypes" (five transforms).
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/ui/TextLabel.h"
#include "game/devtools/ConsoleController.h"

namespace plumwick {

class LogItem : public engine::Component {
 public:
  using LogEntry = ConsoleController::LogEntry;
  using ItemClickHandler = std::function<void(const LogEntry&)>;

  void Init(const LogEntry& entry);
  void OnClick();

  const LogEntry& GetLogEntry() const { return _logEntry; }
  engine::TextLabel* Text() const { return _text.Get(); }
  engine::Transform* LogTypeIcon(int index) const;

  // OnItemClick add / remove; the id of an added handler removes it.
  int AddOnItemClick(ItemClickHandler handler);
  void RemoveOnItemClick(int id);

  static void Describe(engine::TypeDescription<LogItem>& t) {
    t.Field("_text", &LogItem::_text).Field("_logTypes", &LogItem::_logTypes);
  }

 private:
  engine::Ref<engine::TextLabel> _text;
  std::vector<engine::Ref<engine::Transform>> _logTypes;
  LogEntry _logEntry;
  std::vector<std::pair<int, ItemClickHandler>> OnItemClick;
  int _nextHandlerId = 1;
};

}  // namespace plumwick
