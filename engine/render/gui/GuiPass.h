// GuiPass: the frame's immediate-mode GUI pass, on Dear ImGui. Each frame, after the cameras and
// every render pass (loading screens included), it lets every component's OnGui run, paints the
// gizmos (while they are on) and then the GUI over everything. The GUI's own frame is opened only
// in frames that need it: while gizmos are on, or once a component whose OnGui may draw
// (Component::GuiDraws) is about to run; a screen that uses neither costs the GUI nothing.
//
//   engine::GuiPass::Install(device);      // after RenderSystem::Install; one per engine
//   // in a component:
//   void OnGui() override {
//     for (auto& e : engine::GuiPass::Current()->Events()) if (!e.used && ...) e.used = true;
//     ImGui::Begin("Frame time"); ... ImGui::End();
//   }
//
// Notes
// - Input comes from the engine's touch list, not from the window: finger 0 (the mouse) is the
//   GUI's pointer and the keys of the frame are its key presses, so touch scripts and tests
//   drive the GUI the same way a hand does.
// - Events(): this frame's pointer presses and releases and key presses, in that order, for
//   handlers that react to events; a handler marks an event used so that later ones skip it.
// - On the null GPU device the GUI runs the same (windows are laid out, events handled) and
//   nothing is drawn. Elsewhere its draw lists go through the device like any other drawing
//   (GuiDrawer.h), into the window's frame.
// - The GUI keeps no settings file.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/gui/Gizmos.h"

struct ImGuiContext;

namespace engine {

class GpuDevice;
class GuiDrawer;

class GuiPass : public EngineSystem {
 public:
  enum class EventType { PointerDown, PointerUp, KeyDown };
  struct Event {
    EventType type = EventType::PointerDown;
    int keyCode = 0;     // KeyDown: the SDL key code
    Vector2 position;    // pointer events: screen pixels, origin bottom-left
    bool used = false;
  };

  // Adds a GUI pass drawing with `device` to the current engine (or returns the one it has).
  static GuiPass& Install(GpuDevice& device);
  // The current engine's GUI pass, or nullptr.
  static GuiPass* Current();

  explicit GuiPass(GpuDevice& device);
  ~GuiPass() override;

  void BeginGui() override;
  void GuiDrawingDue() override { OpenFrame(); }
  void EndGui() override;

  std::vector<Event>& Events() { return _events; }
  // The shapes the gizmo drawers recorded this frame (empty while gizmos are off).
  const GizmoCanvas& LastGizmos() const { return _gizmos; }
  bool Draws() const { return _drawing; }
  // The GUI frames opened so far.
  long long FramesOpened() const { return _framesOpened; }

 private:
  void CollectEvents();
  void OpenFrame();
  void PaintGizmos();

  GpuDevice& _device;
  ImGuiContext* _context = nullptr;
  std::unique_ptr<GuiDrawer> _drawer;  // on a device that draws
  bool _drawing = false;
  bool _inFrame = false;
  long long _framesOpened = 0;
  std::vector<Event> _events;
  GizmoCanvas _gizmos;
};

}  // namespace engine
