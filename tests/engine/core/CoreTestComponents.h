// Components that record what the engine does to them, for the core's tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace coretest {

// Everything recorded, in order, as "name:hook".
inline std::vector<std::string>& Journal() {
  // A function-local static of an inline function, so every file that includes this header shares
  // one list. It outlives each test, which is why the fixtures clear it first.
  static std::vector<std::string> journal;
  return journal;
}

class Recorder : public engine::Component {
 public:
  std::string tag = "r";
  float speed = 0;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<Recorder> peer;

  static void Describe(engine::TypeDescription<Recorder>& t) {
    t.Field("tag", &Recorder::tag).Field("speed", &Recorder::speed).Field("target", &Recorder::target);
    t.Field("peer", &Recorder::peer);
  }

 protected:
  // The tag is read at the moment of the call. On an active object AddComponent runs create and
  // enable before it returns, so those two lines still say "r"; only later hooks show a tag the
  // caller sets on the result.
  void Note(const char* hook) { Journal().push_back(tag + ":" + hook); }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};

}  // namespace coretest
