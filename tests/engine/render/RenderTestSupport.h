// Shared pieces of the rendering tests: a GPU fixture that runs each test on the null device,
// on OpenGL 3.3 core and on OpenGL ES 3.0 (hidden offscreen window), and pixel comparisons.
//
// A GL test FAILS when no GL context can be made, unless PLUMWICK_NO_GL=1 is set, which skips it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/Projection.h"
#include "engine/render/QuadRenderer.h"
#include "engine/render/gpu/NullGpuDevice.h"
#include "engine/render/gpu/OpenGlDevice.h"

namespace engine::test {

enum class Backend { Null, Core, Es };

inline const char* NameOf(Backend backend) {
  switch (backend) {
    case Backend::Null: return "Null";
    case Backend::Core: return "GL33Core";
    case Backend::Es: return "GLES30";
  }
  return "?";
}
inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) { return NameOf(info.param); }
inline void PrintTo(Backend backend, std::ostream* os) { *os << NameOf(backend); }

inline bool GlMayBeMissing() {
  const char* v = std::getenv("PLUMWICK_NO_GL");
  return v && std::strcmp(v, "1") == 0;
}

// Opens the device for `backend` into `window`/`device`; returns an error text or "".
inline std::string OpenBackend(Backend backend, std::unique_ptr<Window>& window, std::unique_ptr<GpuDevice>& device) {
  if (backend == Backend::Null) {
    device = CreateNullGpuDevice();
    return {};
  }
  try {
    window = Window::CreateHiddenContext(backend == Backend::Es ? GlProfile::Es30 : GlProfile::Core33);
    device = CreateOpenGlDevice();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

// Runs a test once per backend; GL backends need a context (see the banner).
class GpuTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    std::string error = OpenBackend(GetParam(), _window, _device);
    if (!error.empty()) {
      if (GlMayBeMissing()) GTEST_SKIP() << "no GL (PLUMWICK_NO_GL=1): " << error;
      FAIL() << "cannot create a GL context: " << error;
    }
    _renderer = std::make_unique<QuadRenderer>(*_device);
  }
  void TearDown() override {
    if (auto* gl = dynamic_cast<OpenGlDevice*>(_device.get())) {
      EXPECT_EQ(gl->TakeErrors(), "");
    }
    _renderer.reset();
    _device.reset();
    _window.reset();
  }
  bool IsGl() const { return GetParam() != Backend::Null; }
  GpuDevice& Device() { return *_device; }
  QuadRenderer& Renderer() { return *_renderer; }

  // A camera whose view is exactly `pixels` x `pixels` world units centred on the origin, so that
  // on a render texture of that size one world unit is one pixel.
  static Matrix4x4 PixelCamera(int pixels) {
    return OrthographicViewProjection(Vector3{0, 0, -10}, pixels / 2.0f, 1.0f);
  }
  // A quad covering the whole view of PixelCamera(pixels).
  static Quad FullView(int pixels) {
    float h = pixels / 2.0f;
    return Quad::FromRect({-h, -h, 2 * h, 2 * h});
  }

  std::unique_ptr<Window> _window;
  std::unique_ptr<GpuDevice> _device;
  std::unique_ptr<QuadRenderer> _renderer;
};

class GlTest : public GpuTest {};

#define PLUMWICK_ALL_BACKENDS ::testing::Values(Backend::Null, Backend::Core, Backend::Es), BackendName
#define PLUMWICK_GL_BACKENDS ::testing::Values(Backend::Core, Backend::Es), BackendName

inline ::testing::AssertionResult PixelNear(const Image& image, int x, int y, Color32 expected, int tolerance = 2) {
  if (x < 0 || y < 0 || x >= image.Width() || y >= image.Height())
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is outside the image";
  Color32 got = image.At(x, y);
  auto off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
  if (off(got.r, expected.r) || off(got.g, expected.g) || off(got.b, expected.b) || off(got.a, expected.a))
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << int(got.r) << ", "
                                         << int(got.g) << ", " << int(got.b) << ", " << int(got.a) << "), expected ("
                                         << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b)
                                         << ", " << int(expected.a) << ") within " << tolerance;
  return ::testing::AssertionSuccess();
}

}  // namespace engine::test
