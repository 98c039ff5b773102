#include "game/devtools/ButtonClearance.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/interactions/Baloon.h"
#include "game/interactions/Circle.h"
#include "game/interactions/ClickActionController.h"
#include "game/interactions/DirtActionController.h"
#include "game/interactions/DragActionController.h"
#include "game/interactions/Pipe.h"
#include "game/level/IngameLayout.h"

namespace plumwick {

namespace {

constexpr float kWorldHalfWidth = 6.4f;
const char* const kButtons[] = {"PauseButton", "BackButton"};

bool ActedOnByAFinger(const engine::Component* c) {
  return dynamic_cast<const ClickActionController*>(c) || dynamic_cast<const DragActionController*>(c) ||
         dynamic_cast<const DirtActionController*>(c) || dynamic_cast<const Circle*>(c) ||
         dynamic_cast<const Pipe*>(c) || dynamic_cast<const Baloon*>(c);
}

std::string PathOf(const engine::SceneObject& object) {
  std::string path = object.Name();
  for (const engine::Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) path = t->Owner().Name() + "/" + path;
  return path;
}

}  // namespace

bool ButtonClearance::ReadButtons(const std::vector<engine::SceneObject*>& gameScene) {
  _buttons.clear();
  for (engine::SceneObject* root : gameScene) {
    if (root->Name() != "IngameCanvas") continue;
    auto* canvas = root->GetComponent<engine::Canvas>();
    if (!canvas) continue;
    for (const char* name : kButtons) {
      engine::Transform* t = root->GetTransform().Find(name);
      auto* rect = t ? engine::RectTransform::Of(t->Owner()) : nullptr;
      if (!rect) continue;
      Button button{name, {}};
      for (const Shape& shape : kShapes) {
        canvas->SetMatchWidthOrHeight(IngameLayout::MatchFor(shape.width, shape.height));
        canvas->UpdateLayout(shape.width, shape.height);
        const auto c = rect->GetWorldCorners();
        button.perShape.push_back({c[0].x, c[0].y, c[2].x, c[2].y});
      }
      _buttons.push_back(button);
    }
  }
  return !_buttons.empty();
}

void ButtonClearance::Check(const std::string& file, const std::vector<engine::SceneObject*>& level,
                            std::vector<ContentFault>& faults) const {
  for (engine::SceneObject* root : level)
    for (engine::Component* c : root->GetComponentsInChildren<engine::Component>(true)) {
      if (!ActedOnByAFinger(c)) continue;
      auto* collider = c->Owner().GetComponent<engine::Collider2D>();
      if (!collider) continue;  // the finger-size check names it
      engine::ColliderGeometry g;
      collider->Geometry(g);
      std::vector<engine::Vector2> points = g.points;
      if (g.kind == engine::ColliderGeometry::Kind::Circle)
        points = {{g.center.x - g.radius, g.center.y - g.radius}, {g.center.x + g.radius, g.center.y + g.radius}};
      if (points.empty()) continue;
      float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
      for (const engine::Vector2& p : points) {
        const engine::Vector3 w = c->GetTransform().TransformPoint({p.x, p.y, 0});
        minX = std::min(minX, w.x), maxX = std::max(maxX, w.x), minY = std::min(minY, w.y), maxY = std::max(maxY, w.y);
      }
      // A balloon rises to the top of the screen and beyond.
      const bool rises = dynamic_cast<const Baloon*>(c) != nullptr;
      auto firstFault = [&]() -> std::string {
        for (size_t s = 0; s < std::size(kShapes); ++s) {
          const float w = static_cast<float>(kShapes[s].width), h = static_cast<float>(kShapes[s].height);
          const float ppu = w / (2 * kWorldHalfWidth);
          const Box object{w / 2 + minX * ppu, h / 2 + minY * ppu, w / 2 + maxX * ppu, rises ? 1e9f : h / 2 + maxY * ppu};
          for (const Button& button : _buttons) {
            const Box& b = button.perShape[s];
            const float dx = std::max({0.0f, b.left - object.right, object.left - b.right});
            const float dy = std::max({0.0f, b.bottom - object.top, object.bottom - b.top});
            const float gap = std::sqrt(dx * dx + dy * dy);
            if (gap + 0.05f >= kClearance) continue;
            return std::string(rises ? "its way up comes " : "it comes ") + std::to_string(static_cast<int>(gap)) +
                   " px near the " + (button.name == "PauseButton" ? "pause" : "back") + " button on a " +
                   std::to_string(kShapes[s].width) + "x" + std::to_string(kShapes[s].height) + " screen; keep it " +
                   std::to_string(static_cast<int>(kClearance)) + " px away";
          }
        }
        return {};
      };
      // One fault an object is enough to find it.
      if (std::string what = firstFault(); !what.empty())
        faults.push_back({file, "object \"" + PathOf(c->Owner()) + "\"", what});
    }
}

}  // namespace plumwick
