#pragma once
// The program's heap before the pages are built.

#include <cstddef>

// Grows the heap once by `bytes` in large pages and keeps it. Building the pages makes
// thousands of widgets, some 50 MB of small blocks; taken a 4 KB page at a time, every
// first touch of a page traps into the kernel, which on a virtual machine costs a good
// part of the start. Returns false (and changes nothing) where the system refuses.
bool Heap_Reserve(size_t bytes);
