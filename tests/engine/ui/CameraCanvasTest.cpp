// Canvases drawn by a camera: the frame's one ordered list of camera and canvas passes (a puzzle
// piece's camera over a side panel's canvas, the pause and final canvases over the piece, the
// loading screen over all; a canvas among its camera's sprites), the camera's conversions placing
// a world object over an interface element, raycasts in drawing order, and the scene-file fields.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "UiTestKit.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneReader.h"
#include "engine/ui/TextLabel.h"
#include "tests/engine/render/SceneRenderSupport.h"

namespace engine::test {
namespace {

// An element of `parent` covering `r` in reference units from the parent's bottom-left corner.
RectTransform& Place(SceneObject& parent, const std::string& name, Rect r) {
  SceneObject* o = SceneObject::Create(name);
  RectTransform& rt = RectTransform::Ensure(*o);
  rt.SetParent(&parent.GetTransform(), false);
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({0, 0});
  rt.SetPivot({0, 0});
  rt.SetSizeDelta({r.width, r.height});
  rt.SetAnchoredPosition({r.x, r.y});
  return rt;
}

UiImage* Paint(SceneObject& parent, const std::string& name, Rect r, Color colour) {
  UiImage* image = Place(parent, name, r).Owner().AddComponent<UiImage>();
  image->SetColor(colour);
  return image;
}

Canvas* MakeCanvas(const std::string& name, Vector2 reference, Camera* camera = nullptr) {
  SceneObject* o = SceneObject::Create(name);
  Canvas* canvas = o->AddComponent<Canvas>();
  canvas->SetReferenceResolution(reference);
  canvas->SetWorldCamera(camera);
  return canvas;
}

Camera* MakeCamera(const std::string& name, Vector3 position, float orthographicSize, float depth, int cullingMask) {
  SceneObject* o = SceneObject::Create(name);
  o->GetTransform().SetPosition(position);
  Camera* c = o->AddComponent<Camera>();
  c->SetOrthographicSize(orthographicSize);
  c->SetDepth(depth);
  c->SetCullingMask(cullingMask);
  c->SetClearsBackground(false);
  return c;
}

// The world point under an interface element's centre, as a puzzle piece finds its slot: the
// element's centre to the world, to the screen with the interface camera, back with the world's.
Vector3 WorldUnder(const RectTransform& slot, const Camera& interfaceCamera, const Camera& worldCamera) {
  const Rect r = slot.GetRect();
  const Vector3 centre = slot.LocalToWorldMatrix().MultiplyPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
  const Vector3 screen = interfaceCamera.WorldToScreenPoint(centre);
  const Vector3 world = worldCamera.ScreenToWorldPoint(screen);
  return {world.x, world.y, 0};
}

int Bit(const char* renderLayer) { return 1 << LayerMask::NameToLayer(renderLayer); }

class CameraCanvasPixels : public SceneRenderTest {};

TEST_P(CameraCanvasPixels, APieceOverTheSidePanelUnderThePauseAndFinalCanvasesUnderTheLoadingScreen) {
  ScreenSizeGuard screen;
  const IntSize size = _window->DrawableSize();
  ASSERT_EQ(size.width, 64);
  ASSERT_EQ(size.height, 64);
  Screen::SetSize(64, 64);
  // Made in the opposite order of their depths: the depth, not creation, decides.
  Camera* loading = MakeCamera("LoadingCamera", {50, 50, -10}, 2, -50, Bit("Overlay"));
  loading->SetAfterInterface(true);
  Camera* finalCamera = MakeCamera("FinalCamera", {0, -40, -10}, 5, 3, 0);
  Camera* puzzleCamera = MakeCamera("PuzzleCamera", {-7, 3, -10}, 2, 2, Bit("Puzzle"));  // 16 pixels a unit
  Camera* uiCamera = MakeCamera("UICamera", {100, 50, -10}, 3, 1, 0);  // sees no renderer
  Camera* mainCamera = MakeCamera("MainCamera", {0, 0, -10}, 2, 0, Bit("Default"));
  mainCamera->SetClearsBackground(true);
  mainCamera->SetBackgroundColor(Color(0, 0, 1, 1));

  // The level: the left half of the main camera's view.
  SpriteAt("Level", {0, 255, 255, 255}, {-1, 0, 0}, 2)->GetTransform().SetLocalScale({1, 2, 1});
  // The side panel: pixels x 0..16, drawn by the interface camera at half the reference size.
  Canvas* panelCanvas = MakeCanvas("PanelCanvas", {128, 128}, uiCamera);
  UiImage* panel = Paint(panelCanvas->Owner(), "Panel", {0, 0, 32, 128}, {1, 0, 0, 1});
  UiImage* slot = Paint(panel->Owner(), "Slot", {4, 40, 24, 48}, {0, 0, 0, 0});  // pixels (2, 20) .. (14, 44)
  // The final interface, drawn by a camera of its own: pixels x 8..24, y 0..30.
  Canvas* finalCanvas = MakeCanvas("FinalCanvas", {64, 64}, finalCamera);
  Paint(finalCanvas->Owner(), "FinalPanel", {8, 0, 16, 30}, {1, 0, 1, 1});
  // The pause interface in screen space: pixels x 0..6, y 34..64.
  Canvas* pauseCanvas = MakeCanvas("PauseCanvas", {64, 64});
  Paint(pauseCanvas->Owner(), "PausePanel", {0, 34, 6, 30}, {1, 1, 0, 1});
  // The loading screen's curtain: pixels x 0..16, y 48..64.
  SpriteRenderer* curtain = SpriteAt("Curtain", {255, 255, 255, 255}, {48.5f, 51.5f, 0}, 1);
  curtain->Owner().SetLayer(LayerMask::NameToLayer("Overlay"));

  TheEngine().RunFrame(0.02);  // lays the canvases out
  // The piece: one unit (16 pixels) square, placed over the slot through the two cameras.
  SpriteRenderer* piece = SpriteAt("Piece", {0, 255, 0, 255}, {0, 0, 0}, 1);
  piece->Owner().SetLayer(LayerMask::NameToLayer("Puzzle"));
  piece->GetTransform().SetPosition(WorldUnder(*slot->GetRectTransform(), *uiCamera, *puzzleCamera));
  TheEngine().RunFrame(0.02);
  const Image frame = Renderer().ReadPixels({0, 0, 64, 64});
  if (const char* keep = std::getenv("PLUMWICK_KEEP_SCREENSHOT")) frame.SavePng(keep);

  const Color32 blue{0, 0, 255, 255}, cyan{0, 255, 255, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255};
  const Color32 yellow{255, 255, 0, 255}, magenta{255, 0, 255, 255}, white{255, 255, 255, 255};
  struct Probe {
    int x, y;
    Color32 colour;
    const char* what;
  };
  const Probe probes[] = {
      {48, 40, blue, "the main camera's background"},
      {24, 40, cyan, "the level, drawn by the main camera"},
      {10, 45, red, "the side panel over the level"},
      {8, 32, green, "the piece over the side panel, at its slot's centre"},
      {1, 25, green, "the piece's lower-left corner sits where the slot's centre says"},
      {15, 39, green, "the piece's upper-right corner"},
      {8, 42, red, "above the piece"},
      {12, 27, magenta, "the final canvas over the piece"},
      {4, 27, green, "the piece beside the final canvas"},
      {20, 10, magenta, "the final canvas over the level"},
      {3, 37, yellow, "the pause canvas over the piece"},
      {10, 37, green, "the piece beside the pause canvas"},
      {3, 44, yellow, "the pause canvas over the side panel"},
      {3, 60, white, "the loading screen over the pause canvas"},
      {12, 60, white, "the loading screen over the side panel"},
  };
  for (const Probe& p : probes) EXPECT_TRUE(PixelNear(frame, p.x, p.y, p.colour, 3)) << p.what;
  EXPECT_EQ(System().LastFrame().cameras, 5);
}

TEST_P(CameraCanvasPixels, InItsCamerasPassACanvasSortsAmongTheSpritesByLayerThenOrder) {
  ScreenSizeGuard screen;
  Screen::SetSize(64, 64);
  struct Case {
    const char* canvasLayer;
    int canvasOrder;
    const char* spriteLayer;
    int spriteOrder;
    bool canvasInFront;
  };
  const Case cases[] = {
      {"UI", 0, "Puzzle", 100, true},      // a later layer beats any order
      {"UI", 0, "Overlay", -5, false},
      {"Default", 2, "Default", 1, true},  // the same layer: the higher order
      {"Default", 0, "Default", 1, false},
      {"Default", 0, "Default", 0, true},  // a tie: the canvas after the sprites
  };
  Camera* camera = MakeCamera("Camera", {0, 0, -10}, 2, 0, -1);
  Canvas* canvas = MakeCanvas("Canvas", {64, 64}, camera);
  Paint(canvas->Owner(), "Panel", {0, 0, 64, 64}, {1, 0, 0, 1});
  SpriteRenderer* sprite = SpriteAt("Sprite", {0, 255, 0, 255}, {0, 0, 0}, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.canvasLayer << "/" << c.canvasOrder << " vs " << c.spriteLayer << "/" << c.spriteOrder);
    canvas->SetSortingLayerName(c.canvasLayer);
    canvas->SetSortingOrder(c.canvasOrder);
    sprite->SetSortingLayerName(c.spriteLayer);
    sprite->SetSortingOrder(c.spriteOrder);
    TheEngine().RunFrame(0.02);
    const Color32 front = c.canvasInFront ? Color32{255, 0, 0, 255} : Color32{0, 255, 0, 255};
    EXPECT_TRUE(PixelNear(Renderer().ReadPixels({0, 0, 64, 64}), 32, 32, front));
  }
}

INSTANTIATE_TEST_SUITE_P(Gl, CameraCanvasPixels, PLUMWICK_GL_BACKENDS);

class CameraCanvas : public UiTest {
 protected:
  CameraCanvas() {
    canvasObject->SetActive(false);  // the kit's screen canvas stays out of the way
    uiCamera = MakeCamera("UICamera", {30, -20, -10}, 3.6f, 1, 0);  // 100 pixels a unit on 1280 x 720
    mainCamera = MakeCamera("MainCamera", {0, 0, -10}, 5, 0, -1);
  }
  Camera* uiCamera = nullptr;
  Camera* mainCamera = nullptr;
};

TEST_F(CameraCanvas, ItStandsInItsCamerasViewSoTheCamerasConversionsFindItsElementsOnTheScreen) {
  Canvas* panel = MakeCanvas("Panel", {640, 360}, uiCamera);  // two pixels a reference unit
  RectTransform& slot = Place(panel->Owner(), "Slot", {100, 50, 40, 20});  // pixels (200, 100) .. (280, 140)
  Frame();
  EXPECT_FLOAT_EQ(panel->ScaleFactor(), 2);
  const auto corners = slot.GetWorldCorners();
  const Vector3 low = uiCamera->WorldToScreenPoint(corners[0]), high = uiCamera->WorldToScreenPoint(corners[2]);
  EXPECT_NEAR(low.x, 200, 1e-2);
  EXPECT_NEAR(low.y, 100, 1e-2);
  EXPECT_NEAR(high.x, 280, 1e-2);
  EXPECT_NEAR(high.y, 140, 1e-2);
  EXPECT_NEAR(low.z, 100, 1e-3) << "at the plane distance in front of the camera";
  EXPECT_NEAR(corners[0].x, 30 - 6.4f + 2, 1e-3) << "in the camera's world, not in pixels";

  // The world point under the slot, for the main camera (1 unit = 72 pixels).
  const Vector3 under = WorldUnder(slot, *uiCamera, *mainCamera);
  EXPECT_NEAR(under.x, (240 - 640) / 72.0f, 1e-3);
  EXPECT_NEAR(under.y, (120 - 360) / 72.0f, 1e-3);

  // The camera moves, zooms and keeps a band of the screen: the canvas follows at the next frame.
  uiCamera->GetTransform().SetPosition({-5, 5, -10});
  uiCamera->SetOrthographicSize(1);
  uiCamera->SetViewportRect({0.5f, 0, 0.5f, 1});  // pixels x 640..1280: the canvas's screen
  Frame();
  EXPECT_FLOAT_EQ(panel->ScaleFactor(), std::exp2((std::log2(1.0f) + std::log2(2.0f)) / 2));
  const Vector3 moved = uiCamera->WorldToScreenPoint(slot.GetWorldCorners()[0]);
  EXPECT_NEAR(moved.x, 640 + 100 * panel->ScaleFactor(), 1e-2);
  EXPECT_NEAR(moved.y, 50 * panel->ScaleFactor(), 1e-2);
  EXPECT_NEAR(panel->ScreenToWorldPoint(moved.XY()).x, slot.GetWorldCorners()[0].x, 1e-4);
  EXPECT_NEAR(panel->PixelsPerUnit(), 360, 1e-3);
}

TEST_F(CameraCanvas, TouchesFindElementsInDrawingOrderAndOnlyWhileTheirCameraRenders) {
  Canvas* panel = MakeCanvas("Panel", {1280, 720}, uiCamera);
  UiImage* slot = Paint(panel->Owner(), "Slot", {100, 100, 200, 200}, {0, 0, 0, 0});
  Camera* top = MakeCamera("TopCamera", {0, 0, -10}, 5, 2, 0);
  Canvas* over = MakeCanvas("Over", {1280, 720}, top);
  UiImage* cover = Paint(over->Owner(), "Cover", {250, 250, 200, 200}, {1, 1, 1, 1});
  Canvas* screenCanvas = MakeCanvas("Pause", {1280, 720});
  screenCanvas->SetSortingOrder(-10);  // still over every window camera's canvas
  UiImage* pause = Paint(screenCanvas->Owner(), "PauseButton", {0, 0, 120, 120}, {1, 1, 1, 1});
  Camera* loading = MakeCamera("Loading", {0, 0, -10}, 5, -100, 0);
  loading->SetAfterInterface(true);
  Canvas* curtain = MakeCanvas("Curtain", {1280, 720}, loading);
  curtain->SetSortingOrder(-20);  // counts only among the loading camera's canvases
  UiImage* curtainImage = Paint(curtain->Owner(), "CurtainImage", {0, 0, 60, 60}, {1, 1, 1, 1});
  Frame();

  EXPECT_EQ(Canvas::FrontToBack(), (std::vector<Canvas*>{curtain, screenCanvas, over, panel}));
  EXPECT_EQ(eventSystem->RaycastAll({150, 150}), &slot->Owner());
  EXPECT_EQ(eventSystem->RaycastAll({275, 275}), &cover->Owner()) << "the higher camera's canvas is in front";
  EXPECT_EQ(eventSystem->RaycastAll({110, 110}), &pause->Owner()) << "a screen canvas over the cameras' canvases";
  EXPECT_EQ(eventSystem->RaycastAll({30, 30}), &curtainImage->Owner()) << "the loading screen over everything";

  top->SetEnabled(false);
  EXPECT_EQ(eventSystem->RaycastAll({275, 275}), &slot->Owner()) << "a camera that does not render hides its canvas";
  EXPECT_EQ(Canvas::FrontToBack(), (std::vector<Canvas*>{curtain, screenCanvas, panel}));
  uiCamera->SetViewportRect({0.5f, 0, 0.5f, 1});
  Frame();
  EXPECT_EQ(eventSystem->RaycastAll({150, 150}), nullptr) << "outside the camera's viewport";
  EXPECT_EQ(eventSystem->RaycastAll({640 + 150, 150}), &slot->Owner()) << "the canvas fills the viewport";

  DestroyImmediate(&loading->Owner());
  Frame();
  EXPECT_EQ(curtain->WorldCamera(), nullptr);
  EXPECT_EQ(Canvas::FrontToBack(), (std::vector<Canvas*>{screenCanvas, curtain, panel}))
      << "without its camera a canvas is drawn in screen space";
}

TEST_F(CameraCanvas, TextIsRasterisedAtItsSizeOnTheScreen) {
  Canvas* panel = MakeCanvas("Panel", {1280, 720}, uiCamera);
  TextLabel* label = Place(panel->Owner(), "Label", {0, 0, 400, 100}).Owner().AddComponent<TextLabel>();
  label->SetText("Play");
  label->SetFontSize(40);
  Frame();
  const RenderedText underCamera = label->Render();
  panel->SetWorldCamera(nullptr);
  const RenderedText onScreen = label->Render();
  ASSERT_TRUE(onScreen.texture);
  EXPECT_EQ(underCamera.lineHeight, onScreen.lineHeight);
  EXPECT_EQ(underCamera.width, onScreen.width);
}

TEST(CameraCanvasScene, ASceneFileNamesTheCameraThePlaneDistanceAndTheSortingLayer) {
  ScreenSizeGuard screen;
  Engine engine;
  auto doc = nlohmann::json::parse(R"({"objects": [
    {"name": "UICamera", "components": [{"type": "Camera", "depth": 1, "clearBackground": false, "cullingMask": []}]},
    {"name": "SidePanel", "components": [{"type": "Canvas", "camera": {"object": "UICamera"}, "planeDistance": 20,
                                          "sortingLayerName": "UI", "sortingOrder": 3}]},
    {"name": "Pause", "components": [{"type": "Canvas", "sortingOrder": 5}]}]})");
  auto roots = SceneReader::BuildScene(doc, "test.json", engine.Scenes().CreateScene("T"));
  Canvas* panel = roots.at(1)->GetComponent<Canvas>();
  Canvas* pause = roots.at(2)->GetComponent<Canvas>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->WorldCamera(), roots.at(0)->GetComponent<Camera>());
  EXPECT_FLOAT_EQ(panel->PlaneDistance(), 20);
  EXPECT_EQ(panel->SortingLayerName(), "UI");
  EXPECT_EQ(panel->SortingOrder(), 3);
  EXPECT_EQ(pause->WorldCamera(), nullptr) << "no camera: screen space, as before";
  EXPECT_EQ(pause->SortingLayerName(), "Default");

  auto bad = nlohmann::json::parse(R"({"objects": [{"name": "Plain"},
    {"name": "C", "components": [{"type": "Canvas", "camera": {"object": "Plain"}}]}]})");
  try {
    SceneReader::BuildScene(bad, "bad.json", engine.Scenes().CreateScene("B"));
    ADD_FAILURE() << "a camera reference to an object without a camera was accepted";
  } catch (const SceneFileError& e) {
    EXPECT_NE(std::string(e.what()).find("camera"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine::test
