// Buttons and toggles under a finger, and the calls scene files bind to them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTestKit.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneReader.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiMethods.h"

namespace engine::test {

// A page whose operations the scene binds, writing down each call.
class UiTestPage : public Component {
 public:
  // All operations append here, so one comparison checks which calls arrived, with which argument
  // and in what order.
  std::vector<std::string> calls;
  void OnBack() { calls.push_back("OnBack"); }
  void SetFlag(bool on) { calls.push_back(on ? "flag on" : "flag off"); }
  void Choose(int n) { calls.push_back("choose " + std::to_string(n)); }
  // Takes text and returns a value, which shows that an operation need not be void to be bound.
  // The result is not used by the tests.
  int Named(const std::string& name) {
    calls.push_back("named " + name);
    return 0;
  }
};
// Scenes name this type while the operations are registered for its base only, so a binding works
// only if the lookup also considers base classes.
class UiTestSubPage : public UiTestPage {};

}  // namespace engine::test

// The strings are the names a scene file uses for these types and operations. A binding whose name
// is not registered is refused, as the faulty binding test expects.
ENGINE_REGISTER_COMPONENT(engine::test::UiTestPage, "UiTestPage")
ENGINE_REGISTER_COMPONENT(engine::test::UiTestSubPage, "UiTestSubPage")
ENGINE_REGISTER_UI_METHOD(engine::test::UiTestPage, "OnBack", &engine::test::UiTestPage::OnBack)
ENGINE_REGISTER_UI_METHOD(engine::test::UiTestPage, "SetFlag", &engine::test::UiTestPage::SetFlag)
ENGINE_REGISTER_UI_METHOD(engine::test::UiTestPage, "Choose", &engine::test::UiTestPage::Choose)
ENGINE_REGISTER_UI_METHOD(engine::test::UiTestPage, "Named", &engine::test::UiTestPage::Named)

namespace engine::test {
namespace {

using Calls = std::vector<std::string>;
using nlohmann::json;

// A canvas with a button, a toggle with its check mark and a held element, bound to a page.
json ControlsScene() {
  // Anchors and pivot at zero make (x, y) the lower-left corner. Back thus covers (100, 100) ..
  // (300, 200), Switch starts at x = 400 and Hold at x = 700, and the tests choose their touch
  // points from these.
  auto rect = [](int x, int y) {
    return json{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}},
                {"anchoredPosition", {x, y}}, {"sizeDelta", {200, 100}}};
  };
  // Leaves out the argument. That suits an operation without a parameter, or one such as SetFlag
  // that takes the value its event reports.
  auto call = [](const char* method) { return json{{"object", "Page"}, {"component", "UiTestSubPage"}, {"method", method}}; };
  json withArgument = call("Choose");
  withArgument["argument"] = 2;
  // The calls run in list order, so one click writes "OnBack" and then "choose 2".
  json back = {{"name", "Back"}, {"transform", rect(100, 100)},
               {"components", {{{"type", "Image"}}, {{"type", "Button"}, {"onClick", {call("OnBack"), withArgument}}}}}};
  // The mark is no raycast target, so it never catches a finger itself and is only shown or hidden
  // by the toggle.
  json check = {{"name", "Check"}, {"transform", rect(400, 100)}, {"components", {{{"type", "Image"}, {"raycastTarget", false}}}}};
  json toggle = {{"name", "Switch"}, {"transform", rect(400, 100)},
                 {"components",
                  {{{"type", "Image"}},
                   {{"type", "Toggle"}, {"isOn", true}, {"graphic", {{"object", "Canvas/Switch/Check"}}},
                    {"onValueChanged", {call("SetFlag")}}}}},
                 {"children", {check}}};
  json named = call("Named");
  named["argument"] = "parents";
  json hold = {{"name", "Hold"}, {"transform", rect(700, 100)},
               {"components", {{{"type", "Image"}}, {{"type", "PointerTrigger"}, {"onPointerDown", {named}}, {"onPointerUp", {call("OnBack")}}}}}};
  // The order matters: the faulty binding test reaches the button as object 1, child 0, component
  // 1, and expects that path in the error.
  return {{"objects",
           {{{"name", "Page"}, {"components", {{{"type", "UiTestSubPage"}}}}},
            {{"name", "Canvas"}, {"transform", {{"type", "RectTransform"}}},
             {"components", {{{"type", "Canvas"}, {"sortingOrder", 1}}}},
             {"children", {back, toggle, hold}}}}}};
}

