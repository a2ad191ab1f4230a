#pragma once
// Selection of predictor subsets by a model's fit: forward entry of the
// column with the largest step statistic while it reaches "fIn" (3.84),
// backward removal of the column with the smallest while it stays below
// "fOut" (2.71; also while the subset exceeds "maxSubsetSize"), stepwise
// (entries, each followed by the removals that fall below "fOut", at most
// "numIterations" entries), or every subset of at most "maxSubsetSize" (10)
// columns when their count stays within "maxNumSubsetsExhaustive" (10000).
// The concrete selections supply the fit criterion and step statistic.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/DataFrameVector.h"
#include "platform/pellum/DataFrameVectorExportable.h"
#include "platform/vexarosdk/FitSettings.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <cpprest/json.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace Vexaro {

class KelvoSettings;

namespace FeatureSelection {
enum class Algorithm { Forward = 0, Backward = 1, Stepwise = 2, Exhaustive = 3 };
}

struct SubsetSearchSettings {
  double fIn = 3.84;
  double fOut = 2.71;
  bool fitIntercept = true;
  int maxNumSubsetsExhaustive = 10000;
  int maxSubsetSize = 10;
  FeatureSelection::Algorithm method = FeatureSelection::Algorithm::Forward;
  int numIterations = 100;

  // Each setter checks its value: thresholds positive, counts at least 1,
  // a method of the enumeration.
  void setFIn(double value);
  void setFOut(double value);
  void setMaxNumSubsetsExhaustive(int value);
  void setMaxSubsetSize(int value);
  void setMethod(FeatureSelection::Algorithm value);
  void setNumIterations(int value);
  void write(web::json::value& document) const;
  void read(const KelvoSettings& settings);
};

// The fit of predictor subsets on one training set.
class SubsetScorer {
 public:
  virtual ~SubsetScorer() = default;
  // The criterion of the model on the given columns (smaller is better);
  // throws when that model cannot be fitted.
  virtual double criterion(const std::vector<std::size_t>& columns) const = 0;
  // The statistic of the step between a subset and the subset with one
  // column more, from their criteria.
  virtual double stepStatistic(double smaller, double larger, std::size_t largerSize) const = 0;
};

struct SubsetSearchResult {
  // Per subset size, the best subset found (column positions, ascending)
  // and its criterion; an unvisited size has no columns.
  std::vector<std::vector<std::size_t>> bestSubsets;
  std::vector<double> bestCriteria;
  // The search's steps: action ("entered", "removed", "evaluated"), the
  // column moved (or every column of an evaluated subset), the statistic
  // (NaN for an evaluated subset) and the criterion after the step.
  std::vector<WString> actions;
  std::vector<std::vector<std::size_t>> moved;
  std::vector<double> statistics;
  std::vector<double> criteria;
  std::size_t finalSize = 0;
};

// The given columns of X, in the order given.
DataFrame subsetColumns(const DataFrame& X, const std::vector<std::size_t>& columns);

SubsetSearchResult searchSubsets(const SubsetScorer& scorer, std::size_t columns,
                                 const SubsetSearchSettings& settings);

// The fitted selection: its subsets as tables, and the transformation that
// keeps the best subset of "numTopFeatures" columns.
class SubsetSelectionModel : public Transformable, public DataFrameVectorExportable {
 public:
  // numTopFeatures starts at the final subset's size. algorithm: the
  // selection's word in model documents.
  SubsetSelectionModel(StringVector colNames, const WString& algorithm,
                       const wchar_t* criterionName, SubsetSearchResult result);

  // X's columns of the chosen subset, in training order.
  DataFrame transform(const DataFrame& X) const override;
  // Columns "numFeatures", the criterion's name and "features" (the
  // names, separated by ", "), one row per size found.
  DataFrame getBestSubsets() const;
  // Columns "step", "action", "features", "statistic", "criterion".
  DataFrame getBestSubsetsDetails() const;
  int getNumTopFeatures() const { return numTopFeatures_; }
  // The training columns, a new list each call.
  StringVector getColNames() const { return colNames_; }
  StringVector getIndexColNames() const { return {}; }
  // The best subsets, then the steps.
  DataFrameVector toDataFrameVector() const override {
    return {getBestSubsets(), getBestSubsetsDetails()};
  }
  const IntVector& getCategoricalFeaturesOffsets() const { return noOffsets_; }
  const StringVector& getCategoricalFeaturesNames() const { return noNames_; }
  // The fit takes numeric columns only: no column is categorical.
  StringVector getCategoricalFeaturesNames(const DataFrame&) const { return {}; }
  DataFrame getCategoricalFeaturesInfo() const { return CategoricalFeatures().info(); }
  // {"numTopFeatures": n}.
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 protected:
  // A size without a best subset throws.
  void assignNumTopFeatures(int size);

