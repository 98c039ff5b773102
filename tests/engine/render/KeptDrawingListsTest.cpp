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

// Three sprites in front of one camera on a null device. Objects have one-letter names, so a
// drawing order can be compared as a string such as "ABC".
class KeptRendererList : public ::testing::Test {
 protected:
  // The members' initialisers have run by now, so the sprite, though declared last, is ready for
  // the renderers made here.
  KeptRendererList() {
    Screen::SetSize(64, 64);
    system_ = &RenderSystem::Install(*device_);
    SceneObject* camera = SceneObject::Create("Camera");
    camera->GetTransform().SetPosition({0, 0, -10});
    camera->AddComponent<Camera>()->SetOrthographicSize(4);
    for (const char* name : {"A", "B", "C"}) Sprite(name);
  }

  // Also files the object under its name, which is how the cases find it later; a name used twice
  // would leave only the newer object reachable.
  SpriteRenderer* Sprite(const std::string& name) {
    objects_[name] = SceneObject::Create(name);
    auto* r = objects_[name]->AddComponent<SpriteRenderer>();
    r->SetSprite(sprite_.get());
    return r;
  }
  // By name, active or not.
  SceneObject& Object(const std::string& name) { return *objects_.at(name); }
  // The object must still have its renderer, as the result of the search is dereferenced
  // unchecked.
  SpriteRenderer& RendererOf(const std::string& name) { return *Object(name).GetComponent<SpriteRenderer>(); }
  // The names of the renderers the last frame drew, in drawing order.
  std::string Drawn() {
    std::string names;
    for (Renderer* r : system_->Renderers()) names += r->Owner().Name();
    return names;
  }

  std::unique_ptr<GpuDevice> device_ = CreateNullGpuDevice();
  Engine engine_;
  std::map<std::string, SceneObject*> objects_;
  RenderSystem* system_ = nullptr;
  Texture texture_{4, 4, Color32{255, 255, 255, 255}};
  // The type needs its namespace here because the fixture's own method Sprite hides it.
  std::unique_ptr<engine::Sprite> sprite_ = engine::Sprite::Create(&texture_, {}, {0.5f, 0.5f}, 4);
};

// Two counters of evidence are used: the number of listings tells whether the list was built
// again, and the names tell whether it is right. A list kept too long fails the second, one
// rebuilt needlessly the first.
TEST_F(KeptRendererList, AFrameInWhichNothingChangedDrawsTheListKeptYetEveryChangeShowsInTheNextFrame) {
  engine_.RunFrame(0.02);
  ASSERT_EQ(Drawn(), "ABC");
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* drawn;  // in drawing order, in the very next frame
    // Destroy takes effect at the end of the frame, so D is still drawn in it: the list then reads
    // "CEAB", 4 names, while the frame counted 4 + 1 = 5 renderers.
    size_t stillDrawn = 0;  // drawn in the frame of the change still (one destroyed at its end)
  };
  // The cases build on each other and their order matters: each starts from the scene the one
  // before left. A's order 5 puts it last, "BCDA"; B's later layer then outranks that order,
  // "CDAB".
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
         // E keeps the order and layer it starts with, so it comes after D and before A with its
         // order of 5.
         objects_["E"] = SceneObject::Create("E");
         Object("E").AddComponent<SpriteRenderer>()->SetSprite(sprite_.get());
       }, "CDEAB"},
      {"destroyed at the end of the frame", [&] { Destroy(&Object("D")); }, "CEAB", 1},
      {"destroyed at once", [&] { DestroyImmediate(&RendererOf("C")); }, "EAB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = Drawn();
    const size_t listings = system_->RendererListings();
    c.change();
    engine_.RunFrame(0.02);
    if (!c.drawn) {
      EXPECT_EQ(system_->RendererListings(), listings) << "listed again though nothing it depends on changed";
      EXPECT_EQ(Drawn(), before);
    } else {
      EXPECT_EQ(Drawn(), c.drawn);
      EXPECT_EQ(system_->LastFrame().renderers, std::string(c.drawn).size() + c.stillDrawn);
    }
    // A listing made from scratch is the reference: the kept one must equal it after each case,
    // also where no change was expected.
    std::vector<std::string> fresh;
    for (Renderer* r : RenderSystem::RenderersInDrawingOrder()) fresh.push_back(r->Owner().Name());
    std::vector<std::string> kept;
    for (Renderer* r : system_->Renderers()) kept.push_back(r->Owner().Name());
    EXPECT_EQ(kept, fresh);
    // Read only now, so that a listing caused by the change or by the checks above is not charged
    // to the two quiet frames that follow.
    const size_t settled = system_->RendererListings();
    engine_.RunFrame(0.02);
    engine_.RunFrame(0.02);
    EXPECT_EQ(system_->RendererListings(), settled) << "frames without a change list nothing again";
  }
}

