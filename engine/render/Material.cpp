/*
 * Keeps a material's shader and its named values in separate maps for textures, vectors and
 * floats, and turns them into the ordered list a shader reads. Setters write a map entry and then
 * call Changed, which takes a fresh version number; getters look in the map first and fall back to
 * the shader's declared default or a fixed value. ResolveValues walks the shader's properties
 * through the same lookups. Several methods dereference the shader without a test, so both
 * SetShader overloads replace a missing one with "Sprites/Default".
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

// 1x1 stand-ins for texture properties that have no texture.
Texture& StandInTexture(Vector4 colour) {
  static Texture white(1, 1, Color32{255, 255, 255, 255});
  static Texture clear(1, 1, Color32{0, 0, 0, 0});
  static Texture black(1, 1, Color32{0, 0, 0, 255});
  if (colour.w == 0) return clear;
  return colour.x == 0 && colour.y == 0 && colour.z == 0 ? black : white;
}

Vector4 ToVector(Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

uint64_t Material::NextVersion() {
  // Versions are unique across all materials, so that a copy never shares one with its source.
  static uint64_t next = 1;
  return next++;
}

Material::Material(std::string_view shaderName) : Object("Material") { SetShader(shaderName); }

// The version is left out of the list on purpose: its member initialiser then draws a new number,
// where copying it would make two independent materials look like one to code that batches by
// version.
Material::Material(const Material& other)
    : Object(other.Name()),
      shaderName_(other.shaderName_),
      shader_(other.shader_),
      textures_(other.textures_),
      vectors_(other.vectors_),
      floats_(other.floats_) {}

// Assigning to itself returns early and so keeps the version; any other assignment takes a new
// one, even when the values are equal.
Material& Material::operator=(const Material& other) {
  if (this == &other) return *this;
  shaderName_ = other.shaderName_;
  shader_ = other.shader_;
  textures_ = other.textures_;
  vectors_ = other.vectors_;
  floats_ = other.floats_;
  Changed();
  return *this;
}

void Material::SetShader(std::string_view name) {
  // The requested name is stored before the lookup and stays when the fallback is used, so
  // ShaderName can differ from the name of the shader that draws.
  shaderName_ = std::string(name);
  shader_ = Shader::Find(name);
  if (!shader_) {
    Log::Error("Material '" + Name() + "': there is no shader named \"" + shaderName_ +
               "\"; drawing with \"Sprites/Default\"");
    shader_ = Shader::Find("Sprites/Default");
  }
  Changed();
}

void Material::SetShader(const Ref<Shader>& shader) {
  if (!shader) {
    SetShader(std::string_view("Sprites/Default"));
    return;
  }
  shaderName_ = shader->Name();
  shader_ = shader;
  Changed();
}

bool Material::HasProperty(std::string_view name) const {
  return shader_->FindProperty(name) || textures_.count(name) || vectors_.count(name) || floats_.count(name);
}

// Creates the slot on first use, so an offset or scale can be set before any texture. Such a slot
// has an empty texture but makes HasProperty true. Map entries don't move when others are added,
// so the pointer stays good.
Material::TextureSlot* Material::SlotFor(std::string_view name) {
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
  return &it->second;
}

const Material::TextureSlot* Material::FindSlot(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : &it->second;
}

void Material::SetTexture(std::string_view name, const Ref<Texture>& texture) {
  // Only the texture is replaced; an offset and scale set earlier stay in the slot.
  SlotFor(name)->texture = texture;
  Changed();
}

Ref<Texture> Material::GetTexture(std::string_view name) const {
  const TextureSlot* s = FindSlot(name);
  return s ? s->texture : Ref<Texture>();
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
  SlotFor(name)->offset = offset;
  Changed();
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  const TextureSlot* s = FindSlot(name);
  return s ? s->offset : Vector2{0, 0};
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
  SlotFor(name)->scale = scale;
  Changed();
}

Vector2 Material::GetTextureScale(std::string_view name) const {
  const TextureSlot* s = FindSlot(name);
  return s ? s->scale : Vector2{1, 1};
}

void Material::SetColor(std::string_view name, Color color) { SetVector(name, ToVector(color)); }

Color Material::GetColor(std::string_view name) const {
  Vector4 v = GetVector(name);
  return {v.x, v.y, v.z, v.w};
}

void Material::SetVector(std::string_view name, Vector4 value) {
  auto it = vectors_.find(name);
  if (it == vectors_.end())
    vectors_.emplace(std::string(name), value);
  else
    it->second = value;
  Changed();
}

// A value set here wins over the shader's default. The default counts only when the shader
// declares the name as a colour or vector; a name declared as a float or texture reads as zero.
Vector4 Material::GetVector(std::string_view name) const {
  auto it = vectors_.find(name);
  if (it != vectors_.end()) return it->second;
  const ShaderProperty* p = shader_->FindProperty(name);
  return p && (p->type == ShaderPropertyType::Color || p->type == ShaderPropertyType::Vector) ? p->defaultValue
                                                                                                : Vector4{};
}

void Material::SetFloat(std::string_view name, float value) {
  auto it = floats_.find(name);
  if (it == floats_.end())
    floats_.emplace(std::string(name), value);
  else
    it->second = value;
  Changed();
}

float Material::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  if (it != floats_.end()) return it->second;
  const ShaderProperty* p = shader_->FindProperty(name);
  return p && p->type == ShaderPropertyType::Float ? p->defaultValue.x : 0.0f;
}

void Material::ResolveValues(GpuDevice& device, Texture* mainTexture, std::vector<ShaderValue>& out) const {
  const auto& properties = shader_->Properties();
  // Entry i belongs to the shader's property i, so the order must not change. The declared type
  // decides which map is read: a float set under a name that the shader declares as a vector stays
  // stored but isn't used.
  out.resize(properties.size());
  for (size_t i = 0; i < properties.size(); ++i) {
    const ShaderProperty& p = properties[i];
    ShaderValue& v = out[i];
    switch (p.type) {
      case ShaderPropertyType::Texture: {
        const TextureSlot* slot = FindSlot(p.name);
        Texture* texture = slot ? slot->texture.Get() : nullptr;
        // The override replaces the texture alone; the offset and scale set on the material for
        // "_MainTex" still apply to it.
        if (mainTexture && p.name == "_MainTex") texture = mainTexture;
        // Reached when no texture was set or when the weak handle no longer leads to one, so the
        // shader gets a texture either way.
        if (!texture) texture = &StandInTexture(p.defaultValue);
        v.texture = texture->GpuTextureFor(device);
        Vector2 scale = slot ? slot->scale : Vector2{1, 1};
        Vector2 offset = slot ? slot->offset : Vector2{0, 0};
        // Scale goes into x and y, offset into z and w. A scale of (2, 1) with offset (0.5, 0)
        // becomes (2, 1, 0.5, 0).
        v.vector = {scale.x, scale.y, offset.x, offset.y};
        break;
      }
      case ShaderPropertyType::Color:
      case ShaderPropertyType::Vector:
        v.vector = GetVector(p.name);
        break;
      case ShaderPropertyType::Float:
        v.vector = {GetFloat(p.name), 0, 0, 0};
        break;
    }
  }
}

}  // namespace engine
