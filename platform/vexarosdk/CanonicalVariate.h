#pragma once
// Canonical variates of numeric columns that best separate the classes of
// a target column: the generalized symmetric eigenproblem Sb v = l Sw v of
// the between-class and within-class scatter (LAPACK's dsygv), each v
// scaled so that v' Sw v = 1 and signed so that its largest coefficient is
// positive. There are min(columns, classes - 1) variates, by falling
// eigenvalue; the transformed frame holds the scores of the centred rows in
// columns "CV1", "CV2", ...

#include "platform/vexarosdk/Unsupervised.h"

#include <vector>

namespace Vexaro::CanonicalVariate {

class Model : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // coefficients[variate] over the columns; throws on mismatched sizes.
  Model(StringVector colNames, std::vector<double> means,
        std::vector<std::vector<double>> coefficients, std::vector<double> eigenvalues);

  DataFrame transform(const DataFrame& data) const override;
  StringVector getColNames() const { return colNames_; }
  StringVector getIndexColNames() const { return {}; }
  // Columns "variable" and "CV1", "CV2", ...: the coefficients.
  DataFrame getCanonicalVariates() const;
  int getNumVariates() const { return static_cast<int>(coefficients_.size()); }
  // Columns "variate" and "eigenvalue".
  DataFrame toDataFrame() const;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;

  StringVector colNames_;
  std::vector<double> means_;
  std::vector<std::vector<double>> coefficients_;
  std::vector<double> eigenvalues_;
};

class Estimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X, const DataFrameColumn& classes) const;
  // The classes are Y's first column.
  Model fit(const DataFrame& X, const DataFrame& Y) const;
  using Unsupervised::Estimatable::fit;
  // The estimator fits X and the classes without fault.
  bool isValid(const DataFrame& X, const DataFrameColumn& classes) const;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString& text) override;

 private:
  // Throws: canonical variates need a class column.
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const override;
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X,
                                              const DataFrameColumn& column) const override;
};

}  // namespace Vexaro::CanonicalVariate
