#pragma once
// A classifier read back from a PMML regression model of one table per
// class with the soft-max link, as discriminant analysis writes it: each
// class's score is its table's intercept plus its slopes and products
// (PmmlPredictorTerm) times the columns, the class probabilities are the
// soft-max of the scores, and a row's class is its most probable one. Its
// PMML is the tables written again; its JSON document (algorithm
// "discriminantAnalysis") holds that PMML as "pmml", as the tables do not
// give back the class means and covariances.

#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/Supervised.h"

#include <vector>

namespace Vexaro::Classification {

class ScoreTablesModel : public Supervised::Modelable {
 public:
  VEXARO_MODEL_NAMED_AS(ScoreTablesModel)
  // At least two tables over the same columns, each of its own class, and
  // products within the columns; else throws.
  explicit ScoreTablesModel(PmmlRegression regression);

  DataFrame predict(const DataFrame& features) const override;
  bool isClassifier() const override { return true; }
  DataFrame posteriorProbabilities(const DataFrame& features) const override;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;
  WString modelPMML() const override;
  // Per row of features, the probability of each class.
  std::vector<std::vector<double>> classProbabilities(const DataFrame& features) const;

  PmmlRegression regression_;
  StringVector classes_;
};

}  // namespace Vexaro::Classification
