#pragma once
// Custom cumulative distribution ("QorCumul"): points (v_i, p_i) of the
// cumulative distribution function, joined by straight lines from (min, 0)
// to (max, 1).

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/TableColumns.h"
#include "kelvomod/distributions/families/TableShapes.h"

namespace kelvo {

class CCumulDist : public CDist {
 public:
  // Arrays are 0-based. Without values the table is v_i = i on [0, 5];
  // without probabilities p_i = 0.2 i; a count <= 0 takes four
  // entries of that table.
  CCumulDist(double min, double max, std::int32_t count, const double* values, const double* probs);
  void setup(double min, double max, std::int32_t count, const double* values, const double* probs);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/families/TableDistOverrides.def"

  // min, max, the values and the probabilities.
  TableColumns table{{true, true, 1.0}};

 private:
  CumulativePolyline polyline() const;
};

}  // namespace kelvo
