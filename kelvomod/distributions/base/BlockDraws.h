#pragma once
// The draws of a block of trials at once for the families whose quantile
// goes over many uniforms in loops that vectorise: out[i] is the family's
// draw at u[i] (each u[i] in [0, 1]) without bounds and before the shift,
// bit for bit the draw of one trial at a time. False, with out untouched,
// when the parameters give no draw (each trial's own draw then gives NaN).

#include <span>

namespace kelvo {

bool drawNormalBlock(double mean, double stdev, std::span<const double> u, double* out);
bool drawLogNormalBlock(double mean, double stdev, std::span<const double> u, double* out);
bool drawTriangularBlock(double min, double likely, double max, std::span<const double> u,
                         double* out);

}  // namespace kelvo
