// The GL header of the page: WebGL2 through emscripten's OpenGL ES 3.0 functions, with the two
// questions the engine asks the desktop's GL loader answered for a page (a WebGL2 context is
// always OpenGL ES 3.0). Only the web build puts this folder on the include path.
#pragma once

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
