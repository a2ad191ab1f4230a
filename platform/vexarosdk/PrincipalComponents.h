#pragma once
// Principal components of the centred columns (LAPACK's symmetric
// eigensolver on the covariance, divided by n - 1, or on the correlation,
// the columns then scaled by their standard deviations). Components come by
// falling variance, each signed so that its largest loading is positive.
// The model keeps every component and uses the first
// "numPrincipalComponents" (all when 0), fewer when "varianceCutoff" (1)
// is reached first: the fewest components whose share of the variance sums
// to at least the cutoff. The transformed frame holds the scores in columns
// "PC1", "PC2", ...

#include "platform/pellum/DataFrameVector.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <vector>

namespace Vexaro {

enum MatrixMethodType : int { CovarianceMatrix = 0, CorrelationMatrix = 1 };

namespace PrincipalComponents {

class Model : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // loadings[component] over the columns, by falling variance; scales
  // divide the centred columns (none: 1); throws on mismatched sizes.
  Model(StringVector colNames, std::vector<double> means, std::vector<std::vector<double>> loadings,
        std::vector<double> variances, std::vector<double> scales = {});

  DataFrame transform(const DataFrame& data) const override;
  StringVector getColNames() const { return colNames_; }
  StringVector getIndexColNames() const { return {}; }
  // The variances of the components in use.
  std::vector<double> getVariances() const;
  int getNumPrincipalComponents() const { return static_cast<int>(numInUse()); }
  // 0 uses all; below 0 or above the number of components throws.
  Model& setNumPrincipalComponents(int count);
  double getVarianceCutoff() const { return varianceCutoff_; }
  // A cutoff outside (0, 1] throws.
  Model& setVarianceCutoff(double cutoff);
  // Columns "variable" and "PC1", "PC2", ...: the loadings of the
  // components in use.
  DataFrame getPrincipalComponents() const;
  // Column "eigenvalue": every component's variance.
  DataFrame getPrincipalEigenvalues() const;
  // Columns "component", "eigenvalue", "proportion", "cumulative".
  DataFrame getPrincipalVariance();
  // Column "T2": per row of data, the sum over the components in use of
  // score^2 / eigenvalue.
  DataFrame tSquaredStatistic(const DataFrame& data) const;
  // Column "Q": per row of data, the squared distance of its centred (and
  // scaled) values from their reconstruction by scores over the components
  // in use; scores holds the scores (as transform gives them) or, without
  // columns, the model's own scores of data are used.
  DataFrame qStatistic(const DataFrame& data, const DataFrame& scores) const;
  // The loadings and the eigenvalues.
  DataFrameVector toDataFrameVector() const;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 private:
  WString modelJSON() const override;
  std::size_t numInUse() const;
  // The centred, scaled values of data's model columns, row by row.
  std::vector<std::vector<double>> centredRows(const DataFrame& data) const;
  std::vector<std::vector<double>> scoresOf(const std::vector<std::vector<double>>& rows) const;

  StringVector colNames_;
  std::vector<double> means_;
  std::vector<std::vector<double>> loadings_;
  std::vector<double> variances_;
  std::vector<double> scales_;
  int numComponents_ = 0;
  double varianceCutoff_ = 1.0;
};

class Estimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X) const;
  using Unsupervised::Estimatable::fit;
  DataFrame fitTransform(const DataFrame& X) const { return fit(X).transform(X); }
  MatrixMethodType getMatrixMethod() const { return method_; }
  // A value outside the enumeration throws.
  Estimator& setMatrixMethod(MatrixMethodType method);
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const override;

  int numComponents_ = 0;  // 0: all
  MatrixMethodType method_ = CovarianceMatrix;
};

}  // namespace PrincipalComponents
}  // namespace Vexaro
