// The neighbour search, k-means and tree growing that run on OpenCV's ml
// module and k-means, through the OpenCV engine module.

#include "platform/vexarosdk/Clustering/KMeans.h"
#include "platform/vexarosdk/Clustering/LloydIterations.h"
#include "platform/vexarosdk/NeighbourSearch.h"
#include "platform/vexarosdk/OpenCvEngine.h"
#include "platform/vexarosdk/OpenCvLearners.h"

#include "platform/vexarosdk/FitSteps.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/os/EngineModule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <stdexcept>

namespace Vexaro {

const OpenCvEngine& openCvEngine() {
  // The static is set up by the first call, even when several threads arrive together. If loading
  // throws, it stays unset and the next call tries again.
  static const OpenCvEngine& engine =
      platform::os::engineModule<OpenCvEngine>("libkelvo_opencv_engine.so", "kelvoOpenCvEngine");
  return engine;
}

namespace {

std::vector<std::vector<int>> nearestTrainingRows(const NumericRows& training,
                                                  const NumericRows& query, int k) {
  return openCvEngine().nearestTrainingRows(training, query, k);
}

// The query rows from first, count of them.
NumericRows queryBlock(const NumericRows& query, std::size_t first, std::size_t count) {
  NumericRows block;
  block.rows = count;
  block.cols = query.cols;
  block.values.reserve(count * query.cols);
  for (std::size_t col = 0; col < query.cols; ++col) {
    // Values lie column after column, so a block takes one slice from each column. For 10 rows in
    // 2 columns, first 4 and count 3 copy the positions 4 to 6 and 14 to 16.
    const auto start = query.values.begin() + static_cast<std::ptrdiff_t>(col * query.rows + first);
    block.values.insert(block.values.end(), start, start + static_cast<std::ptrdiff_t>(count));
  }
  return block;
}

// As nearestNeighbours, for query rows that the engine searches in one call.
std::vector<std::vector<Neighbour>> nearestNeighboursInOneSearch(const NumericRows& training,
                                                                 const NumericRows& query,
                                                                 std::size_t k, bool includeTies,
                                                                 bool stable) {
  // Distances are computed again in double precision, as the engine works in single precision; the
  // sorting and the tie test below rest on these values.
  const auto distance = [&](std::size_t queryRow, std::size_t trainingRow) {
    double sum = 0.0;
    for (std::size_t col = 0; col < query.cols; ++col) {
      const double d = query.at(queryRow, col) - training.at(trainingRow, col);
      sum += d * d;
    }
    return std::sqrt(sum);
  };
  // Rows tied with the k-th count (ties included) or are ordered by
  // position (stable): the search then asks for more rows until the last
  // one found is farther than the k-th, or every row is found.
  const bool seeTies = includeTies || stable;
  // Starting at twice k when ties matter often spares a second search. The cap holds because the
  // engine cannot find more rows than there are.
  std::size_t asked = seeTies ? std::min(training.rows, 2 * k) : k;
  for (;;) {
    const std::vector<std::vector<int>> found =
        nearestTrainingRows(training, query, static_cast<int>(asked));
    std::vector<std::vector<Neighbour>> lists(query.rows);
    bool enough = true;
    for (std::size_t row = 0; row < query.rows; ++row) {
      std::vector<Neighbour>& list = lists[row];
      for (int trainingRow : found[row]) {
        list.push_back({static_cast<std::size_t>(trainingRow),
                        distance(row, static_cast<std::size_t>(trainingRow))});
      }
      // The engine's order may differ from the order of the double distances. For equal distances
      // the stable sort keeps the engine's order, unless stable is set, when the lower row number
      // comes first.
      std::stable_sort(list.begin(), list.end(), [stable](const Neighbour& a, const Neighbour& b) {
        return a.distance < b.distance || (stable && a.distance == b.distance && a.row < b.row);
      });
      // Needs at least k rows in the list: asked never falls below k, since nearestNeighbours has
      // checked that k is at most training.rows.
      const double kth = list[k - 1].distance;
      // A last row farther than the k-th shows that no tied row was left out. With k = 2 and
      // distances 1, 3, 3, 3 the last equals the second, so more rows are needed; with 1, 3, 3, 5
      // the search is complete.
      enough = enough && (!seeTies || asked == training.rows || list.back().distance > kth);
      // With ties included a list can hold more than k rows: for k = 2 the distances 1, 3, 3, 5
      // lose only the 5. Otherwise the list is cut to exactly k.
      if (includeTies) {
        while (list.size() > k && list.back().distance > kth) list.pop_back();
      } else {
        list.resize(k);
      }
    }
    if (enough) return lists;
    // One query row with open ties repeats the search for the whole block. The doubling ends at
    // training.rows, where the test above holds for each row.
    asked = std::min(training.rows, 2 * asked);
  }
}

}  // namespace

std::vector<std::vector<Neighbour>> nearestNeighbours(const NumericRows& training,
                                                      const NumericRows& query, std::size_t k,
                                                      bool includeTies, bool stable) {
  if (k < 1 || k > training.rows)
    throwBadModelInput("numNeighbors must lie between 1 and the number of rows.");
  // The engine searches a block of query rows in one call, so a stop is
  // read between blocks: a block of 2^29 column differences takes about a
  // sixth of a second where a search of 150,000 rows among 150,000 (two
  // columns) takes 12. Much smaller blocks would keep the engine's threads
  // from sharing the work well.
  constexpr std::size_t kBlockDistances = std::size_t{1} << 29;
  // Counting at least one column, together with the check that training has rows, keeps the
  // divisor below from being zero.
  const std::size_t perRow = training.rows * std::max<std::size_t>(query.cols, 1);
  // For 150,000 training rows in two columns perRow is 300,000, which gives blocks of 1,789 query
  // rows. The floor of 64 keeps blocks from shrinking to a few rows, or none, when training is
  // very large.
  const std::size_t blockRows = std::max<std::size_t>(kBlockDistances / perRow, 64);
  std::vector<std::vector<Neighbour>> lists;
  lists.reserve(query.rows);
  for (std::size_t first = 0; first < query.rows; first += blockRows) {
    fitStep("query row", first, query.rows);
    const std::size_t count = std::min(blockRows, query.rows - first);
    for (std::vector<Neighbour>& list : nearestNeighboursInOneSearch(
             training, queryBlock(query, first, count), k, includeTies, stable))
      lists.push_back(std::move(list));
  }
  return lists;
}

namespace Clustering::KMeans {

DataFrame Model::predict(const DataFrame& data) const {
  // The columns are chosen by the names kept from fitting, so that the coordinates of the points
  // and the centres correspond.
  const NumericRows rows = numericRows(modelColumns(data, getColNames()), "data to cluster");
  return integerColumnFrame(L"clusters", nearestCentres(pointsOfRows(rows), centres()));
}

WString Model::modelJSON() const { return clustersJSON(Kelvo::ModelAlgorithm::KMEANS); }

WString Model::modelPMML() const {
  return clusteringPmml(getModelName(), getColNames(), centres());
}

// Runs numStarts_ starts one after another, refines each with lloydIterations and keeps the one
// with the smallest withinSS. Both public fit overloads come here.
Model Estimator::fitted(const DataFrame& data) const {
  const NumericRows rows = numericRows(data, "data to cluster");
  if (numClusters_ < 1 || static_cast<std::size_t>(numClusters_) > rows.rows) {
    throwBadModelInput("numClusters must lie between 1 and the number of rows.");
  }
  // At least 2 and at most 100 iterations, as the engine's k-means runs.
  const int iterationLimit = std::clamp(maxIterations_, 2, 100);
  const OpenCvEngine& engine = openCvEngine();
  Search search;
  // The seed is the state of the first start only; each later start goes on from where the one
  // before left the generator, so the starts differ while the whole sequence still follows from
  // the seed.
  std::uint64_t state = static_cast<std::uint64_t>(seed_);
  LloydFit best;
  for (int start = 0; start < numStarts_; ++start) {
    fitStep("k-means start", static_cast<std::size_t>(start), static_cast<std::size_t>(numStarts_));
    KMeansStart seeded = engine.kmeansStart(rows, numClusters_, state);
    state = seeded.nextState;
    LloydFit run = lloydIterations(rows, std::move(seeded.labels), numClusters_, iterationLimit);
    // Must come before the next line, which may move run and its labels away. The clusters of each
    // start are recorded, not just those of the best.
    search.startClusters.push_back(numberedByFirstAppearance(run.labels));
    // The first run is taken unconditionally because best holds no result yet. On equal withinSS
    // the earlier start stays.
    if (start == 0 || run.withinSS < best.withinSS) best = std::move(run);
  }
  search.iterations = best.iterations;
  Model model(data.getColNames(), pointsOfRows(rows), numberedByFirstAppearance(best.labels),
              std::move(search));
  model.setName(getName());
  return model;
}

Model Estimator::fit(const DataFrame& data) { return fitted(data); }

// Constness picks the overload: a const Estimator returns the model through the shared interface,
// a non-const one returns the Model itself.
std::shared_ptr<Unsupervised::Clustering::Clusterable> Estimator::fit(const DataFrame& data) const {
  return std::make_shared<Model>(fitted(data));
}

// The keys must stay the same as those fromKelvoString reads, or a stored setting would not be
// restored.
WString Estimator::toKelvo() const {
  return L"{\"numClusters\":" + std::to_wstring(numClusters_) + L",\"maxIterations\":" +
         std::to_wstring(maxIterations_) + L",\"numStarts\":" + std::to_wstring(numStarts_) +
         L",\"seed\":" + std::to_wstring(seed_) + L"}";
}

// Only lower bounds are checked here, as the upper bound of numClusters depends on the data and is
// checked in fitted. A maxIterations of 1 or 500 is accepted and kept, but fitted runs with limits
// of 2 and 100.
void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  settings.readAtLeast(L"numClusters", 1, numClusters_);
  settings.readAtLeast(L"maxIterations", 1, maxIterations_);
  settings.readAtLeast(L"numStarts", 1, numStarts_);
  settings.read(L"seed", seed_);
}

}  // namespace Clustering::KMeans

std::vector<TreeNode> grownTreeSplits(const NumericRows& rows, const std::vector<double>& targets,
                                      const std::vector<double>& weights, bool classifier,
                                      int maxDepth, int minSplit) {
  // Fetched outside the try block, so that a module that cannot be loaded keeps its own exception
  // instead of being reported as a tree that failed to grow.
  const OpenCvEngine& engine = openCvEngine();
  std::vector<TreeNode> grown;
  bool trained = false;
  try {
    trained = engine.growTree(rows, targets, weights, classifier, maxDepth, minSplit, grown);
  } catch (const std::runtime_error& failure) {
    throwBadModelInput(std::string("The tree failed to grow: ") + failure.what());
  }
  // The engine can also report failure by returning false without throwing; grown is then not
  // handed on.
  if (!trained) throwBadModelInput("The tree could not be grown on this data.");
  return grown;
}

}  // namespace Vexaro