// Two overlapping images on a canvas; a raycast answers the one drawn last, the one in front.
class KeptGraphicList : public ::testing::Test {
 protected:
  // Both images are 50 x 50 and lie over the window's centre, (100, 50), where Hit() casts. Front
  // is made last, so it is the later sibling and is hit first.
  KeptGraphicList() {
    Screen::SetSize(200, 100);
    canvas_ = SceneObject::Create("Canvas")->AddComponent<Canvas>();
    canvas_->SetScaleWithScreenSize(false);
    canvas_->UpdateLayout(200, 100);
    for (const char* name : {"Back", "Front"}) Image(name);
  }
  UiImage* Image(const std::string& name) {
    SceneObject* o = objects_[name] = SceneObject::Create(name);
    RectTransform& rt = RectTransform::Ensure(*o);
    rt.SetParent(&canvas_->GetTransform(), false);
    rt.SetSizeDelta({50, 50});
    return o->AddComponent<UiImage>();
  }
  SceneObject& Object(const std::string& name) { return *objects_.at(name); }
  // Raycasting goes through the canvas's kept list, so a call may itself cause a listing; the
  // tests use it both to ask and to bring the list up to date.
  std::string Hit() {
    Graphic* g = canvas_->Raycast({100, 50});
    return g ? g->Owner().Name() : "none";
  }

  Engine engine_;
  Canvas* canvas_ = nullptr;
  std::map<std::string, SceneObject*> objects_;
};

TEST_F(KeptGraphicList, TheTreeIsWalkedFromTheKeptListUntilItChangesAndEveryChangeCountsAtOnce) {
  ASSERT_EQ(Hit(), "Front");
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* hit;  // nullptr: nothing the list depends on changed
  };
  // These cases too run in order on one tree. Shifting Front by 2 leaves it over the point, so the
  // answer stays. At the end Back is inactive with Newest below it, so destroying Front leaves
  // nothing to hit.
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
    // Taken before the first Hit(), which must find the list settled: the check before the loop,
    // or the end of the previous case, has seen to that.
    const size_t listings = canvas_->GraphicListings();
    const std::string before = Hit();
    c.change();
    // No frame runs between the change and this question, so the canvas has to notice the change
    // by itself.
    if (!c.hit) {
      EXPECT_EQ(Hit(), before);
      EXPECT_EQ(canvas_->GraphicListings(), listings);
    } else {
      EXPECT_EQ(Hit(), c.hit);
    }
    engine_.RunFrame(0.02);  // frees what was destroyed
    Hit();
    // The Hit() just above absorbs any listing that the frame's clean-up made necessary, so only
    // the next, quiet frame is measured.
    const size_t settled = canvas_->GraphicListings();
    engine_.RunFrame(0.02);
    Hit();
    EXPECT_EQ(canvas_->GraphicListings(), settled) << "frames without a change list nothing again";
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
  // Back always gives one quad, so 2 means that Front was drawn as well. An alpha of 0.4 / 255 is
  // 0.4 of a step and rounds to 0, one of 1 / 255 is a whole step and shows. A material of its own
  // makes the image drawn whatever its alpha.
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
    canvas_->DrawScreen(quads, 200, 100);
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
  // The base may skip the test or fail when it sets up the device; nothing may then be built on
  // that device.
  void SetUp() override {
    GpuTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    deferred_ = std::make_unique<DeferredGpuDevice>(Device());
    quads_ = std::make_unique<QuadRenderer>(*deferred_);
    quads_->SetScreenSize(kSize, kSize);
  }
  // Taken down in the reverse of the order built: the quad renderer refers to the deferred device,
  // and that one to the device the base releases.
  void TearDown() override {
    quads_.reset();
    deferred_.reset();
    GpuTest::TearDown();
  }
  // Only records a frame: the window stays as it is until the deferred device submits. With
  // onlyMagenta the frame is just a clear, used to wipe the window with a colour the real frame
  // does not contain.
  void HoldFrame(bool onlyMagenta = false) {
    quads_->Begin(nullptr);
    quads_->Clear(onlyMagenta ? Color{1, 0, 1, 1} : Color{0.2f, 0.4f, 0.6f, 1});  // whole steps of 1/255
    quads_->SetViewProjection(PixelCamera(kSize));
    if (onlyMagenta) return quads_->End();
    // The camera's origin is the window's centre, so pixels are these coordinates plus 32: the
    // third quad covers x 36 to 50 and y 40 to 50, and the glass x 32 to 58 and y 36 to 56, over
    // the third and part of the fourth.
    for (const Rect r : {Rect{-30, -30, 12, 12}, Rect{-10, -28, 9, 9}, Rect{4, 8, 14, 10}, Rect{18, 18, 11, 12}}) {
      Quad q = Quad::FromRect(r);
      q.texture = &picture_;
      q.color = Color{0.9f, 0.6f, 0.2f, 1};
      quads_->Submit(q);
    }
    Quad glass = Quad::FromRect({0, 4, 26, 20});
    glass.texture = &glass_;
    quads_->Submit(glass);
    quads_->End();
  }
  Image Window() { return Device().ReadPixels({}, {0, 0, kSize, kSize}); }

  Texture picture_{4, 4, Color32{200, 220, 90, 255}};
  Texture glass_{4, 4, Color32{30, 60, 250, 120}};
  std::unique_ptr<DeferredGpuDevice> deferred_;
  std::unique_ptr<QuadRenderer> quads_;
};

