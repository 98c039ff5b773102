/*
 * Checks how the input modes pass bus events on to scene objects. Publish puts an event on the
 * bus, the active mode forwards it as a message to the object it names, and a receiver component
 * on that object notes it. A mode listens only between Active and Deactive, so the tests switch
 * modes in that order and look at both the notes and whether the bus found a listener.
 */
#include <any>
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/frame/EventManager.h"
#include "game/frame/Scope.h"
#include "game/input/InputHit.h"
#include "game/input/InputInteraction.h"
#include "tests/game/frame/GameFixture.h"

using namespace plumwick;

namespace {

// Writes into a list owned by the fixture, so the notes can be read without going through the
// component.
struct Receiver : engine::Component {
  std::vector<std::string>* heard;
  explicit Receiver(std::vector<std::string>* h) : heard(h) {}
  void OnCreate() override {
    for (const std::string& name : {kOnInputDown, kOnInputUp, kOnInputClick})
      ListenMessage<InputHit>(name, [this, name](const InputHit& hit) {
        // The x position serves as a tag that tells which Publish call a note came from.
        heard->push_back(name + "@" + std::to_string(static_cast<int>(hit.clickPosition.x)));
      });
  }
};

class Interaction : public GameFixture {
 protected:
  Interaction() {
    engine.Scenes().LoadSceneNow("Initializing");
    balloon = engine::SceneObject::Create("Balloon");
    balloon->AddComponent<Receiver>(&heard);
  }
  bool Publish(const std::string& key, engine::SceneObject* object, float x) {
    InputHit hit;
    hit.clickedObject = object;
    hit.clickPosition = {x, 0, 0};
    // Lives on the stack, so delivery has to be finished by the time Call returns.
    InputEventArgs args(object, hit);
    return Game::Events()->Call(key, nullptr, &args, EventSystem::Scope::INPUT);
  }

  std::vector<std::string> heard;
  engine::SceneObject* balloon;
};

TEST_F(Interaction, TheCommonModeHandsEachEventToItsObject) {
  CommonInteraction mode;
  mode.Active();
  Publish(kOnInputDown, balloon, 1);
  Publish(kOnInputUp, balloon, 2);
  Publish(kOnInputClick, balloon, 2);
  Publish(kOnInputDown, nullptr, 3);  // no object: dropped
  EXPECT_EQ(heard, (std::vector<std::string>{"OnInputDown@1", "OnInputUp@2", "OnInputClick@2"}));
  mode.Deactive();
  EXPECT_FALSE(Publish(kOnInputDown, balloon, 4)) << "nobody listens after Deactive";
}

TEST_F(Interaction, WhilePausedNothingArrivesAndResumingLeavesOneRegistrationPerKey) {
  auto common = std::make_unique<CommonInteraction>();
  common->Active();
  common->Deactive();
  EmptyInteraction paused;
  paused.Active();
  EXPECT_FALSE(Publish(kOnInputDown, balloon, 1));
  paused.Deactive();
  auto resumed = std::make_unique<CommonInteraction>();
  resumed->Active();
  Publish(kOnInputClick, balloon, 5);
  // A registration left over from the first common mode would have delivered this click twice.
  EXPECT_EQ(heard, (std::vector<std::string>{"OnInputClick@5"})) << "exactly one registration";
  resumed->Deactive();
}

}  // namespace
