// LeakCheckPause: while one is alive, the sanitizer build's leak checker ignores new allocations.
//
// Notes
// - Only for calls into graphics drivers that keep allocations for the life of the process
//   (Mesa keeps some per context and per compiled program) and that the checker cannot attribute
//   once the driver is unloaded. Our own allocations must never be made under a pause.
// - Compiles to nothing without AddressSanitizer.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

class LeakCheckPause {
 public:
#if defined(__SANITIZE_ADDRESS__)
  LeakCheckPause() { __lsan_disable(); }
  ~LeakCheckPause() { __lsan_enable(); }
#else
  // User-provided, so that a pause in a block is not an "unused variable".
  LeakCheckPause() {}
  ~LeakCheckPause() {}
#endif
  LeakCheckPause(const LeakCheckPause&) = delete;
  LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

}  // namespace engine
