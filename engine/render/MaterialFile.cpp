/*
 * Turns a JSON document into a Material and registers that as the way Resources loads one.
 * LoadMaterialFile checks the document's shape and the shader first, then fills the material group
 * by group through ForMembers, whose callbacks decode values with FieldCodec. One ReadContext runs
 * through all of it, and its path is moved along before each check so that a failure names the
 * right member.
 */
#include "engine/render/MaterialFile.h"

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/JsonText.h"
#include "engine/core/Resources.h"
#include "engine/render/Shader.h"

namespace engine {
namespace {

using nlohmann::json;

// Calls `each(name, value)` for the members of the object at `key`, with ctx.path set to each.
template <class F>
void ForMembers(const json& material, const char* key, ReadContext& ctx, F each) {
  // An absent group is fine and leaves the material as it is. The test must come before the
  // lookup, since indexing a constant json object needs the key to exist.
  if (!material.contains(key)) return;
  const json& group = material[key];
  ctx.path = std::string("material/") + key;
  if (!group.is_object()) ctx.Fail("expected an object of named properties");
  for (auto it = group.begin(); it != group.end(); ++it) {
    ctx.path = std::string("material/") + key + "/" + it.key();
    each(it.key(), it.value());
  }
}

Texture* ReadTexture(const json& j, ReadContext& ctx) {
  Ref<Texture> texture;
  FieldCodec<Ref<Texture>>::Read(j, texture, ctx);
  return texture.Get();
}

}  // namespace

std::unique_ptr<Material> LoadMaterialFile(const std::string& resourcePath) {
  auto file = Resources::FindFile(resourcePath, {".json"});
  if (file.empty()) return nullptr;
  ReadContext ctx;
  ctx.file = file.string();
  json doc;
  std::string fault = ParseJsonText(Resources::ReadFile(file), doc);
  if (!fault.empty()) ctx.Fail(fault);
  if (!doc.is_object() || !doc.contains("material") || !doc["material"].is_object())
    ctx.Fail(R"(a material file holds {"material": {...}})");
  const json& m = doc["material"];
  // Unknown members are refused before anything is built, so a misspelt "color" is reported
  // instead of being silently dropped.
  for (auto it = m.begin(); it != m.end(); ++it)
    if (it.key() != "shader" && it.key() != "textures" && it.key() != "colors" && it.key() != "vectors" &&
        it.key() != "floats") {
      ctx.path = "material/" + it.key();
      ctx.Fail("unknown member of a material");
    }
  ctx.path = "material/shader";
  if (!m.contains("shader") || !m["shader"].is_string()) ctx.Fail("a material names its shader");
  const std::string shader = m["shader"];
  // Checked here because Material itself would only log an unknown name and carry on with its
  // fallback shader.
  if (!Shader::Find(shader)) ctx.Fail("no shader \"" + shader + "\"");

  auto material = std::make_unique<Material>(shader);
  // The name is the file name without folder or extension: "Materials/PuzzlePiece.json" gives
  // "PuzzlePiece".
  material->SetName(file.stem().string());
  ForMembers(m, "textures", ctx, [&](const std::string& name, const json& v) {
    // An object with a "texture" member is the long form; any other value goes to the texture
    // codec as it is.
    if (v.is_object() && v.contains("texture")) {
      for (auto it = v.begin(); it != v.end(); ++it)
        if (it.key() != "texture" && it.key() != "offset" && it.key() != "scale") ctx.Fail("unknown member \"" + it.key() + "\"");
      material->SetTexture(name, ReadTexture(v["texture"], ctx));
      // Values left out of the file keep these defaults, which equal those of a fresh texture
      // slot.
      Vector2 offset{0, 0}, scale{1, 1};
      if (v.contains("offset")) FieldCodec<Vector2>::Read(v["offset"], offset, ctx);
      if (v.contains("scale")) FieldCodec<Vector2>::Read(v["scale"], scale, ctx);
      material->SetTextureOffset(name, offset);
      material->SetTextureScale(name, scale);
    } else {
      material->SetTexture(name, ReadTexture(v, ctx));
    }
  });
  ForMembers(m, "colors", ctx, [&](const std::string& name, const json& v) {
    Color c;
    FieldCodec<Color>::Read(v, c, ctx);
    material->SetColor(name, c);
  });
  ForMembers(m, "vectors", ctx, [&](const std::string& name, const json& v) {
    Vector4 vec;
    FieldCodec<Vector4>::Read(v, vec, ctx);
    material->SetVector(name, vec);
  });
  ForMembers(m, "floats", ctx, [&](const std::string& name, const json& v) {
    float f = 0;
    FieldCodec<float>::Read(v, f, ctx);
    material->SetFloat(name, f);
  });
  return material;
}

namespace {
// Initialising this constant performs the registration at start-up, before any material is asked
// for by path; its value is never read. The inner lambda is there to return the material as a
// pointer to Object.
[[maybe_unused]] const bool registered = [] {
  Resources::RegisterLoader<Material>([](const std::string& path) -> std::unique_ptr<Object> {
    return LoadMaterialFile(path);
  });
  return true;
}();
}  // namespace

}  // namespace engine
