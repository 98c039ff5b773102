// AdvertSdk: the advert network as the game's ad units see it (placements that are ready or
// not, show one, hear the result), and LocalAdvertSdk, the stand-in that serves local
// full-screen house adverts and reaches no network.
//
// Notes
// - LocalAdvertSdk has two placements: "defaultZone" (its default; the close button appears
//   before the end, so the viewer may skip) and "rewardedVideoZone" (the button appears only at
//   the end). A placement is loading for a short real time (3 s) after the SDK was made and
//   after each of its adverts; then it is ready. A test mode makes them ready at once or never.
// - While an advert is open no placement is ready and Show fails; the SDK steps the open advert
//   at the start of every frame of the current engine and tells its presenter to draw it. The
//   presenter is this SDK's own if one was set, else the process-wide one the window sets, else
//   a headless one that lets the advert run to its end.
// - The result callback is called once: with Failed before Show returns when the advert cannot
//   be shown (switched off, unknown placement, not ready, another advert open, no engine, the
//   presenter refused), otherwise at the start of the frame in which the advert closed.
// - With adverts switched off (the application's --no-ads flag) nothing is ever ready.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/AdvertPresenter.h"

namespace engine {

class AdvertSdk {
 public:
  using ShowCallback = std::function<void(AdvertResult result)>;

  virtual ~AdvertSdk() = default;

  virtual std::string DefaultPlacement() const = 0;
  virtual bool IsReady(std::string_view placement) const = 0;
  // Shows an advert of the placement; callback (may be empty) hears how it ended.
  virtual void Show(std::string_view placement, ShowCallback callback) = 0;
};

class LocalAdvertSdk : public AdvertSdk, private EngineSystem {
 public:
  static constexpr std::string_view kDefaultPlacement{"defaultZone"};
  static constexpr std::string_view kRewardedPlacement{"rewardedVideoZone"};

  enum class ReadyMode {
    AfterLoading,  // ready once the load time has passed
    Immediately,   // ready whenever no advert is open (tests)
    Never,         // never ready (tests)
  };

  struct Placement {
    std::string name;
    std::string picture;            // resource path of the full-screen picture
    double duration = 5;            // seconds before the advert counts as watched
    double closeButtonDelay = 3;    // seconds before the close button appears
  };

  struct Settings {
    double loadSeconds = 3;
    ReadyMode readyMode = ReadyMode::AfterLoading;
    std::vector<Placement> placements = DefaultPlacements();
  };

  static std::vector<Placement> DefaultPlacements();

  LocalAdvertSdk();
  explicit LocalAdvertSdk(Settings settings);
  ~LocalAdvertSdk() override;
  LocalAdvertSdk(const LocalAdvertSdk&) = delete;
  LocalAdvertSdk& operator=(const LocalAdvertSdk&) = delete;

  std::string DefaultPlacement() const override { return std::string(kDefaultPlacement); }
  bool IsReady(std::string_view placement) const override;
  void Show(std::string_view placement, ShowCallback callback) override;

  bool IsShowing() const { return _current != nullptr; }
  // The open advert, or nullptr.
  const AdvertShowing* Current() const { return _current.get(); }

  void SetReadyMode(ReadyMode mode) { _settings.readyMode = mode; }
  ReadyMode GetReadyMode() const { return _settings.readyMode; }
  // This SDK's own presenter; empty: the process-wide one, else the headless one.
  void SetPresenter(std::shared_ptr<AdvertPresenter> presenter) { _presenter = std::move(presenter); }

  // Process-wide switches the application sets.
  static void SetAdvertsDisabled(bool disabled);
  static bool AdvertsDisabled();
  static void SetSharedPresenter(std::shared_ptr<AdvertPresenter> presenter);
  static std::shared_ptr<AdvertPresenter> SharedPresenter();

 private:
  struct PlacementState {
    Placement placement;
    mutable double loadStartedAt = 0;  // real time
  };

  void ReadInput() override;
  const PlacementState* FindPlacement(std::string_view name) const;
  PlacementState* FindPlacement(std::string_view name);
  void Fail(std::string_view placement, const std::string& why, const ShowCallback& callback) const;
  void Finish(AdvertResult result);
  void StopStepping();
  static double Now();

  Settings _settings;
  std::vector<PlacementState> _placements;
  std::shared_ptr<AdvertPresenter> _presenter;      // set by SetPresenter
  std::shared_ptr<AdvertPresenter> _headless;       // made when first needed

  // The open advert.
  std::unique_ptr<AdvertShowing> _current;
  std::shared_ptr<AdvertPresenter> _currentPresenter;
  ShowCallback _currentCallback;
  Engine* _engine = nullptr;                        // the engine whose frames step it
};

}  // namespace engine
