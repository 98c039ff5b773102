#include "game/services/Analytics.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"

namespace plumwick {

Analytics::Analytics() = default;
Analytics::~Analytics() = default;

engine::AnalyticsSink& Analytics::Sink() {
  // Made late, so that the persistent data folder is settled by the time it is asked.
  if (!_sink) {
    engine::AnalyticsSink::Options options;
    // The engine's real clock, which the headless driver fakes: writes follow the frames.
    options.clock = [] { return engine::Engine::Exists() ? engine::Engine::Current().RealTime() : 0.0; };
    _sink = std::make_unique<engine::AnalyticsSink>(std::move(options));
  }
  return *_sink;
}

void Analytics::SetSink(std::unique_ptr<engine::AnalyticsSink> sink) { _sink = std::move(sink); }

void Analytics::LogEvent(const std::string& eventCategory, const std::string& eventAction,
                         const std::string& eventLabel, int64_t value) {
  engine::AnalyticsSink::Json parameters = engine::AnalyticsSink::Json::object();
  parameters[eventLabel] = value;
  Sink().Record(eventCategory, eventAction, eventLabel, parameters);
}

void Analytics::OnUpdate() {
  if (_sink) _sink->Update();
}

void Analytics::OnQuit() {
  if (_sink) _sink->Flush();
}

void Analytics::OnDestroy() {
  if (_sink) _sink->Flush();
}

}  // namespace plumwick

ENGINE_REGISTER_COMPONENT(plumwick::Analytics, "Analytics")
