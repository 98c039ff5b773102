// The game's loading screens and its logo and menu scenes, as content: the curtain fades in over
// the show animation and out over the hide animation, drawn by its own camera over everything;
// the fade screen flashes and goes by itself; the scenes' cameras show 12.8 units across and their
// pictures fill the view.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Instantiate.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneReader.h"
#include "game/presentation/CameraSize.h"
#include "tests/engine/render/SceneRenderSupport.h"

using namespace plumwick;

using namespace engine;
using engine::test::Backend;
using engine::test::BackendName;

namespace {

// A loading screen is taken from the real content and its animation is run by hand, frame by
// frame. These tests read component values and no pixels, so they need no graphics backend.
class LoadingScreens : public engine::test::SceneRenderTest {
 protected:
  struct Screen {
    SceneObject* root = nullptr;
    Animator* animator = nullptr;
    SpriteRenderer* curtain = nullptr;
    Camera* camera = nullptr;
  };
  // A missing template is reported with EXPECT, because ASSERT cannot be used in a function that
  // returns a value. The Screen then comes back with null pointers, so a test must check the
  // curtain before it goes on.
  Screen Show(const std::string& templatePath) {
    SceneObject* original = Resources::Load<SceneObject>(templatePath);
    EXPECT_NE(original, nullptr) << templatePath;
    Screen s;
    if (!original) return s;
    s.root = Instantiate(*original);
    s.animator = s.root->GetComponent<Animator>();
    if (Transform* t = s.root->GetTransform().Find("Curtain")) s.curtain = t->Owner().GetComponent<SpriteRenderer>();
    s.camera = s.root->GetComponentInChildren<Camera>();
    return s;
  }
  void Frames(int n) {
    // The step is fixed at 0.02 s, so 50 frames are one second of animation.
    for (int i = 0; i < n; ++i) TheEngine().RunFrame(0.02);
  }
  // Needs a curtain: the pointer is not checked here.
  float Alpha(const Screen& s) { return s.curtain->GetColor().a; }
};
// A class of its own, so that the tests that read pixels can be instantiated with the GL backends
// while the others run on the null one.
class LoadingScreenPixels : public LoadingScreens {};

TEST_P(LoadingScreens, TheMainCurtainFadesInOverItsShowAndOutOverItsHide) {
  Screen s = Show("Preloaders/MainPreloader");
  ASSERT_NE(s.curtain, nullptr);
  ASSERT_NE(s.camera, nullptr);
  ASSERT_NE(s.curtain->GetSprite(), nullptr) << "a picture, not an empty curtain";
  s.animator->Play("Transition");
  // No frame has run since Play, so the curtain must be clear from the very start and not flash up
  // before it fades in.
  EXPECT_FLOAT_EQ(Alpha(s), 0);
  // Half a second in, the fade must be under way. The bounds are wide, so the test does not depend
  // on the exact curve.
  Frames(25);
  EXPECT_GT(Alpha(s), 0.2f);
  EXPECT_LT(Alpha(s), 0.8f);
  // 51 frames make 1.02 s, one frame past the full second, so the end value is reached and must
  // hold.
  Frames(26);
  EXPECT_NEAR(Alpha(s), 1, 1e-4f);
  s.animator->Play("HideTransition");
  // The hide animation has to begin fully opaque, or the scene would show through for a moment
  // when it takes over.
  EXPECT_NEAR(Alpha(s), 1, 1e-4f);
  Frames(51);
  EXPECT_NEAR(Alpha(s), 0, 1e-4f);

  // Its own camera draws only the overlay layer, over the interface, after the scene's cameras.
  const int overlay = LayerMask::NameToLayer("Overlay");
  EXPECT_EQ(s.curtain->Owner().Layer(), overlay);
  EXPECT_EQ(s.curtain->SortingLayerName(), "Overlay");
  // The mask is this single layer's bit, so the camera draws nothing of the scene a second time.
  EXPECT_EQ(s.camera->CullingMask(), 1 << overlay);
  EXPECT_TRUE(s.camera->AfterInterface());
  // Clearing would wipe the scene and interface drawn before it, and the fade would run over an
  // empty background.
  EXPECT_FALSE(s.camera->ClearsBackground());
  EXPECT_GT(s.camera->Depth(), 0);
}

TEST_P(LoadingScreens, TheFadeScreenFlashesAndGoesByItself) {
  Screen s = Show("Preloaders/FadePreloader");
  ASSERT_NE(s.curtain, nullptr);
  s.animator->Play("Transition");
  Frames(50);
  EXPECT_NEAR(Alpha(s), 1, 1e-3f) << "covers the picture after its transition time";
  // 110 frames, or 2.2 s, have passed since Play and no other animation was started.
  Frames(60);
  EXPECT_NEAR(Alpha(s), 0, 1e-3f) << "and is gone again, though nobody hides it";
  // The main curtain's hide animation starts opaque. Here that would make the screen flash a
  // second time, so the alpha must stay at 0.
  s.animator->Play("HideTransition");
  Frames(10);
  EXPECT_NEAR(Alpha(s), 0, 1e-3f) << "hiding it later shows nothing";
}

TEST_P(LoadingScreenPixels, TheCurtainCoversTheSceneAndTheSceneShowsAgainAfterwards) {
  engine::test::ScreenSizeGuard screen;
  // A 16:9 screen in the lower part of the test's square window.
  const IntSize size{64, 36};
  engine::Screen::SetSize(size.width, size.height);
  Camera* scene = CameraAt({0, 0}, 7.2f);
  scene->SetBackgroundColor(Color(1, 0, 0, 1));
  // The scene's camera leaves out the overlay layer, so a curtain in the picture can only have
  // been drawn by the loading screen's own camera.
  scene->SetCullingMask(~(1 << LayerMask::NameToLayer("Overlay")));
  Screen s = Show("Preloaders/MainPreloader");
  ASSERT_NE(s.curtain, nullptr);
  auto centre = [&] {
    return Renderer().ReadPixels({size.width / 2, size.height / 2, 1, 1}).At(0, 0);
  };
  s.animator->Play("Transition");
  Frames(1);
  // After one frame the curtain has hardly begun to fade in, so a corner is still nearly red; the
  // tolerance of 30 leaves room for that first step.
  EXPECT_TRUE(engine::test::PixelNear(Renderer().ReadPixels({0, 0, 1, 1}), 0, 0, {255, 0, 0, 255}, 30));
  Frames(55);
  // The centre and two opposite corners are read, so a curtain too small for a 16:9 view fails.
  // Pure red has green and blue both at 0 and would fail both checks below.
  for (Color32 c : {centre(), Renderer().ReadPixels({0, 0, 1, 1}).At(0, 0),
                    Renderer().ReadPixels({size.width - 1, size.height - 1, 1, 1}).At(0, 0)}) {
    EXPECT_LT(c.g, c.b) << "plum, not the scene's red: " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_GT(c.b, 60);
  }
  s.animator->Play("HideTransition");
  Frames(55);
  // The tolerance is only 2 here, since nothing of the curtain may be left over the scene.
  EXPECT_TRUE(engine::test::PixelNear(Renderer().ReadPixels({0, 0, 1, 1}), 0, 0, {255, 0, 0, 255}, 2));
  EXPECT_TRUE(engine::test::PixelNear(Renderer().ReadPixels({size.width / 2, size.height / 2, 1, 1}), 0, 0,
                                      {255, 0, 0, 255}, 2));
}

INSTANTIATE_TEST_SUITE_P(Backends, LoadingScreens, ::testing::Values(Backend::Null), BackendName);
INSTANTIATE_TEST_SUITE_P(Gl, LoadingScreenPixels, PLUMWICK_GL_BACKENDS);

// The logo and menu scenes, read without running them.
class SceneContent : public ::testing::Test {
 protected:
  // Parses the scene file and builds its objects in a scene of that name. No frame is run, so the
  // tests see the values as the content sets them, before any component could change them over
  // time.
  std::vector<SceneObject*> Build(const std::string& name) {
    const auto file = SceneReader::SceneFile(name);
    return SceneReader::BuildScene(SceneReader::ParseFile(file, file.string()), file.string(),
                                   engine.Scenes().CreateScene(name));
  }
  // The first part of the path picks the root and the rest is looked up below it: "LogoRoot/Logo"
  // finds the root LogoRoot and then its child Logo. The first root with the name decides, and
  // null means that it or the child is absent. Only the given roots are searched, so scenes built
  // side by side do not mix.
  static SceneObject* Named(const std::vector<SceneObject*>& roots, const std::string& path) {
    const size_t slash = path.find('/');
    for (SceneObject* r : roots)
      if (r->Name() == path.substr(0, slash)) {
        if (slash == std::string::npos) return r;
        Transform* t = r->GetTransform().Find(path.substr(slash + 1));
        return t ? &t->Owner() : nullptr;
      }
    return nullptr;
  }
  Engine engine;
};

TEST_F(SceneContent, TheLogoAndMenuCamerasShow12Point8UnitsAndTheirPicturesFillTheView) {
  struct Case {
    const char* scene;
    const char* picture;  // the object whose sprite must fill the view
    const char* shown;    // an object that must show a sprite
    const char* sprite;
  };
  const Case cases[] = {{"Logo", "Backdrop", "LogoRoot/Logo", "Logo/logo"},
                        {"Menu", "Background", "Background", "Menu/background"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    auto roots = Build(c.scene);
    ASSERT_EQ(roots.front()->Name(), "GameInit");
    SceneObject* cameraObject = Named(roots, "Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    Camera* camera = cameraObject->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->IsMain());
    // Half the view's height at 16:9: 12.8 / (16 / 9) = 7.2, and half of that is 3.6.
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 3.6f);
    EXPECT_FALSE(camera->SeesLayer(LayerMask::NameToLayer("Overlay"))) << "the loading screen has its own camera";
    ASSERT_NE(cameraObject->GetComponent<CameraSize>(), nullptr);
    // CameraSize holds half the visible width, so its size must be 6.4.
    const float width = 2 * cameraObject->GetComponent<CameraSize>()->size;
    EXPECT_FLOAT_EQ(width, 12.8f);

    SceneObject* shown = Named(roots, c.shown);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->GetComponent<SpriteRenderer>(), nullptr);
    // The sprites are compared by pointer, so the scene and this load must get the same object for
    // one path.
    EXPECT_EQ(shown->GetComponent<SpriteRenderer>()->GetSprite(), Resources::Load<Sprite>(c.sprite));

    SceneObject* picture = Named(roots, c.picture);
    ASSERT_NE(picture, nullptr);
    const Rect bounds = picture->GetComponent<SpriteRenderer>()->WorldBounds();
    for (float aspect : {16.0f / 9.0f, 4.0f / 3.0f}) {
      // The width stays and the height follows the screen: 7.2 units at 16:9 and 9.6 at 4:3. The
      // picture therefore has to reach 4.8 units up and down, although the camera's stored size
      // covers only 3.6.
      const float viewHeight = width / aspect;
      EXPECT_LE(bounds.xMin(), -width / 2 + 1e-3f) << aspect;
      EXPECT_GE(bounds.xMax(), width / 2 - 1e-3f) << aspect;
      EXPECT_LE(bounds.yMin(), -viewHeight / 2 + 1e-3f) << aspect;
      EXPECT_GE(bounds.yMax(), viewHeight / 2 - 1e-3f) << aspect;
    }
  }
  auto menu = Build("Menu");
  ASSERT_NE(Named(menu, "MenuCanvas/Window/Pages/ChooseLevel/Title"), nullptr) << "the menu's title is on its interface canvas";
  EXPECT_NE(Named(menu, "MenuRoot"), nullptr);
  auto logo = Build("Logo");
  EXPECT_NE(Named(logo, "LogoRoot/Logo")->GetComponent<Animator>(), nullptr);
}

}  // namespace
