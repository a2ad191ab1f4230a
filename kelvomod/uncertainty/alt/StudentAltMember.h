#pragma once
// The draws of QorStudentAlt. The plain Student function draws with its
// degrees of freedom truncated to a whole number; a df found by root search
// lands a rounding error away from the whole number it stands for (5 may
// come out as 4.9999999999), which truncation would turn into the next
// lower one. The entry's draws therefore take such a df as that whole
// number first; any other df is truncated as the plain function does.

#include "kelvomod/uncertainty/frame/DistributionMember.h"

namespace kelvo {

// The whole number nearest to df when df lies within 1e-6 of it; df
// itself otherwise, NaN included.
double studentAltWholeDf(double df);

// The plain Student row with draws and sums over studentAltWholeDf of the
// solved df; its class keeps the df as solved.
const DistributionMember& studentAltMember();

}  // namespace kelvo
