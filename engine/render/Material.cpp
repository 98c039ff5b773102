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

Material::Material(const Material& other)
    : Object(other.Name()),
      _shaderName(other._shaderName),
      _shader(other._shader),
      _textures(other._textures),
      _vectors(other._vectors),
      _floats(other._floats) {}

Material& Material::operator=(const Material& other) {
  if (this == &other) return *this;
  _shaderName = other._shaderName;
  _shader = other._shader;
  _textures = other._textures;
  _vectors = other._vectors;
  _floats = other._floats;
  Changed();
  return *this;
}

void Material::SetShader(std::string_view name) {
  _shaderName = std::string(name);
  _shader = Shader::Find(name);
  if (!_shader) {
    Log::Error("Material '" + Name() + "': there is no shader named \"" + _shaderName +
               "\"; drawing with \"Sprites/Default\"");
    _shader = Shader::Find("Sprites/Default");
  }
  Changed();
}

void Material::SetShader(const Ref<Shader>& shader) {
  if (!shader) {
    SetShader(std::string_view("Sprites/Default"));
    return;
  }
  _shaderName = shader->Name();
  _shader = shader;
  Changed();
}

bool Material::HasProperty(std::string_view name) const {
  return _shader->FindProperty(name) || _textures.count(name) || _vectors.count(name) || _floats.count(name);
}

Material::TextureSlot* Material::SlotFor(std::string_view name) {
  auto it = _textures.find(name);
  if (it == _textures.end()) it = _textures.emplace(std::string(name), TextureSlot{}).first;
  return &it->second;
}

const Material::TextureSlot* Material::FindSlot(std::string_view name) const {
  auto it = _textures.find(name);
  return it == _textures.end() ? nullptr : &it->second;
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
  auto it = _vectors.find(name);
  if (it == _vectors.end())
    _vectors.emplace(std::string(name), value);
  else
    it->second = value;
  Changed();
}

Vector4 Material::GetVector(std::string_view name) const {
  auto it = _vectors.find(name);
  if (it != _vectors.end()) return it->second;
  const ShaderProperty* p = _shader->FindProperty(name);
  return p && (p->type == ShaderPropertyType::Color || p->type == ShaderPropertyType::Vector) ? p->defaultValue
                                                                                                : Vector4{};
}

void Material::SetFloat(std::string_view name, float value) {
  auto it = _floats.find(name);
  if (it == _floats.end())
    _floats.emplace(std::string(name), value);
  else
    it->second = value;
  Changed();
}

float Material::GetFloat(std::string_view name) const {
  auto it = _floats.find(name);
  if (it != _floats.end()) return it->second;
  const ShaderProperty* p = _shader->FindProperty(name);
  return p && p->type == ShaderPropertyType::Float ? p->defaultValue.x : 0.0f;
}

void Material::ResolveValues(GpuDevice& device, Texture* mainTexture, std::vector<ShaderValue>& out) const {
  const auto& properties = _shader->Properties();
  out.resize(properties.size());
  for (size_t i = 0; i < properties.size(); ++i) {
    const ShaderProperty& p = properties[i];
    ShaderValue& v = out[i];
    switch (p.type) {
      case ShaderPropertyType::Texture: {
        const TextureSlot* slot = FindSlot(p.name);
        Texture* texture = slot ? slot->texture.Get() : nullptr;
        if (mainTexture && p.name == "_MainTex") texture = mainTexture;
        if (!texture) texture = &StandInTexture(p.defaultValue);
        v.texture = texture->GpuTextureFor(device);
        Vector2 scale = slot ? slot->scale : Vector2{1, 1};
        Vector2 offset = slot ? slot->offset : Vector2{0, 0};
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
