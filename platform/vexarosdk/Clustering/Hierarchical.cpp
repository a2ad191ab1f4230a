/*
 * Turns a frame into a merge tree and cuts that tree into clusters. A fit checks the cluster
 * count, builds a full n x n dissimilarity matrix and reduces it to a list of n - 1 merges, by one
 * of two searches that share the same merging state. The model keeps this list, in which a merge
 * refers to earlier ones by number, so the order of the list must match the numbering. Changing
 * the number of clusters replays a prefix of the list and needs no new fit.
 */
#include "platform/vexarosdk/Clustering/Hierarchical.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/FitSteps.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace Vexaro::Clustering::Hierarchical {
namespace {

// In the order of LinkageType, as the settings number them.
constexpr LinkageType kLinkageTypes[] = {LinkageType::Single,   LinkageType::Complete,
                                         LinkageType::Average,  LinkageType::Ward,
                                         LinkageType::Centroid, LinkageType::Median,
                                         LinkageType::McQuitty};

// The linkages whose update works on squared dissimilarities.
bool squaresDissimilarities(LinkageType linkage) {
  // Both the filling of the matrix and the heights recorded by join ask this, so a linkage added
  // here is squared on the way in and rooted on the way out.
  return linkage == LinkageType::Ward || linkage == LinkageType::Centroid ||
         linkage == LinkageType::Median;
}

// The Lance-Williams update of the dissimilarity between cluster k and the
// union of i and j. Ward, centroid and median work on squared distances.
double lanceWilliams(LinkageType linkage, double dki, double dkj, double dij, double ni, double nj,
                     double nk) {
  // For single points at 0, 2 and 5, joining the first two gives dki = 25, dkj = 9 and dij = 4 in
  // squares. Ward then yields (2 * 25 + 2 * 9 - 4) / 3 = 21.33, and centroid yields 34 / 2 - 4 / 4
  // = 16, the squared distance from 5 to the mean 1.
  switch (linkage) {
    case LinkageType::Single: return std::min(dki, dkj);
    case LinkageType::Complete: return std::max(dki, dkj);
    case LinkageType::Average: return (ni * dki + nj * dkj) / (ni + nj);
    case LinkageType::Ward: return ((ni + nk) * dki + (nj + nk) * dkj - nk * dij) / (ni + nj + nk);
    case LinkageType::Centroid:
      return (ni * dki + nj * dkj) / (ni + nj) - ni * nj * dij / ((ni + nj) * (ni + nj));
    // Sizes play no part here: the two parts weigh the same however many points each holds.
    case LinkageType::Median: return (dki + dkj) / 2.0 - dij / 4.0;
    case LinkageType::McQuitty: return (dki + dkj) / 2.0;
  }
  // Every enumerator returns above; this serves a value outside the enumeration.
  return dki;
}

// The dissimilarity of two points by the measure.
double pointDissimilarity(const std::vector<double>& a, const std::vector<double>& b,
                          Measure measure) {
  if (measure == Measure::Euclidean) return std::sqrt(squaredDistance(a, b));
  // The other two measures look only at whether a value is zero. Rows (1, 0, 2, 0) and (3, 4, 0,
  // 0) differ in 2 columns and have a non-zero value in 3, so Jaccard gives 2/3 and matching 2/4.
  std::size_t differing = 0;
  std::size_t either = 0;
  for (std::size_t c = 0; c < a.size(); ++c) {
    const bool inA = a[c] != 0.0;
    const bool inB = b[c] != 0.0;
    differing += inA != inB;
    either += inA || inB;
  }
  const std::size_t total = measure == Measure::Jaccard ? either : a.size();
  // Two rows of zeros leave Jaccard with no columns to count; they are taken as identical, which
  // avoids 0/0.
  return total == 0 ? 0.0 : static_cast<double>(differing) / static_cast<double>(total);
}

// The n x n dissimilarities of the rows (squared for the linkages that
// work on squares): measured between points, or the given matrix checked.
std::vector<double> dissimilarities(const Points& points, Measure measure, InputType input,
                                    LinkageType linkage) {
  const std::size_t n = points.size();
  std::vector<double> matrix(n * n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    stopFitIfRequested();
    // The width is checked before the row is read. The symmetry test below reads points[j][i] only
    // for j < i, a row that has already passed this check.
    if (input == DistanceMatrix && points[i].size() != n)
      throwBadModelInput("A dissimilarity matrix needs as many columns as rows.");
    for (std::size_t j = 0; j < n; ++j) {
      const double d = input == DistanceMatrix ? points[i][j] : pointDissimilarity(points[i], points[j], measure);
      // Writing !(d >= 0.0) also rejects NaN, which d < 0.0 would let through. Symmetry is tested
      // by exact equality, once per pair, when the later of the two rows is reached.
      if (input == DistanceMatrix && (!(d >= 0.0) || !std::isfinite(d) || (i == j && d != 0.0) ||
                                      (j < i && d != points[j][i]))) {
        throwBadModelInput(
            "A dissimilarity matrix must be symmetric, with a zero diagonal and finite values of "
            "at least 0.");
      }
      matrix[i * n + j] = squaresDissimilarities(linkage) ? d * d : d;
    }
  }
  return matrix;
}

// The clusters while they merge: n slots, each active slot a cluster with
// its dissimilarities to the others, its size and its merging-history
// number.
struct MergingClusters {
  MergingClusters(std::vector<double> matrix, std::size_t count, LinkageType how)
      : dissimilarity(std::move(matrix)), n(count), linkage(how), sizes(count, 1.0),
        label(count), active(count, true) {
    // A slot starts as the point of the same number, so labels below n mean points.
    std::iota(label.begin(), label.end(), 0);
  }

