/*
 * Turns raw value and timeline cells into a series ordered in time on a regular grid.
 * collectSeriesPairs extracts the numeric pairs; prepareTimeline then sorts them through an index,
 * detects the step, merges points of equal time, and fills gaps or resamples where the spacing is
 * uneven. The vectors passed between functions are 0-based, while the sorting and step detection
 * work on 1-based copies. Functions returning an ErrorValueCode use 0 for success.
 */
#include "kelvomod/functions/statistics/TimelinePreparation.h"

#include "kelvomod/functions/arguments/CollectorKinds.h"
#include "kelvomod/numeric/linalg/IndexSort.h"
#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo {
namespace {

// Filled points may make up at most this share of the unique points.
constexpr double kMostFilledShare = 0.3;

// The series being rebuilt, with the count of points it filled in.
struct RebuiltSeries {
  std::vector<double> values;
  std::vector<double> timeline;
  // Together with unique this decides when a series is given up: with 10 unique points, 3 filled
  // ones are accepted and 4 are not.
  double filled = 0;
  double unique = 0;

  void emit(double t, double v) {
    timeline.push_back(t);
    values.push_back(v);
  }
  // Whether filling more points leaves too few of the given ones.
  bool tooSparseWith(double more) const { return (filled + more) / unique > kMostFilledShare; }
};

// Needs t1 to differ from t0. From 10 at time 0 to 30 at time 4, time 1 gives 15. An at beyond t1
// extrapolates the same line.
double interpolated(double t0, double v0, double t1, double v1, double at) {
  return v0 + (v1 - v0) * (at - t0) / (t1 - t0);
}

}  // namespace

// Codes 2 and 3 both give the number of values. An unknown code gives NaN, which prepareTimeline
// stores as the value of the merged point without raising an error.
double aggregateDuplicates(std::vector<double> values, std::int32_t code) {
  const auto n = static_cast<std::int32_t>(values.size());
  const double* v = values.data();
  switch (code) {
    case 0:
      return trialMean(nullptr, n, v, true);
    case 1:
      return trialSum(nullptr, n, v, true);
    case 2:
    case 3:
      return n;
    case 4:
      return trialMin(nullptr, n, v, true);
    case 5:
      return trialMax(nullptr, n, v, true);
    case 6:
      return trialMedian(nullptr, n, v, true);
    default:
      return std::numeric_limits<double>::quiet_NaN();
  }
}

ErrorValueCode collectSeriesPairs(const Value& valueArg, const Value& timelineArg,
                                  std::vector<double>& values, std::vector<double>& timeline) {
  values.clear();
  timeline.clear();
  const bool valueArray = valueArg.kind == kind::array && valueArg.array;
  const bool timelineArray = timelineArg.kind == kind::array && timelineArg.array;
  // Two arguments without arrays give #DIV/0!, while a single one, or a differing cell count,
  // gives #N/A.
  if (!valueArray && !timelineArray) return errorvalue::div0;
  if (!valueArray || !timelineArray) return errorvalue::na;
  const std::int64_t n = pairCellCount(valueArg);
  if (n != pairCellCount(timelineArg)) return errorvalue::na;
  for (std::int64_t k = 0; k < n; ++k) {
    const Value& v = pairCell(valueArg, k);
    const Value& t = pairCell(timelineArg, k);
    // A pair is dropped as a whole, which keeps the two vectors parallel.
    if (!isNumberKind(v) || !isNumberKind(t)) continue;
    values.push_back(v.number);
    timeline.push_back(t.number);
  }
  return 0;
}

// Finds the smallest difference between neighbouring points that makes up at least half of n, by
// sorting the differences and counting equal runs. Times 1, 2, 3, 5 differ by 1, 1, 2; the run of
// two 1s reaches 0.5 * 4, so the step is 1. Repeated times count as difference 0, so the step can
// be 0. On failure step is -1.
bool detectTimelineStep(std::int32_t n, const double* t, const std::int32_t* index, double& step) {
  step = -1;
  if (n < 2) return false;
  std::vector<double> differences(static_cast<std::size_t>(n));  // 1-based, n - 1 of them
  for (std::int32_t j = 1; j < n; ++j) differences[j] = t[index[j + 1]] - t[index[j]];
  std::vector<std::int32_t> order(static_cast<std::size_t>(n));
  if (!quickSortIndex(n - 1, differences.data(), order.data())) return false;
  std::int32_t run = 0;
  for (std::int32_t j = 1; j < n; ++j) {
    const double d = differences[order[j]];
    run = j > 1 && d == differences[order[j - 1]] ? run + 1 : 1;
    if (run >= 0.5 * n) {
      step = d;
      return true;
    }
  }
  return false;
}

