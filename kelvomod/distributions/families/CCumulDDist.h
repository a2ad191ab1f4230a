#pragma once
// Custom cumulative distribution with descending probabilities
// ("QorCumulD"): at each v_i the probability q_i of exceeding it; the
// cumulative function runs in straight lines from (min, 0) through
// (v_i, 1 - q_i) to (max, 1).

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/TableColumns.h"
#include "kelvomod/distributions/families/TableShapes.h"

namespace kelvo {

class CCumulDDist : public CDist {
 public:
  // Arrays are 0-based. Without values the table is v_i = i on [0, 5];
  // without probabilities q_i = 0.2 i (which fails isValid); a count <= 0 takes
  // four entries of that table.
  CCumulDDist(double min, double max, std::int32_t count, const double* values,
              const double* probs);
  void setup(double min, double max, std::int32_t count, const double* values, const double* probs);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/families/TableDistOverrides.def"

  // min, max, the values and the probabilities.
  TableColumns table{{true, true, 1.0}};

 private:
  CumulativePolyline polyline() const;
};

}  // namespace kelvo
