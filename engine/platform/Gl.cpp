#include "engine/platform/Gl.h"

#include <SDL2/SDL.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>

#if !defined(__EMSCRIPTEN__)
namespace engine::gl {
#define PLUMWICK_GL_DEFINE(type, name, need) type name = nullptr;
PLUMWICK_GL_ENTRY_POINTS(PLUMWICK_GL_DEFINE)
#undef PLUMWICK_GL_DEFINE
}  // namespace engine::gl
#endif

namespace engine {
namespace {

#if !defined(__EMSCRIPTEN__)
struct EntryPoint {
  const char* name;
  GlNeed need;
};

constexpr EntryPoint kEntryPoints[] = {
#define PLUMWICK_GL_ENTRY(type, name, need) {#name, GlNeed::need},
    PLUMWICK_GL_ENTRY_POINTS(PLUMWICK_GL_ENTRY)
#undef PLUMWICK_GL_ENTRY
};
#endif

}  // namespace

std::string LoadGl([[maybe_unused]] GlApi api, [[maybe_unused]] const GlLookup& lookup) {
#if defined(__EMSCRIPTEN__)
  return "";
#else
  // Everything is found first and set only then, so that a context that lacks one entry point
  // leaves those of the context before it as they were.
  std::array<void*, std::size(kEntryPoints)> found{};
  for (size_t i = 0; i < found.size(); ++i) {
    const EntryPoint& entry = kEntryPoints[i];
    if (entry.need == GlNeed::Desktop && api == GlApi::Es) continue;
    found[i] = lookup(entry.name);
    if (!found[i] && entry.need != GlNeed::Optional)
      return std::string("the ") + (api == GlApi::Es ? "OpenGL ES" : "OpenGL") + " driver has no entry point " +
             entry.name;
  }
  size_t next = 0;
#define PLUMWICK_GL_SET(type, name, need) gl::name = reinterpret_cast<type>(found[next++]);
  PLUMWICK_GL_ENTRY_POINTS(PLUMWICK_GL_SET)
#undef PLUMWICK_GL_SET
  return "";
#endif
}

std::string LoadGl(GlApi api) {
  return LoadGl(api, [](const char* name) { return SDL_GL_GetProcAddress(name); });
}

GlVersion ParseGlVersion(const char* versionString) {
  GlVersion version;
  if (!versionString) return version;
  const char* numbers = versionString;
  constexpr char kEsPrefix[] = "OpenGL ES";
  if (std::strncmp(versionString, kEsPrefix, sizeof kEsPrefix - 1) == 0) {
    version.es = true;
    numbers = std::strchr(versionString, ' ');  // past "OpenGL"
    numbers = numbers ? std::strchr(numbers + 1, ' ') : nullptr;  // past "ES" or "ES-CM"
    if (!numbers) return {};
  }
  if (std::sscanf(numbers, "%d.%d", &version.major, &version.minor) != 2 || version.major < 0 || version.minor < 0)
    return {};
  return version;
}

GlVersion CurrentGlVersion() {
#if !defined(__EMSCRIPTEN__)
  if (!gl::glGetString) return {};
#endif
  return ParseGlVersion(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

}  // namespace engine
