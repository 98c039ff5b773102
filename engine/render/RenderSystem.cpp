#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ProjectSettings.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/AmbientMotion.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenDrawer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureDecoding.h"
#include "engine/render/TextureDetail.h"

namespace engine {
namespace {

RenderSystem* g_current = nullptr;

bool CoversWindow(RectInt r) {
  return r.x <= 0 && r.y <= 0 && r.x + r.width >= Screen::Width() && r.y + r.height >= Screen::Height();
}

RectInt ToPixels(Rect r) {
  const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
  const int x1 = static_cast<int>(std::lround(r.xMax())), y1 = static_cast<int>(std::lround(r.yMax()));
  return {x0, y0, x1 - x0, y1 - y0};
}

// The screen drawers of a camera's pass by sorting layer, then order, then registration.
std::vector<ScreenDrawer*> DrawersOf(const Camera& camera) {
  std::vector<ScreenDrawer*> out;
  for (ScreenDrawer* d : ScreenDrawer::Drawers())  // by order, then registration
    if (d->DrawingCamera() == &camera) out.push_back(d);
  std::stable_sort(out.begin(), out.end(), [](ScreenDrawer* a, ScreenDrawer* b) {
    return SortingLayer::GetLayerValueFromID(a->SortingLayerID()) < SortingLayer::GetLayerValueFromID(b->SortingLayerID());
  });
  return out;
}

// True when `drawer` goes before `renderer` in a camera's pass: a drawer comes after the
// renderers of its own sorting layer and order.
bool DrawerFirst(const ScreenDrawer& drawer, const Renderer& renderer) {
  const int dl = SortingLayer::GetLayerValueFromID(drawer.SortingLayerID());
  const int rl = SortingLayer::GetLayerValueFromID(renderer.SortingLayerID());
  return dl != rl ? dl < rl : drawer.ScreenDrawOrder() < renderer.SortingOrder();
}

}  // namespace

RenderSystem& RenderSystem::Install(GpuDevice& device) {
  Engine& engine = Engine::Current();
  if (g_current && engine.HasSystem<RenderSystem>()) return *g_current;
  engine.AdoptSystem(std::make_unique<RenderSystem>(device));
  return *g_current;
}

RenderSystem* RenderSystem::Current() { return Engine::Exists() ? g_current : nullptr; }

RenderSystem::RenderSystem(GpuDevice& device) : _device(device), _quads(device) {
  g_current = this;
  // Temporary render textures given back are kept for the next use of their size, but not past
  // a scene change: a level's screen-sized picture would stay for good after it.
  if (Engine::Exists()) Engine::Current().Assets().OnRelease([] { RenderTexture::TrimTemporary(); });
}

RenderSystem::~RenderSystem() {
  if (g_current == this) g_current = nullptr;
}

std::vector<Renderer*> RenderSystem::RenderersInDrawingOrder() {
  struct Entry {
    Renderer* renderer;
    int layerValue;
    int order;
  };
  std::vector<Entry> entries;
  for (SceneObject* object : Engine::Current().AllObjects(false))
    for (const auto& component : object->Components())
      if (auto* r = dynamic_cast<Renderer*>(component.get()); r && r->IsAlive() && r->IsActiveAndEnabled())
        entries.push_back({r, SortingLayer::GetLayerValueFromID(r->SortingLayerID()), r->SortingOrder()});
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.layerValue != b.layerValue ? a.layerValue < b.layerValue : a.order < b.order;
  });
  std::vector<Renderer*> out;
  out.reserve(entries.size());
  for (const Entry& e : entries) out.push_back(e.renderer);
  return out;
}

bool RenderSystem::ListStillRight() const {
  if (!_listedAny || _listedAt != Engine::Current().StructureVersion()) return false;
  for (const Listed& l : _listed)
    if (l.order != l.renderer->SortingOrder() ||
        l.layerValue != SortingLayer::GetLayerValueFromID(l.renderer->SortingLayerID()))
      return false;
  return true;
}

const std::vector<Renderer*>& RenderSystem::Renderers() {
  if (ListStillRight()) return _renderers;
  _renderers = RenderersInDrawingOrder();
  _listed.clear();
  for (Renderer* r : _renderers)
    _listed.push_back({r, dynamic_cast<SpriteRenderer*>(r), SortingLayer::GetLayerValueFromID(r->SortingLayerID()),
                       r->SortingOrder()});
  _listedAt = Engine::Current().StructureVersion();
  _listedAny = true;
  ++_listings;
  return _renderers;
}

std::vector<Camera*> RenderSystem::PassesInDrawingOrder() {
  std::vector<Camera*> cameras = Camera::AllCameras();  // creation order
  auto group = [](const Camera* c) { return c->TargetTexture() ? 0 : c->AfterInterface() ? 3 : 1; };
  // A stable sort keeps creation order among equal depths.
  std::stable_sort(cameras.begin(), cameras.end(), [&](Camera* a, Camera* b) {
    return group(a) != group(b) ? group(a) < group(b) : a->Depth() < b->Depth();
  });
  auto interfacePass = std::find_if(cameras.begin(), cameras.end(), [&](Camera* c) { return group(c) == 3; });
  cameras.insert(interfacePass, nullptr);
  return cameras;
}

