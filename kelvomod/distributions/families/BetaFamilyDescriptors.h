#pragma once
// The descriptors of the beta, general beta, PERT and subjective beta classes.

#include "kelvomod/distributions/base/DistDescriptor.h"

namespace kelvo {

extern const DistDescriptor kBetaDescriptor;
extern const DistDescriptor kBetaGeneralDescriptor;
extern const DistDescriptor kPertDescriptor;
extern const DistDescriptor kBetaSubjDescriptor;

}  // namespace kelvo
