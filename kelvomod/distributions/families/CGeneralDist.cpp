/*
 * Treats the table as a polygon whose height, divided by the total area, is the density. setup
 * fills the table and then has deriveParams store that area; pdf and cdf divide by it, so a change
 * to the table must be followed by deriveParams.
 */
#include "kelvomod/distributions/families/CGeneralDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/TableFamilyDescriptors.h"
#include "kelvomod/distributions/families/TableOperations.h"

namespace kelvo {

CGeneralDist::CGeneralDist(double min, double max, std::int32_t count, const double* values,
                           const double* weights) {
  setup(min, max, count, values, weights);
}

void CGeneralDist::setup(double min, double max, std::int32_t count, const double* values,
                         const double* weights) {
  table.setup(*this, dist_kind::general, min, max, count, values, weights, kGeneralTableDefaults);
  deriveParams();
}

KELVO_TABLE_OPERATIONS(CGeneralDist, kGeneralDescriptor)

DensityPolygon CGeneralDist::polygon() const {
  // Built anew on each call from the table's current arrays, which the table still owns.
  return {table.min, table.max, table.count, table.values.get(), table.second.get()};
}

// The two end points add one segment to the count: four values make five segments, so the total
// stands at index 5.
void CGeneralDist::deriveParams() { area = polygon().cumulativeAreas()[table.count + 1]; }

// The size test comes first, so the order test does not run on a table that fails it.
bool CGeneralDist::isValid() const { return table.sized(*this) && polygon().ordered(false); }

double CGeneralDist::pdf(double x) const {
  if (x < supportLower || x > supportUpper) return 0.0;
  // With the single point (1, 3) on [0, 2] the area is 3, and the density at 1 is 3 / 3 = 1.
  return polygon().heightAt(x) / area;
}

double CGeneralDist::cdf(double x) const {
  if (x < supportLower) return 0.0;
  if (x >= table.max) return 1.0;
  const DensityPolygon shape = polygon();
  return shape.areaTo(x, shape.cumulativeAreas()) / area;
}

double CGeneralDist::inverseCdf(double p) const {
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  const DensityPolygon shape = polygon();
  const std::vector<double> areas = shape.cumulativeAreas();
  // Scales p by the last entry of the same vector that is searched, so p = 1 aims exactly at its
  // end.
  return shape.atArea(p * areas[table.count + 1], areas);
}

double CGeneralDist::sample(double u) {
  return censored(generator->drawGeneral(table.min, table.max, table.count, table.values.get(),
                                         table.second.get(), truncLower, truncUpper, shift, u,
                                         false));
}

double CGeneralDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumGeneral(table.min, table.max, table.count, table.values.get(),
                                        table.second.get(), truncLower, truncUpper, shift, count,
                                        deductible, limit, false));
}

}  // namespace kelvo
