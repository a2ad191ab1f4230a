#pragma once
// Association rules from the frequent itemsets that apriori, Eclat or
// FP-growth find (FrequentItemsets.h: the same sets). Each row of the data is a
// transaction whose items are the names of its numeric columns with a
// value other than 0 and, for text columns, "column=value" for every value
// that is not empty. Itemsets whose support (the share of transactions
// holding them) reaches "minSupport" (0.1) are frequent; a rule A -> c
// from a frequent itemset holding A and c has confidence support(A, c) /
// support(A) and lift confidence / support(c); rules are kept from
// "minConfidence" (0.5) on.

#include "platform/vexarosdk/Unsupervised.h"

#include <vector>

namespace Vexaro::Association {

enum MethodType : int { AprioriMethod = 0, EclatMethod = 1, FpGrowthMethod = 2 };

class Model : public Transformable {
 public:
  VEXARO_MODEL_NAMED_AS(Model)
  Model() = default;
  // itemsets: item numbers into items, each with its support, found in
  // numTransactions transactions.
  Model(StringVector items, std::vector<std::vector<std::size_t>> itemsets,
        std::vector<double> supports, std::size_t numTransactions = 0);

  double getMinConfidence() const { return minConfidence_; }
  // Outside [0, 1] throws.
  Model& setMinConfidence(double confidence);
  // The rules: "antecedent" (items joined by ", "), "consequent",
  // "support", "confidence", "lift".
  DataFrame transform() const;
  // The rules whose antecedent a row of data holds and whose consequent it
  // lacks: "row" (from 0), "antecedent", "consequent", "confidence".
  DataFrame transform(const DataFrame& data) const override;
  StringVector getColNames() const { return items_; }
  StringVector getIndexColNames() const { return {}; }
  // The frequent itemsets: "itemset", "size", "support".
  DataFrame toDataFrame() const;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 private:
  struct Rule {
    std::vector<std::size_t> antecedent;
    std::size_t consequent;
    double support, confidence, lift;
  };
  std::vector<Rule> rules() const;
  double supportOf(const std::vector<std::size_t>& itemset) const;
  WString itemsText(const std::vector<std::size_t>& itemset) const;
  WString modelJSON() const override;
  // An AssociationModel of the items, the itemsets and the rules; its
  // minimumSupport is the smallest support of the itemsets.
  WString modelPMML() const override;

  StringVector items_;
  std::vector<std::vector<std::size_t>> itemsets_;
  std::vector<double> supports_;
  std::size_t numTransactions_ = 0;
  double minConfidence_ = 0.5;
};

class Estimator : public Unsupervised::Estimatable {
 public:
  VEXARO_ESTIMATOR_AS(Estimator)
  Model fit(const DataFrame& X) const;
  using Unsupervised::Estimatable::fit;
  MethodType getMethod() const { return method_; }
  // A value outside the enumeration throws.
  Estimator& setMethod(MethodType method);
  double getMinSupport() const { return minSupport_; }
  // Outside (0, 1] throws.
  Estimator& setMinSupport(double support);
  double getMinConfidence() const { return minConfidence_; }
  // Outside [0, 1] throws; the fitted model keeps the rules from it on.
  Estimator& setMinConfidence(double confidence);
  WString toKelvo() const override;
  // "method" as its integer or word ("apriori", "eclat", "fpGrowth"),
  // "minSupport" and "minConfidence".
  void fromKelvoString(const WString& text) override;

 private:
  std::shared_ptr<Transformable> internal_fit(const DataFrame& X) const override;

  MethodType method_ = AprioriMethod;
  double minSupport_ = 0.1;
  double minConfidence_ = 0.5;
};

}  // namespace Vexaro::Association
