#pragma once
// The descriptions of the metalog distribution classes.

#include "kelvomod/distributions/base/DistDescriptor.h"

namespace kelvo {

extern const DistDescriptor kMetalogDescriptor;
extern const DistDescriptor kMetalog2Descriptor;
extern const DistDescriptor kMetalogSptDescriptor;

}  // namespace kelvo