TEST_P(PartsOfADraw, DrawingOnlyTheQuadsThatTouchAPartGivesThePixelsOfTheWholeFrameThere) {
  quads_->ResetStats();
  HoldFrame();
  ASSERT_EQ(quads_->GetStats().drawCalls, 2u) << "the four quads of one picture are one draw";
  deferred_->Submit();
  const Image whole = Window();
  struct Case {
    const char* what;
    std::vector<RectInt> parts;
    int pixels;  // inside the parts
  };
  // The first case's parts are apart and simply add up to 200 pixels. In the second the parts
  // share x 40 to 46 and y 44 to 50, 36 pixels that count once: 164.
  const Case cases[] = {
      {"one part over the third quad and the glass, one over the first quad only, one over nothing",
       {{36, 40, 10, 10}, {0, 0, 8, 8}, {40, 2, 6, 6}}, 100 + 64 + 36},
      // A pixel in two parts must not take the translucent glass twice.
      {"two parts overlapping over the glass", {{36, 40, 10, 10}, {40, 44, 10, 10}}, 100 + 100 - 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Magenta goes to the window first, so a pixel drawn outside the parts shows up as any other
    // colour; the same frame is then held again and submitted for the parts alone.
    HoldFrame(true);
    deferred_->Submit();
    HoldFrame();
    deferred_->SubmitInside(c.parts);
    const Image drawn = Window();
    int inside = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        bool inPart = false;
        // Parts are half open: a part at x 36 of width 10 ends with pixel 45. Being in several
        // parts still marks a pixel only once.
        for (const RectInt& r : c.parts) inPart |= x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
        const Color32 want = inPart ? whole.At(x, y) : Color32{255, 0, 255, 255};
        const Color32 got = drawn.At(x, y);
        inside += inPart;
        // Compared without tolerance, since the same draws must give the same bytes. The assertion
        // ends the test at the first wrong pixel instead of reporting up to 4096.
        ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
            << "pixel " << x << "," << y << (inPart ? " inside" : " outside") << " a part: " << int(got.r) << " "
            << int(got.g) << " " << int(got.b) << " " << int(got.a) << " for " << int(want.r) << " " << int(want.g)
            << " " << int(want.b) << " " << int(want.a);
      }
    // Guards the test itself: were the parts mistaken for empty, the loop would compare nothing
    // but magenta and still pass.
    EXPECT_EQ(inside, c.pixels);
  }
}

INSTANTIATE_TEST_SUITE_P(All, PartsOfADraw, PLUMWICK_GL_BACKENDS);

}  // namespace
}  // namespace engine::test
