#include "engine/render/Sprite.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/FieldCodec.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

void Check(Texture* texture, Rect rect, float pixelsPerUnit) {
  if (!texture) throw std::invalid_argument("A sprite needs a texture");
  // Written as !(x > 0) so that NaN is rejected too.
  if (!(pixelsPerUnit > 0)) throw std::invalid_argument("A sprite needs a positive pixelsPerUnit");
  // The far edges may equal the texture size: in a texture 256 pixels wide, x 192 with width 64
  // ends at 256 and passes.
  if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 || rect.xMax() > texture->Width() ||
      rect.yMax() > texture->Height())
    throw std::invalid_argument("The sprite rectangle lies outside its " + std::to_string(texture->Width()) + "x" +
                                std::to_string(texture->Height()) + " texture \"" + texture->Name() + "\"");
}

// The picture of a resource path, shared by every sprite made from it.
std::unique_ptr<Object> LoadTexture(const std::string& path) {
  auto file = Resources::FindFile(path, {".png"});
  if (file.empty()) return nullptr;
  return Texture::Load(file);
}

// Optional settings beside the picture: "<path>.sprite.json".
struct SpriteSettings {
  float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit;
  Vector2 pivot{0.5f, 0.5f};
  // Left empty, it makes Sprite::Create take the whole texture.
  Rect rect{};
};

// Starts from the defaults, so a missing file or member keeps them. wrapMode, filterMode and
// colorDepth act on the texture itself and so reach every sprite that shares it.
SpriteSettings ReadSettings(const std::string& path, Texture& texture) {
  SpriteSettings s;
  auto file = Resources::FindFile(path, {".sprite.json"});
  if (file.empty()) return s;
  ReadContext ctx;
  ctx.file = file.string();
  nlohmann::json doc;
  std::string fault = ParseJsonText(Resources::ReadFile(file), doc);
  if (!fault.empty()) ctx.Fail(fault);
  if (!doc.is_object()) ctx.Fail("expected an object of sprite settings");
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // Set before the value is read, so that a failure names the member.
    ctx.path = it.key();
    const nlohmann::json& v = it.value();
    if (it.key() == "pixelsPerUnit") {
      FieldCodec<float>::Read(v, s.pixelsPerUnit, ctx);
      if (!(s.pixelsPerUnit > 0)) ctx.Fail("pixelsPerUnit must be positive");
    } else if (it.key() == "pivot") {
      FieldCodec<Vector2>::Read(v, s.pivot, ctx);
    } else if (it.key() == "rect") {
      FieldCodec<Rect>::Read(v, s.rect, ctx);
      // Tested here as well as in the constructor, so that the failure is reported against the
      // settings file. A rectangle written with zero size is refused, although leaving the member
      // out is fine.
      if (s.rect.width <= 0 || s.rect.height <= 0 || s.rect.x < 0 || s.rect.y < 0 ||
          s.rect.xMax() > texture.Width() || s.rect.yMax() > texture.Height())
        ctx.Fail("the rectangle lies outside the " + std::to_string(texture.Width()) + "x" +
                 std::to_string(texture.Height()) + " picture");
    } else if (it.key() == "wrapMode") {
      if (v == "repeat") texture.SetWrapMode(WrapMode::Repeat);
      else if (v == "clamp") texture.SetWrapMode(WrapMode::Clamp);
      else ctx.Fail(R"(expected "repeat" or "clamp")");
    } else if (it.key() == "colorDepth") {
      int bits = 0;
      FieldCodec<int>::Read(v, bits, ctx);
      if (bits != 16 && bits != 32) ctx.Fail("expected 16 or 32 (bits per pixel on the GPU)");
      if (bits == 16 && texture.HasAlphaChannel())
        // Nothing is lost: the picture is shown as it always was, only not in less memory.
        Log::Error(ctx.file + ": colorDepth 16 would drop the alpha channel of the picture \"" +
                   texture.Name() + "\"; it stays at 32 bits");
      else
        texture.SetGpuFormat(bits == 16 ? TextureFormat::Rgb565 : TextureFormat::Rgba8);
    } else if (it.key() == "filterMode") {
      if (v == "point") texture.SetFilterMode(FilterMode::Point);
      else if (v == "bilinear") texture.SetFilterMode(FilterMode::Bilinear);
      else ctx.Fail(R"(expected "point" or "bilinear")");
    } else {
      ctx.Fail("unknown sprite setting");
    }
  }
  return s;
}

std::unique_ptr<Object> LoadSprite(const std::string& path) {
  Texture* texture = Resources::Load<Texture>(path);
  if (!texture) return nullptr;
  SpriteSettings s = ReadSettings(path, *texture);
  auto sprite = Sprite::Create(texture, s.rect, s.pivot, s.pixelsPerUnit);
  sprite->SetName(texture->Name());
  return sprite;
}

// Registers both loaders as a side effect of initialising this constant, so no explicit call is
// needed.
[[maybe_unused]] const bool registered = [] {
  Resources::RegisterLoader<Texture>(LoadTexture);
  Resources::RegisterLoader<Sprite>(LoadSprite);
  return true;
}();

}  // namespace

Sprite::Sprite(Texture* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, std::string name)
    : Object(name.empty() && texture ? texture->Name() : std::move(name)),
      _texture(texture),
      _rect(rect),
      _pivot(pivot),
      _pixelsPerUnit(pixelsPerUnit) {
  Check(texture, rect, pixelsPerUnit);
}

std::unique_ptr<Sprite> Sprite::Create(Texture* texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
  // Both sides must be zero to mean the whole texture; {0, 0, 64, 0} is passed on and rejected by
  // Check.
  if (texture && rect.width == 0 && rect.height == 0)
    rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  return std::make_unique<Sprite>(texture, rect, pivot, pixelsPerUnit);
}

Rect Sprite::LocalBounds() const {
  Vector2 size = Size();
  return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Rect Sprite::TextureRect() const {
  Texture* t = _texture.Get();
  if (!t) return {0, 0, 1, 1};
  const float w = static_cast<float>(t->Width()), h = static_cast<float>(t->Height());
  return {_rect.x / w, _rect.y / h, _rect.width / w, _rect.height / h};
}

}  // namespace engine