  // Records the merge of slots i < j at dissimilarity best, updates the
  // dissimilarities of the union (kept in slot i) and retires slot j.
  void join(std::size_t i, std::size_t j, double best) {
    // The merge is recorded first, while the labels still name the two parts. The squared updates
    // subtract terms and can fall below 0, so best is clamped to keep the root from giving NaN.
    merges.push_back({std::min(label[i], label[j]), std::max(label[i], label[j]),
                      squaresDissimilarities(linkage) ? std::sqrt(std::max(best, 0.0)) : best});
    for (std::size_t k = 0; k < n; ++k) {
      if (!active[k] || k == i || k == j) continue;
      // The formula needs the sizes of the parts before the union, which is why sizes[i] grows
      // only after this loop.
      const double updated =
          lanceWilliams(linkage, dissimilarity[k * n + i], dissimilarity[k * n + j], best, sizes[i],
                        sizes[j], sizes[k]);
      // Both mirrored cells are written, because one search reads whole rows and the other only
      // the upper triangle.
      dissimilarity[k * n + i] = dissimilarity[i * n + k] = updated;
    }
    active[j] = false;
    sizes[i] += sizes[j];
    // The list already holds this merge, so its index is size - 1: with 4 points the first union
    // becomes cluster 4, the next 5.
    label[i] = static_cast<int>(n + merges.size() - 1);
  }

