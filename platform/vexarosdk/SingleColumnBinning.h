#pragma once
// The binnings of a single numeric column: equal counts (breaks at the
// quantiles) and equal intervals (with left- or right-open intervals and
// the middle of each bin), each a binning of that column alone. A frame
// gives its first column.

#include "platform/vexarosdk/Binning.h"

namespace Vexaro::Binning {

// The fitted binning of one column.
class SingleColumnModel : public Transformable {
 public:
  // The bin numbers of the column's values, in a column of its name.
  DataFrame transform(const DataFrameColumn& column) const;
  DataFrame transform(const DataFrame& data) const override;
  // "bin", "lower", "upper", "count" of the column's values.
  DataFrame count(const DataFrameColumn& column) const;
  DataFrame count(const DataFrame& data) const;
  int getNumBins() const { return binning_.getNumBins(colName_); }
  StringVector getColNames() const { return {colName_}; }
  StringVector getIndexColNames() const { return {}; }
  // "bin", "lower", "upper".
  DataFrame toDataFrame() const;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 protected:
  explicit SingleColumnModel(Model binning);
  const std::vector<double>& breaks() const { return binning_.getBreakPoints(colName_); }

 private:
  WString modelJSON() const override { return binning_.toJSON(); }
  // Throws "Unsupported algorithm: binning.".
  WString modelPMML() const override { return binning_.toPMML(); }
  // The column under the model's column name.
  DataFrame columnFrame(const DataFrameColumn& column) const;

  Model binning_;
  WString colName_;
};

// The settings and fit shared by the two single-column estimators.
class SingleColumnEstimator : public Unsupervised::Estimatable {
 public:
  // The estimator fits the column without fault.
  bool isValid(const DataFrameColumn& column) const;
  using Unsupervised::Estimatable::isValid;
  // The class whose isValid overloads a concrete estimator keeps visible.
  using ValidityChecks = SingleColumnEstimator;
  int getNumBins() const { return numBins_; }
  WString toKelvo() const override;
  // "numBins" below 1 or an unknown "interval" throws.
  void fromKelvoString(const WString& text) override;

 protected:
  explicit SingleColumnEstimator(MethodType method) : method_(method) {}
  // The binning of the column by the settings.
  Model binningOf(const DataFrameColumn& column) const;
  const DataFrameColumn& firstColumn(const DataFrame& X) const;
  void setBins(int numBins);
  void setIntervalType(IntervalType interval);
  IntervalType interval() const { return interval_; }

 private:
  MethodType method_;
  int numBins_ = 5;
  IntervalType interval_ = LeftOpenInterval;
};

namespace EqualCount {

class Model : public SingleColumnModel {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  explicit Model(Binning::Model binning) : SingleColumnModel(std::move(binning)) {}
};

class Estimator : public SingleColumnEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : SingleColumnEstimator(EqualCountMethod) {}
  Model fit(const DataFrameColumn& column) const { return Model(binningOf(column)); }
  Model fit(const DataFrame& X) const { return fit(firstColumn(X)); }
  using SingleColumnEstimator::fit;
  // Below 1 throws.
  Estimator& setNumBins(int numBins) {
    setBins(numBins);
    return *this;
  }

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const override {
    return std::make_shared<Model>(fit(X));
  }
};

}  // namespace EqualCount

namespace EqualInterval {

class Model : public SingleColumnModel {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  explicit Model(Binning::Model binning) : SingleColumnModel(std::move(binning)) {}
  // "bin", "midValue".
  DataFrame getMidValues() const;
};

class Estimator : public SingleColumnEstimator {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Estimator() : SingleColumnEstimator(EqualIntervalMethod) {}
  Model fit(const DataFrameColumn& column) const { return Model(binningOf(column)); }
  Model fit(const DataFrame& X) const { return fit(firstColumn(X)); }
  using SingleColumnEstimator::fit;
  // Below 1 throws.
  Estimator& setNumBins(int numBins) {
    setBins(numBins);
    return *this;
  }
  IntervalType getInterval() const { return interval(); }
  // A value outside the enumeration throws.
  Estimator& setInterval(IntervalType type) {
    setIntervalType(type);
    return *this;
  }

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const override {
    return std::make_shared<Model>(fit(X));
  }
};

}  // namespace EqualInterval

}  // namespace Vexaro::Binning
