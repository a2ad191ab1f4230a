#pragma once
// Custom histogram distribution ("QorHistogram"): n bins of equal width
// between min and max, bin k with the unnormalised height w_k.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/TableColumns.h"

namespace kelvo {

class CHistogramDist : public CDist {
 public:
  // The weights array is 0-based; without it the table is w_i = i on
  // [0, 4]; a count <= 0 takes four entries of that table.
  CHistogramDist(double min, double max, std::int32_t count, const double* weights);
  void setup(double min, double max, std::int32_t count, const double* weights);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/families/TableDistOverrides.def"

  // min, max and the weights.
  TableColumns table{{true, false, kInf}};
  double area = 0.0;   // width times the sum of the weights (deriveParams)
  double width = 0.0;  // of one bin (deriveParams)

 private:
  // The bin that holds x inside the support: a value up to max that
  // rounding leaves beyond the last bin's computed right end belongs to the
  // last bin. 0 when none does.
  std::int32_t binOf(double x) const;
};

}  // namespace kelvo
