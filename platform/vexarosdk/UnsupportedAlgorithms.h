#pragma once
// The algorithms this library does not offer. Their estimators read their
// settings like any other, and fitting throws "Unsupported algorithm:
// WORD."; the big-data jobs and the synthetic-data generator, which the
// engine creates in place of a fit, throw when they are made.

#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/SdkErrors.h"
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
  std::shared_ptr<Transformable> internal_fit(const DataFrame&) const override { throwUnsupportedAlgorithm(*Word); }
};

template <const WString* Word>
class UnsupportedJob : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(UnsupportedJob)
  UnsupportedJob() { throwUnsupportedAlgorithm(*Word); }
  DataFrame transform(const DataFrame&) const override { throwUnsupportedAlgorithm(*Word); }
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString& text) override { readUnusedSettings(text); }

 private:
  WString modelJSON() const override { throwUnsupportedAlgorithm(*Word); }
};

namespace Regression::FeatureSelection {
using Estimator = UnsupportedTransformationEstimator<&Kelvo::ModelAlgorithm::FS_LINEAR>;
}
namespace Classification::FeatureSelection {
using Estimator = UnsupportedTransformationEstimator<&Kelvo::ModelAlgorithm::FS_LOGISTIC>;
}
namespace TextMining::TfIdf {
using Estimator = UnsupportedTransformationEstimator<&Kelvo::ModelAlgorithm::TF_IDF>;
}
namespace TextMining::LatentSemanticAnalysis {
using Estimator = UnsupportedTransformationEstimator<&Kelvo::ModelAlgorithm::LSA>;
}
using SyntheticDataGenerator = UnsupportedJob<&Kelvo::ModelAlgorithm::SDG_TRANSFORMER>;
namespace BigData {
using Sampler = UnsupportedJob<&Kelvo::ModelAlgorithm::BD_SAMPLING>;
using Summarizer = UnsupportedJob<&Kelvo::ModelAlgorithm::BD_SUMMARIZATION>;
}  // namespace BigData

namespace TimeSeries {

// ARIMA.
class Estimator : public Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  std::shared_ptr<Forecastable> fit(const DataFrame&) const override { throwUnsupportedAlgorithm(Kelvo::ModelAlgorithm::ARIMA); }
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString& text) override { readUnusedSettings(text); }
};

}  // namespace TimeSeries

}  // namespace Vexaro