  std::vector<double> dissimilarity;
  std::size_t n;
  LinkageType linkage;
  std::vector<double> sizes;
  std::vector<int> label;
  std::vector<bool> active;
  std::vector<Merge> merges;
};

// The merges of the nearest-neighbour chain, in the order found.
std::vector<Merge> chainMerges(std::vector<double> matrix, std::size_t n, LinkageType linkage) {
  MergingClusters clusters(std::move(matrix), n, linkage);
  // References, not copies: the search must see the updates that join makes.
  const std::vector<double>& dissimilarity = clusters.dissimilarity;
  const std::vector<bool>& active = clusters.active;
  std::vector<std::size_t> chain;
  for (std::size_t remaining = n; remaining > 1;) {
    fitStep("merge", n - remaining, n - 1);
    // The chain runs dry at the start and whenever a merge uses up its last two links. At least
    // two slots are active here, so the search finds one.
    if (chain.empty()) {
      chain.push_back(
          static_cast<std::size_t>(std::find(active.begin(), active.end(), true) - active.begin()));
    }
    const std::size_t top = chain.back();
    // The value n, which is no slot, stands for a chain with a single link.
    const std::size_t previous = chain.size() > 1 ? chain[chain.size() - 2] : n;
    // The nearest active slot; the previous link wins ties so the chain ends.
    std::size_t nearest = previous;
    double best =
        previous < n ? dissimilarity[top * n + previous] : std::numeric_limits<double>::infinity();
    for (std::size_t other = 0; other < n; ++other) {
      if (!active[other] || other == top) continue;
      // Strictly less, so an equally near slot never displaces the previous link; among the other
      // slots the lowest number wins a tie.
      if (dissimilarity[top * n + other] < best) {
        best = dissimilarity[top * n + other];
        nearest = other;
      }
    }
    if (nearest != previous) {
      chain.push_back(nearest);
      continue;
    }
    // The last two links are each other's nearest and leave the chain together. The links before
    // them stay valid, because under a reducible linkage the union is no nearer to them than the
    // nearer of its parts was.
    chain.pop_back();
    chain.pop_back();
    // join keeps the lower slot and retires the higher, so the pair is put in order first.
    clusters.join(std::min(top, nearest), std::max(top, nearest), best);
    --remaining;
  }
  return clusters.merges;
}

// The merges of the closest pair of all at each step, in the order made:
// for the linkages whose heights may fall (centroid, median), where the
// chain's shortcut does not hold and sorting by height would put a merge
// before the merges of its parts.
std::vector<Merge> closestPairMerges(std::vector<double> matrix, std::size_t n,
                                     LinkageType linkage) {
  // Each step scans all active pairs again, so the total work grows with the cube of n. The strict
  // comparison gives ties to the first pair in slot order.
  MergingClusters clusters(std::move(matrix), n, linkage);
  const std::vector<double>& dissimilarity = clusters.dissimilarity;
  const std::vector<bool>& active = clusters.active;
  for (std::size_t step = 1; step < n; ++step) {
    std::size_t i = n, j = n;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t a = 0; a < n; ++a) {
      if (!active[a]) continue;
      for (std::size_t b = a + 1; b < n; ++b) {
        if (active[b] && dissimilarity[a * n + b] < best) {
          best = dissimilarity[a * n + b];
          i = a;
          j = b;
        }
      }
    }
    clusters.join(i, j, best);
  }
  return clusters.merges;
}

// Merges sorted by height, renumbered so that a merged cluster's number is
// n + its position in the sorted list.
std::vector<Merge> sortedMerges(std::vector<Merge> found, std::size_t n) {
  std::vector<std::size_t> order(found.size());
  std::iota(order.begin(), order.end(), 0);
  // Stability matters: of merges at equal height, the one found first stays first, so a cluster is
  // still formed before the merge that uses it.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return found[a].height < found[b].height; });
  // With 4 points, say the chain finds {0,1} at 1, {2,3} at 0.5, then {4,5}. Sorting puts {2,3}
  // first, so old cluster 5 becomes 4 and old 4 becomes 5; points keep their numbers.
  std::vector<int> renamed(found.size());
  for (std::size_t position = 0; position < order.size(); ++position) {
    renamed[order[position]] = static_cast<int>(n + position);
  }
  const auto rename = [&](int cluster) {
    return cluster < static_cast<int>(n) ? cluster : renamed[static_cast<std::size_t>(cluster) - n];
  };
  std::vector<Merge> sorted;
  for (std::size_t index : order) {
    const int a = rename(found[index].first);
    const int b = rename(found[index].second);
    sorted.push_back({std::min(a, b), std::max(a, b), found[index].height});
  }
  return sorted;
}

