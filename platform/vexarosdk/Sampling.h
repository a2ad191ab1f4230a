#pragma once
// Random samples of the rows of a frame. Settings: "sampleSize" (the number
// of rows; 0, the default, takes "sampleFraction" of the rows, rounded),
// "sampleFraction" (0.5, within 0..1), "withReplacement" (false), "seed"
// (fixed unless given), "sortIndexes" (false). Rows drawn without
// replacement keep their order; with replacement they come in draw order
// unless sorted. The samplers need no fitting.

#include "platform/pellum/IntVector.h"
#include "platform/pellum/UtilRandom.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <cstdint>
#include <random>
#include <vector>

namespace Vexaro::Sampling {

enum SortIndexesType : unsigned char { UnsortedIndexes = 0, SortedIndexes = 1 };
// Proportional: each stratum gives the sample's share of its rows; equal:
// each stratum gives the stratum sample size.
enum StratificationType : int { ProportionalStrata = 0, EqualStrata = 1 };

// Inside a concrete sampler: the setters of the shared settings answer the
// class itself.
#define VEXARO_SAMPLER_SETTERS(Self)                                   \
  Self& setSampleSize(int size) {                                      \
    storeSampleSize(size);                                             \
    return *this;                                                      \
  }                                                                    \
  Self& setSampleFraction(double fraction) {                           \
    storeSampleFraction(fraction);                                     \
    return *this;                                                      \
  }                                                                    \
  Self& setReplaceOption(::Vexaro::Sampling::ReplaceType replace) {    \
    withReplacement_ = replace == ::Vexaro::Sampling::WithReplacement; \
    return *this;                                                      \
  }                                                                    \
  Self& setWithReplacement(bool withReplacement) {                     \
    withReplacement_ = withReplacement;                                \
    return *this;                                                      \
  }                                                                    \
  Self& setSortIndexes(::Vexaro::Sampling::SortIndexesType sort) {     \
    sortIndexes_ = sort == ::Vexaro::Sampling::SortedIndexes;          \
    return *this;                                                      \
  }                                                                    \
  Self& setSeed(int seed) {                                            \
    seed_ = seed;                                                      \
    return *this;                                                      \
  }                                                                    \
  Self& setRandomSeed(int seed) { return setSeed(seed); }

// The settings every sampler shares.
class RowSampler : public Transformable {
 public:
  int getSampleSize() const { return sampleSize_; }
  double getSampleFraction() const { return sampleFraction_; }
  bool getWithReplacement() const { return withReplacement_; }
  int getRandomSeed() const { return seed_; }
  int getSeed() const { return seed_; }
  ReplaceType getReplaceOption() const {
    return withReplacement_ ? WithReplacement : WithoutReplacement;
  }
  SortIndexesType getSortIndexes() const { return sortIndexes_ ? SortedIndexes : UnsortedIndexes; }
  WString toKelvo() const override;
  // A negative size, a fraction outside 0..1 or a bad value throws.
  void fromKelvoString(const WString& text) override;

 protected:
  // The sample's size out of rows.
  std::size_t sampleCount(std::size_t rows) const;
  // count rows of pool, drawn by the settings.
  std::vector<std::size_t> sampledRows(const std::vector<std::size_t>& pool, std::size_t count,
                                       std::mt19937& random) const;
  // A negative size throws.
  void storeSampleSize(int size);
  // A fraction outside 0..1 throws.
  void storeSampleFraction(double fraction);
  // The document of toJSON with the settings.
  WString samplerJSON(const WString& algorithm) const;

  int sampleSize_ = 0;
  double sampleFraction_ = 0.5;
  bool withReplacement_ = false;
  bool sortIndexes_ = false;
  int seed_ = 12345;
};

class SimpleRandomSampler : public RowSampler {
 public:
  VEXARO_MODEL_NAMED_AS(SimpleRandomSampler)
  VEXARO_SAMPLER_SETTERS(SimpleRandomSampler)
  // The sampled rows of data.
  DataFrame transform(const DataFrame& data) const override;
  // The positions (from 0) of the rows sampled out of numRows rows; a
  // sample larger than the rows without replacement throws.
  IntVector getSampledIndexes(int numRows) const;

 private:
  WString modelJSON() const override;
};

// Draws from every stratum (the rows sharing a value of the strata
// column): proportionally round(share x stratum size), the share being the
// sample's share of all rows, or the stratum sample size from each.
class StratifiedSampler : public RowSampler {
 public:
  VEXARO_MODEL_NAMED_AS(StratifiedSampler)
  VEXARO_SAMPLER_SETTERS(StratifiedSampler)
  StratifiedSampler& setStrata(const DataFrameColumn& column);
  StratificationType getStratificationMethod() const { return method_; }
  // A value other than the two methods throws.
  StratifiedSampler& setStratificationMethod(StratificationType method);
  int getStratumSampleSize() const { return stratumSampleSize_; }
  // A negative size throws.
  StratifiedSampler& setStratumSampleSize(int size);
  // The sampler's settings and "stratificationMethod" ("proportional",
  // "equal_size" or its integer) and "stratumSampleSize".
  void fromKelvoString(const WString& text) override;
  // The sampled rows of data, stratum by stratum in order of first
  // appearance; data and the strata column must have the same rows.
  DataFrame transform(const DataFrame& data) const override;
  // The positions (from 0) sampled with strata as the strata column.
  IntVector getSampledIndexes(const DataFrameColumn& strata) const;
  // The number of rows of the smallest stratum of strata (0 when empty).
  static int minNumStrata(const DataFrameColumn& strata);

 private:
  WString modelJSON() const override;
  std::vector<std::size_t> stratifiedRows(const StringVector& strata) const;

  StringVector strata_;
  StratificationType method_ = ProportionalStrata;
  int stratumSampleSize_ = 0;
};

}  // namespace Vexaro::Sampling
