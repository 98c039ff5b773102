// The standard property bindings of a scene object, one read/write pair per TweenType, bound to
// the object. Tween::update never calls them once the object is destroyed, so they hold it by
// plain pointer.
#include <stdexcept>

#include "game/tween/Tween.h"
#include "game/tween/Utils.h"

namespace plumwick {

Tween::CallbackTable Tween::ObjectCallbacks(engine::SceneObject& object) {
  engine::SceneObject* o = &object;
  engine::Transform* t = &object.GetTransform();
  CallbackTable table;
  auto bind = [&table](TweenType type, TweenSetCallback set, TweenGetCallback get) {
    table[static_cast<size_t>(type)] = {std::move(set), std::move(get)};
  };

  bind(TweenType::X, [o](float v, const std::any&) { Utils::SetX(*o, v); },
       [o](const std::any&) { return Utils::GetX(*o); });
  bind(TweenType::Y, [o](float v, const std::any&) { Utils::SetY(*o, v); },
       [o](const std::any&) { return Utils::GetY(*o); });
  bind(TweenType::Z, [o](float v, const std::any&) { Utils::SetZ(*o, v); },
       [o](const std::any&) { return Utils::GetZ(*o); });

  bind(TweenType::SCALE, [t](float v, const std::any&) { t->SetLocalScale({v, v, v}); },
       [t](const std::any&) { return t->LocalScale().x; });
  bind(TweenType::XSCALE, [t](float v, const std::any&) { Utils::SetScaleX(*t, v); },
       [t](const std::any&) { return t->LocalScale().x; });
  bind(TweenType::YSCALE, [t](float v, const std::any&) { Utils::SetScaleY(*t, v); },
       [t](const std::any&) { return t->LocalScale().y; });
  bind(TweenType::ZSCALE, [t](float v, const std::any&) { Utils::SetScaleZ(*t, v); },
       [t](const std::any&) { return t->LocalScale().z; });

  bind(TweenType::XEULER, [t](float v, const std::any&) { Utils::SetEulerX(*t, v); },
       [t](const std::any&) { return t->EulerAngles().x; });
  bind(TweenType::YEULER, [t](float v, const std::any&) { Utils::SetEulerY(*t, v); },
       [t](const std::any&) { return t->EulerAngles().y; });
  bind(TweenType::ZEULER, [t](float v, const std::any&) { Utils::SetEulerZ(*t, v); },
       [t](const std::any&) { return t->EulerAngles().z; });

  return table;
}

}  // namespace plumwick
