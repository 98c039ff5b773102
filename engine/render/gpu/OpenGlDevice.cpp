#include "engine/render/gpu/OpenGlDevice.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/LeakCheckPause.h"
#include "engine/platform/Gl.h"

namespace engine {
namespace {

// The constructor points the vertex array at these locations and CreateProgram ties the shader
// inputs to them before linking, which is why one vertex array fits every program.
enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kQuadCoord = 2, kColor = 3 };

std::string ErrorName(GLenum e) {
  switch (e) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "GL error " + std::to_string(e);
  }
}

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the closing NUL; at least one byte is kept so that a driver reporting 0
  // still gets a valid buffer. The NUL and trailing newlines are trimmed below.
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, log.data())
          : glGetShaderInfoLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

// Returns a shader that the caller must delete. On failure the shader is deleted here and the
// driver's log goes into the exception.
GLuint Compile(GLenum stage, const std::string& source, const std::string& shaderName) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  {
    LeakCheckPause driverAllocations;
    glCompileShader(shader);
  }
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log belongs to the shader object, so it is read before the delete.
    std::string log = InfoLog(shader, false);
    glDeleteShader(shader);
    throw GpuError("Shader " + shaderName + ": the " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   " stage does not compile: " + log);
  }
  return shader;
}

// How pixels handed to a texture of either kind are laid out.
GLenum PixelFormat(bool rgb565) { return rgb565 ? GL_RGB : GL_RGBA; }
GLenum PixelType(bool rgb565) { return rgb565 ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_BYTE; }

}  // namespace

std::unique_ptr<GpuDevice> CreateOpenGlDevice() { return std::make_unique<OpenGlDevice>(); }

OpenGlDevice::OpenGlDevice() {
  ForgetGlState();  // nothing is known of the context yet
  const GlVersion version = CurrentGlVersion();
  _es = version.es;
  if (version.Number() < (_es ? 30 : 33))
    throw GpuError("The current GL context is older than OpenGL 3.3 core / OpenGL ES 3.0");
  // GLES 3.0 (and so WebGL2) has always had RGB565; desktop GL took it over from ES in 4.1.
  _holdsRgb565 = _es || version.Number() >= 41;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_maxTextureSize);

  glGenVertexArrays(1, &_vao);
  BindVertexArray();
  glGenBuffers(1, &_vertexBuffer);
  glGenBuffers(1, &_indexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
  const GLsizei stride = sizeof(QuadVertex);
  glEnableVertexAttribArray(kPosition);
  glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, x)));
  glEnableVertexAttribArray(kTexCoord);
  glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, u)));
  glEnableVertexAttribArray(kQuadCoord);
  glVertexAttribPointer(kQuadCoord, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, qx)));
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, r)));

  // The texture drawn where a material names none, or names one that is gone.
  glGenTextures(1, &_white);
  ActivateUnit(0);
  BindOnActiveUnit(_white);
  // Sampled as most pictures are (any sampling of white texels is white), and 3 x 3 because
  // most pictures' sides are not powers of two: a software driver then shades it with the variant
  // it already built for them.
  const std::vector<uint8_t> white(3 * 3 * 4, 255);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 3, 3, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
  ApplySampler(SamplerState{});

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

