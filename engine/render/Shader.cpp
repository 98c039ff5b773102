#include "engine/render/Shader.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "engine/render/shaders/BuiltinShaders.h"

namespace engine {
namespace {

std::vector<std::unique_ptr<Shader>>& Registry() {
  static std::vector<std::unique_ptr<Shader>> shaders = [] {
    std::vector<std::unique_ptr<Shader>> list;
    for (ShaderProgramDesc& desc : BuiltinShaderDescs()) list.push_back(std::make_unique<Shader>(std::move(desc)));
    return list;
  }();
  return shaders;
}

}  // namespace

Shader::Shader(ShaderProgramDesc desc) : Object(desc.name), _desc(std::move(desc)) {}

Ref<Shader> Shader::Find(std::string_view name) {
  for (const auto& s : Registry())
    if (s->Name() == name) return Ref<Shader>(s.get());
  return {};
}

void Shader::Register(ShaderProgramDesc desc) {
  if (Find(desc.name)) throw std::logic_error("Two shaders are named \"" + desc.name + "\"");
  Registry().push_back(std::make_unique<Shader>(std::move(desc)));
}

std::vector<std::string> Shader::Names() {
  std::vector<std::string> names;
  for (const auto& s : Registry()) names.push_back(s->Name());
  return names;
}

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  int i = PropertyIndex(name);
  return i < 0 ? nullptr : &_desc.properties[static_cast<size_t>(i)];
}

int Shader::PropertyIndex(std::string_view name) const {
  for (size_t i = 0; i < _desc.properties.size(); ++i)
    if (_desc.properties[i].name == name) return static_cast<int>(i);
  return -1;
}

GpuProgram Shader::ProgramFor(GpuDevice& device) {
  // Forget programs of devices that are gone; their device freed them.
  std::erase_if(_programs, [](const DeviceResource<GpuProgram>& p) { return !p.DeviceAlive(); });
  for (const auto& p : _programs)
    if (p.On(device)) return p.handle;
  DeviceResource<GpuProgram> entry;
  entry.Set(device, device.CreateProgram(_desc));
  _programs.push_back(entry);
  return entry.handle;
}

}  // namespace engine
