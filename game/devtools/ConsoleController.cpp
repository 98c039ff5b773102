#include "game/devtools/ConsoleController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/StackTrace.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMethods.h"
#include "game/devtools/LogItem.h"

namespace plumwick {

void ConsoleController::Describe(engine::TypeDescription<ConsoleController>& t) {
  t.Field("_scrollOutput", &ConsoleController::_scrollOutput).Field("_itemDesc", &ConsoleController::_itemDesc);
  t.Field("_logItemBlueprint", &ConsoleController::_logItemBlueprint);
  t.Field("_lineHeight", &ConsoleController::_lineHeight);
}

// The listener captures a bare `this`, so it has to be removed before the object goes.
ConsoleController::~ConsoleController() { Unsubscribe(); }

void ConsoleController::InitConsole() {
  // A second call keeps the first listener; two would show every message twice.
  if (_listenerId) return;
  _mainThread = std::this_thread::get_id();
  _listenerId = engine::Log::AddListener(
      [this](std::string_view message, engine::LogLevel level) { Receive(message, level); });
}

void ConsoleController::Unsubscribe() {
  if (_listenerId) engine::Log::RemoveListener(_listenerId);
  // Zero means not subscribed, which makes a repeated call harmless and lets InitConsole subscribe
  // again.
  _listenerId = 0;
}

// Only an error can become an exception: one logged inside a catch block is shown as Exception,
// while a warning logged there stays a Warning.
ConsoleController::LogType ConsoleController::TypeOf(engine::LogLevel level, bool handlingException) {
  switch (level) {
    case engine::LogLevel::Error: return handlingException ? LogType::Exception : LogType::Error;
    case engine::LogLevel::Warning: return LogType::Warning;
    case engine::LogLevel::Info:
    case engine::LogLevel::Notice: return LogType::Log;
  }
  return LogType::Log;
}

// Runs on whichever thread logged. Only the main thread, outside the console's own work, goes
// straight to the interface; everything else queues for the next frame.
void ConsoleController::Receive(std::string_view message, engine::LogLevel level) {
  if (!_shown) return;  // hidden: never recorded (cheap check before the stack is walked)
  // The stack and the exception in flight belong to the logging thread at this moment, so both are
  // read here and not when the message is drained.
  Pending p{std::string(message), engine::CaptureStackTrace(2), TypeOf(level, std::current_exception() != nullptr)};
  // _handling is true while LogHandler works, so a message logged by that work is queued instead
  // of re-entering it halfway.
  if (std::this_thread::get_id() == _mainThread && !_handling) {
    LogHandler(p.message, p.stacktrace, p.type);
    return;
  }
  std::lock_guard lock(_pendingLock);
  _pending.push_back(std::move(p));
  // Older ones would only be reused away within the same frame.
  while (_pending.size() > static_cast<size_t>(MaxLogItemCount)) _pending.pop_front();
}

void ConsoleController::DrainPending() {
  std::deque<Pending> batch;
  {
    // Held only for the swap. LogHandler may log in turn, and Receive would then ask for the same
    // lock on this thread.
    std::lock_guard lock(_pendingLock);
    batch.swap(_pending);
  }
  for (const Pending& p : batch) LogHandler(p.message, p.stacktrace, p.type);
}

void ConsoleController::LogHandler(const std::string& message, const std::string& stacktrace, LogType type) {
  // These checks return before _handling is set, so it cannot stay true. A message that arrives
  // while the console is inactive is dropped.
  if (!Owner().ActiveInHierarchy()) return;
  if (!_scrollOutput || !_scrollOutput->Content() || !_logItemBlueprint) return;
  _handling = true;
  engine::RectTransform* content = _scrollOutput->Content();
  LogItem* item = nullptr;
  if (content->ChildCount() < MaxLogItemCount) {
    item = engine::Instantiate(*_logItemBlueprint, content, false);
    FollowBlueprintLayout(_logItemBlueprint->GetTransform(), item->GetTransform());
    // A line may outlive the console, so the handler holds a Ref and does nothing once that is
    // empty. It is added only to a fresh clone; a reused line already has it.
    engine::Ref<ConsoleController> self(this);
    item->AddOnItemClick([self](const LogEntry& entry) {
      if (self) self->OnLogItemClick(entry);
    });
  } else {
    engine::Transform* oldest = content->GetChild(0);
    item = oldest->Owner().GetComponent<LogItem>();
    // Keeps the children in order of age, on which both the lookup of child 0 and LayoutLines
    // rely.
    oldest->SetAsLastSibling();
  }
  item->Init(LogEntry{engine::Time::RealtimeSinceStartup(), type, message, stacktrace});
  item->GetTransform().SetParent(content, false);
  // Read before the new line lengthens the content: at the bottom now means pinned.
  const bool atBottom = std::abs(_scrollOutput->VerticalNormalizedPosition()) <= 0.01f;
  LayoutLines();
  if (atBottom) StartRoutine(ScrollOutputToBottom());
  _handling = false;
  // Shows what was queued during this call. _handling has to be false by now, and the calls end
  // when a drain finds nothing pending.
  if (std::this_thread::get_id() == _mainThread) DrainPending();
}

// Stacks the lines from the top of the content, oldest first, and fits the content's height to
// them, keeping its top edge where it is (so a list the user scrolled up stays put).
void ConsoleController::LayoutLines() {
  engine::RectTransform* content = _scrollOutput->Content();
  float height = _lineHeight;
  // Without a set line height the blueprint's own is used, or 24 if it has no rectangle.
  if (height <= 0) {
    auto* blueprintRect = engine::RectTransform::Of(_logItemBlueprint->Owner());
    height = blueprintRect ? blueprintRect->SizeDelta().y : 24.0f;
  }
  const int count = content->ChildCount();
  for (int i = 0; i < count; ++i) {
    auto* line = dynamic_cast<engine::RectTransform*>(content->GetChild(i));
    if (!line) continue;
    line->SetAnchorMin({0, 1});
    line->SetAnchorMax({1, 1});
    line->SetPivot({0.5f, 1});
    line->SetSizeDelta({0, height});
    // With a height of 24 the third line (i = 2) sits at -48, and three lines make the content 72
    // high.
    line->SetAnchoredPosition({0, -height * static_cast<float>(i)});
  }
  // Resizing works around the pivot: with a pivot of 0.5, growing from 72 to 96 lifts the top by
  // 12, so the content is moved down by 12 again.
  const float topBefore = content->AnchoredPosition().y + content->Size().y * (1 - content->Pivot().y);
  content->SetSizeDelta({content->SizeDelta().x, height * static_cast<float>(count)});
  const float topAfter = content->AnchoredPosition().y + content->Size().y * (1 - content->Pivot().y);
  content->SetAnchoredPosition({content->AnchoredPosition().x, content->AnchoredPosition().y + topBefore - topAfter});
}

// A clone keeps the local positions its parts had under the blueprint, whose width (outside any
// interface) is 0; a line stretched to the list's width puts them back where their anchors say.
void ConsoleController::FollowBlueprintLayout(const engine::Transform& blueprint, engine::Transform& clone) {
  // Walks both trees in step; the smaller count keeps the index valid in each if their children
  // differ.
  const int count = std::min(blueprint.ChildCount(), clone.ChildCount());
  for (int i = 0; i < count; ++i) {
    auto* from = dynamic_cast<const engine::RectTransform*>(blueprint.GetChild(i));
    auto* to = dynamic_cast<engine::RectTransform*>(clone.GetChild(i));
    if (from && to) to->SetAnchoredPosition(from->AnchoredPosition());
    FollowBlueprintLayout(*blueprint.GetChild(i), *clone.GetChild(i));
  }
}

engine::Routine ConsoleController::ScrollOutputToBottom() {
  // The scroll waits until the frame's end, when the longer content is in place; the view may be
  // gone by then, so it is checked again.
  co_await engine::EndOfFrame();
  if (_scrollOutput) _scrollOutput->SetNormalizedPosition({0, 0});
}

// 125.5 seconds become 02:05.50. Minutes are not turned into hours: 3725 seconds give 62:05.00.
std::string ConsoleController::FormatDetails(const LogEntry& entry) {
  const int minutes = static_cast<int>(entry.Time) / 60;
  const double seconds = std::fmod(static_cast<double>(entry.Time), 60.0);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02d:%05.2f", minutes, seconds);
  return std::string(stamp) + " \n" + entry.Message + " \n\n" + entry.Details;
}

void ConsoleController::OnLogItemClick(const LogEntry& entry) {
  if (_itemDesc) _itemDesc->SetText(FormatDetails(entry));
}

void ConsoleController::OnClose() { Owner().SetActive(false); }

void ConsoleController::WriteSampleLines() {
  engine::Log::Info("[Console] Sample: information");
  engine::Log::Warning("[Console] Sample: warning");
  engine::Log::Error("[Console] Sample: error");
  try {
    // Really thrown, so that the error below is logged with an exception in flight and shows up as
    // the Exception type.
    throw std::runtime_error("sample exception");
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[Console] Sample: caught ") + e.what());
  }
}

ENGINE_REGISTER_COMPONENT(ConsoleController, "ConsoleController")
ENGINE_REGISTER_UI_METHOD(ConsoleController, "OnClose", &ConsoleController::OnClose)
ENGINE_REGISTER_UI_METHOD(ConsoleController, "WriteSampleLines", &ConsoleController::WriteSampleLines)

}  // namespace plumwick
