// The renderers' animatable properties: "color.r" "color.g" "color.b" "color.a" tint the object's
// SpriteRenderer (or, without one, its QuadMesh); "sprite" swaps the SpriteRenderer's sprite by
// resource path.
#include <memory>
#include <set>
#include <string>

#include "engine/anim/AnimationBinding.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/QuadMesh.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

class ColorChannel : public AnimatedProperty {
 public:
  ColorChannel(SpriteRenderer* sprite, QuadMesh* quad, float Color::*channel)
      : _sprite(sprite), _quad(quad), _channel(channel) {}
  void SetFloat(float v) override {
    if (SpriteRenderer* s = _sprite.Get()) {
      Color c = s->GetColor();
      c.*_channel = v;
      s->SetColor(c);
    } else if (QuadMesh* q = _quad.Get()) {
      Color c = q->GetColor();
      c.*_channel = v;
      q->SetColor(c);
    }
  }

 private:
  Ref<SpriteRenderer> _sprite;
  Ref<QuadMesh> _quad;
  float Color::*_channel;
};

bool RegisterChannel(const char* name, float Color::*channel) {
  return AnimationBindings::Register(
      {name, AnimatedValueKind::Float, [channel](SceneObject& o) -> std::unique_ptr<AnimatedProperty> {
         SpriteRenderer* sprite = o.GetComponent<SpriteRenderer>();
         QuadMesh* quad = sprite ? nullptr : o.GetComponent<QuadMesh>();
         if (!sprite && !quad) return nullptr;
         return std::make_unique<ColorChannel>(sprite, quad, channel);
       }});
}

// A clip keys its sprite every frame: say once per path that it is missing.
void WarnMissing(const std::string& path) {
  static std::set<std::string> said;
  if (said.insert(path).second) Log::Warning("Animation: no sprite \"" + path + "\"");
}

[[maybe_unused]] const bool registered = RegisterChannel("color.r", &Color::r) && RegisterChannel("color.g", &Color::g) &&
                                         RegisterChannel("color.b", &Color::b) && RegisterChannel("color.a", &Color::a) &&
                                         AnimationBindings::RegisterText<SpriteRenderer>(
                                             "sprite", [](SpriteRenderer& r, const std::string& path) {
                                               Sprite* s = path.empty() ? nullptr : Resources::Load<Sprite>(path);
                                               if (!s && !path.empty()) WarnMissing(path);
                                               r.SetSprite(s);
                                             });

}  // namespace
}  // namespace engine
