// The event system: which element hears a finger, the order of a gesture's events, the
// over-interface question, and what happens while it is switched off.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/ui/TextLabel.h"

namespace engine::test {
namespace {

using Events = std::vector<std::string>;

class EventSystemTest : public UiTest {};

TEST_F(EventSystemTest, ADragDeliversDownBeginDragsEndAndUpWithThePointerIdAndNoClick) {
  PointerRecorder* slot = Record(&ImageAt("Slot", {100, 100, 200, 200})->Owner());
  Down({150, 150}, 2);
  MoveTo({155, 150}, 2);  // below the drag threshold: nothing yet
  EXPECT_EQ(events, (Events{"down2"}));
  MoveTo({170, 150}, 2);
  MoveTo({400, 300}, 2);  // the finger may leave the element: the drag stays with it
  Frame();                // a still finger sends no drag
  Up({410, 300}, 2);       // the last bit of movement comes as a drag before the end
  EXPECT_EQ(events, (Events{"down2", "begin2", "drag2", "drag2", "drag2", "end2", "up2"}));
  ASSERT_EQ(slot->drags.size(), 3u);
  EXPECT_EQ(slot->drags[0].position, (Vector2{170, 150}));
  EXPECT_EQ(slot->drags[0].pressPosition, (Vector2{150, 150}));
  EXPECT_EQ(slot->drags[1].delta, (Vector2{230, 150}));
}

TEST_F(EventSystemTest, AClickNeedsDownAndUpOnTheSameElementWithoutADrag) {
  Record(&ImageAt("A", {0, 0, 100, 100})->Owner(), "a.");
  Record(&ImageAt("B", {200, 0, 100, 100})->Owner(), "b.");
  Tap({50, 50});
  EXPECT_EQ(events, (Events{"a.down0", "a.up0", "a.click0"}));
  events.clear();
  Down({50, 50});
  Up({250, 50});  // lifted over another element: the pressed one hears the up, nobody a click
  EXPECT_EQ(events, (Events{"a.down0", "a.up0"}));
  events.clear();
  Down({50, 50});
  MoveTo({90, 50});  // dragged, then back
  MoveTo({50, 50});
  Up({50, 50});
  EXPECT_EQ(events, (Events{"a.down0", "a.begin0", "a.drag0", "a.drag0", "a.end0", "a.up0"}));
}

TEST_F(EventSystemTest, EventsGoToTheFirstHandlerUpTheHierarchyAndTheFrontmostElementWins) {
  SceneObject* panel = &ImageAt("Panel", {0, 0, 400, 400})->Owner();
  Record(panel, "panel.");
  SceneObject* icon = &ImageAt("Icon", {100, 100, 100, 100}, panel)->Owner();  // no handler of its own
  ImageAt("Cover", {150, 150, 100, 100});  // a later sibling of the panel: drawn over it, catches the finger
  Tap({120, 120});
  EXPECT_EQ(events, (Events{"panel.down0", "panel.up0", "panel.click0"}));
  events.clear();
  Tap({180, 180});  // on the cover, which has no handler and no parent with one
  EXPECT_TRUE(events.empty());
  icon->GetComponent<UiImage>()->SetRaycastTarget(false);
  Tap({120, 120});
  EXPECT_EQ(events, (Events{"panel.down0", "panel.up0", "panel.click0"})) << "the panel itself is under the icon";

  // A canvas with a higher sorting order is in front of this one.
  SceneObject* top = SceneObject::Create("Top");
  top->AddComponent<Canvas>()->SetSortingOrder(5);
  SceneObject* blocker = Element("Blocker", {0, 0, 1280, 720}, top);
  blocker->AddComponent<UiImage>();
  Record(blocker, "top.");
  events.clear();
  Tap({120, 120});
  EXPECT_EQ(events, (Events{"top.down0", "top.up0", "top.click0"}));
}

TEST_F(EventSystemTest, APointerIsOverTheInterfaceOnlyOverARaycastTarget) {
  ImageAt("Button", {100, 100, 200, 100});
  TextLabel* label = Element("Caption", {600, 100, 200, 100})->AddComponent<TextLabel>();
  label->SetRaycastTarget(false);
  struct Case {
    Vector2 at;
    bool over;
  };
  const Case cases[] = {{{150, 150}, true}, {{100, 100}, true}, {{299, 199}, true},
                        {{350, 150}, false}, {{650, 150}, false}, {{10, 700}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.at);
    Down(c.at);
    EXPECT_EQ(eventSystem->IsPointerOverUi(0), c.over) << "in the frame it went down";
    Frame();
    EXPECT_EQ(eventSystem->IsPointerOverUi(0), c.over) << "while held";
    EXPECT_FALSE(eventSystem->IsPointerOverUi(1)) << "another finger is not down";
    Up(c.at);
    Frame();
    EXPECT_FALSE(eventSystem->IsPointerOverUi(0)) << "lifted";
  }
  // Switched off, there is no event system to ask.
  eventSystem->SetEnabled(false);
  EXPECT_EQ(PointerEventSystem::Current(), nullptr);
  Down({150, 150});
  EXPECT_FALSE(eventSystem->IsPointerOverUi(0));
}

TEST_F(EventSystemTest, AnInactiveOrDisabledEventSystemDeliversNothing) {
  Record(&ImageAt("Slot", {100, 100, 200, 200})->Owner());
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way == 0 ? "object inactive" : "component disabled");
    if (way == 0) eventSystemObject->SetActive(false);
    else eventSystem->SetEnabled(false);
    Down({150, 150});
    MoveTo({250, 250});
    Up({250, 250});
    Tap({150, 150});
    EXPECT_TRUE(events.empty());
    eventSystemObject->SetActive(true);
    eventSystem->SetEnabled(true);
  }
  Tap({150, 150});
  EXPECT_EQ(events, (Events{"down0", "up0", "click0"})) << "working again";
}

