// ChildLite: keeps a linked object shown exactly while this component is enabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace plumwick {

class ChildLite : public engine::Component {
 public:
  engine::Ref<engine::Transform> child;

  static void Describe(engine::TypeDescription<ChildLite>& t) { t.Field("child", &ChildLite::child); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace plumwick
