#pragma once
// Freed memory kept in the process.
//
// A large job is opened, calculated, saved and printed again and again, and
// each command builds and frees a few tens of megabytes (the rows read, the
// document, the file's bytes, the PDF engine's 10 MB page buffers). Handed
// back to the system at once, as the C library does by default, that memory
// comes back page by page, zeroed, on the next use, which then spends more
// time in page faults than in its own work. The freed memory stays with the
// process instead (up to 64 MB of it), and blocks below 32 MB come from the
// heap, where they can be used again. Set once; later calls do nothing.
#if defined(__GLIBC__)
#include <malloc.h>
#endif

inline void KeepFreedMemory() {
#if defined(__GLIBC__)
  static const bool kept = [] {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    return true;
  }();
  (void)kept;
#endif
}
