// Gl: the OpenGL the engine calls, and the loader that finds it in the current context.
//
// Notes
// - Desktop: every entry point below is a pointer, filled once a context is current by
//   `LoadGl` (the window does it after making its context). The types and enums are the system's
//   <GL/glcorearb.h>; only the functions the engine calls are declared, so a call outside this
//   list does not compile: add it to PLUMWICK_GL_ENTRY_POINTS (with its need) and it is loaded too.
// - The pointers live in engine::gl and are brought into the global namespace by name, so calls
//   read as plain GL (`glClear(...)`) while no exported symbol takes the name a GL library exports.
//   A file that includes this header must not include another GL header (<GL/gl.h>, SDL_opengl.h).
// - Browser (emscripten): the functions are WebGL 2's, linked directly through <GLES3/gl3.h>;
//   `LoadGl` has nothing to do there.
// - What a context offers is all that the engine needs of OpenGL 3.3 core and OpenGL ES 3.0 (the
//   subset both share) plus a few entry points of one of them, marked below.
#pragma once

#include <functional>
#include <string>

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

namespace engine {

// Which contexts need an entry point.
enum class GlNeed {
  Both,      // every context (OpenGL 3.3 core and OpenGL ES 3.0 have it)
  Desktop,   // desktop contexts; never looked up on ES
  Optional,  // used only where the context offers it: null where it is missing
};

enum class GlApi { Desktop, Es };

// Looks up one entry point by name; null when the context has none of that name.
using GlLookup = std::function<void*(const char* name)>;

// Fills every entry point a context of `api` needs through `lookup`. Returns "" when all were
// found; otherwise an error naming the first one missing, and no pointer has changed.
std::string LoadGl(GlApi api, const GlLookup& lookup);
// The same through SDL's lookup in the current context (nothing to do in the browser).
std::string LoadGl(GlApi api);

struct GlVersion {
  bool es = false;
  int major = 0, minor = 0;
  // 33 for 3.3: the form version checks compare with.
  int Number() const { return major * 10 + minor; }
};

// Reads a GL_VERSION string: "4.5 (Core Profile) Mesa 22.3.6" or "OpenGL ES 3.2 Mesa 22.3.6"
// (also "OpenGL ES-CM 1.1 ..." and a browser's "OpenGL ES 3.0 (WebGL 2.0 ...)"). Version 0.0
// for null or anything else.
GlVersion ParseGlVersion(const char* versionString);
// The current context's version; 0.0 when no entry points are loaded or no context is current.
GlVersion CurrentGlVersion();

}  // namespace engine

#if !defined(__EMSCRIPTEN__)

