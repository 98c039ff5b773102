// Frames at the ambient rate drawn only where the ambient motion went give the very pixels of the
// whole frame drawn: a gradient background, a half-transparent cloud swaying and turning under a
// steady sprite, on both GL profiles.
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cmath>
#include <memory>

#include "SceneRenderSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DirtyRegions.h"
#include "engine/render/FramePacer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gpu/DeferredGpuDevice.h"
#include "tests/engine/services/TempFolder.h"

namespace engine::test {
namespace {

constexpr int kSize = 64;

// Sways and turns its object by game time, as background motion.
class AmbientDrift : public Component {
 public:
  bool stopped = false;  // stays where it is, still background motion
  bool MovesAmbiently() const override { return true; }

 protected:
  void OnUpdate() override {
    if (stopped) return;
    // About two pixels a frame at the ambient rate: more than the margin round each quad.
    const float t = Time::GameTime();
    GetTransform().SetLocalPosition({-1.2f + std::sin(3.1f * t), 1.1f + 0.4f * std::cos(t), 0});
    GetTransform().SetLocalEulerAngles({0, 0, 20 * t});
  }
};

// Drifts its object sideways by real time, as background motion; past 4 units it comes back on
// the other side.
class SideDrift : public Component {
 public:
  float speed = 0;
  bool MovesAmbiently() const override { return true; }

 protected:
  void OnUpdate() override {
    const Vector3 p = GetTransform().LocalPosition();
    float x = p.x + speed * Time::DeltaTime();
    if (std::fabs(x) > 4) x -= std::copysign(8.0f, x);  // inside again, even when it stops there
    GetTransform().SetLocalPosition({x, p.y, p.z});
  }
};

// The pixels where two pictures of the same size differ.
std::vector<std::pair<int, int>> Differing(const Image& a, const Image& b) {
  std::vector<std::pair<int, int>> at;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const Color32 p = a.At(x, y), q = b.At(x, y);
      if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) at.emplace_back(x, y);
    }
  return at;
}

class PartialRedrawTest : public GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    _deferred = std::make_unique<DeferredGpuDevice>(Device());
    _engine = std::make_unique<Engine>();
    Screen::SetSize(kSize, kSize);  // this engine's screen: it ends with the engine
    RenderSystem::Install(*_deferred);
    InputSystem::Install();

    SceneObject* camera = SceneObject::Create("Camera");
    camera->GetTransform().SetPosition({0, 0, -10});
    auto* c = camera->AddComponent<Camera>();
    c->SetOrthographicSize(3.2f);  // 10 pixels a unit
    c->SetBackgroundColor(Color{0.2f, 0.3f, 0.4f, 1});

    _gradient = std::make_unique<Texture>(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) _gradient->SetPixel(x, y, Color{x / 15.0f, y / 15.0f, 0.5f, 1});
    _gradient->Apply();
    Sprite* back = Keep(Sprite::Create(_gradient.get(), {}, {0.5f, 0.5f}, 16 / 5.0f));  // 5 units: most of the view
    Place("Back", back, {0, 0, 0}, 0);

    _cloudTexture = std::make_unique<Texture>(4, 4, Color32{255, 255, 255, 150});
    Sprite* cloud = Keep(Sprite::Create(_cloudTexture.get(), {}, {0.5f, 0.5f}, 4 / 1.3f));
    Place("Cloud", cloud, {-1.7f, 1.1f, 0}, 1)->Owner().AddComponent<AmbientDrift>();

    _postTexture = std::make_unique<Texture>(4, 4, Color32{200, 40, 40, 255});
    Sprite* post = Keep(Sprite::Create(_postTexture.get(), {}, {0.5f, 0.5f}, 4 / 0.6f));
    Place("Post", post, {-0.8f, 0.8f, 0}, 2);

    _pacer = std::make_unique<FramePacer>(*_deferred);
  }
  void TearDown() override {
    Input::Reset();
    _pacer.reset();
    _engine.reset();
    _deferred.reset();
    GpuTest::TearDown();
  }

  Sprite* Keep(std::unique_ptr<Sprite> sprite) {
    _sprites.push_back(std::move(sprite));
    return _sprites.back().get();
  }
  SpriteRenderer* Place(const std::string& name, Sprite* sprite, Vector3 at, int order) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform().SetPosition(at);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->SetSprite(sprite);
    r->SetSortingOrder(order);
    return r;
  }

  // Runs one frame at `now` and shows it as a window that keeps its back buffer would.
  bool Frame(double now) {
    _engine->RunFrame(now - _last);
    _last = now;
    const bool shown = _pacer->FrameRan(now);
    _pacer->SetBackBufferKept(true);
    return shown;
  }
  Image Window() { return Device().ReadPixels({}, {0, 0, kSize, kSize}); }
  // The frame just run, drawn again whole.
  Image WholeFrame() {
    RenderSystem::Current()->Render();
    _deferred->Submit();
    RenderSystem::Current()->Quads().ResetFingerprint();
    return Window();
  }

  std::unique_ptr<DeferredGpuDevice> _deferred;
  std::unique_ptr<Engine> _engine;
  std::unique_ptr<Texture> _gradient, _cloudTexture, _postTexture;
  std::vector<std::unique_ptr<Sprite>> _sprites;
  std::unique_ptr<FramePacer> _pacer;
  double _last = 0;
};

