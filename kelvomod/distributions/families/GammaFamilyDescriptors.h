#pragma once
// The descriptors of the gamma, Erlang, chi-square and exponential classes.

#include "kelvomod/distributions/base/DistDescriptor.h"

namespace kelvo {

extern const DistDescriptor kGammaDescriptor;
extern const DistDescriptor kErlangDescriptor;
extern const DistDescriptor kChiSqDescriptor;
extern const DistDescriptor kExpoDescriptor;

}  // namespace kelvo
