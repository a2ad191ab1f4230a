#pragma once
// Custom step distribution ("QorStep"): steps (v_{k-1}, v_k] from v_0 = min,
// step k with the unnormalised height w_k. Its draws take w_k as the step's
// mass instead (as the worksheet function draws them).

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/TableColumns.h"

namespace kelvo {

class CStepDist : public CDist {
 public:
  // Arrays are 0-based. Without values the table is v_i = i from 0; without
  // weights w_i = i; a count <= 0 takes four entries of that table.
  CStepDist(double min, std::int32_t count, const double* values, const double* weights);
  void setup(double min, std::int32_t count, const double* values, const double* weights);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/families/TableDistOverrides.def"

  // min, the right ends of the steps (element 0 holds min once deriveParams
  // has run) and the weights; its max is the last value.
  TableColumns table{{false, true, kInf}};
  double area = 0.0;  // the sum of w_k (v_k - v_{k-1}) (deriveParams)

 private:
  // The step that holds x, 0 when none does.
  std::int32_t stepOf(double x) const;
};

}  // namespace kelvo