TEST_P(PartialRedrawTest, AFrameDrawnOnlyWhereTheAmbientMotionWentEqualsTheWholeFrame) {
  ScreenSizeGuard keepScreen;
  int partial = 0;
  for (double now = 0; now < 12; now = _pacer->NextFrameAt()) {
    if (!Frame(now) || _pacer->ShownRegions().empty()) continue;
    ++partial;
    EXPECT_LT(AreaOf(_pacer->ShownRegions()), kSize * kSize / 2) << "at " << now << " s";
    const Image drawnInPart = Window();
    const Image whole = WholeFrame();
    ASSERT_EQ(drawnInPart.Width(), whole.Width());
    ASSERT_EQ(Differing(drawnInPart, whole).size(), 0u) << "pixels differ at " << now << " s";
  }
  EXPECT_GE(partial, 8 * 14) << "the frames after the idle delay are drawn in part";
}

TEST_P(PartialRedrawTest, ATouchOrASteadyChangeDrawsTheWholeFrameAtOnce) {
  ScreenSizeGuard keepScreen;
  double now = 0;
  for (; now < 5; now = _pacer->NextFrameAt()) Frame(now);
  ASSERT_FALSE(_pacer->ShownRegions().empty()) << "drawn in part by now";

  Input::Queue({1, {10, 10}, FingerAction::Down});
  ASSERT_TRUE(Frame(now));
  EXPECT_TRUE(_pacer->ShownRegions().empty()) << "a touch";
  Input::Queue({1, {10, 10}, FingerAction::Up});
  for (now = _pacer->NextFrameAt(); now < 10; now = _pacer->NextFrameAt()) Frame(now);
  ASSERT_FALSE(_pacer->ShownRegions().empty());

  SceneObject::Find("Post")->GetTransform().SetPosition({0.5f, 0, 0});  // not ambient
  ASSERT_TRUE(Frame(now));
  EXPECT_TRUE(_pacer->ShownRegions().empty()) << "a steady change";
  EXPECT_EQ(_pacer->CurrentRate(), FramePacer::Rate::Full);

  _pacer->SetBackBufferKept(false);  // a window that swapped its buffers
  for (now = _pacer->NextFrameAt(); now < 15; now = _pacer->NextFrameAt()) {
    Frame(now);
    _pacer->SetBackBufferKept(false);
    EXPECT_TRUE(_pacer->ShownRegions().empty()) << "nothing kept, nothing drawn in part";
  }
}

