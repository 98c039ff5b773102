#include "engine/anim/BoundClip.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

void BoundClip::Bind(const AnimationClip* clip, SceneObject& root, std::vector<std::string>* missing) {
  Clear();
  _clip = clip;
  if (!clip) return;
  for (const ClipCurve& curve : clip->curves) {
    SceneObject* target = &root;
    if (!curve.path.empty()) {
      Transform* t = root.GetTransform().Find(curve.path);
      target = t ? &t->Owner() : nullptr;
    }
    std::unique_ptr<AnimatedProperty> property;
    if (target && curve.binding && curve.binding->bind) property = curve.binding->bind(*target);
    if (!property) {
      if (missing) missing->push_back((curve.path.empty() ? std::string("(self)") : curve.path) + " " + curve.property);
      continue;
    }
    _channels.push_back({&curve, std::move(property), -1});
  }
}

void BoundClip::Clear() {
  _clip = nullptr;
  _channels.clear();
  _written = false;
  _lastTime = 0;
}

bool BoundClip::Apply(float time, bool forceFloats, bool forceAll) {
  bool timeChanged = !_written || time != _lastTime;
  bool wroteFloat = false;
  for (Channel& c : _channels) {
    const AnimationCurve& curve = c.curve->curve;
    switch (c.curve->binding->kind) {
      case AnimatedValueKind::Float:
        if (timeChanged || forceFloats || forceAll) {
          c.property->SetFloat(curve.Evaluate(time));
          wroteFloat = true;
        }
        break;
      case AnimatedValueKind::Discrete:
      case AnimatedValueKind::Text: {
        int key = curve.KeyIndexAt(time);
        if (key < 0 || (key == c.lastKey && !forceAll)) break;
        c.lastKey = key;
        if (c.curve->binding->kind == AnimatedValueKind::Text) c.property->SetText(curve.Keys()[key].text);
        else c.property->SetFloat(curve.Keys()[key].value);
        break;
      }
    }
  }
  _written = true;
  _lastTime = time;
  return wroteFloat;
}

}  // namespace engine