OpenGlDevice::~OpenGlDevice() {
  for (auto& [id, t] : _targets) glDeleteFramebuffers(1, &t.framebuffer);
  for (auto& [id, t] : _textures) glDeleteTextures(1, &t.name);
  for (auto& [id, p] : _programs) glDeleteProgram(p.name);
  glDeleteTextures(1, &_white);
  glDeleteBuffers(1, &_vertexBuffer);
  glDeleteBuffers(1, &_indexBuffer);
  glDeleteVertexArrays(1, &_vao);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::string OpenGlDevice::ShaderPrefix() const {
  return _es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

std::string OpenGlDevice::TakeErrors() {
  std::string errors;
  // The limit ends the loop even where glGetError keeps returning an error, as it can without a
  // usable context.
  for (int i = 0; i < 32; ++i) {
    GLenum e = glGetError();
    if (e == GL_NO_ERROR) break;
    errors += (errors.empty() ? "" : " ") + ErrorName(e);
  }
  return errors;
}

// --- What GL holds ---

void OpenGlDevice::ForgetGlState() {
  _currentProgram = kUnknown;
  _currentBlend = -1;
  _activeUnit = -1;
  std::fill(std::begin(_unitTextures), std::end(_unitTextures), kUnknown);
  _vaoBound = false;
}

void OpenGlDevice::UseProgram(uint32_t name) {
  if (_currentProgram == name) return;
  glUseProgram(name);
  _currentProgram = name;
}

void OpenGlDevice::ActivateUnit(int unit) {
  if (_activeUnit == unit) return;
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  _activeUnit = unit;
}

void OpenGlDevice::BindOnActiveUnit(uint32_t name) {
  if (_activeUnit < 0) ActivateUnit(0);
  const bool tracked = _activeUnit < kUnits;
  if (tracked && _unitTextures[_activeUnit] == name) return;
  glBindTexture(GL_TEXTURE_2D, name);
  if (tracked) _unitTextures[_activeUnit] = name;
}

void OpenGlDevice::BindVertexArray() {
  if (_vaoBound) return;
  glBindVertexArray(_vao);
  _vaoBound = true;
}

void OpenGlDevice::ForgetTextureName(uint32_t name) {
  for (uint32_t& held : _unitTextures)
    if (held == name) held = 0;
}

// --- Textures ---

void OpenGlDevice::ApplySampler(SamplerState sampler) {
  // Acts on the texture bound to the active unit, so callers bind first. The filter must be set
  // even for plain textures: GL's default minifying filter wants mipmaps, and without them the
  // texture would count as incomplete.
  const GLint filter = sampler.filter == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  const GLint wrap = sampler.wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

GpuTexture OpenGlDevice::CreateTexture(int width, int height, SamplerState sampler) {
  return MakeTexture(width, height, sampler, false);
}

GpuTexture OpenGlDevice::CreateRgb565Texture(int width, int height, SamplerState sampler) {
  if (!_holdsRgb565) return GpuDevice::CreateRgb565Texture(width, height, sampler);
  return MakeTexture(width, height, sampler, true);
}

GpuTexture OpenGlDevice::MakeTexture(int width, int height, SamplerState sampler, bool rgb565) {
  if (width <= 0 || height <= 0 || width > _maxTextureSize || height > _maxTextureSize)
    throw GpuError("Cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                   " texture (the GPU allows 1.." + std::to_string(_maxTextureSize) + " per side)");
  TextureInfo info;
  info.width = width;
  info.height = height;
  info.rgb565 = rgb565;
  glGenTextures(1, &info.name);
  BindOnActiveUnit(info.name);
  glTexImage2D(GL_TEXTURE_2D, 0, rgb565 ? GL_RGB565 : GL_RGBA8, width, height, 0, PixelFormat(rgb565),
               PixelType(rgb565), nullptr);
  ApplySampler(sampler);
  uint32_t id = _nextId++;
  _textures[id] = info;
  return GpuTexture{id};
}

const OpenGlDevice::TextureInfo& OpenGlDevice::TextureOrThrow(GpuTexture texture, const char* what) const {
  auto it = _textures.find(texture.id);
  if (it == _textures.end()) throw GpuError(std::string(what) + " of a texture that does not exist");
  return it->second;
}

uint32_t OpenGlDevice::TextureName(GpuTexture texture) const {
  auto it = _textures.find(texture.id);
  return it == _textures.end() ? _white : it->second.name;
}

void OpenGlDevice::UpdateTexture(GpuTexture texture, RectInt region, const Color32* pixels, int rowLength) {
  WritePixels(texture, region, pixels, rowLength, false);
}

void OpenGlDevice::UpdateRgb565Texture(GpuTexture texture, RectInt region, const uint16_t* pixels,
                                       int rowLength) {
  WritePixels(texture, region, pixels, rowLength, true);
}

void OpenGlDevice::WritePixels(GpuTexture texture, RectInt r, const void* pixels, int rowLength,
                               bool rgb565) {
  const TextureInfo& t = TextureOrThrow(texture, "Update");
  // The pixels arrive as a bare pointer, so a mismatch would make GL read 4 bytes per pixel where
  // the caller supplied 2, or the reverse.
  if (t.rgb565 != rgb565)
    throw GpuError(rgb565 ? "16-bit pixels for an RGBA8 texture" : "RGBA8 pixels for a 16-bit texture");
  // In a texture 64 wide, x 60 with width 8 ends at 68 and throws. A rowLength below the width
  // would make rows overlap.
  if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.x + r.width > t.width || r.y + r.height > t.height ||
      rowLength < r.width)
    throw GpuError("Texture update outside the texture");
  if (r.width == 0 || r.height == 0) return;
  BindOnActiveUnit(t.name);
  // Rows of 16-bit pixels lie 2 * rowLength bytes apart: not always a multiple of 4.
  if (rgb565) glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  // The row length counts pixels, which lets a region be cut from a wider picture. For a 16-bit
  // rowLength of 5, rows are 10 bytes apart; alignment 4 would step 12 and skew the picture.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, PixelFormat(rgb565), PixelType(rgb565), pixels);
  // Later uploads expect GL's default, where 0 means rows as long as the region is wide.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  if (rgb565) glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void OpenGlDevice::SetSampler(GpuTexture texture, SamplerState sampler) {
  BindOnActiveUnit(TextureOrThrow(texture, "Sampler change").name);
  ApplySampler(sampler);
}

void OpenGlDevice::DestroyTexture(GpuTexture texture) {
  auto it = _textures.find(texture.id);
  if (it == _textures.end() || it->second.ownedByTarget) return;
  glDeleteTextures(1, &it->second.name);
  ForgetTextureName(it->second.name);
  _textures.erase(it);
  if (_sampledSinceRelease) LetGoOfDeletedTextures();
}

void OpenGlDevice::LetGoOfDeletedTextures() {
  // A software driver keeps the pictures its last draws sampled until a later draw binds others,
  // even once they are deleted: a scene's old pictures would stay in memory while the next
  // scene's are decoded. A draw with the white picture on every unit, scissored to nothing, lets
  // them go now; it shades no pixel. Textures deleted later in the same batch go at once.
  _sampledSinceRelease = false;
  if (_programs.empty() || _uploadedQuads == 0) return;
  // Always the same program and blend, so that the driver shades this draw with one variant.
  const ProgramInfo& p = std::min_element(_programs.begin(), _programs.end(), [](const auto& a, const auto& b) {
                           return a.first < b.first;
                         })->second;
  UseProgram(p.name);
  ApplyBlend(p.blend);
  for (int unit = _highestUnitSampled; unit >= 0; --unit) {
    ActivateUnit(unit);
    BindOnActiveUnit(_white);
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 0, 0);
  BindVertexArray();
  glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
  ApplyScissor();
}

// --- Render targets ---

GpuRenderTarget OpenGlDevice::CreateRenderTarget(int width, int height, SamplerState sampler) {
  GpuTexture texture = CreateTexture(width, height, sampler);
  TextureInfo& t = _textures[texture.id];
  t.ownedByTarget = true;
  TargetInfo info;
  info.texture = texture;
  info.width = width;
  info.height = height;
  glGenFramebuffers(1, &info.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, info.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.name, 0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status == GL_FRAMEBUFFER_COMPLETE) {
    // A new target starts transparent, not with whatever the memory held.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    ApplyScissor();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(_bound));
  glViewport(_viewport.x, _viewport.y, _viewport.width, _viewport.height);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    glDeleteFramebuffers(1, &info.framebuffer);
    glDeleteTextures(1, &t.name);
    _textures.erase(texture.id);
    throw GpuError("A " + std::to_string(width) + "x" + std::to_string(height) +
                   " render target is not complete (status " + std::to_string(status) + ")");
  }
  uint32_t id = _nextId++;
  _targets[id] = info;
  return GpuRenderTarget{id};
}

GpuTexture OpenGlDevice::RenderTargetTexture(GpuRenderTarget target) const {
  auto it = _targets.find(target.id);
  return it == _targets.end() ? GpuTexture{} : it->second.texture;
}

uint32_t OpenGlDevice::FramebufferOf(GpuRenderTarget target) const {
  if (!target) return 0;
  auto it = _targets.find(target.id);
  if (it == _targets.end()) throw GpuError("A render target that does not exist");
  return it->second.framebuffer;
}

void OpenGlDevice::DestroyRenderTarget(GpuRenderTarget target) {
  auto it = _targets.find(target.id);
  if (it == _targets.end()) return;
  if (_bound == target) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _bound = {};
  }
  glDeleteFramebuffers(1, &it->second.framebuffer);
  auto tex = _textures.find(it->second.texture.id);
  if (tex != _textures.end()) {
    glDeleteTextures(1, &tex->second.name);
    ForgetTextureName(tex->second.name);
    _textures.erase(tex);
  }
  _targets.erase(it);
}

// --- Programs ---

namespace {

// The shader's name is left out, so equal shaders with different names share a program. Property
// order counts, because texture units and the values given to DrawQuads follow it. The NUL
// characters keep the two sources apart, so text moved from one to the other gives another key.
std::string ProgramKey(const ShaderProgramDesc& desc) {
  std::string key = std::to_string(static_cast<int>(desc.blend)) + '\n';
  for (const ShaderProperty& p : desc.properties) key += std::to_string(static_cast<int>(p.type)) + ' ' + p.name + '\n';
  return key + '\0' + desc.vertexSource + '\0' + desc.fragmentSource;
}

}  // namespace

GpuProgram OpenGlDevice::CreateProgram(const ShaderProgramDesc& desc) {
  std::string key = ProgramKey(desc);
  if (auto same = _programsByKey.find(key); same != _programsByKey.end()) {
    ++_programs.at(same->second).holders;
    return GpuProgram{same->second};
  }
  const std::string prefix = ShaderPrefix();
  GLuint vs = Compile(GL_VERTEX_SHADER, prefix + desc.vertexSource, desc.name);
  GLuint fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, prefix + desc.fragmentSource, desc.name);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glBindAttribLocation(program, kPosition, "aPosition");
  glBindAttribLocation(program, kTexCoord, "aTexCoord");
  glBindAttribLocation(program, kQuadCoord, "aQuadCoord");
  glBindAttribLocation(program, kColor, "aColor");
  {
    LeakCheckPause driverAllocations;
    glLinkProgram(program);
  }
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string log = InfoLog(program, true);
    glDeleteProgram(program);
    throw GpuError("Shader " + desc.name + " does not link: " + log);
  }

  ProgramInfo info;
  info.name = program;
  info.blend = desc.blend;
  info.viewProjection = glGetUniformLocation(program, "_ViewProjection");
  glUseProgram(program);
  _currentProgram = program;
  int unit = 0;
  for (const ShaderProperty& p : desc.properties) {
    PropertyBinding b;
    b.type = p.type;
    b.location = glGetUniformLocation(program, p.name.c_str());
    if (p.type == ShaderPropertyType::Texture) {
      b.stLocation = glGetUniformLocation(program, (p.name + "_ST").c_str());
      b.unit = unit++;
      if (b.location >= 0) glUniform1i(b.location, b.unit);
    }
    info.properties.push_back(b);
  }
  uint32_t id = _nextId++;
  info.key = key;
  _programs[id] = std::move(info);
  _programsByKey[std::move(key)] = id;
  return GpuProgram{id};
}

