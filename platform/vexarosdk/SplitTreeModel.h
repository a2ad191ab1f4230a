#pragma once
// A decision tree read back from its JSON or PMML document: binary
// threshold splits down to a leaf whose score is the prediction (a class
// label of a classifier, a number of a regressor). It writes both
// documents again.

#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/Supervised.h"

namespace Vexaro {

class SplitTreeModel : public Supervised::Modelable {
 public:
  VEXARO_MODEL_NAMED_AS(SplitTreeModel)
  // Every split's children and field must lie inside the tree and reach
  // each node once; a regressor's scores must be numbers.
  explicit SplitTreeModel(PmmlTree tree);

  DataFrame predict(const DataFrame& features) const override;
  bool isClassifier() const override { return tree_.functionName == L"classification"; }
  // The leaf's class shares; without them 1 for the predicted class, 0
  // for the others.
  DataFrame posteriorProbabilities(const DataFrame& features) const override;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString&) override {}

 private:
  WString modelJSON() const override;
  WString modelPMML() const override { return treePmml(tree_); }
  // The leaf of each row of features.
  std::vector<const PmmlTreeNode*> leaves(const DataFrame& features) const;

  PmmlTree tree_;
};

}  // namespace Vexaro
