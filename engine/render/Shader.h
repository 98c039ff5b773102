// Shader: one of the named shaders ("Sprites/Default", "UI/Default", ...), with the properties it
// reads. Materials choose a shader by name; content never brings its own GLSL.
//
// Notes
// - The engine's own shaders are built in (engine/render/shaders/*.cpp, one file each, whose
//   banner documents what each property means); a game adds its own with
//   ENGINE_REGISTER_SHADER(function returning the ShaderProgramDesc), from any of its files.
//   `Find` works without a GPU; the GPU program is built the first time a device draws with the
//   shader, and rebuilt for each new device.
// - The engine owns the shaders for the whole process; handles to them never go empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/gpu/GpuDevice.h"

namespace engine {

class Shader : public Object {
 public:
  // The built-in shader of that name, or an empty handle when there is none.
  static Ref<Shader> Find(std::string_view name);
  // The names of all shaders, the built-in ones first.
  static std::vector<std::string> Names();
  // Adds a shader under its description's name; throws std::logic_error when the name is taken.
  static void Register(ShaderProgramDesc desc);

  const ShaderProgramDesc& Desc() const { return _desc; }
  const std::vector<ShaderProperty>& Properties() const { return _desc.properties; }
  // The declared property of that name, or nullptr.
  const ShaderProperty* FindProperty(std::string_view name) const;
  // Index of the property in Properties(), or -1.
  int PropertyIndex(std::string_view name) const;

  // The program on `device`, built on first use; throws GpuError when it does not compile.
  GpuProgram ProgramFor(GpuDevice& device);

  explicit Shader(ShaderProgramDesc desc);

 private:
  ShaderProgramDesc _desc;
  std::vector<DeviceResource<GpuProgram>> _programs;
};

}  // namespace engine

#define ENGINE_SHADER_CONCAT_INNER(a, b) a##b
#define ENGINE_SHADER_CONCAT(a, b) ENGINE_SHADER_CONCAT_INNER(a, b)
// Registers the shader `describe()` returns when the program starts.
#define ENGINE_REGISTER_SHADER(describe)                                                 \
  static const bool ENGINE_SHADER_CONCAT(_kShaderRegistered, __LINE__) = [] {          \
    ::engine::Shader::Register(describe());                                             \
    return true;                                                                         \
  }()
