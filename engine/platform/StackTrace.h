// StackTrace: the calling thread's stack as text, one frame a line ("module(function+0x1c)"),
// with C++ names demangled where the module exports them.
#pragma once

#include <string>

namespace engine {

// Leaves out the `skip` innermost frames besides this function's own; at most `maxFrames` lines.
std::string CaptureStackTrace(int skip = 0, int maxFrames = 16);

}  // namespace engine
