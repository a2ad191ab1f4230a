#pragma once
// A classifier read back from the PMML of boosted margins chained into a
// link (marginChainPmml): each margin is a regressor of the columns; two
// classes take the logistic of the one margin as the second class's
// probability, more classes (or two with a margin each) the soft-max of
// the margins; a row's class is its most probable one. Its PMML is the
// chain written again; its JSON document (algorithm "boosting") holds that
// PMML as "pmml".

#include "platform/vexarosdk/Supervised.h"

#include <memory>
#include <vector>

namespace Vexaro {

class MarginChainModel : public Supervised::Modelable {
 public:
  VEXARO_MODEL_NAMED_AS(MarginChainModel)
  // One regressor per class, or one of two classes; else throws.
  MarginChainModel(StringVector colNames, StringVector classes,
                   std::vector<std::shared_ptr<Supervised::Modelable>> margins);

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

  StringVector colNames_;
  StringVector classes_;
  std::vector<std::shared_ptr<Supervised::Modelable>> margins_;
};

}  // namespace Vexaro
