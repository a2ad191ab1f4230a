/*
 * Evaluates a density that is constant on each step of a table, and draws from the same table.
 * setup loads the table, then deriveParams puts min into element 0, sums the area and sets the
 * support. pdf, cdf and inverseCdf need that order, because they scale by area and step 1 takes
 * its left end from element 0.
 */
#include "kelvomod/distributions/families/CStepDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/TableFamilyDescriptors.h"
#include "kelvomod/distributions/families/TableOperations.h"
#include "kelvomod/distributions/families/TableShapes.h"

namespace kelvo {

namespace {

// Step k covers (v_{k-1}, v_k], v_0 = min.
struct StepBins {
  const double* values;
  const double* weights;
  double left(std::int32_t k) const { return values[k - 1]; }
  double right(std::int32_t k) const { return values[k]; }
  double width(std::int32_t k) const { return values[k] - values[k - 1]; }
  double height(std::int32_t k) const { return weights[k]; }
};

}  // namespace

CStepDist::CStepDist(double min, std::int32_t count, const double* values, const double* weights) {
  setup(min, count, values, weights);
}

void CStepDist::setup(double min, std::int32_t count, const double* values, const double* weights) {
  // The NaN maximum is a placeholder that deriveParams replaces with the last value.
  table.setup(*this, dist_kind::step, min, kNaN, count, values, weights, kStepTableDefaults);
  deriveParams();
}

KELVO_TABLE_OPERATIONS(CStepDist, kStepDescriptor)

void CStepDist::deriveParams() {
  table.values[0] = table.min;
  // With min 0, values 1 and 3 and weights 2 and 1, the area is 2 * 1 + 1 * 2 = 4, so the pdf on
  // the first step is 2 / 4 = 0.5.
  area = 0.0;
  for (std::int32_t i = 1; i <= table.count; ++i)
    area += table.second[i] * (table.values[i] - table.values[i - 1]);
  table.max = table.values[table.count];
  supportLower = table.min;
  supportUpper = table.max;
}

bool CStepDist::isValid() const { return table.sized(*this) && table.max > table.min; }

std::int32_t CStepDist::stepOf(double x) const {
  const StepBins steps{table.values.get(), table.second.get()};
  return BinnedDensity<StepBins>{steps, table.count}.binOf(x);
}

double CStepDist::pdf(double x) const {
  if (x < supportLower || x > supportUpper) return 0.0;
  const std::int32_t k = stepOf(x);
  // Step 0 means that no step holds x; element 0 is only the left end of step 1.
  return k == 0 ? kNaN : table.second[k] / area;
}

double CStepDist::cdf(double x) const {
  if (x < table.min) return 0.0;
  if (x > table.max) return 1.0;
  const std::int32_t k = stepOf(x);
  if (k == 0) return kNaN;
  const StepBins steps{table.values.get(), table.second.get()};
  return BinnedDensity<StepBins>{steps, table.count}.massTo(k, x) / area;
}

double CStepDist::inverseCdf(double p) const {
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  const StepBins steps{table.values.get(), table.second.get()};
  // The steps carry unnormalised mass, so p is scaled up by area before the lookup.
  return BinnedDensity<StepBins>{steps, table.count}.atMass(p * area, table.max);
}

double CStepDist::sample(double u) {
  // The generator gets the raw weights; area plays no part in a draw.
  return censored(generator->drawStep(table.min, table.count, table.values.get(),
                                      table.second.get(), truncLower, truncUpper, shift, u, false));
}

double CStepDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumStep(table.min, table.count, table.values.get(), table.second.get(),
                                     truncLower, truncUpper, shift, count, deductible, limit,
                                     false));
}

}  // namespace kelvo
