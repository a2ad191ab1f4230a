/*
 * Holds the settings of a nearest-neighbour search and the steps around the search itself.
 * Settings are validated when set and when read back from a document. The leave-one-out search
 * asks for one neighbour more than needed and removes the row itself, and votes then turns such a
 * list into weighted rows, applying the tie rule again for its own k.
 */
#include "platform/vexarosdk/NeighbourSearch.h"

#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <string>

namespace Vexaro::KNearestNeighbors {

void SearchSettings::setWeighting(WeightingScheme scheme) {
  // The number may come from a document, so it can match no enumerator; such a value falls out of
  // the switch and throws, leaving the old scheme in place.
  switch (scheme) {
    case WeightingScheme::Uniform:
    case WeightingScheme::InverseDistance:
      weighting = scheme;
      return;
  }
  throwBadModelInput("Unknown weighting scheme " + std::to_string(static_cast<int>(scheme)) + ".");
}

void SearchSettings::setNumNeighbors(int k) {
  if (k < 1) throwBadModelInput("The parameter \"numNeighbors\" must be at least 1.");
  numNeighbors = k;
}

void SearchSettings::write(web::json::value& document) const {
  document["numNeighbors"] = web::json::value::number(numNeighbors);
  document["includeTies"] = web::json::value::boolean(includeTies);
  document["stable"] = web::json::value::boolean(stable);
  document["weightingScheme"] = web::json::value::number(static_cast<int>(weighting));
}

void SearchSettings::read(const KelvoSettings& settings) {
  settings.readAtLeast(L"numNeighbors", 1, numNeighbors);
  settings.read(L"includeTies", includeTies);
  settings.read(L"stable", stable);
  // The scheme is read as a plain integer starting from the current one, and passes through the
  // setter so that an unknown number is refused.
  int scheme = static_cast<int>(weighting);
  settings.readWord(L"weightingScheme", scheme);
  setWeighting(static_cast<WeightingScheme>(scheme));
}

void requireNeighbourCount(int k, std::size_t rows) {
  if (k < 1 || static_cast<std::size_t>(k) > rows) {
    throwBadModelInput("numNeighbors must lie between 1 and the number of training rows.");
  }
}

std::vector<std::vector<Neighbour>> leaveOneOutNeighbours(const NumericRows& training,
                                                          const SearchSettings& settings) {
  if (training.rows < 2)
    throwBadModelInput("A leave-one-out search needs two training rows or more.");
  const auto k = static_cast<std::size_t>(settings.numNeighbors);
  // A row cannot be its own neighbour, so at most rows - 1 are available.
  if (k + 1 > training.rows)
    throwBadModelInput("A leave-one-out search needs more training rows than numNeighbors.");
  // Training rows are searched against themselves, and each one is at distance zero from itself;
  // the extra neighbour makes up for its removal.
  std::vector<std::vector<Neighbour>> lists =
      nearestNeighbours(training, training, k + 1, settings.includeTies, settings.stable);
  for (std::size_t row = 0; row < lists.size(); ++row) {
    std::vector<Neighbour>& list = lists[row];
    const auto self =
        std::find_if(list.begin(), list.end(), [row](const Neighbour& n) { return n.row == row; });
    // Among many duplicates a row may be missing from its own list. Then the last entry goes
    // instead, so the list still shrinks by one.
    list.erase(self != list.end() ? self : list.end() - 1);
  }
  return lists;
}

// Needs k of at least 1 and a non-empty list sorted by rising distance. With k = 2, ties included
// and distances 1, 2, 2, 3, three neighbours vote, weighted 1, 0.5 and 0.5 under inverse distance.
std::vector<Vote> votes(const std::vector<Neighbour>& neighbours, std::size_t k,
                        const SearchSettings& settings) {
  std::size_t count = std::min(k, neighbours.size());
  if (settings.includeTies) {
    while (count < neighbours.size() &&
           neighbours[count].distance == neighbours[count - 1].distance)
      ++count;
  }
  const bool inverse = settings.weighting == WeightingScheme::InverseDistance;
  // An exact match would divide by zero, so only the zero distances vote, each with weight 1:
  // distances 0, 0, 1 give two votes.
  const bool exact = inverse && neighbours.front().distance == 0.0;
  std::vector<Vote> result;
  for (std::size_t n = 0; n < count; ++n) {
    const Neighbour& neighbour = neighbours[n];
    if (exact && neighbour.distance > 0.0) break;
    result.push_back({neighbour.row, inverse && !exact ? 1.0 / neighbour.distance : 1.0});
  }
  return result;
}

}  // namespace Vexaro::KNearestNeighbors
