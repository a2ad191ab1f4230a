#pragma once
// Custom general distribution ("QorGeneral"): a bounded density whose shape
// is the polygon through (min, 0), (v_i, w_i) and (max, 0), the weights w_i
// being unnormalised heights.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/TableColumns.h"
#include "kelvomod/distributions/families/TableShapes.h"

namespace kelvo {

class CGeneralDist : public CDist {
 public:
  // Arrays are 0-based. Without values the table is v_i = i on [0, 5];
  // without weights w_i = floor(i / 2) + 1; a count <= 0 takes four entries
  // of that table.
  CGeneralDist(double min, double max, std::int32_t count, const double* values,
               const double* weights);
  void setup(double min, double max, std::int32_t count, const double* values,
             const double* weights);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/families/TableDistOverrides.def"

  // min, max, the values and the weights.
  TableColumns table{{true, true, kInf}};
  double area = 0.0;  // under the polygon (deriveParams)

 private:
  DensityPolygon polygon() const;
};

}  // namespace kelvo
