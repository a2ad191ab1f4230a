#pragma once
// Principal components of the centred columns (LAPACK's symmetric
// eigensolver on the covariance, divided by n - 1). Components come by
// falling variance, each signed so that its largest loading is positive;
// "numPrincipalComponents" keeps the first ones (all by default). The
// transformed frame holds the scores in columns "PC1", "PC2", ...

#include "platform/vexarosdk/Unsupervised.h"

#include <vector>

namespace Vexaro::PrincipalComponents {

class Model : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  // loadings[component] over the columns; throws on mismatched sizes.
  Model(StringVector colNames, std::vector<double> means, std::vector<std::vector<double>> loadings,
        std::vector<double> variances);

  DataFrame transform(const DataFrame& data) const override;
  const std::vector<double>& getVariances() const { return variances_; }
  WString toKelvo() const override;
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;

  StringVector colNames_;
  std::vector<double> means_;
  std::vector<std::vector<double>> loadings_;
  std::vector<double> variances_;
};

class Estimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X) const;
  using Unsupervised::Estimatable::fit;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const override;

  int numComponents_ = 0;  // 0: all
};

}  // namespace Vexaro::PrincipalComponents