// A cloud drifting a third of a pixel a frame waits to be drawn until it has gone a pixel, or
// until the rectangles of a quicker one (a pixel and a third a frame) touch it: the window then
// shows the whole frame with the slow cloud where it was a few frames ago, never a half-drawn
// cloud; once both stop the window is the whole frame.
TEST_P(PartialRedrawTest, ACloudThatWaitsUnderAPixelIsShownWholeWhereItWasAndCatchesUpWhenStill) {
  ScreenSizeGuard keepScreen;
  SceneObject::Find("Cloud")->GetComponent<AmbientDrift>()->stopped = true;
  Sprite* quickSprite = Keep(Sprite::Create(_cloudTexture.get(), {}, {0.5f, 0.5f}, 4 / 1.3f));
  auto* quickDrift = Place("Quick", quickSprite, {-3, -0.6f, 0}, 1)->Owner().AddComponent<SideDrift>();
  quickDrift->speed = 2;
  Sprite* slowSprite = Keep(Sprite::Create(_cloudTexture.get(), {}, {0.5f, 0.5f}, 4 / 0.9f));
  Transform& slow = Place("Slow", slowSprite, {1.4f, -1.4f, 0}, 1)->GetTransform();
  auto* slowDrift = slow.Owner().AddComponent<SideDrift>();
  slowDrift->speed = -0.5f;
  std::vector<Vector3> slowWas;  // in each frame run
  int waited = 0;
  double now = 0;
  for (; now < 12; now = _pacer->NextFrameAt()) {
    const bool shown = Frame(now);
    slowWas.push_back(slow.Position());
    if (!shown || _pacer->ShownRegions().empty()) continue;
    const Image drawnInPart = Window();
    // Drawn whole with the slow cloud where it is, or was in one of the frames before (newest first).
    bool matched = false;
    for (size_t back = 0; back < std::min<size_t>(slowWas.size(), 8) && !matched; ++back) {
      slow.SetPosition(slowWas[slowWas.size() - 1 - back]);
      matched = Differing(drawnInPart, WholeFrame()).empty();
      waited += matched && back > 0;
    }
    slow.SetPosition(slowWas.back());
    ASSERT_TRUE(matched) << "the window is no whole frame at " << now << " s";
  }
  EXPECT_GT(waited, 10) << "the slow cloud waited in some frames";

  slowDrift->speed = quickDrift->speed = 0;
  for (int frames = 0; frames < 3; ++frames, now = _pacer->NextFrameAt()) Frame(now);
  const Image settled = Window();
  EXPECT_TRUE(Differing(settled, WholeFrame()).empty()) << "drawn where it stopped";
  EXPECT_EQ(_pacer->CurrentRate(), FramePacer::Rate::Still);
}

// Behind the cloud, the gradient as an opaque picture file held in 16 bits: a part of the frame
// that the backdrop covers is drawn without a clear of its own (its pixels replace all that was
// there), a part that reaches past it is cleared first, and every frame drawn in part is the
// whole frame.
TEST_P(PartialRedrawTest, APartUnderAnOpaqueBackdropIsNotClearedAndGivesTheWholeFrame) {
  ScreenSizeGuard keepScreen;
  testing_support::TempFolder folder;
  std::vector<uint8_t> rgb;
  for (int y = 15; y >= 0; --y)  // PNG rows run top-down
    for (int x = 0; x < 16; ++x) rgb.insert(rgb.end(), {uint8_t(x * 17), uint8_t(y * 17), 128});
  const std::string file = (folder.Path() / "back.png").string();
  ASSERT_TRUE(stbi_write_png(file.c_str(), 16, 16, 3, rgb.data(), 16 * 3));
  std::unique_ptr<Texture> opaque = Texture::Load(file);
  opaque->SetGpuFormat(TextureFormat::Rgb565);
  SceneObject::Find("Back")->GetComponent<SpriteRenderer>()->SetSprite(
      Keep(Sprite::Create(opaque.get(), {}, {0.5f, 0.5f}, 16 / 5.0f)));
  const RectInt backdrop{7, 7, 50, 50};  // 5 units of 10 pixels round the middle
  const bool sixteenBits = Device().HoldsRgb565();
  size_t covered = 0, reaching = 0;
  for (double now = 0; now < 12; now = _pacer->NextFrameAt()) {
    Device().ResetStats();
    if (!Frame(now) || _pacer->ShownRegions().empty()) continue;
    size_t outside = 0;
    for (const RectInt& r : _pacer->ShownRegions())
      outside += r.x < backdrop.x || r.y < backdrop.y || r.x + r.width > backdrop.x + backdrop.width ||
                 r.y + r.height > backdrop.y + backdrop.height;
    covered += _pacer->ShownRegions().size() - outside;
    reaching += outside;
    EXPECT_EQ(Device().ClearCount(), sixteenBits ? outside : _pacer->ShownRegions().size()) << "at " << now << " s";
    const Image drawnInPart = Window();
    ASSERT_TRUE(Differing(drawnInPart, WholeFrame()).empty()) << "pixels differ at " << now << " s";
  }
  EXPECT_GT(covered, 20u);
  EXPECT_GT(reaching, 5u) << "the cloud sways past the backdrop's edge";
}

INSTANTIATE_TEST_SUITE_P(All, PartialRedrawTest, PLUMWICK_GL_BACKENDS);

}  // namespace
}  // namespace engine::test
