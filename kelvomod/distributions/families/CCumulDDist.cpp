/*
 * Serves a cumulative curve given by exceedance probabilities, kept in table. Each evaluation
 * wraps the table in a fresh CumulativePolyline for the shared cumulativeTable functions, while
 * sampling passes the same columns to the generator's descending variants.
 */
#include "kelvomod/distributions/families/CCumulDDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/TableFamilyDescriptors.h"
#include "kelvomod/distributions/families/TableOperations.h"

namespace kelvo {

CCumulDDist::CCumulDDist(double min, double max, std::int32_t count, const double* values,
                         const double* probs) {
  setup(min, max, count, values, probs);
}

void CCumulDDist::setup(double min, double max, std::int32_t count, const double* values,
                        const double* probs) {
  table.setup(*this, dist_kind::cumulD, min, max, count, values, probs, kCumulativeTableDefaults);
}

KELVO_TABLE_OPERATIONS(CCumulDDist, kCumulDDescriptor)

CumulativePolyline CCumulDDist::polyline() const {
  // The view borrows the two arrays, which table still owns, so it should not outlive a change of
  // the table. The final true marks the probabilities as descending: an entry of 0.8 stands for a
  // cumulative probability of 0.2.
  return {table.min, table.max, table.count, table.values.get(), table.second.get(), true};
}

void CCumulDDist::deriveParams() {
  // The support copies the table's ends, so it has to be derived again whenever they change.
  supportLower = table.min;
  supportUpper = table.max;
}

// The size test comes first and short-circuits, so ordered runs just on a table that passed it.
bool CCumulDDist::isValid() const { return table.sized(*this) && polyline().ordered(true); }

double CCumulDDist::pdf(double x) const {
  return cumulativeTablePdf(polyline(), supportLower, supportUpper, x);
}

double CCumulDDist::cdf(double x) const { return cumulativeTableCdf(polyline(), supportLower, x); }

double CCumulDDist::inverseCdf(double p) const { return cumulativeTableInverse(polyline(), p); }

double CCumulDDist::sample(double u) {
  return censored(generator->drawCumulativeDesc(table.min, table.max, table.count,
                                                table.values.get(), table.second.get(), truncLower,
                                                truncUpper, shift, u, false));
}

double CCumulDDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumCumulativeDesc(table.min, table.max, table.count,
                                               table.values.get(), table.second.get(), truncLower,
                                               truncUpper, shift, count, deductible, limit, false));
}

}  // namespace kelvo
