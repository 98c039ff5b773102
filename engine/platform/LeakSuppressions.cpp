// Leak-checker suppressions for the sanitizer build (the game and its tests): fontconfig, LLVM (behind Mesa's
// software GL) and D-Bus (which SDL's X11 driver starts) keep small allocations for the life of
// the process. Only allocations whose stack passes through these libraries are suppressed; a leak
// in our own code is still reported.
// Mesa's driver frames cannot be named this way (the driver is unloaded before the check), so
// the engine pauses the checker around its few calls into the driver (see LeakCheckPause.h).
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n"
         "leak:libLLVM\n"
         "leak:libdbus\n";
}
#endif
