// AdvertPresenter: what puts a full-screen house advert in front of the viewer. The advert SDK
// opens an AdvertShowing, hands it to a presenter, steps it once a frame and reports the result
// once the presenter closes it. A window presenter draws the picture and its close button; the
// headless presenter draws nothing and lets the advert run to its end.
//
// Notes
// - An advert runs for Duration() seconds of real time. Its close button appears after
//   CloseButtonDelay() seconds; a viewer who closes it before the run is over has skipped it,
//   one who closes it after the run has watched it to the end.
// - The first Close wins; later ones are ignored.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

enum class AdvertResult { Finished, Skipped, Failed };

const char* AdvertResultName(AdvertResult result);

class AdvertShowing {
 public:
  // Frame times arrive in single precision: a moment missed by less than this counts as reached.
  static constexpr double kTimeEpsilon = 1e-4;

  AdvertShowing(std::string placement, std::string picture, double duration, double closeButtonDelay)
      : _placement(std::move(placement)),
        _picture(std::move(picture)),
        _duration(duration),
        _closeButtonDelay(closeButtonDelay) {}

  const std::string& Placement() const { return _placement; }
  // Resource path of the full-screen picture.
  const std::string& Picture() const { return _picture; }
  double Duration() const { return _duration; }
  double CloseButtonDelay() const { return _closeButtonDelay; }
  // Real seconds since the advert opened.
  double Elapsed() const { return _elapsed; }

  bool CloseButtonVisible() const { return _elapsed + kTimeEpsilon >= _closeButtonDelay; }
  bool Watched() const { return _elapsed + kTimeEpsilon >= _duration; }

  // The viewer pressed the close button: finished once watched, skipped before. Ignored while
  // the button is not shown yet.
  void CloseByViewer() {
    if (CloseButtonVisible()) Close(Watched() ? AdvertResult::Finished : AdvertResult::Skipped);
  }
  void Close(AdvertResult result) {
    if (!_result) _result = result;
  }
  bool Closed() const { return _result.has_value(); }
  std::optional<AdvertResult> Result() const { return _result; }

  void Advance(double seconds) { _elapsed += seconds > 0 ? seconds : 0; }

 private:
  std::string _placement;
  std::string _picture;
  double _duration;
  double _closeButtonDelay;
  double _elapsed = 0;
  std::optional<AdvertResult> _result;
};

class AdvertPresenter {
 public:
  virtual ~AdvertPresenter() = default;
  // The advert opens; false when it cannot be shown (its picture is missing, say): the show
  // then fails at once.
  virtual bool Begin(AdvertShowing& advert) = 0;
  // Once a frame while the advert is open, at the start of the frame, after its elapsed time
  // advanced: read the close button and Close the advert when it is over. A window presenter
  // draws the picture (and the button once CloseButtonVisible) in its own render pass, above
  // every camera, and keeps touches from reaching the game between Begin and End.
  virtual void Step(AdvertShowing& advert) = 0;
  // The advert is over, closed by this presenter or cut short (result Failed) by the SDK.
  virtual void End(const AdvertShowing& /*advert*/, AdvertResult /*result*/) {}
};

// Draws nothing: each advert runs its whole duration and finishes.
class HeadlessAdvertPresenter : public AdvertPresenter {
 public:
  bool Begin(AdvertShowing& /*advert*/) override { return true; }
  void Step(AdvertShowing& advert) override {
    if (advert.Watched()) advert.Close(AdvertResult::Finished);
  }
};

}  // namespace engine
