#pragma once
// The nearest training rows of query rows (OpenCV's brute-force search,
// distances recomputed in double precision).

#include "platform/vexarosdk/ModelData.h"

#include <cstddef>
#include <vector>

namespace Vexaro {

struct Neighbour {
  std::size_t row;  // of the training rows
  double distance;  // Euclidean
};

// Per query row, its k nearest training rows, nearest first. includeTies
// adds every further training row exactly as near as the k-th. stable
// orders rows at equal distance by their position in the training rows;
// otherwise they keep the search's order. k must lie in [1, rows].
std::vector<std::vector<Neighbour>> nearestNeighbours(const NumericRows& training,
                                                      const NumericRows& query, std::size_t k,
                                                      bool includeTies, bool stable);

}  // namespace Vexaro
