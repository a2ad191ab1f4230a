#pragma once
// Test access to a CMetalog: the SPT form without a fit, and the generator.

#include "kelvomod/distributions/metalog/CMetalog.h"

namespace kelvo {

struct CMetalogTestAccess {
  static void setSpt(CMetalog& m, double alpha, double low, double median, double high,
                     double lower, double upper) {
    m.sptAlpha_ = alpha;
    m.sptLow_ = low;
    m.sptMedian_ = median;
    m.sptHigh_ = high;
    m.lowerBound_ = lower;
    m.upperBound_ = upper;
    m.startTruncationCacheAfresh();
  }
  // Gives the object's generator a fixed seed.
  static CVariateGenerator& seededGenerator(CMetalog& m, std::int32_t seed) {
    m.generator_->reset(seed, generator::mrg32k3a, 0, 100);
    return *m.generator_;
  }
};

}  // namespace kelvo
