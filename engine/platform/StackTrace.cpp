/*
 * Turns the calling thread's return addresses into text. CaptureStackTrace collects the frames
 * with backtrace, has the C library describe them, and passes each description through Readable,
 * which shortens and demangles it. A description that does not have the expected form is kept
 * rather than dropped.
 */
#include "engine/platform/StackTrace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace engine {
namespace {

// "module(_ZN6engine3Log5WriteE+0x1c) [0x...]" -> "module(engine::Log::Write(...)+0x1c)"
std::string Readable(const char* symbol) {
  std::string line(symbol);
  const size_t open = line.find('(');
  const size_t plus = line.find('+', open);
  const size_t bracket = line.find(" [");
  if (bracket != std::string::npos) line.erase(bracket);
  // The module's file name is enough; its folder only makes the line longer.
  const size_t slash = line.rfind('/', open == std::string::npos ? line.size() : open);
  // The search runs back from the parenthesis, so "/usr/lib/libfoo.so(bar+0x1c)" becomes
  // "libfoo.so(bar+0x1c)". The second pass finds no slash before the parenthesis and goes on.
  if (slash != std::string::npos) {
    line.erase(0, slash + 1);
    return Readable(line.c_str());
  }
  // A frame without a symbol name, such as "module(+0x1c)", has nothing to demangle.
  if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return line;
  const std::string mangled = line.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), std::free);
  if (status != 0 || !name) return line;
  return line.substr(0, open + 1) + name.get() + line.substr(plus);
}

}  // namespace

std::string CaptureStackTrace(int skip, int maxFrames) {
  // The extra slot is for this function's own frame: with skip 0 and maxFrames 16, 17 are captured
  // and the loop starts at 1.
  std::vector<void*> frames(static_cast<size_t>(maxFrames + skip + 1));
  const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
  // The strings lie in the same allocation as the array, so one free releases them all.
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames.data(), count), std::free);
  std::string out;
  if (!symbols) return out;
  for (int i = skip + 1; i < count; ++i) {
    if (!out.empty()) out += '\n';
    out += Readable(symbols.get()[i]);
  }
  return out;
}

}  // namespace engine
