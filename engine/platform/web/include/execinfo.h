/* <execinfo.h> for the web build: a page cannot walk its own native stack (the browser's console
   shows the stack of an error itself), so a captured trace is empty. */
#pragma once

static inline int backtrace(void** frames, int size) {
  (void)frames;
  (void)size;
  return 0;
}

static inline char** backtrace_symbols(void* const* frames, int count) {
  (void)frames;
  (void)count;
  return 0;
}
