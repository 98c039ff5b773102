#include "engine/render/gpu/OpenGlDevice.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/LeakCheckPause.h"
#include "engine/platform/Gl.h"

namespace engine {
namespace {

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
  std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, log.data())
          : glGetShaderInfoLog(object, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log;
}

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
  es_ = version.es;
  if (version.Number() < (es_ ? 30 : 33))
    throw GpuError("The current GL context is older than OpenGL 3.3 core / OpenGL ES 3.0");
  // GLES 3.0 (and so WebGL2) has always had RGB565; desktop GL took it over from ES in 4.1.
  holdsRgb565_ = es_ || version.Number() >= 41;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);

  glGenVertexArrays(1, &vao_);
  BindVertexArray();
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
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
  glGenTextures(1, &white_);
  ActivateUnit(0);
  BindOnActiveUnit(white_);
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
  for (auto& [id, t] : targets_) glDeleteFramebuffers(1, &t.framebuffer);
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.name);
  for (auto& [id, p] : programs_) glDeleteProgram(p.name);
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteVertexArrays(1, &vao_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::string OpenGlDevice::ShaderPrefix() const {
  return es_ ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
}

std::string OpenGlDevice::TakeErrors() {
  std::string errors;
  for (int i = 0; i < 32; ++i) {
    GLenum e = glGetError();
    if (e == GL_NO_ERROR) break;
    errors += (errors.empty() ? "" : " ") + ErrorName(e);
  }
  return errors;
}

// --- What GL holds ---

void OpenGlDevice::ForgetGlState() {
  currentProgram_ = kUnknown;
  currentBlend_ = -1;
  activeUnit_ = -1;
  std::fill(std::begin(unitTextures_), std::end(unitTextures_), kUnknown);
  vaoBound_ = false;
}

void OpenGlDevice::UseProgram(uint32_t name) {
  if (currentProgram_ == name) return;
  glUseProgram(name);
  currentProgram_ = name;
}

void OpenGlDevice::ActivateUnit(int unit) {
  if (activeUnit_ == unit) return;
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  activeUnit_ = unit;
}

void OpenGlDevice::BindOnActiveUnit(uint32_t name) {
  if (activeUnit_ < 0) ActivateUnit(0);
  const bool tracked = activeUnit_ < kUnits;
  if (tracked && unitTextures_[activeUnit_] == name) return;
  glBindTexture(GL_TEXTURE_2D, name);
  if (tracked) unitTextures_[activeUnit_] = name;
}

void OpenGlDevice::BindVertexArray() {
  if (vaoBound_) return;
  glBindVertexArray(vao_);
  vaoBound_ = true;
}

void OpenGlDevice::ForgetTextureName(uint32_t name) {
  for (uint32_t& held : unitTextures_)
    if (held == name) held = 0;
}

// --- Textures ---

void OpenGlDevice::ApplySampler(SamplerState sampler) {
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
  if (!holdsRgb565_) return GpuDevice::CreateRgb565Texture(width, height, sampler);
  return MakeTexture(width, height, sampler, true);
}

GpuTexture OpenGlDevice::MakeTexture(int width, int height, SamplerState sampler, bool rgb565) {
  if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_)
    throw GpuError("Cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                   " texture (the GPU allows 1.." + std::to_string(maxTextureSize_) + " per side)");
  TextureInfo info;
  info.width = width;
  info.height = height;
  info.rgb565 = rgb565;
  glGenTextures(1, &info.name);
  BindOnActiveUnit(info.name);
  glTexImage2D(GL_TEXTURE_2D, 0, rgb565 ? GL_RGB565 : GL_RGBA8, width, height, 0, PixelFormat(rgb565),
               PixelType(rgb565), nullptr);
  ApplySampler(sampler);
  uint32_t id = nextId_++;
  textures_[id] = info;
  return GpuTexture{id};
}

const OpenGlDevice::TextureInfo& OpenGlDevice::TextureOrThrow(GpuTexture texture, const char* what) const {
  auto it = textures_.find(texture.id);
  if (it == textures_.end()) throw GpuError(std::string(what) + " of a texture that does not exist");
  return it->second;
}

uint32_t OpenGlDevice::TextureName(GpuTexture texture) const {
  auto it = textures_.find(texture.id);
  return it == textures_.end() ? white_ : it->second.name;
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
  if (t.rgb565 != rgb565)
    throw GpuError(rgb565 ? "16-bit pixels for an RGBA8 texture" : "RGBA8 pixels for a 16-bit texture");
  if (r.x < 0 || r.y < 0 || r.width < 0 || r.height < 0 || r.x + r.width > t.width || r.y + r.height > t.height ||
      rowLength < r.width)
    throw GpuError("Texture update outside the texture");
  if (r.width == 0 || r.height == 0) return;
  BindOnActiveUnit(t.name);
  // Rows of 16-bit pixels lie 2 * rowLength bytes apart: not always a multiple of 4.
  if (rgb565) glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
  glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, PixelFormat(rgb565), PixelType(rgb565), pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  if (rgb565) glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

void OpenGlDevice::SetSampler(GpuTexture texture, SamplerState sampler) {
  BindOnActiveUnit(TextureOrThrow(texture, "Sampler change").name);
  ApplySampler(sampler);
}

void OpenGlDevice::DestroyTexture(GpuTexture texture) {
  auto it = textures_.find(texture.id);
  if (it == textures_.end() || it->second.ownedByTarget) return;
  glDeleteTextures(1, &it->second.name);
  ForgetTextureName(it->second.name);
  textures_.erase(it);
  if (sampledSinceRelease_) LetGoOfDeletedTextures();
}

void OpenGlDevice::LetGoOfDeletedTextures() {
  // A software driver keeps the pictures its last draws sampled until a later draw binds others,
  // even once they are deleted: a scene's old pictures would stay in memory while the next
  // scene's are decoded. A draw with the white picture on every unit, scissored to nothing, lets
  // them go now; it shades no pixel. Textures deleted later in the same batch go at once.
  sampledSinceRelease_ = false;
  if (programs_.empty() || uploadedQuads_ == 0) return;
  // Always the same program and blend, so that the driver shades this draw with one variant.
  const ProgramInfo& p = std::min_element(programs_.begin(), programs_.end(), [](const auto& a, const auto& b) {
                           return a.first < b.first;
                         })->second;
  UseProgram(p.name);
  ApplyBlend(p.blend);
  for (int unit = highestUnitSampled_; unit >= 0; --unit) {
    ActivateUnit(unit);
    BindOnActiveUnit(white_);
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
  TextureInfo& t = textures_[texture.id];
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
  glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(bound_));
  glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    glDeleteFramebuffers(1, &info.framebuffer);
    glDeleteTextures(1, &t.name);
    textures_.erase(texture.id);
    throw GpuError("A " + std::to_string(width) + "x" + std::to_string(height) +
                   " render target is not complete (status " + std::to_string(status) + ")");
  }
  uint32_t id = nextId_++;
  targets_[id] = info;
  return GpuRenderTarget{id};
}

GpuTexture OpenGlDevice::RenderTargetTexture(GpuRenderTarget target) const {
  auto it = targets_.find(target.id);
  return it == targets_.end() ? GpuTexture{} : it->second.texture;
}

uint32_t OpenGlDevice::FramebufferOf(GpuRenderTarget target) const {
  if (!target) return 0;
  auto it = targets_.find(target.id);
  if (it == targets_.end()) throw GpuError("A render target that does not exist");
  return it->second.framebuffer;
}

void OpenGlDevice::DestroyRenderTarget(GpuRenderTarget target) {
  auto it = targets_.find(target.id);
  if (it == targets_.end()) return;
  if (bound_ == target) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    bound_ = {};
  }
  glDeleteFramebuffers(1, &it->second.framebuffer);
  auto tex = textures_.find(it->second.texture.id);
  if (tex != textures_.end()) {
    glDeleteTextures(1, &tex->second.name);
    ForgetTextureName(tex->second.name);
    textures_.erase(tex);
  }
  targets_.erase(it);
}

