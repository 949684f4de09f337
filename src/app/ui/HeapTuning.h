#pragma once

// How the C library's allocator serves this program, set once at the start of main() before
// any thread exists. With glibc: blocks of 64 KiB and more (decoded thumbnails, map tiles,
// network buffers) are mapped on their own and so returned to the system when freed. Left to
// itself glibc raises that threshold each time such a block is freed, after which every
// picture comes from the heap, whose freed space fragments and is seldom returned; and every
// thread that decodes pictures gets an arena of its own that keeps what it freed. Elsewhere
// it does nothing.
namespace HeapTuning {
void apply();
}
