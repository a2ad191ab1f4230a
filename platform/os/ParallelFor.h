#pragma once
// The task-parallel loop over a half-open range of indices, on oneTBB's
// worker threads with the automatic partitioner. It returns when every
// index is done; an empty range runs nothing and a range of one index runs
// on the calling thread.

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <cstdint>

namespace kelvo {

template <class Body>
void parallelFor(std::int32_t first, std::int32_t last, const Body& body) {
  if (first >= last) return;
  if (last - first == 1) {
    body(first);
    return;
  }
  tbb::parallel_for(
      tbb::blocked_range<std::int32_t>(first, last),
      [&body](const tbb::blocked_range<std::int32_t>& rows) {
        for (std::int32_t i = rows.begin(); i != rows.end(); ++i) body(i);
      },
      tbb::auto_partitioner());
}

}  // namespace kelvo
