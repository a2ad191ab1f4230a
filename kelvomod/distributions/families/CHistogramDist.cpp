/*
 * Spreads probability over bins of equal width, with the weights as relative heights. setup fills
 * the table, and deriveParams then stores the bin width and total area that the other methods use,
 * so both must be refreshed after a table change. Bins count from 1, and bin number 0 means that
 * no bin holds the value.
 */
#include "kelvomod/distributions/families/CHistogramDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/TableFamilyDescriptors.h"
#include "kelvomod/distributions/families/TableOperations.h"
#include "kelvomod/distributions/families/TableShapes.h"

namespace kelvo {

namespace {

// Bin k covers [min + (k - 1) width, min + k width].
struct HistogramBins {
  double min;
  double binWidth;
  // Points into the table's array without owning it; read from index 1, like k.
  const double* weights;
  // Computed as right(k - 1) is, so neighbouring bins share the same edge. With min = 0 and width
  // 0.5, bin 3 runs from 1 to 1.5.
  double left(std::int32_t k) const { return min + (k - 1) * binWidth; }
  double right(std::int32_t k) const { return min + k * binWidth; }
  double width(std::int32_t) const { return binWidth; }
  double height(std::int32_t k) const { return weights[k]; }
};

}  // namespace

CHistogramDist::CHistogramDist(double min, double max, std::int32_t count, const double* weights) {
  setup(min, max, count, weights);
}

void CHistogramDist::setup(double min, double max, std::int32_t count, const double* weights) {
  // A histogram has no column of values, hence the nullptr.
  table.setup(*this, dist_kind::histogram, min, max, count, nullptr, weights,
              kHistogramTableDefaults);
  deriveParams();
}

KELVO_TABLE_OPERATIONS(CHistogramDist, kHistogramDescriptor)

void CHistogramDist::deriveParams() {
  // Weights 1, 2, 3, 4 on [0, 4] give width 1 and area 10, so the density in bin 4 is 0.4.
  width = (table.max - table.min) / table.count;
  double sum = 0.0;
  for (std::int32_t i = 1; i <= table.count; ++i) sum += table.second[i];
  area = width * sum;
}

// Equal ends are refused, as they would make the width and the area zero.
bool CHistogramDist::isValid() const { return table.sized(*this) && table.max > table.min; }

std::int32_t CHistogramDist::binOf(double x) const {
  const HistogramBins bins{table.min, width, table.second.get()};
  const std::int32_t k = BinnedDensity<HistogramBins>{bins, table.count}.binOf(x);
  if (k == 0 && x >= table.min && x <= table.max) return table.count;
  return k;
}

double CHistogramDist::pdf(double x) const {
  if (x < supportLower || x > supportUpper) return 0.0;
  const std::int32_t k = binOf(x);
  // Bin 0 must not be used as an index into the weights, so it becomes NaN.
  return k == 0 ? kNaN : table.second[k] / area;
}

double CHistogramDist::cdf(double x) const {
  if (x < supportLower) return 0.0;
  if (x > supportUpper) return 1.0;
  const std::int32_t k = binOf(x);
  if (k == 0) return kNaN;
  const HistogramBins bins{table.min, width, table.second.get()};
  // With weights 1 to 4 on [0, 4], x = 2.5 has 1 + 2 + 1.5 = 4.5 of the area 10 below it, which
  // gives 0.45.
  return BinnedDensity<HistogramBins>{bins, table.count}.massTo(k, x) / area;
}

double CHistogramDist::inverseCdf(double p) const {
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  const HistogramBins bins{table.min, width, table.second.get()};
  // The search works on unnormalised mass, so p is multiplied by the area first.
  return BinnedDensity<HistogramBins>{bins, table.count}.atMass(p * area, table.max);
}

double CHistogramDist::sample(double u) {
  return censored(generator->drawHistogram(table.min, table.max, table.count, table.second.get(),
                                           truncLower, truncUpper, shift, u, false));
}

double CHistogramDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumHistogram(table.min, table.max, table.count, table.second.get(),
                                          truncLower, truncUpper, shift, count, deductible, limit,
                                          false));
}

}  // namespace kelvo
