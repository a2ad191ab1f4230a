#pragma once
// The stream jump of MRG32k3a: the start of the next of its disjoint streams.

#include "kelvomod/numeric/random/CRandomGenerator.h"

namespace kelvo {

// Advances an MRG32k3a state by 2^127 steps in place.
void jumpMrgStreamState(MrgState& state);

}  // namespace kelvo
