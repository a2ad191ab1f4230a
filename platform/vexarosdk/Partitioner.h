#pragma once
// Random partitions of the rows of a frame into "training", "validation"
// and "test" parts. partition gives the parts as frames (rows in their
// original order, each frame named after its part); transform gives the
// data with a text column "Partition" naming each row's part. The
// partitioners need no fitting; "seed" is fixed unless given.

#include "platform/pellum/DataFrameVector.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <map>

namespace Vexaro {

// The shared outline: a part for every row, then frames or a labelled frame.
class RowPartitioner : public Transformable {
 public:
  DataFrameVector partition(const DataFrame& data) const;
  DataFrame transform(const DataFrame& data) const override;
  int getSeed() const { return seed_; }
  // The settings as parameter and value.
  DataFrame toDataFrame() const { return settingsFrame(toKelvo()); }

 protected:
  // The index into partNames of every row of data.
  virtual std::vector<std::size_t> partsOfRows(const DataFrame& data) const = 0;
  virtual StringVector partNames() const = 0;

  int seed_ = 12345;
};

// How a partitioner draws its parts: at random from all rows at once, or
// within each group of rows that agree on the partition variables; the
// rows in their order (the first rows training, then validation, then
// test); or as the one partition variable names each row's part.
enum PartitionType : int {
  RandomPartition = 0,
  StratifiedPartition = 1,
  SequentialPartition = 2,
  ManualPartition = 3
};

// Settings: "partitionRatio", an object of the three parts' shares
// (training 0.6, validation 0.4, test 0), each at least 0, summing to 1, or
// "ratios", the shares as [part, share] pairs, a part left out taking none;
// "partitionMethod" ("random", "sequential", "manual" or the
// PartitionType); "partitionVariable", the names of the partition
// variables; "seed". The training part takes round(share x rows) rows, the
// validation part likewise, the test part the rest; a stratified partition
// does so within each group of rows with equal values of the partition
// variables. A manual partition takes no shares: the values of its one
// variable, "training", "validation" or "test", are the parts.
class Partitioner : public RowPartitioner {
 public:
  VEXARO_MODEL_NAMED_AS(Partitioner)
  Partitioner();
  double getPartitionRatio(const WString& part) const;
  // An unknown part or a share outside 0..1 throws; the shares are checked
  // for their sum when partitioning.
  Partitioner& setPartitionRatio(const WString& part, double ratio);
  Partitioner& setSeed(int seed) {
    seed_ = seed;
    return *this;
  }
  PartitionType getPartitionMethod() const { return method_; }
  // A value outside the enumeration throws.
  Partitioner& setPartitionMethod(PartitionType method);
  const StringVector& getPartitionVariable() const { return variables_; }
  Partitioner& setPartitionVariable(const StringVector& variables) {
    variables_ = variables;
    return *this;
  }
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 private:
  std::vector<std::vector<std::size_t>> rowGroups(const DataFrame& data) const;
  std::vector<std::size_t> manualParts(const DataFrame& data) const;
  std::vector<std::size_t> partsOfRows(const DataFrame& data) const override;
  StringVector partNames() const override;
  WString modelJSON() const override;

  std::map<WString, double> ratios_;
  PartitionType method_ = RandomPartition;
  StringVector variables_;
};

namespace Oversampling {

// Partitions for a rare class: the training part takes "successFraction"
// (0.5) of the rows of the success class (at least one) and as many other
// rows as make the success rows "successRatio" (0.5) of the part; every
// other row goes to the validation part, of which "testRatio" (0) moves to
// a third part, "test", when above 0. The success class is
// "successClass", else the least frequent class of the target (the first
// seen on equal counts).
class Partitioner : public RowPartitioner {
 public:
  VEXARO_MODEL_NAMED_AS(Partitioner)
  // Keeps its own copy of the column's labels.
  Partitioner& setTarget(const DataFrameColumn& column);
  const WString& getSuccessClass() const { return successClass_; }
  Partitioner& setSuccessClass(const WString& successClass) {
    successClass_ = successClass;
    return *this;
  }
  double getSuccessRatioInTraining() const { return successRatio_; }
  // A ratio outside (0, 1] throws.
  Partitioner& setSuccessRatioInTraining(double ratio);
  double getTestRatioFromValidation() const { return testRatio_; }
  // A ratio outside [0, 1] throws.
  Partitioner& setTestRatioFromValidation(double ratio);
  Partitioner& setSeed(int seed) {
    seed_ = seed;
    return *this;
  }
  // The share of the column's rows whose label is successClass; an empty
  // column throws.
  static double getInputDataSuccessRate(const DataFrameColumn& column, const WString& successClass);
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 private:
  std::vector<std::size_t> partsOfRows(const DataFrame& data) const override;
  StringVector partNames() const override;
  WString modelJSON() const override;

  StringVector target_;
  WString successClass_;
  double successFraction_ = 0.5;
  double successRatio_ = 0.5;
  double testRatio_ = 0.0;
};

}  // namespace Oversampling

}  // namespace Vexaro
