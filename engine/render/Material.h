// Material: a shader chosen by name plus named properties — textures with offset and scale,
// colours, vectors and floats. Renderers draw with one; tweens and game code read and write it.
//
// Notes
// - Properties live on the CPU and need no GPU, so tests and tweens read them anywhere.
// - A material keeps every property it is given, whether or not its current shader reads it, so
//   switching between shaders (a shadow on and off) loses nothing.
// - Reading a property that was never set gives the shader's declared default, else zero (a
//   texture: none; offset (0, 0); scale (1, 1)). Colours and vectors are one kind of value: a
//   property set as a colour reads back as the same four numbers as a vector, and vice versa.
// - Copying makes an independent material with the same shader and properties: a renderer's
//   own instance versus the shared one. Textures are held by weak handle, never owned.
// - An unknown shader name is logged as an error; the material then draws with "Sprites/Default".
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

class Material : public Object {
 public:
  explicit Material(std::string_view shaderName = "Sprites/Default");
  Material(const Material& other);
  // Takes the other's shader and properties; keeps its own identity (name and instance id).
  Material& operator=(const Material& other);

  // The shader it draws with (never empty).
  Ref<Shader> GetShader() const { return _shader; }
  // The name it was given, even when no such shader exists.
  const std::string& ShaderName() const { return _shaderName; }
  void SetShader(std::string_view name);
  void SetShader(const Ref<Shader>& shader);

  // True when the shader declares the property or it was set on this material.
  bool HasProperty(std::string_view name) const;

  void SetTexture(std::string_view name, const Ref<Texture>& texture);
  Ref<Texture> GetTexture(std::string_view name) const;
  void SetTextureOffset(std::string_view name, Vector2 offset);
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vector2 scale);
  Vector2 GetTextureScale(std::string_view name) const;

  void SetColor(std::string_view name, Color color);
  Color GetColor(std::string_view name) const;
  void SetVector(std::string_view name, Vector4 value);
  Vector4 GetVector(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;

  // The main texture "_MainTex" and the main colour "_Color".
  Ref<Texture> MainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(const Ref<Texture>& texture) { SetTexture("_MainTex", texture); }
  Vector2 MainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }
  Vector2 MainTextureScale() const { return GetTextureScale("_MainTex"); }
  void SetMainTextureScale(Vector2 scale) { SetTextureScale("_MainTex", scale); }
  Color MainColor() const { return GetColor("_Color"); }
  void SetMainColor(Color color) { SetColor("_Color", color); }

  // Changes whenever the shader or any property changes (renderers batch by it).
  uint64_t Version() const { return _version; }

  // The values the shader reads, in its property order, ready for `device`: textures are
  // uploaded as needed; `mainTexture`, when given, stands in for "_MainTex" (a sprite's picture).
  void ResolveValues(GpuDevice& device, Texture* mainTexture, std::vector<ShaderValue>& out) const;

 private:
  struct TextureSlot {
    Ref<Texture> texture;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
  };
  TextureSlot* SlotFor(std::string_view name);
  const TextureSlot* FindSlot(std::string_view name) const;
  void Changed() { _version = NextVersion(); }
  static uint64_t NextVersion();

  std::string _shaderName;
  Ref<Shader> _shader;
  std::map<std::string, TextureSlot, std::less<>> _textures;
  std::map<std::string, Vector4, std::less<>> _vectors;
  std::map<std::string, float, std::less<>> _floats;
  uint64_t _version = NextVersion();
};

}  // namespace engine