// The clusters left after the first n - count merges, numbered by first
// appearance.
std::vector<int> cutMerges(const std::vector<Merge>& merges, std::size_t n, int count) {
  // A union-find forest with one node per point and one per merge; a node that is its own parent
  // is a root.
  std::vector<int> root(n + merges.size());
  std::iota(root.begin(), root.end(), 0);
  const auto find = [&](int cluster) {
    while (root[cluster] != cluster) cluster = root[cluster] = root[root[cluster]];
    return cluster;
  };
  // Each merge lowers the number of clusters by one. The caller must ensure 1 <= count <= n, or
  // the subtraction would wrap or run past the list.
  const std::size_t applied = n - static_cast<std::size_t>(count);
  for (std::size_t m = 0; m < applied; ++m) {
    const int merged = static_cast<int>(n + m);
    // The merge's own node becomes the parent, so that later merges find the union under its
    // number. Cutting {2,3}, {0,1}, {4,5} at 2 clusters applies two merges; the points get roots
    // 5, 5, 4, 4 and so numbers 1, 1, 2, 2.
    root[find(merges[m].first)] = merged;
    root[find(merges[m].second)] = merged;
  }
  std::vector<int> clusters(n);
  for (std::size_t i = 0; i < n; ++i) clusters[i] = find(static_cast<int>(i));
  return numberedByFirstAppearance(clusters);
}

}  // namespace

Model::Model(StringVector colNames, Points points, std::vector<Merge> merges, int numClusters)
    : FittedClusters(std::move(colNames), std::move(points), {}),
      merges_(std::move(merges)),
      numClusters_(0) {
  // The base starts without cluster numbers; this call checks the count and fills them in, and
  // needs merges_ to be set already.
  setNumClusters(numClusters);
}

Model& Model::setNumClusters(int count) {
  const std::size_t n = fittedPoints().size();
  // Checked before anything is stored, so a rejected count leaves the current cut in place.
  if (count < 1 || static_cast<std::size_t>(count) > n) {
    throwBadModelInput("numClusters must lie between 1 and the number of rows.");
  }
  numClusters_ = count;
  assignClusters(cutMerges(merges_, n, count));
  return *this;
}

DataFrame Model::predict() const { return integerColumnFrame(L"clusters", fittedClusters()); }

DataFrame Model::getMergingHistory() const {
  std::vector<int> first, second;
  std::vector<double> heights;
  for (const Merge& merge : merges_) {
    // Adding 1 shifts points and merged clusters alike: with 4 points, the cluster of the first
    // merge appears as 5.
    first.push_back(merge.first + 1);
    second.push_back(merge.second + 1);
    heights.push_back(merge.height);
  }
  DataFrame frame;
  frame.append(DataFrameColumn(L"first", IntVector(std::move(first))));
  frame.append(DataFrameColumn(L"second", IntVector(std::move(second))));
  frame.append(DataFrameColumn(L"height", Vector(std::move(heights))));
  return frame;
}

Model& Model::setNumDendrogramLeaves(int count) {
  if (count < 0 || static_cast<std::size_t>(count) > fittedPoints().size()) {
    throwBadModelInput(
        "The number of dendrogram leaves must lie between 0 and the number of rows.");
  }
  numLeaves_ = count;
  return *this;
}

Dendrogram Model::dendrogram() const {
  // Drawn from the whole merge list, so the current number of clusters does not affect it.
  return Dendrogram(fittedPoints().size(), merges_, numLeaves_);
}

WString Model::modelJSON() const { return clustersJSON(Kelvo::ModelAlgorithm::HIERARCHICAL); }

WString Model::modelPMML() const {
  return clusteringPmml(getModelName(), getColNames(), centres());
}

Estimator& Estimator::setLinkage(LinkageType linkage) {
  // An enum can hold a cast integer that names no enumerator, so the value is looked up rather
  // than assumed valid.
  if (std::find(std::begin(kLinkageTypes), std::end(kLinkageTypes), linkage) ==
      std::end(kLinkageTypes)) {
    throwBadModelInput("Unknown linkage type.");
  }
  linkage_ = linkage;
  return *this;
}

Estimator& Estimator::setDissimilarity(DissimilarityType dissimilarity) {
  if (dissimilarity != Euclidean)
    throwBadModelInput("Hierarchical clustering measures Euclidean distances only.");
  // Nothing is stored, since a single value is accepted.
  return *this;
}

