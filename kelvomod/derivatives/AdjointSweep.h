#pragma once
// The reverse sweep over the recorded adjoint nodes (kinds 8 and 12): from
// a result node down to the first node of the thread's buffer, each node's
// adjoint times its local partial flows along each operand reference, into
// an earlier node or, for a variable leaf, into that variable's derivative.
// The sweep is a loop over the buffer (no recursion), and follows only
// references into nodes taken in the current run that lie before the node
// that refers to them.

#include "kelvomod/derivatives/NodePayloads.h"

#include <cstdint>
#include <vector>

namespace kelvo {

// The derivatives of the result with respect to decision variables 1..n
// (element 0 unused; n + 1 elements).
std::vector<double> adjointGradient(const AdjointNodeValue& result, std::int32_t n);
// Their enclosures, for a result of kind 12.
std::vector<Interval> intervalAdjointGradient(const IntervalAdjointNodeValue& result,
                                              std::int32_t n);

}  // namespace kelvo
