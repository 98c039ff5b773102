#include "engine/render/QuadRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/DirtyRegions.h"
#include "engine/render/TextureDetail.h"

namespace engine {
namespace {

// Clamps, then rounds to the nearest step: 0.5 becomes 127.5 and so 128, while 0.001 becomes 0.
uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

}  // namespace

Quad Quad::FromMatrix(const Matrix4x4& model, Vector2 size, Vector2 pivot) {
  // The pivot lands on the model's origin: size (2, 4) with pivot (0.5, 0) spans x −1 to 1 and y 0
  // to 4.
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

namespace {

// The result depends on order, since the hash so far is shifted into itself: the same parts summed
// in another order give another fingerprint.
uint64_t Mix(uint64_t h, uint64_t word) {
  h ^= word + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdull;
}

uint64_t HashBytes(const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  uint64_t h = 0;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    h = Mix(h, word);
  }
  // The tail starts from the length, so data differing only in trailing zero bytes hashes
  // differently: the bytes 1, 2, 3 give 0x03010203.
  uint64_t tail = size;
  for (; i < size; ++i) tail = (tail << 8) | bytes[i];
  return Mix(h, tail);
}

}  // namespace

void QuadRenderer::AddToFingerprint(const void* data, size_t size, bool ambientOnly) {
  const uint64_t h = HashBytes(data, size);
  _fingerprint.all = Mix(_fingerprint.all, h);
  if (!ambientOnly) {
    _fingerprint.steady = Mix(_fingerprint.steady, h);
    ++_steadyParts;
  }
  _lastHash = h;
}

QuadRenderer::QuadRenderer(GpuDevice& device) : _device(device), _defaultMaterial("Sprites/Default") {}

void QuadRenderer::SetScreenSize(int width, int height) {
  _screenWidth = width;
  _screenHeight = height;
}

void QuadRenderer::Begin(RenderTexture* target, RectInt viewport) {
  Flush();
  _target = target;
  _drawingToTexture = target != nullptr;
  if (viewport.width <= 0 || viewport.height <= 0)
    viewport = target ? RectInt{0, 0, target->Width(), target->Height()} : RectInt{0, 0, _screenWidth, _screenHeight};
  _viewport = viewport;
  const uint64_t begin[] = {target ? target->InstanceId() : 0,
                            (uint64_t(uint32_t(viewport.x)) << 32) | uint32_t(viewport.y),
                            (uint64_t(uint32_t(viewport.width)) << 32) | uint32_t(viewport.height)};
  AddToFingerprint(begin, sizeof begin, false);
  _device.BindTarget(target ? target->GpuTargetFor(_device) : GpuRenderTarget{}, viewport);
}

void QuadRenderer::Clear(Color color) {
  Flush();
  if (_drawingToTexture && !_target) return;
  _device.Clear(color);
  AddToFingerprint(&color, sizeof color, false);
  if (_target) _target->MarkDrawn();
}

void QuadRenderer::SetViewProjection(const Matrix4x4& viewProjection) {
  Flush();
  _viewProjection = viewProjection;
  AddToFingerprint(&viewProjection, sizeof viewProjection, false);
}

void QuadRenderer::Submit(const Quad& quad) {
  const Material& material = quad.material ? *quad.material : _defaultMaterial;
  const uint64_t textureId = quad.texture ? quad.texture->InstanceId() : 0;
  const Rect& uv = quad.uv;
  const float us[4] = {uv.xMin(), uv.xMax(), uv.xMax(), uv.xMin()};
  const float vs[4] = {uv.yMin(), uv.yMin(), uv.yMax(), uv.yMax()};
  const float qx[4] = {0, 1, 1, 0};
  const float qy[4] = {0, 0, 1, 1};
  const uint8_t r = Channel(quad.color.r), g = Channel(quad.color.g), b = Channel(quad.color.b),
                a = Channel(quad.color.a);
  QuadVertex corners[4];
  for (int i = 0; i < 4; ++i) {
    const Vector3& p = quad.corners[i];
    corners[i] = {p.x, p.y, p.z, us[i], vs[i], qx[i], qy[i], r, g, b, a};
  }
  // Wholly outside the viewport it draws nothing, and its picture does not even go to the GPU for
  // it; it still counts in the fingerprints, so that its coming and going and its motion are seen.
  // The corners' place on the window, found once for the viewport test and the ambient record.
  PixelBounds window(_viewProjection, _viewport);
  for (const Vector3& corner : quad.corners) window.Add(corner);
  const RectInt shown = window.Result();
  if (shown.width > 0 && shown.height > 0) Draw(quad, material, textureId, corners);
  const uint64_t looks[] = {material.InstanceId(), material.Version(), textureId};
  AddToFingerprint(looks, sizeof looks, _ambient);
  const uint64_t looksHash = _lastHash;
  AddToFingerprint(corners, sizeof corners, _ambient);
  if (_ambient) AddAmbientQuad(quad, looksHash, _lastHash, window);
}

void QuadRenderer::Draw(const Quad& quad, const Material& material, uint64_t textureId, const QuadVertex (&corners)[4]) {
  if (quad.texture) {
    // Before the batch resolves the texture, which uploads it.
    NoteDetailShown(quad, _viewProjection, _viewport, _drawingToTexture);
    // The queued quads keep the old GPU copy until they are drawn.
    if (!_batches.empty() && quad.texture->ReplacesGpuCopy(_device)) Flush();
  }
  const size_t quadIndex = _vertices.size() / 4;
  Batch* batch = _batches.empty() ? nullptr : &_batches.back();
  if (!batch || batch->materialId != material.InstanceId() || batch->materialVersion != material.Version() ||
      batch->textureId != textureId) {
    Batch next;
    next.program = material.GetShader()->ProgramFor(_device);
    next.firstValue = _values.size();
    next.firstQuad = quadIndex;
    next.materialId = material.InstanceId();
    next.materialVersion = material.Version();
    next.textureId = textureId;
    material.ResolveValues(_device, quad.texture, _scratch);
    _values.insert(_values.end(), _scratch.begin(), _scratch.end());
    _batches.push_back(next);
    batch = &_batches.back();
  }
  ++batch->quadCount;
  _vertices.insert(_vertices.end(), std::begin(corners), std::end(corners));
}

void QuadRenderer::AddAmbientQuad(const Quad& quad, uint64_t material, uint64_t vertices, const PixelBounds& window) {
  if (_drawingToTexture) {
    _ambientOffWindow = true;
    return;
  }
  AmbientQuad q;
  q.looks = Mix(Mix(material, vertices), _steadyParts);
  // The vertex colour is the one drawn (whole steps of 1/255), so a fade too small to show
  // leaves it alike.
  const uint8_t colour[] = {Channel(quad.color.r), Channel(quad.color.g), Channel(quad.color.b), Channel(quad.color.a)};
  q.appearance = Mix(Mix(Mix(material, HashBytes(&quad.uv, sizeof quad.uv)), HashBytes(colour, sizeof colour)), _steadyParts);
  for (size_t i = 0; i < 4; ++i) q.corners[i] = window.ToPixels(quad.corners[i]);
  // One outside the viewport (empty bounds) still counts: a change of their number is a change.
  q.bounds = window.Result();
  _ambientQuads.push_back(q);
}

void QuadRenderer::Flush() {
  if (_batches.empty()) return;
  if (_drawingToTexture && !_target) {
    Log::Warning("QuadRenderer: the render texture being drawn into was destroyed; its quads are dropped");
    _vertices.clear();
    _batches.clear();
    _values.clear();
    return;
  }
  _device.UploadQuads(_vertices.data(), _vertices.size() / 4);
  for (const Batch& b : _batches) {
    _device.DrawQuads(b.program, _viewProjection, _values.data() + b.firstValue, b.firstQuad, b.quadCount);
    ++_stats.drawCalls;
    _stats.quads += b.quadCount;
  }
  if (_target) _target->MarkDrawn();
  _vertices.clear();
  _batches.clear();
  _values.clear();
}

void QuadRenderer::End() { Flush(); }

Image QuadRenderer::ReadPixels(RectInt region) {
  Flush();
  if (_drawingToTexture && !_target) throw GpuError("Reading a render texture that was destroyed");
  return _device.ReadPixels(_target ? _target->GpuTargetFor(_device) : GpuRenderTarget{}, region);
}

Image QuadRenderer::ReadPixels(RenderTexture& target) {
  Flush();
  return _device.ReadPixels(target.GpuTargetFor(_device), {0, 0, target.Width(), target.Height()});
}

}  // namespace engine
