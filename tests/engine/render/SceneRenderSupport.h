// Shared pieces of the scene-rendering tests: an engine with a render system on each backend,
// solid-colour sprites made in code, a camera looking at the origin, a temporary content root for
// pictures and sprite settings, and a guard that restores the screen size.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::test {

// Restores the screen size when it goes.
struct ScreenSizeGuard {
  int width = Screen::Width(), height = Screen::Height();
  ~ScreenSizeGuard() { Screen::SetSize(width, height); }
};

// A content root searched before the others while it lives.
class TempContentRoot {
 public:
  TempContentRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "plumwick-render-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    _root = pattern;
    _previous = Application::ContentRoots();
    std::vector<std::filesystem::path> roots{_root};
    roots.insert(roots.end(), _previous.begin(), _previous.end());
    Application::SetContentRoots(roots);
  }
  ~TempContentRoot() {
    Application::SetContentRoots(_previous);
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
  }
  TempContentRoot(const TempContentRoot&) = delete;
  TempContentRoot& operator=(const TempContentRoot&) = delete;

  // Writes resources/<relative> (the extension included).
  void Write(const std::string& relative, const std::string& text) const {
    auto file = _root / "resources" / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  void WritePng(const std::string& resourcePath, const Image& image) const {
    image.SavePng(_root / "resources" / (resourcePath + ".png"));
  }

 private:
  std::filesystem::path _root;
  std::vector<std::filesystem::path> _previous;
};

// A GPU test with an engine whose render system draws on the test's device.
class SceneRenderTest : public GpuTest {
 protected:
  void SetUp() override {
    GpuTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    _engine = std::make_unique<Engine>();
    _system = &RenderSystem::Install(Device());
  }
  void TearDown() override {
    _engine.reset();
    GpuTest::TearDown();
  }

  Engine& TheEngine() { return *_engine; }
  RenderSystem& System() { return *_system; }

  // A texture of one colour, owned by the test.
  Texture* SolidTexture(Color32 color, int size = 4) {
    _textures.push_back(std::make_unique<Texture>(size, size, color));
    return _textures.back().get();
  }
  // A sprite of one colour, `units` world units square (owned by the test).
  Sprite* SolidSprite(Color32 color, float units = 1) {
    Texture* t = SolidTexture(color);
    _sprites.push_back(Sprite::Create(t, {}, {0.5f, 0.5f}, t->Width() / units));
    return _sprites.back().get();
  }
  // An object with a sprite renderer at `position`.
  SpriteRenderer* SpriteAt(const std::string& name, Color32 color, Vector3 position, float units = 1) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform().SetPosition(position);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->SetSprite(SolidSprite(color, units));
    return r;
  }
  // A camera at (x, y, -10) showing `height` world units top to bottom.
  Camera* CameraAt(Vector2 xy, float height, const std::string& name = "Camera") {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform().SetPosition({xy.x, xy.y, -10});
    auto* c = o->AddComponent<Camera>();
    c->SetOrthographicSize(height / 2);
    return c;
  }

 private:
  std::unique_ptr<Engine> _engine;
  RenderSystem* _system = nullptr;
  std::vector<std::unique_ptr<Texture>> _textures;
  std::vector<std::unique_ptr<Sprite>> _sprites;
};

}  // namespace engine::test
