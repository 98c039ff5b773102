// SpriteResourcesRefs: a content asset that lists sprites, looked up by name.
//
//   auto* refs = engine::Resources::Load<SpriteResourcesRefs>("Sprites/Animals");
//   engine::Sprite* cat = refs->GetSprite("cat");
//
// File: "resources/<path>.json" holding {"_resourcesList": ["Sprites/cat", {"resource": "..."}]};
// a missing sprite or a malformed file is a SceneFileError naming the file and the entry.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace plumwick {

class SpriteResourcesRefs : public engine::Object {
 public:
  // Appends; nullptr is kept as an empty entry, like any other.
  void AddSprite(engine::Sprite* sprite);
  const std::vector<engine::Ref<engine::Sprite>>& GetSprites() const { return _resourcesList; }
  int GetCount() const { return static_cast<int>(_resourcesList.size()); }
  // The last sprite named `key`; nullptr with a warning when there is none.
  engine::Sprite* GetSprite(const std::string& key) const;

 private:
  friend struct SpriteResourcesRefsLoader;
  std::vector<engine::Ref<engine::Sprite>> _resourcesList;
};

}  // namespace plumwick