TEST_F(EventSystemTest, StoppingInTheMiddleOfAGestureEndsItAndAFingerAlreadyDownIsIgnored) {
  Record(&ImageAt("Slot", {100, 100, 200, 200})->Owner());
  Down({150, 150});
  MoveTo({200, 150});
  eventSystemObject->SetActive(false);  // the scene loader blocks the interface
  EXPECT_EQ(events, (Events{"down0", "begin0", "drag0", "end0", "up0"}));
  MoveTo({220, 150});
  eventSystemObject->SetActive(true);
  MoveTo({240, 150});
  Up({240, 150});
  EXPECT_EQ(events.size(), 5u) << "the finger that was down while it was off is not picked up";
}

TEST_F(EventSystemTest, TwoFingersMakeTwoGesturesAndAHandlerMayStopTheEventSystem) {
  Record(&ImageAt("Left", {0, 0, 200, 200})->Owner(), "l.");
  Record(&ImageAt("Right", {400, 0, 200, 200})->Owner(), "r.");
  Input::Queue({0, {50, 50}, FingerAction::Down});
  Input::Queue({1, {450, 50}, FingerAction::Down});
  Frame();
  Input::Queue({1, {450, 50}, FingerAction::Up});
  Frame();
  Input::Queue({0, {50, 50}, FingerAction::Up});
  Frame();
  EXPECT_EQ(events, (Events{"l.down0", "r.down1", "r.up1", "r.click1", "l.up0", "l.click0"}));

  // A click that switches the event system off (a scene change) stops the frame's delivery.
  struct Stopper : Component, IPointerClickHandler {
    PointerEventSystem* system = nullptr;
    void OnPointerClick(const PointerEventData&) override { system->Owner().SetActive(false); }
  };
  SceneObject* stop = &ImageAt("Stop", {800, 0, 100, 100})->Owner();
  stop->AddComponent<Stopper>()->system = eventSystem;
  events.clear();
  Down({850, 50});
  Input::Queue({0, {850, 50}, FingerAction::Up});
  Input::Queue({1, {50, 50}, FingerAction::Down});
  Frame();
  EXPECT_FALSE(eventSystemObject->ActiveSelf());
  EXPECT_TRUE(events.empty()) << "the second finger's press came after the stop";
}

}  // namespace
}  // namespace engine::test
