/*
 * Runs one house advert at a time, stepped by the engine's frames. Show checks the request, offers
 * a new AdvertShowing to a presenter and, once that accepts, registers this object with the
 * current engine. From then on ReadInput advances and draws the advert until it reports itself
 * closed, and Finish clears the state, restarts the placement's loading and passes on the result.
 * The members for the open advert are filled together, and _current is the one tested to see
 * whether an advert is open.
 */
#include "engine/services/AdvertSdk.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct SharedSwitches {
  bool disabled = false;
  std::shared_ptr<AdvertPresenter> presenter;
};

SharedSwitches& Switches() {
  static SharedSwitches switches;
  return switches;
}

}  // namespace

const char* AdvertResultName(AdvertResult result) {
  switch (result) {
    case AdvertResult::Finished: return "Finished";
    case AdvertResult::Skipped: return "Skipped";
    case AdvertResult::Failed: return "Failed";
  }
  // Reached for a value that none of the cases names.
  return "Unknown";
}

std::vector<LocalAdvertSdk::Placement> LocalAdvertSdk::DefaultPlacements() {
  return {
      Placement{std::string(kDefaultPlacement), "Adverts/HouseAdvert", 5, 3},
      Placement{std::string(kRewardedPlacement), "Adverts/HouseAdvert", 5, 5},
  };
}

void LocalAdvertSdk::SetAdvertsDisabled(bool disabled) { Switches().disabled = disabled; }
bool LocalAdvertSdk::AdvertsDisabled() { return Switches().disabled; }
void LocalAdvertSdk::SetSharedPresenter(std::shared_ptr<AdvertPresenter> presenter) {
  Switches().presenter = std::move(presenter);
}
std::shared_ptr<AdvertPresenter> LocalAdvertSdk::SharedPresenter() { return Switches().presenter; }

LocalAdvertSdk::LocalAdvertSdk() : LocalAdvertSdk(Settings{}) {}

LocalAdvertSdk::LocalAdvertSdk(Settings settings) : _settings(std::move(settings)) {
  // Loading starts here for each placement. Without an engine the stamp is 0, so the wait then
  // counts from the zero of the engine's clock.
  const double now = Now();
  for (const Placement& p : _settings.placements) _placements.push_back(PlacementState{p, now});
}

LocalAdvertSdk::~LocalAdvertSdk() {
  if (!_current) return;
  // Nobody is left to hear the result; the presenter still learns that its advert is gone.
  StopStepping();
  _currentPresenter->End(*_current, AdvertResult::Failed);
}

double LocalAdvertSdk::Now() { return Engine::Exists() ? Engine::Current().RealTime() : 0.0; }

const LocalAdvertSdk::PlacementState* LocalAdvertSdk::FindPlacement(std::string_view name) const {
  for (const PlacementState& p : _placements)
    if (p.placement.name == name) return &p;
  return nullptr;
}

LocalAdvertSdk::PlacementState* LocalAdvertSdk::FindPlacement(std::string_view name) {
  // Casting const away is sound here, because this overload runs on a non-const object whose
  // elements are not const either.
  return const_cast<PlacementState*>(std::as_const(*this).FindPlacement(name));
}

bool LocalAdvertSdk::IsReady(std::string_view placement) const {
  // Tested before the mode, so even Immediately gives false while an advert is open.
  if (AdvertsDisabled() || _current) return false;
  const PlacementState* state = FindPlacement(placement);
  if (!state) return false;
  switch (_settings.readyMode) {
    case ReadyMode::Immediately: return true;
    case ReadyMode::Never: return false;
    case ReadyMode::AfterLoading: break;
  }
  const double now = Now();
  // A clock that went back belongs to a new engine: the load starts over on it.
  if (now < state->loadStartedAt) state->loadStartedAt = now;
  return now - state->loadStartedAt >= _settings.loadSeconds;
}

void LocalAdvertSdk::Fail(std::string_view placement, const std::string& why, const ShowCallback& callback) const {
  Log::Info("[AdvertSdk] Cannot show \"" + std::string(placement) + "\": " + why);
  if (callback) callback(AdvertResult::Failed);
}

void LocalAdvertSdk::Show(std::string_view placement, ShowCallback callback) {
  // IsReady would refuse several of these cases too; testing them one by one gives the log its
  // exact reason.
  if (AdvertsDisabled()) return Fail(placement, "adverts are switched off", callback);
  PlacementState* state = FindPlacement(placement);
  if (!state) return Fail(placement, "no such placement", callback);
  if (_current) return Fail(placement, "another advert is open", callback);
  if (!IsReady(placement)) return Fail(placement, "not ready", callback);
  if (!Engine::Exists()) return Fail(placement, "no engine runs", callback);

  std::shared_ptr<AdvertPresenter> presenter = _presenter ? _presenter : SharedPresenter();
  if (!presenter) {
    if (!_headless) _headless = std::make_shared<HeadlessAdvertPresenter>();
    presenter = _headless;
  }
  const Placement& p = state->placement;
  auto advert = std::make_unique<AdvertShowing>(p.name, p.picture, p.duration, p.closeButtonDelay);
  // No member is set yet, so a refusal leaves no advert open; the placement merely has to load
  // again.
  if (!presenter->Begin(*advert)) {
    state->loadStartedAt = Now();
    return Fail(placement, "the presenter cannot show it", callback);
  }
  _current = std::move(advert);
  _currentPresenter = std::move(presenter);
  _currentCallback = std::move(callback);
  _engine = &Engine::Current();
  _engine->AddSystem(this);
  Log::Info("[AdvertSdk] Showing \"" + p.name + "\"");
}

void LocalAdvertSdk::ReadInput() {
  if (!_current || !Engine::Exists()) return;
  // Unscaled time keeps the advert running when game time is slowed or stopped.
  _current->Advance(Engine::Current().UnscaledDeltaTime());
  _currentPresenter->Step(*_current);
  // Step runs presenter code, so _current is tested again before it is used.
  if (_current && _current->Closed()) Finish(*_current->Result());
}

void LocalAdvertSdk::StopStepping() {
  // The stored pointer is only compared until it proves to be the current engine, as the engine
  // that it names may be gone.
  if (_engine && Engine::Exists() && &Engine::Current() == _engine) _engine->RemoveSystem(this);
  _engine = nullptr;
}

void LocalAdvertSdk::Finish(AdvertResult result) {
  StopStepping();
  // Moving everything into locals makes this object idle before any outside code runs, while the
  // advert lives on for End and the log.
  std::unique_ptr<AdvertShowing> advert = std::move(_current);
  std::shared_ptr<AdvertPresenter> presenter = std::move(_currentPresenter);
  ShowCallback callback = std::move(_currentCallback);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  _currentCallback = nullptr;
  if (PlacementState* state = FindPlacement(advert->Placement())) state->loadStartedAt = Now();
  presenter->End(*advert, result);
  Log::Info("[AdvertSdk] \"" + advert->Placement() + "\" closed: " + AdvertResultName(result));
  // Last, so that the callback may show the next advert.
  if (callback) callback(result);
}

}  // namespace engine