ErrorValueCode prepareTimeline(std::vector<double>& values, std::vector<double>& timeline,
                               std::int32_t completion, std::int32_t aggregation, double* step) {
  if (values.size() < 2) return timeline.size() < 2 ? errorvalue::div0 : errorvalue::na;
  if (timeline.size() < 2 || timeline.size() != values.size()) return errorvalue::na;
  if (values.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    return errorvalue::num;
  const auto n = static_cast<std::int32_t>(values.size());
  std::vector<double> v(values.size() + 1), t(values.size() + 1);
  std::copy(values.begin(), values.end(), v.begin() + 1);
  std::copy(timeline.begin(), timeline.end(), t.begin() + 1);
  // From here on an error return leaves both of the caller's vectors empty.
  values.clear();
  timeline.clear();

  std::vector<std::int32_t> index(static_cast<std::size_t>(n) + 1);
  if (!quickSortIndex(n, t.data(), index.data())) return errorvalue::num;
  double detected = 0;
  if (!detectTimelineStep(n, t.data(), index.data(), detected)) return errorvalue::num;
  // Stored before duplicates are merged and gaps filled, so it is set even if a later check fails.
  if (step) *step = detected;

  // Each run of equal timeline points becomes one point.
  std::vector<double> ut, uv;
  for (std::int32_t j = 1; j <= n;) {
    std::int32_t last = j;
    while (last < n && t[index[last + 1]] == t[index[j]]) ++last;
    if (last == j) {
      uv.push_back(v[index[j]]);
    } else {
      std::vector<double> run;
      for (std::int32_t r = j; r <= last; ++r) run.push_back(v[index[r]]);
      uv.push_back(aggregateDuplicates(std::move(run), aggregation));
    }
    ut.push_back(t[index[j]]);
    j = last + 1;
  }

  const std::size_t u = ut.size();
  bool regular = true;
  // Merged points are distinct and ascending, so every difference is positive and smallest can
  // serve as a divisor. A single remaining point skips the loop and counts as regular.
  double smallest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 1; i < u; ++i) {
    const double d = ut[i] - ut[i - 1];
    regular = regular && d == ut[1] - ut[0];
    smallest = std::min(smallest, d);
  }
  if (regular) {
    values = std::move(uv);
    timeline = std::move(ut);
    return 0;
  }

  RebuiltSeries rebuilt;
  rebuilt.unique = static_cast<double>(u);
  bool multiples = true;
  for (std::size_t i = 1; i < u && multiples; ++i) {
    // Gaps of 2 and 4 have ratios 1 and 2 and can be filled on the smallest gap; gaps of 2 and 3
    // give 1.5 and need resampling.
    const double ratio = (ut[i] - ut[i - 1]) / smallest;
    multiples = ratio == std::floor(ratio);
  }
  if (multiples) {
    for (std::size_t i = 1; i < u; ++i) {
      const double k = (ut[i] - ut[i - 1]) / smallest;
      // Checked before the gap is filled, so that a wide gap is never walked.
      if (rebuilt.tooSparseWith(k - 1)) return errorvalue::num;
      // Emits the given point at j = 0 and k - 1 filled ones, but not the end of the gap, which
      // the next gap or the emit after the loop supplies.
      for (double j = 0; j < k; ++j)
        rebuilt.emit(ut[i - 1] + j * smallest, j == 0 ? uv[i - 1]
                                               : completion == 1
                                                   ? uv[i - 1] + (uv[i] - uv[i - 1]) * j / k
                                                   : 0.0);
      rebuilt.filled += k - 1;
    }
    rebuilt.emit(ut[u - 1], uv[u - 1]);
  } else {
    // Resampled on the detected step, which must advance.
    if (!(detected > 0)) return errorvalue::num;
    // Carried across the gaps, so the grid stays anchored at the first point. Times 0, 2, 5, 7
    // with step 2 are resampled at 0, 2, 4, 6 and 8.
    double at = ut[0];
    for (std::size_t i = 1; i < u; ++i) {
      double emitted = 0;
      for (; at < ut[i]; at += detected, ++emitted) {
        // The limit is reached within the gap at the latest when it is
        // reached at its end: checked point by point, a wide gap stops early.
        if (rebuilt.tooSparseWith(emitted)) return errorvalue::num;
        // The first grid point in a gap stands for a given point and is interpolated under any
        // completion, since it may lie off that point's time.
        rebuilt.emit(at, emitted == 0 || completion == 1
                             ? interpolated(ut[i - 1], uv[i - 1], ut[i], uv[i], at)
                             : 0.0);
      }
      rebuilt.filled += emitted - 1;
      if (rebuilt.tooSparseWith(0)) return errorvalue::num;
    }
    // Closes the grid at or past the last given time; in the example above, 8 lies past 7 and is
    // extrapolated from the last two points.
    if (at >= ut[u - 1])
      rebuilt.emit(at, interpolated(ut[u - 2], uv[u - 2], ut[u - 1], uv[u - 1], at));
  }
  values = std::move(rebuilt.values);
  timeline = std::move(rebuilt.timeline);
  return 0;
}

}  // namespace kelvo
