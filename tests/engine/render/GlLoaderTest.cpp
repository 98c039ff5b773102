// The GL loader with a lookup of the test's own: a driver that lacks an entry point the context
// needs is an error naming it, and leaves the entry points as they were; the version string of
// each kind of driver is read right. (A real context's loading is what every GL test runs on.)
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/platform/Gl.h"

namespace engine::test {
namespace {

struct MissingCase {
  const char* what;
  GlApi api;
  std::set<std::string> missing;  // names the lookup finds nothing for
  std::string named;              // the one the error names
};

class GlLoaderMissing : public ::testing::TestWithParam<MissingCase> {};

TEST_P(GlLoaderMissing, FailsNamingTheFirstNeededEntryPointAndChangesNothing) {
  const MissingCase& c = GetParam();
  const auto viewport = gl::glViewport;
  const auto polygonMode = gl::glPolygonMode;
  const auto baseVertex = gl::glDrawElementsBaseVertex;
  static int anyFunction;  // what the lookup gives for every other name: never called
  std::vector<std::string> asked;
  const std::string error = LoadGl(c.api, [&](const char* name) -> void* {
    asked.emplace_back(name);
    return c.missing.count(name) ? nullptr : &anyFunction;
  });

  EXPECT_NE(error.find("no entry point " + c.named), std::string::npos) << error;
  EXPECT_EQ(error.find("OpenGL ES") != std::string::npos, c.api == GlApi::Es) << error;
  for (const std::string& other : c.missing) {
    if (other == c.named) continue;
    EXPECT_EQ(error.find(other), std::string::npos) << error;
  }
  EXPECT_EQ(asked.back(), c.named) << "the lookup goes on after the first missing entry point";
  EXPECT_EQ(gl::glViewport, viewport);
  EXPECT_EQ(gl::glPolygonMode, polygonMode);
  EXPECT_EQ(gl::glDrawElementsBaseVertex, baseVertex);
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, GlLoaderMissing,
    ::testing::Values(
        MissingCase{"OneOnBoth", GlApi::Desktop, {"glFenceSync"}, "glFenceSync"},
        MissingCase{"OneOnBothEs", GlApi::Es, {"glFenceSync"}, "glFenceSync"},
        MissingCase{"DesktopOnly", GlApi::Desktop, {"glPolygonMode"}, "glPolygonMode"},
        // ES never asks for the desktop's polygon mode, and an optional one is no error.
        MissingCase{"EsSkipsDesktopAndOptional", GlApi::Es, {"glPolygonMode", "glDrawElementsBaseVertex", "glViewport"},
                    "glViewport"},
        MissingCase{"DesktopSkipsOptional", GlApi::Desktop, {"glDrawElementsBaseVertex", "glViewport"}, "glViewport"},
        MissingCase{"TheFirstOfTwo", GlApi::Desktop, {"glViewport", "glBindVertexArray"}, "glBindVertexArray"}),
    [](const auto& info) { return std::string(info.param.what); });

struct VersionCase {
  const char* text;
  GlVersion expected;
};

TEST(GlVersion, ReadsEachKindOfVersionString) {
  const VersionCase cases[] = {
      {"4.5 (Core Profile) Mesa 22.3.6", {false, 4, 5}},
      {"3.3.0 NVIDIA 535.104.05", {false, 3, 3}},
      {"OpenGL ES 3.2 Mesa 22.3.6", {true, 3, 2}},
      {"OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))", {true, 3, 0}},
      {"OpenGL ES-CM 1.1 Mesa 22.3.6", {true, 1, 1}},
      {"", {}},
      {"OpenGL ES", {}},
      {"OpenGL ES 3", {}},
      {"Mesa 4.5", {}},
      {nullptr, {}},
  };
  for (const VersionCase& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(null)");
    const GlVersion v = ParseGlVersion(c.text);
    EXPECT_EQ(v.es, c.expected.es);
    EXPECT_EQ(v.major, c.expected.major);
    EXPECT_EQ(v.minor, c.expected.minor);
  }
  EXPECT_EQ(ParseGlVersion("4.5 (Core Profile)").Number(), 45);
}

}  // namespace
}  // namespace engine::test
