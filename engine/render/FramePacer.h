// FramePacer: decides, frame by frame in a real-time run, whether the frame just run is shown
// and when the next one is due, so that a screen costs the machine what it shows:
//   - Full rate (60 a second) while the child touches or types, for a while after, and while
//     anything moves that is not ambient motion (tweens, fades, a dragged piece, a level at play).
//   - Ambient rate (at most 15 a second) once no touch or key came for `idleDelay` seconds and
//     only ambient motion (AmbientMotion.h) still changes the picture; the clock follows real
//     time, so drifting clouds keep their speed. An ambient quad that only moved (turned, grew) by
//     less than `ambientStep` pixels since it was drawn waits for a later frame, each time drawn
//     where it truly is then; once nothing moves any more, what waited is drawn. A frame that is
//     drawn anyway takes along the waiting quads that moved `ambientAlign` of a step, so that
//     the quads fall due together and the frames between find nothing to draw.
//     While every ambient quad moves steadily (each at the speed it had over the interval before),
//     the next frame comes when the first of them will have gone `ambientReach` pixels from where
//     it was drawn, instead of after an ambient interval: a cloud drifting 12 pixels a second is
//     run and drawn 7 times a second, one drifting 20 pixels a second 11 times, each step short
//     of 2 pixels. A quad that speeds up or slows down smoothly (an eased animation) is planned
//     the same way, at the speed it would reach by speeding up further as it did, and at most two
//     ambient intervals ahead. Never sooner than an ambient interval, never later than
//     `stillMaxSleep` or than the engine has something due (an animation's next key); motion that
//     starts, more than doubles its speed or changes its look goes back to the ambient interval.
//   - Still: a frame that looks like the one shown is not drawn; the loop sleeps until the next
//     event or until the engine has something due (Engine::NextDueIn: a routine's wait, a delayed
//     destroy, an animation's next key, a component's timer), but at least an ambient interval
//     and at most `stillMaxSleep`.
// A touch brings the full rate back in the very frame it arrives.
//
// At the ambient rate only what moved is drawn again, when the window still holds the frame shown
// last (SetBackBufferKept): the frame is drawn inside the rectangles that the ambient quads of
// both frames cover (DirtyRegions.h), which is where the two can differ, since all else they drew
// is the same; a waiting quad that those rectangles touch is drawn with them, so that none shows
// in two places. A change that falls wholly outside the window (a cloud off screen) draws
// nothing. Anything else that changed, a touch, or pixels written into a texture draw the whole
// frame at once.
//
//   engine::DeferredGpuDevice device(realDevice);  // the render system draws on `device`
//   FramePacer pacer(device);
//   for (;;) {                                     // `now`: seconds of a steady clock
//     engine.RunFrame(now - last);
//     if (pacer.FrameRan(now, redrawAsked)) {
//       show ShownRegions() of the frame (the whole window when empty);
//       pacer.SetBackBufferKept(whether the window's back buffer still holds it);
//     }
//     wait for an event or until pacer.NextFrameAt();
//   }
//
// Notes
// - What was drawn is judged by the render system's fingerprint (QuadRenderer::Fingerprint),
//   which FrameRan reads and resets; pixels written into textures count as a change.
// - Fixed-step runs (tests, --fixed-dt) do not use a pacer: every frame is drawn and shown.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/QuadRenderer.h"
#include "engine/render/gpu/DeferredGpuDevice.h"

namespace engine {

class FramePacer {
 public:
  enum class Rate { Full, Ambient, Still };
  struct Settings {
    double fullInterval = 1.0 / 60;
    double ambientInterval = 1.0 / 15;
    double idleDelay = 3;     // seconds without touch or key before the rate may drop
    double motionGrace = 0.5; // seconds the full rate outlasts the last non-ambient change
    // The longest sleep of a still screen: per-frame code that counts time without saying so
    // (Component::NextDueIn) acts at most this late, and the loop sees a stop signal.
    double stillMaxSleep = 1.0;
    // At the ambient rate, how far (pixels, at any corner) an ambient quad must have moved since
    // it was drawn before it is drawn again.
    double ambientStep = 1.0;
    // The share of a step a waiting ambient quad must have moved to be drawn with a frame that is
    // drawn anyway (1: each only when due).
    double ambientAlign = 0.5;
    // How far (pixels) the first ambient quad due has gone from where it was drawn when the next
    // frame of steady motion comes: a step or more, and short of 2 pixels by what a late wake-up
    // adds (a few milliseconds at a drift of 20-30 pixels a second). 0: every ambient interval.
    double ambientReach = 1.75;
  };