void OpenGlDevice::DestroyProgram(GpuProgram program) {
  auto it = _programs.find(program.id);
  if (it == _programs.end()) return;
  if (--it->second.holders > 0) return;
  _programsByKey.erase(it->second.key);
  if (_currentProgram == it->second.name) UseProgram(0);
  glDeleteProgram(it->second.name);
  _programs.erase(it);
}

// --- Drawing ---

void OpenGlDevice::BindTarget(GpuRenderTarget target, RectInt viewport) {
  glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(target));
  _bound = target;
  _viewport = viewport;
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void OpenGlDevice::SetScissor(RectInt region) {
  _scissor = region.width > 0 && region.height > 0 ? region : RectInt{};
  ApplyScissor();
}

void OpenGlDevice::ApplyScissor() {
  if (_scissor.width <= 0) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(_scissor.x, _scissor.y, _scissor.width, _scissor.height);
}

void OpenGlDevice::Clear(Color c) {
  CountClear();
  // GL's clear ignores the viewport: the scissor keeps it inside (and inside the set scissor).
  RectInt r = _viewport;
  if (_scissor.width > 0) {
    const int x0 = std::max(r.x, _scissor.x), y0 = std::max(r.y, _scissor.y);
    const int x1 = std::min(r.x + r.width, _scissor.x + _scissor.width);
    const int y1 = std::min(r.y + r.height, _scissor.y + _scissor.height);
    r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  if (r.width > 0 && r.height > 0) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.width, r.height);
    glClearColor(c.r, c.g, c.b, c.a);
    LeakCheckPause driverAllocations;  // a partial clear is a draw for software drivers
    glClear(GL_COLOR_BUFFER_BIT);
  }
  ApplyScissor();
}

