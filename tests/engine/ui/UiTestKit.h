// Shared pieces of the interface tests: an engine with the touch list and an event system, a
// 1280 x 720 screen canvas (one unit per pixel), elements placed by their screen rectangle,
// scripted fingers, and a component that writes down every pointer event it hears.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace engine::test {

// Hears every pointer event and writes it down as "down0", "begin0", "drag0", ... (event and
// pointer id), into a log shared by all recorders of a test.
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
 public:
  std::vector<std::string>* log = nullptr;
  std::string prefix;
  std::vector<PointerEventData> drags;

  void OnPointerDown(const PointerEventData& d) override { Write("down", d); }
  void OnPointerUp(const PointerEventData& d) override { Write("up", d); }
  void OnPointerClick(const PointerEventData& d) override { Write("click", d); }
  void OnBeginDrag(const PointerEventData& d) override { Write("begin", d); }
  void OnDrag(const PointerEventData& d) override {
    drags.push_back(d);
    Write("drag", d);
  }
  void OnEndDrag(const PointerEventData& d) override { Write("end", d); }

 private:
  void Write(const char* what, const PointerEventData& d) {
    if (log) log->push_back(prefix + what + std::to_string(d.pointerId));
  }
};

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    Input::Reset();
    InputSystem::Install();
    Screen::SetSize(1280, 720);
    eventSystemObject = SceneObject::Create("EventSystem");
    eventSystem = eventSystemObject->AddComponent<PointerEventSystem>();
    canvasObject = SceneObject::Create("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetReferenceResolution({1280, 720});
    canvas->UpdateLayout(1280, 720);
  }
  ~UiTest() override { Input::Reset(); }

  // An element under `parent` (the canvas when null) covering the screen rectangle `r`, placed
  // by bottom-left anchors so that its local numbers are screen pixels.
  SceneObject* Element(const std::string& name, Rect r, SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name);
    RectTransform& rt = RectTransform::Ensure(*o);
    rt.SetParent(&(parent ? parent : canvasObject)->GetTransform(), false);
    Vector2 origin{0, 0};
    if (parent) {
      auto corners = RectTransform::Of(*parent)->GetWorldCorners();
      origin = corners[0].XY();
    }
    rt.SetAnchorMin({0, 0});
    rt.SetAnchorMax({0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({r.width, r.height});
    rt.SetAnchoredPosition({r.x - origin.x, r.y - origin.y});
    return o;
  }
  UiImage* ImageAt(const std::string& name, Rect r, SceneObject* parent = nullptr) {
    return Element(name, r, parent)->AddComponent<UiImage>();
  }
  PointerRecorder* Record(SceneObject* o, const std::string& prefix = "") {
    auto* r = o->AddComponent<PointerRecorder>();
    r->log = &events;
    r->prefix = prefix;
    return r;
  }

  void Frame() { engine.RunFrame(0.02); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Down(Vector2 p, int finger = 0) {
    Input::Queue({finger, p, FingerAction::Down});
    Frame();
  }
  void MoveTo(Vector2 p, int finger = 0) {
    Input::Queue({finger, p, FingerAction::Move});
    Frame();
  }
  void Up(Vector2 p, int finger = 0) {
    Input::Queue({finger, p, FingerAction::Up});
    Frame();
  }
  void Tap(Vector2 p, int finger = 0) {
    Down(p, finger);
    Up(p, finger);
  }

  Engine engine;
  SceneObject* eventSystemObject = nullptr;
  PointerEventSystem* eventSystem = nullptr;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  std::vector<std::string> events;
};

}  // namespace engine::test
