#pragma once
// The draws of the two uniform classes: their ends intersected with the
// distribution's truncation bounds and shifted, passed to the uniform draw
// and sum of the distribution's generator (stream 0). The censoring clamp is
// left to the class.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

double uniformClassDraw(CDist& dist, double a, double b, bool integer, double u);
double uniformClassSum(CDist& dist, double a, double b, bool integer, std::int32_t count,
                       double deductible, double limit);

}  // namespace kelvo
