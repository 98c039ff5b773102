#include "engine/render/gui/GuiPass.h"

#include <imgui.h>

#include <algorithm>

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/gpu/DeferredGpuDevice.h"
#include "engine/render/gpu/GpuDevice.h"
#include "engine/render/gui/GuiDrawer.h"

namespace engine {
namespace {

ImU32 ToImColor(Color c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

}  // namespace

GuiPass& GuiPass::Install(GpuDevice& device) {
  // A second call returns the existing pass and ignores its device argument.
  if (GuiPass* existing = Current()) return *existing;
  return *static_cast<GuiPass*>(Engine::Current().AdoptSystem(std::make_unique<GuiPass>(device)));
}

GuiPass* GuiPass::Current() {
  return Engine::Exists() ? Engine::Current().GetSystem<GuiPass>() : nullptr;
}

GuiPass::GuiPass(GpuDevice& device) : _device(device) {
  IMGUI_CHECKVERSION();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  _context = ImGui::CreateContext();
  ImGui::SetCurrentContext(_context);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no settings file in the working folder
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  _drawing = !_device.IsNull();
  if (_drawing) {
    _drawer = std::make_unique<GuiDrawer>(_device);
    _drawer->UploadFont();
  } else {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // the GUI needs its font built even unseen
  }
  if (previous) ImGui::SetCurrentContext(previous);
}

GuiPass::~GuiPass() {
  _drawer.reset();
  ImGui::DestroyContext(_context);
}

void GuiPass::CollectEvents() {
  _events.clear();
  for (const Touch& t : Input::Touches()) {
    if (t.fingerId != 0) continue;
    if (t.phase == TouchPhase::Began) _events.push_back({EventType::PointerDown, 0, t.position, false});
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)
      _events.push_back({EventType::PointerUp, 0, t.position, false});
  }
  for (const KeyEvent& k : Input::Keys()) _events.push_back({EventType::KeyDown, k.key, Input::MousePosition(), false});
}

void GuiPass::BeginGui() {
  ImGui::SetCurrentContext(_context);
  CollectEvents();
  _gizmos.Clear();
  if (Gizmos::Enabled()) {
    OpenFrame();
    Gizmos::DrawAll(_gizmos);
    PaintGizmos();
  }
}

void GuiPass::OpenFrame() {
  if (_inFrame) return;
  ImGui::SetCurrentContext(_context);
  ImGuiIO& io = ImGui::GetIO();
  const float width = static_cast<float>(std::max(1, Screen::Width()));
  const float height = static_cast<float>(std::max(1, Screen::Height()));
  io.DisplaySize = ImVec2(width, height);
  io.FontGlobalScale = std::max(1.0f, height / 480.0f);  // the built-in font is small on a big screen
  io.DeltaTime = std::max(Engine::Current().UnscaledDeltaTime(), 1e-4f);
  bool pointerDown = false;
  Vector2 pointer = Input::MousePosition();
  for (const Touch& t : Input::Touches())
    if (t.fingerId == 0) {
      pointer = t.position;
      pointerDown = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    }
  io.MousePos = ImVec2(pointer.x, height - pointer.y);
  io.MouseDown[0] = pointerDown;
  for (const KeyEvent& k : Input::Keys())
    if (!k.text.empty()) io.AddInputCharactersUTF8(k.text.c_str());
  ImGui::NewFrame();
  _inFrame = true;
  ++_framesOpened;
}

void GuiPass::PaintGizmos() {
  Camera* camera = Camera::Main();
  if (!camera) return;
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  const float height = ImGui::GetIO().DisplaySize.y;
  std::vector<ImVec2> points;
  for (const GizmoShape& shape : _gizmos.Shapes()) {
    points.clear();
    for (const Vector3& p : shape.points) {
      const Vector3 s = camera->WorldToScreenPoint(p);
      points.emplace_back(s.x, height - s.y);
    }
    if (points.size() < 2) continue;
    const ImU32 color = ToImColor(shape.color);
    if (shape.filled)
      list->AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), color);
    else
      list->AddPolyline(points.data(), static_cast<int>(points.size()), color,
                        shape.closed ? ImDrawFlags_Closed : ImDrawFlags_None, 2.0f);
  }
}

void GuiPass::EndGui() {
  if (!_inFrame) return;
  ImGui::SetCurrentContext(_context);
  _inFrame = false;
  ImGui::Render();
  if (!_drawing) return;
  if (ImGui::GetDrawData()->TotalVtxCount == 0) return;
  _device.BindTarget({}, RectInt{0, 0, Screen::Width(), Screen::Height()});
  _drawer->Draw(*ImGui::GetDrawData());
  // The interface shows in this frame whatever the frame pacer makes of the rest: what is held
  // back, the interface last, goes to the window now.
  if (auto* deferred = dynamic_cast<DeferredGpuDevice*>(&_device)) deferred->SubmitHeld();
}

}  // namespace engine
