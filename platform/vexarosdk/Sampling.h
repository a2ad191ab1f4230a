#pragma once
// Random samples of the rows of a frame. Settings: "sampleSize" (the number
// of rows; 0, the default, takes "sampleFraction" of the rows, rounded),
// "sampleFraction" (0.5, within 0..1), "withReplacement" (false), "seed"
// (fixed unless given). Rows drawn without replacement keep their order.
// The samplers need no fitting.

#include "platform/vexarosdk/Unsupervised.h"

#include <cstdint>

namespace Vexaro::Sampling {

// The settings every sampler shares.
class RowSampler : public Transformable {
 public:
  int getSampleSize() const { return sampleSize_; }
  double getSampleFraction() const { return sampleFraction_; }
  bool getWithReplacement() const { return withReplacement_; }
  int getRandomSeed() const { return seed_; }
  WString toKelvo() const override;
  // A negative size, a fraction outside 0..1 or a bad value throws.
  void fromKelvoString(const WString& text) override;

 protected:
  // The sample's size out of rows.
  std::size_t sampleCount(std::size_t rows) const;
  // The document of toJSON with the settings.
  WString samplerJSON(const WString& algorithm) const;

  int sampleSize_ = 0;
  double sampleFraction_ = 0.5;
  bool withReplacement_ = false;
  int seed_ = 12345;
};

class SimpleRandomSampler : public RowSampler {
 public:
  VEXARO_MODEL_NAMED_AS(SimpleRandomSampler)
  SimpleRandomSampler& setSampleSize(int size);
  SimpleRandomSampler& setSampleFraction(double fraction);
  SimpleRandomSampler& setWithReplacement(bool withReplacement);
  SimpleRandomSampler& setRandomSeed(int seed);
  // The sampled rows of data.
  DataFrame transform(const DataFrame& data) const override;

 private:
  WString modelJSON() const override;
};

// Draws the same share of rows from every stratum (the rows sharing a
// value of the strata column): round(share x stratum size), the share
// being the sample's share of all rows.
class StratifiedSampler : public RowSampler {
 public:
  VEXARO_MODEL_NAMED_AS(StratifiedSampler)
  StratifiedSampler& setStrata(const DataFrameColumn& column);
  // The sampled rows of data, stratum by stratum in order of first
  // appearance; data and the strata column must have the same rows.
  DataFrame transform(const DataFrame& data) const override;

 private:
  WString modelJSON() const override;

  StringVector strata_;
};

}  // namespace Vexaro::Sampling
