#include "game/presentation/CloudMove.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace plumwick {

void CloudMove::OnUpdate() {
  engine::Vector3 p = GetTransform().LocalPosition();
  float x = p.x + _speed * engine::Time::DeltaTime();
  // The overshoot is mirrored too: with a bound of 8, -8.01 becomes 8.01.
  if (std::fabs(x) > _bound) x = -x;
  GetTransform().SetLocalPosition({x, p.y, p.z});
}

ENGINE_REGISTER_COMPONENT(CloudMove, "CloudMove")

}  // namespace plumwick
