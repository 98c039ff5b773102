// QuadRenderer: the batched 2D quad renderer. Callers (cameras, sprite renderers, the canvas,
// text labels) submit quads already in drawing order; consecutive quads that share material
// and texture go to the GPU in one draw call.
//
// A frame, for each camera in depth order:
//   renderer.SetScreenSize(window.DrawableSize().width, window.DrawableSize().height);  // once a frame
//   renderer.Begin(target, viewport);      // target: a RenderTexture, or nullptr for the window
//   renderer.Clear(background);            // optional; limited to the viewport
//   renderer.SetViewProjection(OrthographicViewProjection(cameraToWorld, size, aspect));
//   renderer.Submit(quad);  ...            // in drawing order
//   renderer.End();                        // draws what is queued
// then `ReadPixels` / `SaveScreenshot` if wanted, and Window::SwapBuffers.
//
// Notes
// - Nothing reaches the GPU until a flush: End, Clear, SetViewProjection, Begin or ReadPixels
//   flush what is queued. A material's values are taken when its batch starts, so changing a
//   material after submitting with it starts a new batch and both looks are drawn as submitted.
// - A batch is broken by a different material (instance or version) or a different texture;
//   the vertices of a whole flush are uploaded once.
// - Drawing into a render texture marks it drawn, so its pixels read back what was drawn.
// - Each quad with a texture tells it how many window pixels each of its pixels covers there
//   (TextureDetail.h), so that a large picture goes to the GPU at the detail it is
//   shown at; a quad drawn into a render texture asks for full detail.
// - Everything submitted is summed into the frame's fingerprint (targets, clears, projections,
//   quads with their material and texture): two frames with the same fingerprint look the same,
//   unless a texture's pixels changed in between. Quads submitted while SetAmbient(true) count
//   only in `all`, so `steady` stays put while nothing but ambient motion moves. Each ambient
//   quad on the window is kept too (AmbientQuads), with where it falls and a hash of what it looks
//   like and of its place among the steady drawing: two frames with the same `steady` differ
//   only inside the bounds of the ambient quads that are not the same in both. Its corners on the
//   window and a hash of its look without them (`appearance`) tell how far a quad that only moved
//   went.
// - A render texture must not be sampled while it is the target being drawn into. One destroyed
//   while it is the target swallows what is drawn after (with a warning) until the next Begin.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gpu/GpuDevice.h"

namespace engine {

class PixelBounds;

struct Quad {
  // The corners in world space: bottom-left, bottom-right, top-right, top-left.
  std::array<Vector3, 4> corners{};
  // The part of the main texture shown, in texture coordinates (v upwards): u, v, width, height.
  Rect uv{0, 0, 1, 1};
  Color color = Color::White();  // vertex colour
  const Material* material = nullptr;  // nullptr: "Sprites/Default" with default properties
  Texture* texture = nullptr;          // stands in for the material's "_MainTex" when set

  // A size.x × size.y rectangle placed by `model`, with its pivot (fractions of the size from its
  // bottom-left corner; (0.5, 0.5) is the centre) at the model's origin.
  static Quad FromMatrix(const Matrix4x4& model, Vector2 size, Vector2 pivot = {0.5f, 0.5f});
  // An axis-aligned rectangle in world space.
  static Quad FromRect(Rect rect, float z = 0);
};

class QuadRenderer {
 public:
  struct Stats {
    size_t drawCalls = 0;
    size_t quads = 0;
  };

  struct Fingerprint {
    uint64_t all = 0;     // everything drawn
    uint64_t steady = 0;  // everything but the ambient quads
    bool operator==(const Fingerprint&) const = default;
  };

  explicit QuadRenderer(GpuDevice& device);

  GpuDevice& Device() const { return _device; }

  // The window's drawable size in pixels, the default viewport when drawing to the window.
  void SetScreenSize(int width, int height);
  int ScreenWidth() const { return _screenWidth; }
  int ScreenHeight() const { return _screenHeight; }

  // Directs drawing to `target` (nullptr: the window) inside `viewport` (pixels from the
  // bottom-left); an empty viewport means the whole target.
  void Begin(RenderTexture* target, RectInt viewport = {});
  void Clear(Color color);
  void SetViewProjection(const Matrix4x4& viewProjection);
  void Submit(const Quad& quad);
  // Draws everything queued.
  void Flush();
  // Flushes; the target stays bound until the next Begin.
  void End();

  // Reads pixels of the current target (the window when none); flushes first.
  Image ReadPixels(RectInt region);
  // Reads the whole of a render texture.
  Image ReadPixels(RenderTexture& target);

  // Counted since the last ResetStats.
  const Stats& GetStats() const { return _stats; }
  void ResetStats() { _stats = {}; }

  // Quads submitted from now on are ambient motion (see the notes).
  void SetAmbient(bool ambient) { _ambient = ambient; }
  // Summed since the last ResetFingerprint.
  const Fingerprint& GetFingerprint() const { return _fingerprint; }
  struct AmbientQuad {
    uint64_t looks = 0;       // its material, texture, corners, colour, and the steady drawing before it
    uint64_t appearance = 0;  // the same without its corners: equal when it only moved, turned or grew
    RectInt bounds;           // the window pixels it may touch (its bounding box, a pixel wider)
    std::array<Vector2, 4> corners{};  // on the window, in pixels from the bottom-left
  };
  // The ambient quads drawn on the window since the last ResetFingerprint, in drawing order.
  const std::vector<AmbientQuad>& AmbientQuads() const { return _ambientQuads; }
  // True when an ambient quad went into a render texture since the last ResetFingerprint (its
  // change then shows wherever the texture is drawn).
  bool AmbientOffWindow() const { return _ambientOffWindow; }
  void ResetFingerprint() {
    _fingerprint = {};
    _ambientQuads.clear();
    _ambientOffWindow = false;
    _steadyParts = 0;
  }

 private:
  struct Batch {
    GpuProgram program;
    size_t firstValue = 0;
    size_t firstQuad = 0;
    size_t quadCount = 0;
    uint64_t materialId = 0;
    uint64_t materialVersion = 0;
    uint64_t textureId = 0;
  };

  GpuDevice& _device;
  Material _defaultMaterial;
  int _screenWidth = 0, _screenHeight = 0;
  Ref<RenderTexture> _target;  // empty when drawing to the window
  bool _drawingToTexture = false;
  RectInt _viewport{};
  Matrix4x4 _viewProjection;
  std::vector<QuadVertex> _vertices;
  std::vector<Batch> _batches;
  std::vector<ShaderValue> _values;
  std::vector<ShaderValue> _scratch;
  Stats _stats;
  bool _ambient = false;
  Fingerprint _fingerprint;
  std::vector<AmbientQuad> _ambientQuads;
  bool _ambientOffWindow = false;
  uint64_t _steadyParts = 0;  // steady parts of the fingerprint so far
  uint64_t _lastHash = 0;     // of the last part added

  // Queues a quad that shows in the viewport for drawing, in the batch of its material and texture.
  void Draw(const Quad& quad, const Material& material, uint64_t textureId, const QuadVertex (&corners)[4]);
  // Records an ambient quad: `material` hashes its material and texture, `vertices` its vertices.
  // `window`: the quad's corners added, through the current view and viewport.
  void AddAmbientQuad(const Quad& quad, uint64_t material, uint64_t vertices, const PixelBounds& window);

  // Adds `size` bytes to the fingerprint (to `steady` too unless `ambientOnly`).
  void AddToFingerprint(const void* data, size_t size, bool ambientOnly);
};

}  // namespace engine