Estimator& Estimator::setMeasure(Measure measure) {
  if (measure != Measure::Euclidean && measure != Measure::Jaccard && measure != Measure::Matching)
    throwBadModelInput("Unknown dissimilarity.");
  measure_ = measure;
  return *this;
}

Estimator& Estimator::setInputType(InputType inputType) {
  if (inputType != RawData && inputType != DistanceMatrix) throwBadModelInput("Unknown input type.");
  inputType_ = inputType;
  return *this;
}

WString Estimator::getDissimilarityString(DissimilarityType dissimilarity) {
  if (dissimilarity == Manhattan) return L"manhattan";
  if (dissimilarity != Euclidean) throwBadModelInput("Unknown dissimilarity type.");
  return L"euclidean";
}

WString Estimator::getLinkageString(LinkageType linkage) {
  switch (linkage) {
    case LinkageType::Single: return L"single_linkage";
    case LinkageType::Complete: return L"complete_linkage";
    case LinkageType::Average: return L"group_average";
    case LinkageType::Ward: return L"ward";
    case LinkageType::Centroid: return L"centroid";
    case LinkageType::Median: return L"median";
    case LinkageType::McQuitty: return L"mcquitty";
  }
  return {};
}

Model Estimator::fitted(const DataFrame& data) const {
  const NumericRows rows = numericRows(data, "data to cluster");
  // Checked before the matrix is built, whose cost grows with the square of the rows.
  if (numClusters_ < 1 || static_cast<std::size_t>(numClusters_) > rows.rows) {
    throwBadModelInput("numClusters must lie between 1 and the number of rows.");
  }
  Points points = pointsOfRows(rows);
  std::vector<double> matrix = dissimilarities(points, measure_, inputType_, linkage_);
  // Centroid and median merges must stay in the order made. The chain finds merges out of height
  // order, so its list has to be sorted and renumbered before the model can cut it.
  std::vector<Merge> merges =
      linkage_ == LinkageType::Centroid || linkage_ == LinkageType::Median
          ? closestPairMerges(std::move(matrix), rows.rows, linkage_)
          : sortedMerges(chainMerges(std::move(matrix), rows.rows, linkage_), rows.rows);
  Model model(data.getColNames(), std::move(points), std::move(merges), numClusters_);
  model.setName(getName());
  return model;
}

Model Estimator::fit(const DataFrame& data) { return fitted(data); }

std::shared_ptr<Unsupervised::Clustering::Clusterable> Estimator::fit(const DataFrame& data) const {
  return std::make_shared<Model>(fitted(data));
}

WString Estimator::toKelvo() const {
  // The linkage is written as a word, the measure and input type as numbers. The key
  // "dissimilarity" holds the measure, not the DissimilarityType.
  return L"{\"linkage\":\"" + getLinkageString(linkage_) + L"\",\"numClusters\":" +
         std::to_wstring(numClusters_) + L",\"dissimilarity\":" +
         std::to_wstring(static_cast<int>(measure_)) + L",\"inputDataType\":" +
         std::to_wstring(static_cast<int>(inputType_)) + L"}";
}

void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  settings.readAtLeast(L"numClusters", 1, numClusters_);
  int linkage = static_cast<int>(linkage_);
  settings.readWord(L"linkage", linkage);
  // This check must come before the number is used as an index into kLinkageTypes.
  if (linkage < 0 || linkage >= static_cast<int>(std::size(kLinkageTypes)))
    throwUnsupportedAlgorithm(WString(std::to_wstring(linkage)));
  int measure = static_cast<int>(measure_);
  settings.readWord(L"dissimilarity", measure);
  int input = inputType_;
  settings.readWord(L"inputDataType", input);
  // The setters run on a copy, so a measure or input type they reject leaves the linkage, measure
  // and input type of this estimator unchanged.
  Estimator read = *this;
  read.setMeasure(static_cast<Measure>(measure)).setInputType(static_cast<InputType>(input));
  read.linkage_ = kLinkageTypes[linkage];
  *this = read;
}

}  // namespace Vexaro::Clustering::Hierarchical
