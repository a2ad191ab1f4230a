#pragma once
// How the host process's allocator places large blocks.

// glibc's allocator takes a block of 128 KiB or more from the system and
// gives it back when it is freed, but raises that threshold each time such
// a block is freed: from then on large blocks (a range's numbers, a table
// of results) are cut from the heap, whose gaps keep the process's memory
// high long after the blocks are gone. Keeps the threshold where the
// allocator starts it, unless the user's environment sets it
// (MALLOC_MMAP_THRESHOLD_). A process-wide setting: the host makes it,
// never a library.
void keepLargeBlockThreshold();