void OpenGlDevice::UploadQuads(const QuadVertex* vertices, size_t quadCount) {
  BindVertexArray();
  glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCount * 4 * sizeof(QuadVertex)), vertices,
               GL_STREAM_DRAW);
  _uploadedQuads = quadCount;
  if (quadCount > _indexQuads) {
    size_t quads = std::max({quadCount, _indexQuads * 2, size_t{1024}});
    std::vector<uint32_t> indices(quads * 6);
    for (size_t q = 0; q < quads; ++q) {
      const uint32_t v = static_cast<uint32_t>(q * 4);
      uint32_t* i = &indices[q * 6];
      i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v + 2, i[4] = v + 3, i[5] = v;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    _indexQuads = quads;
  }
}

void OpenGlDevice::ApplyBlend(BlendMode blend) {
  if (_currentBlend == static_cast<int>(blend)) return;
  _currentBlend = static_cast<int>(blend);
  switch (blend) {
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      break;
  }
}

void OpenGlDevice::DrawQuads(GpuProgram program, const Matrix4x4& viewProjection, const ShaderValue* values,
                             size_t firstQuad, size_t quadCount) {
  auto it = _programs.find(program.id);
  if (it == _programs.end()) throw GpuError("Drawing with a program that does not exist");
  if (firstQuad + quadCount > _uploadedQuads) throw GpuError("Drawing quads that were not uploaded");
  if (quadCount == 0) return;
  ProgramInfo& p = it->second;
  UseProgram(p.name);
  ApplyBlend(p.blend);
  if (p.viewProjection >= 0 &&
      (!p.viewProjectionSet || std::memcmp(p.viewProjectionValue.m, viewProjection.m, sizeof viewProjection.m) != 0)) {
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, viewProjection.m);
    p.viewProjectionValue = viewProjection;
    p.viewProjectionSet = true;
  }
  // A uniform keeps its value in its program whatever is drawn in between: set it when it changed.
  const auto changed = [](PropertyBinding& b, const Vector4& v) {
    if (b.set && std::memcmp(&b.value, &v, sizeof v) == 0) return false;
    b.value = v;
    b.set = true;
    return true;
  };
  for (size_t i = 0; i < p.properties.size(); ++i) {
    PropertyBinding& b = p.properties[i];
    const Vector4& v = values[i].vector;
    if (b.type == ShaderPropertyType::Texture) {
      _highestUnitSampled = std::max(_highestUnitSampled, b.unit);
      const uint32_t name = TextureName(values[i].texture);
      if (b.unit >= kUnits || _unitTextures[b.unit] != name) {
        ActivateUnit(b.unit);
        BindOnActiveUnit(name);
      }
      if (b.stLocation >= 0 && changed(b, v)) glUniform4f(b.stLocation, v.x, v.y, v.z, v.w);
    } else if (b.location >= 0 && changed(b, v)) {
      if (b.type == ShaderPropertyType::Float)
        glUniform1f(b.location, v.x);
      else
        glUniform4f(b.location, v.x, v.y, v.z, v.w);
    }
  }
  BindVertexArray();
  _sampledSinceRelease = true;
  {
    LeakCheckPause driverAllocations;  // software drivers compile shader variants at the first draw
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(firstQuad * 6 * sizeof(uint32_t)));
  }
  CountDrawCall();
}

Image OpenGlDevice::ReadPixels(GpuRenderTarget target, RectInt r) {
  if (target) {
    auto it = _targets.find(target.id);
    if (it == _targets.end()) throw GpuError("Reading a render target that does not exist");
    if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.x + r.width > it->second.width ||
        r.y + r.height > it->second.height)
      throw GpuError("Read-back outside the render target");
  }
  Image image(r.width, r.height);
  if (image.Empty()) return image;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, FramebufferOf(target));
  // The window's read buffer is left at GL's default: the back buffer when there is one (the frame
  // being drawn), the only buffer of a single-buffered offscreen surface otherwise.
  glReadPixels(r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, image.Bytes());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, FramebufferOf(_bound));
  return image;
}

}  // namespace engine
