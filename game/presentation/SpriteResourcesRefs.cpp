#include "game/presentation/SpriteResourcesRefs.h"

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace plumwick {

void SpriteResourcesRefs::AddSprite(engine::Sprite* sprite) { _resourcesList.emplace_back(sprite); }

engine::Sprite* SpriteResourcesRefs::GetSprite(const std::string& key) const {
  // Searched from the back, so of two sprites with the same name the one added later wins; empty
  // entries are passed over.
  for (auto it = _resourcesList.rbegin(); it != _resourcesList.rend(); ++it)
    if (*it && (*it)->Name() == key) return it->Get();
  engine::Log::Warning("[SpriteResourcesRefs.GetSprite] Sprite with key: " + key + " wasn't found!");
  return nullptr;
}

struct SpriteResourcesRefsLoader {
  static std::unique_ptr<engine::Object> Load(const std::string& path) {
    auto file = engine::Resources::FindFile(path, {".json"});
    // A file that is not found yields nullptr, while a bad one goes through ctx.Fail.
    if (file.empty()) return nullptr;
    engine::ReadContext ctx;
    ctx.file = file.string();
    nlohmann::json doc;
    std::string fault = engine::ParseJsonText(engine::Resources::ReadFile(file), doc);
    if (!fault.empty()) ctx.Fail(fault);
    if (!doc.is_object() || !doc.contains("_resourcesList") || doc.size() != 1)
      ctx.Fail(R"(a sprite list holds {"_resourcesList": [...]} and nothing else)");
    auto refs = std::make_unique<SpriteResourcesRefs>();
    refs->SetName(file.stem().string());
    // Set before decoding so that a fault in an entry is reported under this key.
    ctx.path = "_resourcesList";
    engine::FieldCodec<std::vector<engine::Ref<engine::Sprite>>>::Read(doc["_resourcesList"], refs->_resourcesList, ctx);
    return refs;
  }
};

namespace {
// The initializer exists for its side effect: it registers the loader during static
// initialization, and the bool itself is not read.
[[maybe_unused]] const bool registered = [] {
  engine::Resources::RegisterLoader<SpriteResourcesRefs>(SpriteResourcesRefsLoader::Load);
  return true;
}();
}  // namespace

}  // namespace plumwick