class ControlsTest : public UiTest {
 protected:
  // Must come before any use of page or Control. The objects are built first and awakened
  // afterwards, as one set.
  void Load(const json& doc) {
    roots = SceneReader::BuildScene(doc, "controls.json", canvasObject->GetScene());
    engine.Awaken(roots);
    // Asks for the base type and gets the UiTestSubPage that the scene put on the object.
    page = SceneObject::Find("Page")->GetComponent<UiTestPage>();
  }
  template <class T>
  T* Control(const std::string& path) {
    // The path has to exist, because the found object is used without a check.
    return SceneObject::Find(path)->GetComponent<T>();
  }
  std::vector<SceneObject*> roots;
  UiTestPage* page = nullptr;
};

TEST_F(ControlsTest, AButtonClicksItsBoundCallsAndListenersOnlyWhenTappedWhileInteractable) {
  Load(ControlsScene());
  auto* button = Control<Button>("Canvas/Back");
  int listened = 0;
  button->onClick.AddListener([&] { ++listened; });
  Tap({150, 150});
  EXPECT_EQ(page->calls, (Calls{"OnBack", "choose 2"}));
  EXPECT_EQ(listened, 1);

  Down({150, 150});
  // Back ends at x = 300, so the finger lifts outside it and no click follows. The two taps after
  // this meet a button that is first not interactable and then inactive, so both counts stay as
  // they were.
  Up({350, 150});  // lifted beside it
  button->SetInteractable(false);
  Tap({150, 150});
  button->SetInteractable(true);
  button->Owner().SetActive(false);
  Tap({150, 150});
  EXPECT_EQ(listened, 1);
  EXPECT_EQ(page->calls.size(), 2u);

  // Destroying the bound page leaves the button working for its listeners.
  button->Owner().SetActive(true);
  // From here on page points to a destroyed object and must not be used. The bound calls have lost
  // their target, while the listener does not depend on it.
  DestroyImmediate(&page->Owner());
  Tap({150, 150});
  EXPECT_EQ(listened, 2);
}

TEST_F(ControlsTest, AButtonTintsItsGraphicWhilePressedAndWhenNotInteractable) {
  Load(ControlsScene());
  auto* button = Control<Button>("Canvas/Back");
  auto* image = Control<UiImage>("Canvas/Back");
  EXPECT_EQ(image->Tint(), Color::White());
  Down({150, 150});
  EXPECT_TRUE(button->IsPressed());
  EXPECT_LT(image->DrawColor().r, 0.9f);
  Up({150, 150});
  // An exact comparison: after the release nothing of the pressed tint may remain.
  EXPECT_EQ(image->DrawColor(), Color::White());
  button->SetInteractable(false);
  EXPECT_LT(image->DrawColor().a, 0.6f);
}

TEST_F(ControlsTest, AToggleFlipsOnClickReportsEachChangeAndShowsItsGraphicWhileOn) {
  Load(ControlsScene());
  auto* toggle = Control<Toggle>("Canvas/Switch");
  auto* check = Control<UiImage>("Canvas/Switch/Check");
  std::vector<bool> values;
  toggle->onValueChanged.AddListener([&](bool on) { values.push_back(on); });
  EXPECT_TRUE(toggle->IsOn()) << "from the scene file, not reported";
  EXPECT_TRUE(check->Enabled());
  // The listener was added after loading and could not have heard an early report. The bound call
  // existed during loading, so its empty record is the real evidence.
  EXPECT_TRUE(page->calls.empty());

  Tap({450, 150});
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FALSE(check->Enabled());
  Tap({450, 150});
  EXPECT_TRUE(check->Enabled());
  toggle->SetIsOn(true);  // the value it has: nothing reported
  toggle->SetIsOn(false);
  // Shows the mark again without a report, so the tap on the non-interactable toggle below starts
  // from on.
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check->Enabled());
  toggle->SetInteractable(false);
  Tap({450, 150});
  EXPECT_TRUE(toggle->IsOn());
  // Two taps give false and true, SetIsOn(false) gives the last false. The repeated value, the
  // silent change and the refused tap add nothing.
  EXPECT_EQ(values, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(page->calls, (Calls{"flag off", "flag on", "flag off"}));
}