// F(type, name, need) for every entry point the engine calls.
#define PLUMWICK_GL_ENTRY_POINTS(F)                                           \
  F(PFNGLACTIVETEXTUREPROC, glActiveTexture, Both)                            \
  F(PFNGLATTACHSHADERPROC, glAttachShader, Both)                              \
  F(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation, Both)                  \
  F(PFNGLBINDBUFFERPROC, glBindBuffer, Both)                                  \
  F(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer, Both)                        \
  F(PFNGLBINDSAMPLERPROC, glBindSampler, Both)                                \
  F(PFNGLBINDTEXTUREPROC, glBindTexture, Both)                                \
  F(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray, Both)                        \
  F(PFNGLBLENDEQUATIONPROC, glBlendEquation, Both)                            \
  F(PFNGLBLENDEQUATIONSEPARATEPROC, glBlendEquationSeparate, Both)            \
  F(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate, Both)                    \
  F(PFNGLBUFFERDATAPROC, glBufferData, Both)                                  \
  F(PFNGLBUFFERSUBDATAPROC, glBufferSubData, Both)                            \
  F(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus, Both)          \
  F(PFNGLCLEARPROC, glClear, Both)                                            \
  F(PFNGLCLEARCOLORPROC, glClearColor, Both)                                  \
  F(PFNGLCLIENTWAITSYNCPROC, glClientWaitSync, Both)                          \
  F(PFNGLCOMPILESHADERPROC, glCompileShader, Both)                            \
  F(PFNGLCREATEPROGRAMPROC, glCreateProgram, Both)                            \
  F(PFNGLCREATESHADERPROC, glCreateShader, Both)                              \
  F(PFNGLDELETEBUFFERSPROC, glDeleteBuffers, Both)                            \
  F(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers, Both)                  \
  F(PFNGLDELETEPROGRAMPROC, glDeleteProgram, Both)                            \
  F(PFNGLDELETESHADERPROC, glDeleteShader, Both)                              \
  F(PFNGLDELETESYNCPROC, glDeleteSync, Both)                                  \
  F(PFNGLDELETETEXTURESPROC, glDeleteTextures, Both)                          \
  F(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays, Both)                  \
  F(PFNGLDETACHSHADERPROC, glDetachShader, Both)                              \
  F(PFNGLDISABLEPROC, glDisable, Both)                                        \
  F(PFNGLDRAWELEMENTSPROC, glDrawElements, Both)                              \
  F(PFNGLDRAWELEMENTSBASEVERTEXPROC, glDrawElementsBaseVertex, Optional)      \
  F(PFNGLENABLEPROC, glEnable, Both)                                          \
  F(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray, Both)        \
  F(PFNGLFENCESYNCPROC, glFenceSync, Both)                                    \
  F(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D, Both)              \
  F(PFNGLGENBUFFERSPROC, glGenBuffers, Both)                                  \
  F(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers, Both)                        \
  F(PFNGLGENTEXTURESPROC, glGenTextures, Both)                                \
  F(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays, Both)                        \
  F(PFNGLGETATTRIBLOCATIONPROC, glGetAttribLocation, Both)                    \
  F(PFNGLGETERRORPROC, glGetError, Both)                                      \
  F(PFNGLGETINTEGERVPROC, glGetIntegerv, Both)                                \
  F(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog, Both)                    \
  F(PFNGLGETPROGRAMIVPROC, glGetProgramiv, Both)                              \
  F(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog, Both)                      \
  F(PFNGLGETSHADERIVPROC, glGetShaderiv, Both)                                \
  F(PFNGLGETSTRINGPROC, glGetString, Both)                                    \
  F(PFNGLGETSTRINGIPROC, glGetStringi, Both)                                  \
  F(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation, Both)                  \
  F(PFNGLISENABLEDPROC, glIsEnabled, Both)                                    \
  F(PFNGLLINKPROGRAMPROC, glLinkProgram, Both)                                \
  F(PFNGLPIXELSTOREIPROC, glPixelStorei, Both)                                \
  F(PFNGLPOLYGONMODEPROC, glPolygonMode, Desktop)                             \
  F(PFNGLREADPIXELSPROC, glReadPixels, Both)                                  \
  F(PFNGLSCISSORPROC, glScissor, Both)                                        \
  F(PFNGLSHADERSOURCEPROC, glShaderSource, Both)                              \
  F(PFNGLTEXIMAGE2DPROC, glTexImage2D, Both)                                  \
  F(PFNGLTEXPARAMETERIPROC, glTexParameteri, Both)                            \
  F(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D, Both)                            \
  F(PFNGLUNIFORM1FPROC, glUniform1f, Both)                                    \
  F(PFNGLUNIFORM1IPROC, glUniform1i, Both)                                    \
  F(PFNGLUNIFORM4FPROC, glUniform4f, Both)                                    \
  F(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv, Both)                      \
  F(PFNGLUSEPROGRAMPROC, glUseProgram, Both)                                  \
  F(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer, Both)                \
  F(PFNGLVIEWPORTPROC, glViewport, Both)

namespace engine::gl {
#define PLUMWICK_GL_DECLARE(type, name, need) extern type name;
PLUMWICK_GL_ENTRY_POINTS(PLUMWICK_GL_DECLARE)
#undef PLUMWICK_GL_DECLARE
}  // namespace engine::gl

#define PLUMWICK_GL_USE(type, name, need) using engine::gl::name;
PLUMWICK_GL_ENTRY_POINTS(PLUMWICK_GL_USE)
#undef PLUMWICK_GL_USE

#endif  // !__EMSCRIPTEN__
