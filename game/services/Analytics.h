// Analytics: the component through which the game logs usage events (a level started or
// finished, an advert shown, the parents' store links). It sits on a persistent object of the
// start scene; the locator keeps it as Game.Analytics.
//
// Notes
// - Each event is one line of the local analytics file (see engine::AnalyticsSink): the
//   category, the action text exactly as the caller made it ("Start Level + 3"), the label when
//   there is one, and the parameters {label: value} ({"": 0} for the game's empty labels).
// - Waiting events are written at most once a second of the engine's real clock (by the next
//   event or the per-frame step), and at once at quit and when the component goes away.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/AnalyticsSink.h"

namespace plumwick {

class Analytics : public engine::Component {
 public:
  Analytics();
  ~Analytics() override;

  void LogEvent(const std::string& eventCategory, const std::string& eventAction, const std::string& eventLabel,
                int64_t value);

  // Replaces where the events go (tests); the old sink writes what it still holds.
  void SetSink(std::unique_ptr<engine::AnalyticsSink> sink);
  engine::AnalyticsSink& Sink();

 protected:
  void OnUpdate() override;
  void OnQuit() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<engine::AnalyticsSink> _sink;  // made at the first event
};

}  // namespace plumwick
