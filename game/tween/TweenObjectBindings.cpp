// The standard property bindings of a scene object, one read/write pair per TweenType, bound to
// the object; the material kinds work on its renderer's own material instance. Tween::update
// never calls them once the object is destroyed, so they hold it by plain pointer.
#include <string>
#include <string_view>

#include "engine/render/Material.h"
#include "game/tween/Tween.h"
#include "game/tween/Utils.h"

namespace plumwick {
namespace {
// The shader property named by a segment's data: a text; anything else names nothing.
std::string_view PropertyName(const std::any& data) {
  if (const auto* text = std::any_cast<std::string>(&data)) return *text;
  if (const auto* chars = std::any_cast<const char*>(&data)) return *chars ? std::string_view(*chars) : std::string_view();
  return {};
}
}  // namespace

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

  // The object's own material: the main colour's alpha, and vector or colour properties named by
  // the segment's data.
  bind(TweenType::ALPHA,
       [o](float v, const std::any&) {
         engine::Material& material = Utils::GetMaterial(*o);
         engine::Color c = material.MainColor();
         c.a = v;
         material.SetMainColor(c);
       },
       [o](const std::any&) { return Utils::GetMaterial(*o).MainColor().a; });

  using Setter = void (*)(engine::SceneObject&, std::string_view, float);
  auto vectorPair = [&](TweenType type, Setter set, float engine::Vector3::*axis) {
    bind(type, [o, set](float v, const std::any& data) { set(*o, PropertyName(data), v); },
         [o, axis](const std::any& data) { return Utils::GetMParamVector(*o, PropertyName(data)).*axis; });
  };
  vectorPair(TweenType::XMATPARAM, Utils::SetMParamX, &engine::Vector3::x);
  vectorPair(TweenType::YMATPARAM, Utils::SetMParamY, &engine::Vector3::y);
  vectorPair(TweenType::ZMATPARAM, Utils::SetMParamZ, &engine::Vector3::z);

  auto colorPair = [&](TweenType type, Setter set, float engine::Color::*channel) {
    bind(type, [o, set](float v, const std::any& data) { set(*o, PropertyName(data), v); },
         [o, channel](const std::any& data) { return Utils::GetMParamColor(*o, PropertyName(data)).*channel; });
  };
  colorPair(TweenType::RMATPARAM, Utils::SetMParamR, &engine::Color::r);
  colorPair(TweenType::GMATPARAM, Utils::SetMParamG, &engine::Color::g);
  colorPair(TweenType::BMATPARAM, Utils::SetMParamB, &engine::Color::b);
  colorPair(TweenType::AMATPARAM, Utils::SetMParamA, &engine::Color::a);

  return table;
}

}  // namespace plumwick
