/*
 * Serves a piecewise linear cumulative curve whose points are kept in table. Density, cumulative
 * probability and quantile go through a CumulativePolyline view built for the call; draws and sums
 * hand the table's columns to the generator together with truncation and shift.
 */
#include "kelvomod/distributions/families/CCumulDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/TableFamilyDescriptors.h"
#include "kelvomod/distributions/families/TableOperations.h"

namespace kelvo {

CCumulDist::CCumulDist(double min, double max, std::int32_t count, const double* values,
                       const double* probs) {
  setup(min, max, count, values, probs);
}

void CCumulDist::setup(double min, double max, std::int32_t count, const double* values,
                       const double* probs) {
  table.setup(*this, dist_kind::cumul, min, max, count, values, probs, kCumulativeTableDefaults);
}

KELVO_TABLE_OPERATIONS(CCumulDist, kCumulDescriptor)

CumulativePolyline CCumulDist::polyline() const {
  // The view holds plain pointers into arrays owned by table, so use it at once and do not store
  // it. The final false says the probabilities are already cumulative: an entry of 0.8 is used as
  // 0.8, not turned into 0.2.
  return {table.min, table.max, table.count, table.values.get(), table.second.get(), false};
}

void CCumulDist::deriveParams() {
  // pdf and cdf read these copies rather than the table's ends, so the two must be kept equal.
  supportLower = table.min;
  supportUpper = table.max;
}

// Order is examined just for a table that sized has accepted, thanks to the short-circuit.
bool CCumulDist::isValid() const { return table.sized(*this) && polyline().ordered(true); }

double CCumulDist::pdf(double x) const {
  return cumulativeTablePdf(polyline(), supportLower, supportUpper, x);
}

double CCumulDist::cdf(double x) const { return cumulativeTableCdf(polyline(), supportLower, x); }

double CCumulDist::inverseCdf(double p) const { return cumulativeTableInverse(polyline(), p); }

double CCumulDist::sample(double u) {
  return censored(generator->drawCumulative(table.min, table.max, table.count, table.values.get(),
                                            table.second.get(), truncLower, truncUpper, shift, u,
                                            false));
}

double CCumulDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumCumulative(table.min, table.max, table.count, table.values.get(),
                                           table.second.get(), truncLower, truncUpper, shift, count,
                                           deductible, limit, false));
}

}  // namespace kelvo
