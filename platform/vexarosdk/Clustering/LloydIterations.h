#pragma once
// Lloyd's k-means iterations in double precision: each step moves every
// centre to the mean of its rows, then gives each row the nearest centre.
// The distances of a block of rows to every centre come from one matrix
// product (|x|^2 - 2 x.c + |c|^2, BLAS), not one pair at a time.

#include "platform/vexarosdk/ModelData.h"

#include <vector>

namespace Vexaro::Clustering {

struct LloydFit {
  std::vector<int> labels;  // per row, the cluster from 0
  double withinSS = 0.0;    // the squared distances of the rows from their means
  // The fewest iteration limit that reaches the same centres (counting the
  // start's assignment and the first means as two, the least limit).
  int iterations = 2;
};

// From a first assignment of the rows to numClusters clusters (every label
// in [0, numClusters)), steps until the means stop moving or the iteration
// limit (at least 2) is reached. A cluster left empty takes the row
// farthest from the mean of the largest cluster.
LloydFit lloydIterations(const NumericRows& rows, std::vector<int> firstLabels, int numClusters,
                         int iterationLimit);

}  // namespace Vexaro::Clustering
