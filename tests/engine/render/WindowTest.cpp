// The window and its GL context with no display (the offscreen driver), and screenshots.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>

#include "RenderTestSupport.h"
#include "tests/FreshProcess.h"
#include "engine/render/Screenshot.h"
#include "tests/engine/services/TempFolder.h"

namespace engine::test {
namespace {

TEST_P(GlTest, HiddenContextHasTheRequestedProfileAndSize) {
  EXPECT_EQ(_window->Profile(), GetParam() == Backend::Es ? GlProfile::Es30 : GlProfile::Core33);
  EXPECT_EQ(_window->DrawableSize(), (IntSize{64, 64}));
  EXPECT_NE(_window->ContextDescription().find(GetParam() == Backend::Es ? "ES" : "core"), std::string::npos);
  EXPECT_EQ(Device().BackendName(), GetParam() == Backend::Es ? "OpenGL ES 3.0" : "OpenGL 3.3 core");
}

TEST_P(GlTest, ResizeIsReportedOnceWithTheNewDrawableSize) {
  SDL_SetWindowSize(_window->Handle(), 100, 50);
  int resizes = 0;
  SDL_Event e;
  while (SDL_PollEvent(&e)) resizes += _window->HandleEvent(e);
  EXPECT_EQ(resizes, 1);
  EXPECT_EQ(_window->DrawableSize(), (IntSize{100, 50}));
}

TEST_P(GlTest, EveryBuiltInShaderCompilesAndLinks) {
  for (const std::string& name : Shader::Names()) {
    SCOPED_TRACE(name);
    // ProgramFor builds the program on this device, so a compile or link error would surface here
    // as an exception; the trace above adds the shader's name to the failure.
    EXPECT_NO_THROW(EXPECT_TRUE(Shader::Find(name)->ProgramFor(Device())));
  }
}

TEST_P(GlTest, BrokenShaderSourceIsAnErrorNamingTheShader) {
  ShaderProgramDesc broken;
  broken.name = "Test/Broken";
  // Only the fragment stage is nonsense, so the message has to name that stage as well as the
  // shader.
  broken.vertexSource = "void main() { gl_Position = vec4(0.0); }";
  broken.fragmentSource = "this is not GLSL";
  try {
    Device().CreateProgram(broken);
    FAIL() << "no error";
  } catch (const GpuError& e) {
    EXPECT_NE(std::string(e.what()).find("Test/Broken"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("fragment"), std::string::npos);
  }
}

TEST_P(GlTest, ScreenshotWritesTheFrameAsAPngWithTheTopRowFirst) {
  IntSize size = _window->DrawableSize();
  Renderer().SetScreenSize(size.width, size.height);
  Renderer().Begin(nullptr);
  Renderer().Clear(Color(0, 0, 1, 1));
  Renderer().SetViewProjection(OrthographicViewProjection(Vector3{0, 0, -10}, 1, 1));
  Quad bottomLeft = Quad::FromRect({-1, -1, 1, 1});
  bottomLeft.color = Color(1, 0, 0, 1);
  Renderer().Submit(bottomLeft);
  Renderer().End();
  testing_support::TempFolder folder;
  const auto path = folder.Path() / "shot" / "frame.png";
  SaveScreenshot(Device(), size.width, size.height, path);
  Image shot = Image::LoadPng(path);
  ASSERT_EQ(shot.Width(), size.width);
  EXPECT_TRUE(PixelNear(shot, 0, 0, {255, 0, 0, 255}));
  EXPECT_TRUE(PixelNear(shot, size.width - 1, size.height - 1, {0, 0, 255, 255}));
  EXPECT_TRUE(PixelNear(shot, 0, size.height - 1, {0, 0, 255, 255}));
}

INSTANTIATE_TEST_SUITE_P(Gl, GlTest, PLUMWICK_GL_BACKENDS);

TEST(WindowTest, NoGlContextIsAClearErrorWithSdlsMessage) {
  // SDL picks its video driver once for the process, and earlier tests started the offscreen one.
  plumwick_test::ExpectInFreshProcess([]() -> std::string {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    try {
      Window::CreateHiddenContext();
      return "a GL context on the dummy driver";
    } catch (const WindowError& e) {
      const std::string message = e.what();
      if (message.find("OpenGL") == std::string::npos || message.find("dummy") == std::string::npos)
        return "the error names neither OpenGL nor the driver: " + message;
    }
    return "";
  });
}

TEST(ScreenshotTest, RequestIsParsedFromFileAtFrame) {
  struct Case {
    const char* argument;
    bool valid;
    const char* file;
    int frame;
  };
  const Case cases[] = {
      {"shot.png@120", true, "shot.png", 120},
      {"out/a@b.png@0", true, "out/a@b.png", 0},
      {"shot.png", false, "", 0},
      {"shot.png@", false, "", 0},
      {"@5", false, "", 0},
      {"shot.png@-1", false, "", 0},
      {"shot.png@12x", false, "", 0},
  };
  for (const Case& c : cases) {
    auto r = ParseScreenshotRequest(c.argument);
    ASSERT_EQ(r.has_value(), c.valid) << c.argument;
    if (!r) continue;
    EXPECT_EQ(r->file, c.file);
    EXPECT_EQ(r->frame, c.frame);
  }
}

}  // namespace
}  // namespace engine::test
