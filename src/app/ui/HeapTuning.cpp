#include "ui/HeapTuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void HeapTuning::apply()
{
#if defined(__GLIBC__)
    // Measured with bench/gallery: 34 pages of thumbnails scrolled through hold some 30 MB
    // less, and the growth from page 10 on is a third of what it was.
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    mallopt(M_ARENA_MAX, 2);
#endif
}