 private:
  WString modelJSON() const override;
  WString namesOf(const std::vector<std::size_t>& columns) const;

  StringVector colNames_;
  WString algorithm_;
  WString criterionName_;
  SubsetSearchResult result_;
  int numTopFeatures_;
  IntVector noOffsets_;
  StringVector noNames_;
};

// The settings and fit of a selection over a scorer the concrete
// estimator makes.
class SubsetSelectionEstimator : public Unsupervised::Estimatable {
 public:
  bool isValid(const DataFrame& X, const DataFrameColumn& y) const;
  using Unsupervised::Estimatable::isValid;
  using ValidityChecks = SubsetSelectionEstimator;

  double getFIn() const { return search_.fIn; }
  double getFOut() const { return search_.fOut; }
  bool getFitIntercept() const { return search_.fitIntercept; }
  int getMaxNumSubsetsExhaustive() const { return search_.maxNumSubsetsExhaustive; }
  int getMaxSubsetSize() const { return search_.maxSubsetSize; }
  FeatureSelection::Algorithm getMethod() const { return search_.method; }
  const Vector& getWeights() const { return weights_.get(); }
  const StringVector& getCategoricalFeaturesNames() const { return categorical_.getNames(); }
  const IntVector& getCategoricalFeaturesOffsets() const { return categorical_.getOffsets(); }
  DataFrame getCategoricalFeaturesInfo() const { return categorical_.info(); }
  WString toKelvo() const override;
  // Settings: the search's, "weights", "categoricalFeaturesNames" and
  // "categoricalFeaturesOffsets".
  void fromKelvoString(const WString& text) override;

 protected:
  // The search over X's columns for the target y (both checked).
  SubsetSearchResult search(const DataFrame& X, const DataFrameColumn& y) const;

  SubsetSearchSettings search_;
  RowWeights weights_;
  CategoricalFeatures categorical_;

 private:
  virtual std::unique_ptr<SubsetScorer> scorer(const DataFrame& X, const DataFrameColumn& y,
                                               std::vector<double> weights) const = 0;
  virtual std::shared_ptr<Transformable> selectionModel(const DataFrame& X,
                                                        const DataFrameColumn& y) const = 0;
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const override;
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X,
                                              const DataFrameColumn& y) const override;
};

// Inside a concrete selection estimator: the covariant setters.
#define VEXARO_SUBSET_SELECTION_SETTERS_AS(Self)                            \
  Self& setFIn(double value) {                                              \
    search_.setFIn(value);                                                  \
    return *this;                                                           \
  }                                                                         \
  Self& setFOut(double value) {                                             \
    search_.setFOut(value);                                                 \
    return *this;                                                           \
  }                                                                         \
  Self& setFitIntercept(bool value) {                                       \
    search_.fitIntercept = value;                                           \
    return *this;                                                           \
  }                                                                         \
  Self& setMaxNumSubsetsExhaustive(int value) {                             \
    search_.setMaxNumSubsetsExhaustive(value);                              \
    return *this;                                                           \
  }                                                                         \
  Self& setMaxSubsetSize(int value) {                                       \
    search_.setMaxSubsetSize(value);                                        \
    return *this;                                                           \
  }                                                                         \
  Self& setMethod(::Vexaro::FeatureSelection::Algorithm value) {            \
    search_.setMethod(value);                                               \
    return *this;                                                           \
  }                                                                         \
  Self& setWeights(const ::Vexaro::Vector& weights) {                       \
    weights_.set(weights);                                                  \
    return *this;                                                           \
  }                                                                         \
  Self& setCategoricalFeaturesNames(const ::Vexaro::StringVector& names) {  \
    categorical_.setNames(names);                                           \
    return *this;                                                           \
  }                                                                         \
  Self& setCategoricalFeaturesOffsets(const ::Vexaro::IntVector& offsets) { \
    categorical_.setOffsets(offsets);                                       \
    return *this;                                                           \
  }

}  // namespace Vexaro
