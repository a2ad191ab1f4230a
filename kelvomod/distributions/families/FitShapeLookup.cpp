/*
 * Maps a statistic to a shape by clamping at both ends of the table and interpolating linearly
 * between rows.
 */
#include "kelvomod/distributions/families/FitShapeTable.h"

namespace kelvo {

bool lookupFitShape(double f, double& shape) {
  const FitShapeRow* t = kFitShapeTable;
  if (f <= t[0].g) {
    shape = t[0].shape;
    return true;
  }
  if (f >= t[kFitShapeRows - 1].g) {
    shape = t[kFitShapeRows - 1].shape;
    return true;
  }
  // Stopping at the first row that reaches f is right only while g rises from row to row.
  for (int k = 1; k < kFitShapeRows; ++k) {
    if (f <= t[k].g) {
      shape =
          t[k - 1].shape + (f - t[k - 1].g) / (t[k].g - t[k - 1].g) * (t[k].shape - t[k - 1].shape);
      return true;
    }
  }
  return false;
}

}  // namespace kelvo
