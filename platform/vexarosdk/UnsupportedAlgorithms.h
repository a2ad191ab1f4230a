#pragma once
// The algorithms this library does not offer. Their estimators read their
// settings like any other, and fitting throws "Unsupported algorithm:
// WORD.".

#include "platform/vexarosdk/BigData.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/Smoothing/TimeSeries.h"
#include "platform/vexarosdk/SyntheticDataGenerator.h"
#include "platform/vexarosdk/TextMining.h"
#include "platform/vexarosdk/Unsupervised.h"

namespace Vexaro {

// Reads text as settings (bad text throws) and keeps nothing.
void readUnusedSettings(const WString& text);

template <const WString* Word>
class UnsupportedTransformationEstimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(UnsupportedTransformationEstimator)
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString& text) override { readUnusedSettings(text); }

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame&) const override {
    throwUnsupportedAlgorithm(*Word);
  }
};

namespace FeatureSelection {
using Estimator = UnsupportedTransformationEstimator<&Kelvo::ModelAlgorithm::FS_UNIVARIATE>;
}
namespace CanonicalVariate {
using Estimator = UnsupportedTransformationEstimator<&Kelvo::ModelAlgorithm::CVA>;
}
namespace CategoryReduction {
using Estimator = UnsupportedTransformationEstimator<&Kelvo::ModelAlgorithm::CAT_REDUCER>;
}
namespace Association {
using Estimator = UnsupportedTransformationEstimator<&Kelvo::ModelAlgorithm::ASSOCIATION_RULES>;
}

}  // namespace Vexaro
