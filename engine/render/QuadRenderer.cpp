#include "engine/render/QuadRenderer.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

Quad Quad::FromMatrix(const Matrix4x4& model, Vector2 size, Vector2 pivot) {
  const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
  const float x1 = x0 + size.x, y1 = y0 + size.y;
  Quad q;
  q.corners = {model.MultiplyPoint({x0, y0, 0}), model.MultiplyPoint({x1, y0, 0}), model.MultiplyPoint({x1, y1, 0}),
               model.MultiplyPoint({x0, y1, 0})};
  return q;
}

Quad Quad::FromRect(Rect r, float z) {
  Quad q;
  q.corners = {Vector3{r.xMin(), r.yMin(), z}, Vector3{r.xMax(), r.yMin(), z}, Vector3{r.xMax(), r.yMax(), z},
               Vector3{r.xMin(), r.yMax(), z}};
  return q;
}

QuadRenderer::QuadRenderer(GpuDevice& device) : device_(device), defaultMaterial_("Sprites/Default") {}

void QuadRenderer::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

void QuadRenderer::Begin(RenderTexture* target, RectInt viewport) {
  Flush();
  target_ = target;
  drawingToTexture_ = target != nullptr;
  if (viewport.width <= 0 || viewport.height <= 0)
    viewport = target ? RectInt{0, 0, target->Width(), target->Height()} : RectInt{0, 0, screenWidth_, screenHeight_};
  viewport_ = viewport;
  device_.BindTarget(target ? target->GpuTargetFor(device_) : GpuRenderTarget{}, viewport);
}

void QuadRenderer::Clear(Color color) {
  Flush();
  if (drawingToTexture_ && !target_) return;
  device_.Clear(color);
  if (target_) target_->MarkDrawn();
}

void QuadRenderer::SetViewProjection(const Matrix4x4& viewProjection) {
  Flush();
  viewProjection_ = viewProjection;
}

void QuadRenderer::Submit(const Quad& quad) {
  const Material& material = quad.material ? *quad.material : defaultMaterial_;
  const uint64_t textureId = quad.texture ? quad.texture->InstanceId() : 0;
  const size_t quadIndex = vertices_.size() / 4;

  Batch* batch = batches_.empty() ? nullptr : &batches_.back();
  if (!batch || batch->materialId != material.InstanceId() || batch->materialVersion != material.Version() ||
      batch->textureId != textureId) {
    Batch next;
    next.program = material.GetShader()->ProgramFor(device_);
    next.firstValue = values_.size();
    next.firstQuad = quadIndex;
    next.materialId = material.InstanceId();
    next.materialVersion = material.Version();
    next.textureId = textureId;
    material.ResolveValues(device_, quad.texture, scratch_);
    values_.insert(values_.end(), scratch_.begin(), scratch_.end());
    batches_.push_back(next);
    batch = &batches_.back();
  }
  ++batch->quadCount;

  const Rect& uv = quad.uv;
  const float us[4] = {uv.xMin(), uv.xMax(), uv.xMax(), uv.xMin()};
  const float vs[4] = {uv.yMin(), uv.yMin(), uv.yMax(), uv.yMax()};
  const float qx[4] = {0, 1, 1, 0};
  const float qy[4] = {0, 0, 1, 1};
  const uint8_t r = Channel(quad.color.r), g = Channel(quad.color.g), b = Channel(quad.color.b),
                a = Channel(quad.color.a);
  for (int i = 0; i < 4; ++i) {
    const Vector3& p = quad.corners[i];
    vertices_.push_back({p.x, p.y, p.z, us[i], vs[i], qx[i], qy[i], r, g, b, a});
  }
}

void QuadRenderer::Flush() {
  if (batches_.empty()) return;
  if (drawingToTexture_ && !target_) {
    Log::Warning("QuadRenderer: the render texture being drawn into was destroyed; its quads are dropped");
    vertices_.clear();
    batches_.clear();
    values_.clear();
    return;
  }
  device_.UploadQuads(vertices_.data(), vertices_.size() / 4);
  for (const Batch& b : batches_) {
    device_.DrawQuads(b.program, viewProjection_, values_.data() + b.firstValue, b.firstQuad, b.quadCount);
    ++stats_.drawCalls;
    stats_.quads += b.quadCount;
  }
  if (target_) target_->MarkDrawn();
  vertices_.clear();
  batches_.clear();
  values_.clear();
}

void QuadRenderer::End() { Flush(); }

Image QuadRenderer::ReadPixels(RectInt region) {
  Flush();
  if (drawingToTexture_ && !target_) throw GpuError("Reading a render texture that was destroyed");
  return device_.ReadPixels(target_ ? target_->GpuTargetFor(device_) : GpuRenderTarget{}, region);
}

Image QuadRenderer::ReadPixels(RenderTexture& target) {
  Flush();
  return device_.ReadPixels(target.GpuTargetFor(device_), {0, 0, target.Width(), target.Height()});
}

}  // namespace engine
