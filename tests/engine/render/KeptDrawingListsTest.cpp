// The lists a frame draws from are kept between frames: the renderers in drawing order and an
// interface tree's graphics are listed again only after something they depend on changed, and
// every such change shows in the very next frame. A frame drawn in parts draws, of a draw's
// quads, only those touching a part, with the very pixels of the whole frame there.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

#include "RenderTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gpu/DeferredGpuDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"

namespace engine::test {
namespace {

class KeptRendererList : public ::testing::Test {
 protected:
  KeptRendererList() {
    Screen::SetSize(64, 64);
    _system = &RenderSystem::Install(*_device);
    SceneObject* camera = SceneObject::Create("Camera");
    camera->GetTransform().SetPosition({0, 0, -10});
    camera->AddComponent<Camera>()->SetOrthographicSize(4);
    for (const char* name : {"A", "B", "C"}) Sprite(name);
  }

  SpriteRenderer* Sprite(const std::string& name) {
    _objects[name] = SceneObject::Create(name);
    auto* r = _objects[name]->AddComponent<SpriteRenderer>();
    r->SetSprite(_sprite.get());
    return r;
  }
  // By name, active or not.
  SceneObject& Object(const std::string& name) { return *_objects.at(name); }
  SpriteRenderer& RendererOf(const std::string& name) { return *Object(name).GetComponent<SpriteRenderer>(); }
  // The names of the renderers the last frame drew, in drawing order.
  std::string Drawn() {
    std::string names;
    for (Renderer* r : _system->Renderers()) names += r->Owner().Name();
    return names;
  }

  std::unique_ptr<GpuDevice> _device = CreateNullGpuDevice();
  Engine _engine;
  std::map<std::string, SceneObject*> _objects;
  RenderSystem* _system = nullptr;
  Texture _texture{4, 4, Color32{255, 255, 255, 255}};
  std::unique_ptr<engine::Sprite> _sprite = engine::Sprite::Create(&_texture, {}, {0.5f, 0.5f}, 4);
};

TEST_F(KeptRendererList, AFrameInWhichNothingChangedDrawsTheListKeptYetEveryChangeShowsInTheNextFrame) {
  _engine.RunFrame(0.02);
  ASSERT_EQ(Drawn(), "ABC");
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* drawn;  // in drawing order, in the very next frame
    size_t stillDrawn = 0;  // drawn in the frame of the change still (one destroyed at its end)
  };
  const Case cases[] = {
      {"moved: not a change of the list", [&] { Object("A").GetTransform().SetPosition({1, 1, 0}); }, nullptr},
      {"put where it already is among its siblings", [&] { Object("C").GetTransform().SetAsLastSibling(); }, nullptr},
      {"a renderer added", [&] { Sprite("D"); }, "ABCD"},
      {"a renderer disabled", [&] { RendererOf("B").SetEnabled(false); }, "ACD"},
      {"enabled again", [&] { RendererOf("B").SetEnabled(true); }, "ABCD"},
      {"an object deactivated", [&] { Object("C").SetActive(false); }, "ABD"},
      {"re-parented under the inactive one", [&] { Object("D").GetTransform().SetParent(&Object("C").GetTransform()); }, "AB"},
      {"the parent activated again", [&] { Object("C").SetActive(true); }, "ABCD"},
      {"a higher order in layer", [&] { RendererOf("A").SetSortingOrder(5); }, "BCDA"},
      {"a later sorting layer", [&] { RendererOf("B").SetSortingLayerName("Forward1"); }, "CDAB"},
      {"a renderer added to an object that has none", [&] {
         _objects["E"] = SceneObject::Create("E");
         Object("E").AddComponent<SpriteRenderer>()->SetSprite(_sprite.get());
       }, "CDEAB"},
      {"destroyed at the end of the frame", [&] { Destroy(&Object("D")); }, "CEAB", 1},
      {"destroyed at once", [&] { DestroyImmediate(&RendererOf("C")); }, "EAB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Drawn();
    const size_t listings = _system->RendererListings();
    c.change();
    _engine.RunFrame(0.02);
    if (!c.drawn) {
      EXPECT_EQ(_system->RendererListings(), listings) << "listed again though nothing it depends on changed";
      EXPECT_EQ(Drawn(), before);
    } else {
      EXPECT_EQ(Drawn(), c.drawn);
      EXPECT_EQ(_system->LastFrame().renderers, std::string(c.drawn).size() + c.stillDrawn);
    }
    std::vector<std::string> fresh;
    for (Renderer* r : RenderSystem::RenderersInDrawingOrder()) fresh.push_back(r->Owner().Name());
    std::vector<std::string> kept;
    for (Renderer* r : _system->Renderers()) kept.push_back(r->Owner().Name());
    EXPECT_EQ(kept, fresh);
    const size_t settled = _system->RendererListings();
    _engine.RunFrame(0.02);
    _engine.RunFrame(0.02);
    EXPECT_EQ(_system->RendererListings(), settled) << "frames without a change list nothing again";
  }
}

// Two overlapping images on a canvas; a raycast answers the one drawn last, the one in front.
class KeptGraphicList : public ::testing::Test {
 protected:
  KeptGraphicList() {
    Screen::SetSize(200, 100);
    _canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
    _canvas->SetScaleWithScreenSize(false);
    _canvas->UpdateLayout(200, 100);
    for (const char* name : {"Back", "Front"}) Image(name);
  }
  UiImage* Image(const std::string& name) {
    SceneObject* o = _objects[name] = SceneObject::Create(name);
    RectTransform& rt = RectTransform::Ensure(*o);
    rt.SetParent(&_canvas->GetTransform(), false);
    rt.SetSizeDelta({50, 50});
    return o->AddComponent<UiImage>();
  }
  SceneObject& Object(const std::string& name) { return *_objects.at(name); }
  std::string Hit() {
    Graphic* g = _canvas->Raycast({100, 50});
    return g ? g->Owner().Name() : "none";
  }

