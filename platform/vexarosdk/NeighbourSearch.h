#pragma once
// The nearest training rows of query rows (OpenCV's brute-force search,
// distances recomputed in double precision), the search settings that the
// nearest-neighbour estimators and models share, and the neighbours that
// take part in a vote.

#include "platform/vexarosdk/ModelData.h"

#include <cpprest/json.h>

#include <cstddef>
#include <vector>

namespace Vexaro {

class KelvoSettings;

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

namespace KNearestNeighbors {

enum class WeightingScheme { Uniform = 0, InverseDistance = 1 };

struct SearchSettings {
  int numNeighbors = 5;
  bool includeTies = false;
  bool stable = true;
  WeightingScheme weighting = WeightingScheme::Uniform;

  // A scheme outside the enumeration throws.
  void setWeighting(WeightingScheme scheme);
  // numNeighbors at least 1.
  void setNumNeighbors(int k);
  // Writes and reads "numNeighbors", "includeTies", "stable" and
  // "weightingScheme"; a bad value read throws.
  void write(web::json::value& document) const;
  void read(const KelvoSettings& settings);
};

// k must lie in [1, rows].
void requireNeighbourCount(int k, std::size_t rows);

// Per training row its k nearest other training rows (leave-one-out): a
// row leaves out its own entry, else (a duplicate row came first) the
// farthest one. Needs more training rows than k.
std::vector<std::vector<Neighbour>> leaveOneOutNeighbours(const NumericRows& training,
                                                          const SearchSettings& settings);

struct Vote {
  std::size_t row;  // of the training rows
  double weight;
};

// The neighbours (nearest first) that vote with k of them: the first k,
// and their ties when ties are included. Each weighs 1, or the inverse of
// its distance under inverse weighting, where rows at distance 0 then
// take all the vote.
std::vector<Vote> votes(const std::vector<Neighbour>& neighbours, std::size_t k,
                        const SearchSettings& settings);

}  // namespace KNearestNeighbors

}  // namespace Vexaro