void RenderSystem::DrawCamera(Camera& camera, const std::vector<Renderer*>& renderers, FrameStats& stats) {
  const RectInt viewport = ToPixels(camera.PixelRect());
  if (viewport.width <= 0 || viewport.height <= 0) return;
  const std::vector<ScreenDrawer*> drawers = DrawersOf(camera);
  _quads.Begin(camera.TargetTexture(), viewport);
  if (camera.ClearsBackground()) _quads.Clear(camera.BackgroundColor());
  _quads.SetViewProjection(camera.ViewProjection());
  size_t next = 0;
  for (Renderer* r : renderers) {
    if (!r->IsAlive() || !camera.SeesLayer(r->Owner().Layer())) continue;
    for (; next < drawers.size() && DrawerFirst(*drawers[next], *r); ++next) drawers[next]->DrawInCamera(_quads, camera);
    _quads.SetAmbient(InAmbientMotion(r->Owner()));
    r->Draw(_quads);
    _quads.SetAmbient(false);
    ++stats.renderers;
  }
  for (; next < drawers.size(); ++next) drawers[next]->DrawInCamera(_quads, camera);
  _quads.End();
  ++stats.cameras;
}

void RenderSystem::DrawScreen(FrameStats&) {
  std::vector<ScreenDrawer*> drawers = ScreenDrawer::Drawers();
  std::erase_if(drawers, [](ScreenDrawer* d) { return d->DrawingCamera() != nullptr; });
  if (drawers.empty()) return;
  const int w = _quads.ScreenWidth(), h = _quads.ScreenHeight();
  _quads.Begin(nullptr);
  _quads.SetViewProjection(Matrix4x4::Ortho(0, static_cast<float>(w), 0, static_cast<float>(h), -1000, 1000));
  for (ScreenDrawer* d : drawers) d->DrawScreen(_quads, w, h);
  _quads.End();
}

void RenderSystem::RenderCamera(Camera& camera) {
  _quads.SetScreenSize(Screen::Width(), Screen::Height());
  FrameStats ignored;
  DrawCamera(camera, Renderers(), ignored);
}

void RenderSystem::DecodePicturesAboutToBeDrawn(const std::vector<Camera*>& passes) {
  std::vector<Texture*> waiting;
  std::vector<Texture*> noted;  // sprites' pictures, whose detail is known before they are drawn
  for (const Listed& listed : _listed) {
    Renderer* r = listed.renderer;
    SpriteRenderer* sprite = listed.sprite;
    Texture* picture = sprite && sprite->GetSprite() ? sprite->GetSprite()->GetTexture() : nullptr;
    const Material* material = r->DrawingMaterial();
    Texture* main = material ? material->MainTexture().Get() : nullptr;
    const bool pictureWaits = picture && picture->AwaitsPixelsFor(_device);
    const bool mainWaits = main && main != picture && main->AwaitsPixelsFor(_device);
    if (!pictureWaits && !mainWaits) continue;
    bool seen = false;
    for (Camera* camera : passes) {
      const RectInt viewport = camera ? ToPixels(camera->PixelRect()) : RectInt{};
      if (viewport.width <= 0 || viewport.height <= 0 || !camera->SeesLayer(r->Owner().Layer())) continue;
      if (pictureWaits) {
        const Quad quad = sprite->MakeQuad();
        if (!ShowsInViewport(quad, camera->ViewProjection(), viewport)) continue;  // nothing of it is drawn there
        NoteDetailShown(quad, camera->ViewProjection(), viewport, camera->TargetTexture() != nullptr);
      }
      seen = true;
    }
    if (!seen) continue;
    if (pictureWaits) {
      waiting.push_back(picture);
      noted.push_back(picture);
    }
    if (mainWaits) waiting.push_back(main);
  }
  // Each group goes to the GPU as soon as it is decoded, so that its pixels go before the next
  // group's are decoded; the other pictures wait for their draw, which tells their detail.
  std::sort(noted.begin(), noted.end());
  DecodeTogether(waiting, [&](Texture& t) {
    if (std::binary_search(noted.begin(), noted.end(), &t)) t.GpuTextureFor(_device);
  });
}

void RenderSystem::Render() {
  _quads.SetScreenSize(Screen::Width(), Screen::Height());
  _quads.ResetStats();
  // The fingerprint is this frame's: a run in fixed steps has no frame pacer to take it, and its
  // list of ambient quads would grow by every frame's.
  _quads.ResetFingerprint();
  FrameStats stats;
  const std::vector<Renderer*>& renderers = Renderers();
  const std::vector<Camera*> passes = PassesInDrawingOrder();
  DecodePicturesAboutToBeDrawn(passes);
  bool windowCleared = false;
  for (Camera* pass : passes) {
    if (!windowCleared && !(pass && pass->TargetTexture())) {
      // The textures are drawn; the window's passes follow, on black unless the first of them
      // paints the whole window anyway (a clear costs a software renderer a pass over every pixel).
      _quads.Begin(nullptr);
      if (!(pass && pass->ClearsBackground() && CoversWindow(ToPixels(pass->PixelRect())))) _quads.Clear(Color::Black());
      windowCleared = true;
    }
    if (pass) DrawCamera(*pass, renderers, stats);
    else DrawScreen(stats);
  }
  _quads.End();

  stats.quads = _quads.GetStats().quads;
  stats.drawCalls = _quads.GetStats().drawCalls;
  _last = stats;
}

}  // namespace engine
