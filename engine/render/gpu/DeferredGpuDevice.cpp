#include "engine/render/gpu/DeferredGpuDevice.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/DirtyRegions.h"

namespace engine {

GpuTexture DeferredGpuDevice::CreateTexture(int width, int height, SamplerState sampler) {
  return _real.CreateTexture(width, height, sampler);
}

void DeferredGpuDevice::UpdateTexture(GpuTexture texture, RectInt region, const Color32* pixels, int rowLength) {
  SubmitHeld();
  _changed = true;
  _real.UpdateTexture(texture, region, pixels, rowLength);
}

GpuTexture DeferredGpuDevice::CreateRgb565Texture(int width, int height, SamplerState sampler) {
  const GpuTexture texture = _real.CreateRgb565Texture(width, height, sampler);
  _opaqueTextures.insert(texture.id);
  return texture;
}

void DeferredGpuDevice::UpdateRgb565Texture(GpuTexture texture, RectInt region, const uint16_t* pixels,
                                            int rowLength) {
  SubmitHeld();
  _changed = true;
  _real.UpdateRgb565Texture(texture, region, pixels, rowLength);
}

void DeferredGpuDevice::SetSampler(GpuTexture texture, SamplerState sampler) {
  SubmitHeld();
  _changed = true;
  _real.SetSampler(texture, sampler);
}

void DeferredGpuDevice::DestroyTexture(GpuTexture texture) {
  SubmitHeld();
  _opaqueTextures.erase(texture.id);
  _real.DestroyTexture(texture);
}

GpuRenderTarget DeferredGpuDevice::CreateRenderTarget(int width, int height, SamplerState sampler) {
  return _real.CreateRenderTarget(width, height, sampler);
}

GpuTexture DeferredGpuDevice::RenderTargetTexture(GpuRenderTarget target) const {
  return _real.RenderTargetTexture(target);
}

void DeferredGpuDevice::DestroyRenderTarget(GpuRenderTarget target) {
  SubmitHeld();
  _real.DestroyRenderTarget(target);
}

GpuProgram DeferredGpuDevice::CreateProgram(const ShaderProgramDesc& desc) {
  const GpuProgram program = _real.CreateProgram(desc);
  ProgramFacts& facts = _programs[program.id];
  if (facts.holders++ == 0) {
    for (const ShaderProperty& p : desc.properties) facts.types.push_back(p.type);
    facts.hides = desc.keepsOpacity && desc.blend != BlendMode::Additive;
  } else {
    facts.hides = facts.hides && desc.keepsOpacity;  // the same sources: it hides if all say so
  }
  return program;
}

void DeferredGpuDevice::DestroyProgram(GpuProgram program) {
  SubmitHeld();
  const auto known = _programs.find(program.id);
  if (known != _programs.end() && --known->second.holders == 0) _programs.erase(known);
  _real.DestroyProgram(program);
}

void DeferredGpuDevice::BindTarget(GpuRenderTarget target, RectInt viewport) {
  Command c{};
  c.kind = Kind::Bind;
  c.target = target;
  c.viewport = viewport;
  _commands.push_back(c);
}

void DeferredGpuDevice::SetScissor(RectInt region) {
  Command c{};
  c.kind = Kind::Scissor;
  c.viewport = region;
  _commands.push_back(c);
}

void DeferredGpuDevice::Clear(Color color) {
  Command c{};
  c.kind = Kind::Clear;
  c.color = color;
  _commands.push_back(c);
}

void DeferredGpuDevice::UploadQuads(const QuadVertex* vertices, size_t quadCount) {
  Command c{};
  c.kind = Kind::Upload;
  c.first = _vertices.size();
  c.count = quadCount * 4;
  _vertices.insert(_vertices.end(), vertices, vertices + quadCount * 4);
  _commands.push_back(c);
}

void DeferredGpuDevice::DrawQuads(GpuProgram program, const Matrix4x4& viewProjection, const ShaderValue* values,
                                  size_t firstQuad, size_t quadCount) {
  CountDrawCall();
  Command c{};
  c.kind = Kind::Draw;
  c.program = program;
  c.viewProjection = viewProjection;
  c.first = firstQuad;
  c.count = quadCount;
  c.valueFirst = _values.size();
  const auto known = _programs.find(program.id);
  if (known != _programs.end()) {
    const ProgramFacts& facts = known->second;
    _values.insert(_values.end(), values, values + facts.types.size());
    // No texture means white; a texture that is not 16-bit may have alpha.
    c.opaque = facts.hides;
    for (size_t i = 0; i < facts.types.size() && c.opaque; ++i) {
      if (facts.types[i] == ShaderPropertyType::Texture)
        c.opaque = !values[i].texture || _opaqueTextures.count(values[i].texture.id);
      else if (facts.types[i] == ShaderPropertyType::Color)
        c.opaque = values[i].vector.w >= 1;
    }
  }
  _commands.push_back(c);
}

Image DeferredGpuDevice::ReadPixels(GpuRenderTarget target, RectInt region) {
  Submit();
  return _real.ReadPixels(target, region);
}

void DeferredGpuDevice::Submit() {
  for (const Command& c : _commands) {
    switch (c.kind) {
      case Kind::Bind: _real.BindTarget(c.target, c.viewport); break;
      case Kind::Scissor: _real.SetScissor(c.viewport); break;
      case Kind::Clear: _real.Clear(c.color); break;
      case Kind::Upload: _real.UploadQuads(_vertices.data() + c.first, c.count / 4); break;
      case Kind::Draw:
        _real.DrawQuads(c.program, c.viewProjection, _values.data() + c.valueFirst, c.first, c.count);
        break;
    }
  }
  Discard();
}

void DeferredGpuDevice::SubmitInside(const std::vector<RectInt>& regions) {
  const bool setsScissors =
      std::any_of(_commands.begin(), _commands.end(), [](const Command& c) { return c.kind == Kind::Scissor; });
  if (regions.empty() || setsScissors || _commands.empty() || _commands.front().kind != Kind::Bind) {
    Submit();
    return;
  }
  // Every quad of the frame goes up once; a draw then names its quads among all of them (each
  // upload of the frame starts where the one before ended), so the passes upload nothing more.
  std::vector<size_t> firstOf(_commands.size());  // a draw's first quad among all of them
  // Where each quad drawn on the window falls, so that a pass draws only those touching its region.
  std::vector<RectInt> quadBounds(_vertices.size() / 4);
  {
    RectInt viewport{};
    bool onWindow = true;
    size_t upload = 0;
    for (size_t i = 0; i < _commands.size(); ++i) {
      const Command& c = _commands[i];
      if (c.kind == Kind::Bind) viewport = c.viewport, onWindow = !c.target;
      if (c.kind == Kind::Upload) upload = c.first / 4;
      if (c.kind != Kind::Draw) continue;
      firstOf[i] = upload + c.first;
      if (!onWindow) continue;
      for (size_t q = firstOf[i]; q < firstOf[i] + c.count; ++q) {
        PixelBounds drawn(c.viewProjection, viewport);
        for (size_t k = 0; k < 4; ++k) {
          const QuadVertex& v = _vertices[q * 4 + k];
          drawn.Add({v.x, v.y, v.z});
        }
        quadBounds[q] = drawn.Result();
      }
    }
  }
  if (!_vertices.empty()) _real.UploadQuads(_vertices.data(), _vertices.size() / 4);
  for (size_t pass = 0; pass < regions.size(); ++pass) {
    const bool first = pass == 0;
    const RectInt& region = regions[pass];
    bool onWindow = true;
    RectInt viewport{};
    for (size_t i = 0; i < _commands.size(); ++i) {
      const Command& c = _commands[i];
      switch (c.kind) {
        case Kind::Bind:
          onWindow = !c.target;
          viewport = c.viewport;
          if (onWindow || first) {
            _real.SetScissor(onWindow ? region : RectInt{});
            _real.BindTarget(c.target, c.viewport);
          }
          break;
        case Kind::Scissor: break;  // not held here (see above)
        case Kind::Clear:
          if (onWindow ? !ClearHidden(i, region, viewport, firstOf, quadBounds) : first) _real.Clear(c.color);
          break;
        case Kind::Upload: break;  // uploaded above
        case Kind::Draw: {
          const ShaderValue* values = _values.data() + c.valueFirst;
          if (!onWindow) {
            if (first) _real.DrawQuads(c.program, c.viewProjection, values, firstOf[i], c.count);
            break;
          }
          // The runs of the draw's quads that touch the region, in their order: a quad that
          // touches none of its pixels changes nothing there.
          const size_t end = firstOf[i] + c.count;
          for (size_t q = firstOf[i]; q < end;) {
            if (!Overlap(quadBounds[q], region)) {
              ++q;
              continue;
            }
            size_t run = q + 1;
            while (run < end && Overlap(quadBounds[run], region)) ++run;
            _real.DrawQuads(c.program, c.viewProjection, values, q, run - q);
            q = run;
          }
          break;
        }
      }
    }
  }
  _real.SetScissor({});
  Discard();
}

bool DeferredGpuDevice::ClearHidden(size_t clear, const RectInt& region, const RectInt& viewport,
                                    const std::vector<size_t>& firstOf, const std::vector<RectInt>& quadBounds) const {
  // What the clear reaches: the region inside the viewport.
  const int x0 = std::max(region.x, viewport.x), y0 = std::max(region.y, viewport.y);
  const int x1 = std::min(region.x + region.width, viewport.x + viewport.width);
  const int y1 = std::min(region.y + region.height, viewport.y + viewport.height);
  if (x0 >= x1 || y0 >= y1) return true;
  const RectInt reached{x0, y0, x1 - x0, y1 - y0};
  for (size_t i = clear + 1; i < _commands.size(); ++i) {
    const Command& c = _commands[i];
    if (c.kind == Kind::Bind || c.kind == Kind::Clear) return false;
    if (c.kind != Kind::Draw) continue;
    for (size_t q = firstOf[i]; q < firstOf[i] + c.count; ++q) {
      if (!Overlap(quadBounds[q], reached)) continue;
      // The first quad there decides: opaque, upright, and over every pixel centre by a margin.
      if (!c.opaque) return false;
      const PixelBounds drawn(c.viewProjection, viewport);
      float left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
      std::array<Vector2, 4> corners;
      for (size_t k = 0; k < 4; ++k) {
        const QuadVertex& v = _vertices[q * 4 + k];
        if (v.a != 255) return false;
        corners[k] = drawn.ToPixels({v.x, v.y, v.z});
        left = std::min(left, corners[k].x), right = std::max(right, corners[k].x);
        bottom = std::min(bottom, corners[k].y), top = std::max(top, corners[k].y);
      }
      constexpr float kSlack = 1e-3f;
      for (const Vector2& p : corners)
        if ((std::fabs(p.x - left) > kSlack && std::fabs(p.x - right) > kSlack) ||
            (std::fabs(p.y - bottom) > kSlack && std::fabs(p.y - top) > kSlack))
          return false;  // turned or skewed
      constexpr float kMargin = 0.25f;  // pixel centres lie half a pixel in
      return left <= reached.x + kMargin && right >= reached.x + reached.width - kMargin &&
             bottom <= reached.y + kMargin && top >= reached.y + reached.height - kMargin;
    }
  }
  return false;
}

void DeferredGpuDevice::Discard() {
  _commands.clear();
  _vertices.clear();
  _values.clear();
}

void DeferredGpuDevice::SubmitHeld() {
  if (_commands.empty()) return;
  _changed = true;
  Submit();
}

bool DeferredGpuDevice::TakeChanged() {
  const bool was = _changed;
  _changed = false;
  return was;
}

}  // namespace engine