TEST_F(ControlsTest, APointerTriggerReportsThePressAndTheReleaseWhereverTheFingerLifts) {
  Load(ControlsScene());
  Down({750, 150});
  EXPECT_EQ(page->calls, (Calls{"named parents"}));
  MoveTo({760, 150});
  // Far outside Hold, which ends at (900, 200). Unlike a button's click, the release is still
  // reported to the element that was pressed.
  Up({1200, 600});
  EXPECT_EQ(page->calls, (Calls{"named parents", "OnBack"}));
}

TEST_F(ControlsTest, AClonedButtonCallsTheSamePageAndKeepsItsRectangle) {
  Load(ControlsScene());
  auto* original = Control<Button>("Canvas/Back");
  // The page lies outside the cloned object, so the copy's bindings must keep pointing to the
  // original page.
  SceneObject* copy = Instantiate(original->Owner(), original->GetTransform().Parent());
  RectTransform* rt = RectTransform::Of(*copy);
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->SizeDelta(), (Vector2{200, 100}));
  // Moves the copy to (100, 400) .. (300, 500), clear of the original, so the tap at (150, 450)
  // can reach only the copy.
  rt->SetAnchoredPosition({100, 400});
  Tap({150, 450});
  EXPECT_EQ(page->calls, (Calls{"OnBack", "choose 2"}));
}

TEST_F(ControlsTest, AFaultyBindingNamesThePlaceInTheFile) {
  const std::string button = "objects/1/children/0/components/1/onClick/0";
  struct Case {
    const char* what;
    json call;
    std::string path;
  };
  // A wrong or unexpected member is reported at that member, and so is a missing component. When
  // the operation lacks a value it needs, the path is that of the call itself.
  const Case cases[] = {
      {"unknown operation", {{"object", "Page"}, {"component", "UiTestSubPage"}, {"method", "OnFront"}}, button + "/method"},
      {"no such object", {{"object", "Nowhere"}, {"component", "UiTestSubPage"}, {"method", "OnBack"}}, button + "/object"},
      {"unknown type", {{"object", "Page"}, {"component", "NoSuchType"}, {"method", "OnBack"}}, button + "/component"},
      {"type not on the object", {{"object", "Page"}, {"component", "Button"}, {"method", "Click"}}, button + "/component"},
      {"argument missing", {{"object", "Page"}, {"component", "UiTestSubPage"}, {"method", "Choose"}}, button},
      {"a click has no flag to give", {{"object", "Page"}, {"component", "UiTestSubPage"}, {"method", "SetFlag"}}, button},
      {"argument of the wrong kind",
       {{"object", "Page"}, {"component", "UiTestSubPage"}, {"method", "Choose"}, {"argument", "two"}},
       button + "/argument"},
      {"argument to an operation without one",
       {{"object", "Page"}, {"component", "UiTestSubPage"}, {"method", "OnBack"}, {"argument", 1}},
       button + "/argument"},
      {"unknown member", {{"object", "Page"}, {"component", "UiTestSubPage"}, {"method", "OnBack"}, {"target", 1}}, button + "/target"},
      {"member missing", {{"object", "Page"}, {"method", "OnBack"}}, button + "/component"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh, valid document, so the replaced call is its only fault.
    json doc = ControlsScene();
    // The explicit array keeps the single call inside a list, which is why the expected paths end
    // in onClick/0.
    doc["objects"][1]["children"][0]["components"][1]["onClick"] = json::array({c.call});
    try {
      SceneReader::BuildScene(doc, "controls.json", canvasObject->GetScene());
      ADD_FAILURE() << "read without a fault";
    } catch (const SceneFileError& e) {
      EXPECT_EQ(e.Path(), c.path) << e.what();
      EXPECT_EQ(e.File(), "controls.json");
    }
    // Page stands before the faulty button in the file, so finding it would mean that a partly
    // built scene was left behind.
    EXPECT_EQ(SceneObject::Find("Page"), nullptr) << "a faulty file leaves nothing behind";
  }
}

}  // namespace
}  // namespace engine::test