  Engine _engine;
  Canvas* _canvas = nullptr;
  std::map<std::string, SceneObject*> _objects;
};

TEST_F(KeptGraphicList, TheTreeIsWalkedFromTheKeptListUntilItChangesAndEveryChangeCountsAtOnce) {
  ASSERT_EQ(Hit(), "Front");
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* hit;  // nullptr: nothing the list depends on changed
  };
  const Case cases[] = {
      {"moved a little", [&] { Object("Front").GetTransform().SetLocalPosition({2, 0, 0}); }, nullptr},
      {"made the first sibling", [&] { Object("Front").GetTransform().SetAsFirstSibling(); }, "Back"},
      {"its image disabled", [&] { Object("Back").GetComponent<UiImage>()->SetEnabled(false); }, "Front"},
      {"enabled again", [&] { Object("Back").GetComponent<UiImage>()->SetEnabled(true); }, "Back"},
      {"deactivated", [&] { Object("Back").SetActive(false); }, "Front"},
      {"a new image added last", [&] { Image("Newest"); }, "Newest"},
      {"re-parented below the inactive one", [&] { Object("Newest").GetTransform().SetParent(&Object("Back").GetTransform(), false); }, "Front"},
      {"destroyed at once", [&] { DestroyImmediate(&Object("Front")); }, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t listings = _canvas->GraphicListings();
    const std::string before = Hit();
    c.change();
    if (!c.hit) {
      EXPECT_EQ(Hit(), before);
      EXPECT_EQ(_canvas->GraphicListings(), listings);
    } else {
      EXPECT_EQ(Hit(), c.hit);
    }
    _engine.RunFrame(0.02);  // frees what was destroyed
    Hit();
    const size_t settled = _canvas->GraphicListings();
    _engine.RunFrame(0.02);
    Hit();
    EXPECT_EQ(_canvas->GraphicListings(), settled) << "frames without a change list nothing again";
  }
}

TEST_F(KeptGraphicList, AnImageThatLeavesThePixelsAsTheyWereIsNotDrawnYetStillTakesTouches) {
  auto device = CreateNullGpuDevice();
  QuadRenderer quads(*device);
  quads.SetScreenSize(200, 100);  // the window the canvas is drawn on
  UiImage& front = *Object("Front").GetComponent<UiImage>();
  Material ownMaterial("UI/Default");
  struct Case {
    const char* what;
    float alpha;
    bool ownMaterial;
    size_t quads;  // of the two images
  };
  const Case cases[] = {
      {"seen", 1, false, 2},
      {"no alpha", 0, false, 1},
      {"under half a step of 1/255", 0.4f / 255, false, 1},
      {"one step of 1/255", 1.0f / 255, false, 2},
      {"no alpha with a material of its own", 0, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    front.SetColor({1, 1, 1, c.alpha});
    front.SetMaterial(c.ownMaterial ? &ownMaterial : nullptr);
    quads.ResetStats();
    quads.Begin(nullptr);
    quads.SetViewProjection(Matrix4x4::Ortho(0, 200, 0, 100, -1000, 1000));  // as the render system draws screens
    _canvas->DrawScreen(quads, 200, 100);
    quads.End();
    EXPECT_EQ(quads.GetStats().quads, c.quads);
    EXPECT_EQ(Hit(), "Front");
  }
}

// The held frame: a background, four quads of one picture in one draw across the window, and a
// half-transparent quad of another over two of them.
class PartsOfADraw : public GpuTest {
 protected:
  static constexpr int kSize = 64;
  void SetUp() override {
    GpuTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    _deferred = std::make_unique<DeferredGpuDevice>(Device());
    _quads = std::make_unique<QuadRenderer>(*_deferred);
    _quads->SetScreenSize(kSize, kSize);
  }
  void TearDown() override {
    _quads.reset();
    _deferred.reset();
    GpuTest::TearDown();
  }
  void HoldFrame(bool onlyMagenta = false) {
    _quads->Begin(nullptr);
    _quads->Clear(onlyMagenta ? Color{1, 0, 1, 1} : Color{0.2f, 0.4f, 0.6f, 1});  // whole steps of 1/255
    _quads->SetViewProjection(PixelCamera(kSize));
    if (onlyMagenta) return _quads->End();
    for (const Rect r : {Rect{-30, -30, 12, 12}, Rect{-10, -28, 9, 9}, Rect{4, 8, 14, 10}, Rect{18, 18, 11, 12}}) {
      Quad q = Quad::FromRect(r);
      q.texture = &_picture;
      q.color = Color{0.9f, 0.6f, 0.2f, 1};
      _quads->Submit(q);
    }
    Quad glass = Quad::FromRect({0, 4, 26, 20});
    glass.texture = &_glass;
    _quads->Submit(glass);
    _quads->End();
  }
  Image Window() { return Device().ReadPixels({}, {0, 0, kSize, kSize}); }

  Texture _picture{4, 4, Color32{200, 220, 90, 255}};
  Texture _glass{4, 4, Color32{30, 60, 250, 120}};
  std::unique_ptr<DeferredGpuDevice> _deferred;
  std::unique_ptr<QuadRenderer> _quads;
};

TEST_P(PartsOfADraw, DrawingOnlyTheQuadsThatTouchAPartGivesThePixelsOfTheWholeFrameThere) {
  _quads->ResetStats();
  HoldFrame();
  ASSERT_EQ(_quads->GetStats().drawCalls, 2u) << "the four quads of one picture are one draw";
  _deferred->Submit();
  const Image whole = Window();
  struct Case {
    const char* what;
    std::vector<RectInt> parts;
    int pixels;  // inside the parts
  };
  const Case cases[] = {
      {"one part over the third quad and the glass, one over the first quad only, one over nothing",
       {{36, 40, 10, 10}, {0, 0, 8, 8}, {40, 2, 6, 6}}, 100 + 64 + 36},
      // A pixel in two parts must not take the translucent glass twice.
      {"two parts overlapping over the glass", {{36, 40, 10, 10}, {40, 44, 10, 10}}, 100 + 100 - 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HoldFrame(true);
    _deferred->Submit();
    HoldFrame();
    _deferred->SubmitInside(c.parts);
    const Image drawn = Window();
    int inside = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        bool inPart = false;
        for (const RectInt& r : c.parts) inPart |= x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
        const Color32 want = inPart ? whole.At(x, y) : Color32{255, 0, 255, 255};
        const Color32 got = drawn.At(x, y);
        inside += inPart;
        ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
            << "pixel " << x << "," << y << (inPart ? " inside" : " outside") << " a part: " << int(got.r) << " "
            << int(got.g) << " " << int(got.b) << " " << int(got.a) << " for " << int(want.r) << " " << int(want.g)
            << " " << int(want.b) << " " << int(want.a);
      }
    EXPECT_EQ(inside, c.pixels);
  }
}

INSTANTIATE_TEST_SUITE_P(All, PartsOfADraw, PLUMWICK_GL_BACKENDS);

}  // namespace
}  // namespace engine::test