// --- Programs ---

namespace {

std::string ProgramKey(const ShaderProgramDesc& desc) {
  std::string key = std::to_string(static_cast<int>(desc.blend)) + '\n';
  for (const ShaderProperty& p : desc.properties) key += std::to_string(static_cast<int>(p.type)) + ' ' + p.name + '\n';
  return key + '\0' + desc.vertexSource + '\0' + desc.fragmentSource;
}

}  // namespace

GpuProgram OpenGlDevice::CreateProgram(const ShaderProgramDesc& desc) {
  std::string key = ProgramKey(desc);
  if (auto same = programsByKey_.find(key); same != programsByKey_.end()) {
    ++programs_.at(same->second).holders;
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
  currentProgram_ = program;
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
  uint32_t id = nextId_++;
  info.key = key;
  programs_[id] = std::move(info);
  programsByKey_[std::move(key)] = id;
  return GpuProgram{id};
}

void OpenGlDevice::DestroyProgram(GpuProgram program) {
  auto it = programs_.find(program.id);
  if (it == programs_.end()) return;
  if (--it->second.holders > 0) return;
  programsByKey_.erase(it->second.key);
  if (currentProgram_ == it->second.name) UseProgram(0);
  glDeleteProgram(it->second.name);
  programs_.erase(it);
}

// --- Drawing ---

void OpenGlDevice::BindTarget(GpuRenderTarget target, RectInt viewport) {
  glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(target));
  bound_ = target;
  viewport_ = viewport;
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void OpenGlDevice::SetScissor(RectInt region) {
  scissor_ = region.width > 0 && region.height > 0 ? region : RectInt{};
  ApplyScissor();
}

void OpenGlDevice::ApplyScissor() {
  if (scissor_.width <= 0) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  glScissor(scissor_.x, scissor_.y, scissor_.width, scissor_.height);
}

void OpenGlDevice::Clear(Color c) {
  CountClear();
  // GL's clear ignores the viewport: the scissor keeps it inside (and inside the set scissor).
  RectInt r = viewport_;
  if (scissor_.width > 0) {
    const int x0 = std::max(r.x, scissor_.x), y0 = std::max(r.y, scissor_.y);
    const int x1 = std::min(r.x + r.width, scissor_.x + scissor_.width);
    const int y1 = std::min(r.y + r.height, scissor_.y + scissor_.height);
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
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadCount * 4 * sizeof(QuadVertex)), vertices,
               GL_STREAM_DRAW);
  uploadedQuads_ = quadCount;
  if (quadCount > indexQuads_) {
    size_t quads = std::max({quadCount, indexQuads_ * 2, size_t{1024}});
    std::vector<uint32_t> indices(quads * 6);
    for (size_t q = 0; q < quads; ++q) {
      const uint32_t v = static_cast<uint32_t>(q * 4);
      uint32_t* i = &indices[q * 6];
      i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v + 2, i[4] = v + 3, i[5] = v;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    indexQuads_ = quads;
  }
}

void OpenGlDevice::ApplyBlend(BlendMode blend) {
  if (currentBlend_ == static_cast<int>(blend)) return;
  currentBlend_ = static_cast<int>(blend);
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
  auto it = programs_.find(program.id);
  if (it == programs_.end()) throw GpuError("Drawing with a program that does not exist");
  if (firstQuad + quadCount > uploadedQuads_) throw GpuError("Drawing quads that were not uploaded");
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
      highestUnitSampled_ = std::max(highestUnitSampled_, b.unit);
      const uint32_t name = TextureName(values[i].texture);
      if (b.unit >= kUnits || unitTextures_[b.unit] != name) {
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
  sampledSinceRelease_ = true;
  {
    LeakCheckPause driverAllocations;  // software drivers compile shader variants at the first draw
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(firstQuad * 6 * sizeof(uint32_t)));
  }
  CountDrawCall();
}

Image OpenGlDevice::ReadPixels(GpuRenderTarget target, RectInt r) {
  if (target) {
    auto it = targets_.find(target.id);
    if (it == targets_.end()) throw GpuError("Reading a render target that does not exist");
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
  glBindFramebuffer(GL_READ_FRAMEBUFFER, FramebufferOf(bound_));
  return image;
}

}  // namespace engine