  explicit FramePacer(DeferredGpuDevice& device) : FramePacer(device, Settings{}) {}
  FramePacer(DeferredGpuDevice& device, Settings settings) : _device(device), _settings(settings) {}

  // After the engine ran a frame that began at `now`: hands the frame's drawing to the GPU and
  // returns true when it shows something new (or `redraw` asks for it: the window was uncovered),
  // else drops it. The caller presents when true.
  bool FrameRan(double now, bool redraw = false);

  // Whether the window's back buffer holds the frame last shown (until told: no). While it does,
  // frames at the ambient rate are drawn only where they changed.
  void SetBackBufferKept(bool kept) { _backBufferKept = kept; }
  // The rectangles of the window drawn for the frame last shown; empty when it was drawn whole.
  const std::vector<RectInt>& ShownRegions() const { return _shownRegions; }

  // When the next frame is due (seconds of the same clock); an event may come first.
  double NextFrameAt() const { return _frameStart + Interval(); }
  Rate CurrentRate() const { return _rate; }
  double Interval() const {
    return _rate == Rate::Full ? _settings.fullInterval : _rate == Rate::Ambient ? _ambientWait : _stillWait;
  }

 private:
  DeferredGpuDevice& _device;
  Settings _settings;
  QuadRenderer::Fingerprint _shown;
  bool _shownAny = false;
  double _frameStart = 0;
  double _lastInput = -1e9;
  double _lastSteadyChange = -1e9;
  Rate _rate = Rate::Full;
  double _stillWait = 0;
  double _ambientWait = 0;
  bool _backBufferKept = false;
  QuadRenderer::Fingerprint _previous;  // of the frame run before, shown or not
  // The ambient quads of the frame run before, when it began, and how many pixels a second each
  // moved over the interval before that (empty when unknown).
  std::vector<QuadRenderer::AmbientQuad> _previousAmbient;
  double _previousAt = 0;
  double _previousInterval = 0;  // between the two frames before
  std::vector<double> _previousSpeeds;
  // The ambient quads as the window holds them; some may lag behind the frame last shown (by less
  // than a step) when `_behind`.
  std::vector<QuadRenderer::AmbientQuad> _shownAmbient;
  bool _behind = false;
  std::vector<RectInt> _shownRegions;

  // How a frame that differs from the window only by its ambient quads is brought onto it.
  struct AmbientChange {
    enum class Kind {
      UpToDate,  // the window shows it already
      Wait,      // only by less than a step: drawn later
      Hidden,    // only outside the window: nothing to draw
      Parts,     // drawn inside `regions`
      Whole,     // drawn whole (or as cheaply so)
    };
    Kind kind = Kind::Whole;
    std::vector<RectInt> regions;
    std::vector<size_t> drawn;  // the ambient quads drawn (Hidden, Parts)
    bool leftBehind = false;    // some wait for a later frame
  };
  // `settled`: nothing moved since the frame before, so that what waits is drawn now.
  AmbientChange CompareAmbient(const QuadRenderer& quads, bool settled) const;
  // Notes the frame as the one the window holds, as far as `change` drew it.
  void Record(const QuadRenderer::Fingerprint& drawn, const AmbientChange& change);
  // Notes how the ambient quads of the frame that began at `now` moved, and at the ambient rate
  // plans the wait until the next frame.
  void PlanAmbientWait(const std::vector<QuadRenderer::AmbientQuad>& quads, double now);
};

}  // namespace engine
