// RenderSystem: draws the frame as one ordered list of passes — every enabled camera in depth
// order, each showing the active, enabled renderers of the render layers it sees together with
// the canvases it draws, and the interface pass of the screen drawers (screen-space canvases).
//
//   auto device = CreateOpenGlDevice();          // or CreateNullGpuDevice() headless
//   RenderSystem::Install(*device);              // the engine renders it in every frame
//
// Frame, in the engine's render step (PassesInDrawingOrder):
//   1. the screen size is taken from Screen; the window is cleared to black
//   2. cameras with a target texture, by depth (then creation order), each into its texture
//   3. the window's cameras by depth, except those marked afterInterface
//   4. the interface pass: the screen drawers that name no camera, lower orders first, with a
//      projection of the screen in pixels (origin bottom-left, z from -1000 to 1000 visible)
//   5. the window's afterInterface cameras by depth (loading screens: over everything)
//
// Notes
// - Drawing order within a camera's pass: the renderer's sorting layer place in the drawing order
//   (SortingLayer::GetLayerValueFromID), then its order in layer, then creation order (the
//   object's, then the component's place on it). A screen drawer that names the camera (a canvas
//   drawn by a camera) takes its place among them by its sorting layer and order, after the
//   renderers of the same layer and order. The camera's depth decides between cameras.
// - A renderer is drawn when it is enabled on an object active in the hierarchy and the object's
//   render layer is in the camera's culling mask; a canvas drawn by a camera is drawn whatever
//   that camera's culling mask.
// - The quad renderer's fingerprint (QuadRenderer::GetFingerprint) sums what every pass drew;
//   renderers and interface graphics in ambient motion (AmbientMotion.h) count as ambient. The
//   frame loop reads and resets it.
// - Before drawing, the pictures of the renderers the cameras see that still wait for their
//   pixels are decoded together on worker threads (TextureDecoding.h) instead of one by one at
//   their first draw; sprites' pictures go to the GPU then, at the detail the cameras show them at.
// - The renderers in drawing order are listed again only in a frame after something was made,
//   destroyed, activated, enabled, re-parented or re-ordered (Engine::StructureVersion) or after
//   a renderer's sorting layer or order changed; other frames draw the list kept from before.
// - On the null device everything happens the same way without pixels (headless runs).
// - The device is the caller's and must outlive the engine; the system lives as long as the
//   engine that adopted it. One render system per engine.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/QuadRenderer.h"

namespace engine {

class Camera;
class Renderer;
class SpriteRenderer;

class RenderSystem : public EngineSystem {
 public:
  struct FrameStats {
    int cameras = 0;          // camera passes drawn
    size_t renderers = 0;     // renderer draws (a renderer seen by two cameras counts twice)
    size_t quads = 0;
    size_t drawCalls = 0;
  };

  // Adds a render system drawing with `device` to the current engine (or returns the one it has).
  static RenderSystem& Install(GpuDevice& device);
  // The current engine's render system, or nullptr.
  static RenderSystem* Current();

  explicit RenderSystem(GpuDevice& device);
  ~RenderSystem() override;

  void Render() override;
  // Draws one camera now into its target (the window when it has none).
  void RenderCamera(Camera& camera);

  GpuDevice& Device() const { return _device; }
  QuadRenderer& Quads() { return _quads; }
  // What the last Render() drew.
  const FrameStats& LastFrame() const { return _last; }

  // Every enabled renderer on an active object, in drawing order.
  static std::vector<Renderer*> RenderersInDrawingOrder();
  // The same, kept from the last frame while it is still right (see the notes).
  const std::vector<Renderer*>& Renderers();
  // How many times Renderers() listed them again.
  size_t RendererListings() const { return _listings; }
  // The frame's passes in drawing order (see the banner): the enabled cameras, with nullptr
  // standing for the interface pass.
  static std::vector<Camera*> PassesInDrawingOrder();

 private:
  void DrawCamera(Camera& camera, const std::vector<Renderer*>& renderers, FrameStats& stats);
  void DrawScreen(FrameStats& stats);
  // Decodes together, on worker threads, the pictures of the renderers the passes will draw that
  // still wait for their pixels (the first frame of a scene shows many at once).
  void DecodePicturesAboutToBeDrawn(const std::vector<Camera*>& passes);

  // A renderer of the kept list with what placed it there.
  struct Listed {
    Renderer* renderer;
    SpriteRenderer* sprite;  // the same renderer when it draws a sprite, else nullptr
    int layerValue;
    int order;
  };
  // True while the kept list is the one RenderersInDrawingOrder would give.
  bool ListStillRight() const;

  GpuDevice& _device;
  QuadRenderer _quads;
  FrameStats _last;
  std::vector<Listed> _listed;
  std::vector<Renderer*> _renderers;  // _listed in order
  uint64_t _listedAt = 0;             // Engine::StructureVersion when listed
  bool _listedAny = false;
  size_t _listings = 0;
};

}  // namespace engine
