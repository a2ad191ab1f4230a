/*
 * Turns the rows of a data frame into baskets of item names, mines them for frequent itemsets and
 * derives rules from those. Fitting numbers the names in the order they are first met, passes the
 * numbered baskets to the chosen finder and stores its itemsets and supports in the model. Rules
 * are not stored: they are worked out again from the itemsets on each request, so a changed
 * minimum confidence takes effect without a new fit. Scoring new data builds baskets by the same
 * naming, so its columns must carry the names used in training.
 */
#include "platform/vexarosdk/Association.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/FrequentItemsets.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace Vexaro::Association {
namespace {

// Supports compare with a little room for the rounding of count / rows.
constexpr double kSupportRoom = 1e-12;

// The item names of every row of data.
std::vector<StringVector> transactions(const DataFrame& data) {
  // One basket per row is made up front, so a row without items stays as an empty basket and still
  // counts as a transaction.
  std::vector<StringVector> rows(data.getNumRows());
  for (std::size_t col = 0; col < data.getNumCols(); ++col) {
    const DataFrameColumn& column = data(Util::all, col);
    const bool numeric = isNumericColumn(column);
    for (std::size_t row = 0; row < column.size(); ++row) {
      if (column.isEmptyAt(row)) continue;
      if (numeric) {
        // Only the presence of a number counts, not its size or sign: 3 and -1 in column "milk"
        // both give the item "milk".
        if (column[row].toDouble() != 0.0) rows[row].push_back(column.getColName());
      } else {
        rows[row].push_back(column.getColName() + L"=" + column[row].toString());
      }
    }
  }
  return rows;
}

}  // namespace

Model::Model(StringVector items, std::vector<std::vector<std::size_t>> itemsets,
             std::vector<double> supports, std::size_t numTransactions)
    : items_(std::move(items)),
      itemsets_(std::move(itemsets)),
      supports_(std::move(supports)),
      numTransactions_(numTransactions) {
  // The check reads the members, as the parameters have been moved from. Ascending item numbers
  // matter later: itemsets are looked up by exact comparison and matched against rows with
  // std::includes, which needs sorted ranges.
  bool consistent = itemsets_.size() == supports_.size();
  for (const Itemset& itemset : itemsets_) {
    consistent = consistent && !itemset.empty() && std::is_sorted(itemset.begin(), itemset.end());
    for (std::size_t item : itemset) consistent = consistent && item < items_.size();
  }
  if (!consistent) throwBadModelInput("The frequent itemsets do not match their items.");
}

Model& Model::setMinConfidence(double confidence) {
  // The condition is written as a negation so that NaN, which fails every comparison, is rejected
  // too.
  if (!(confidence >= 0.0 && confidence <= 1.0))
    throwBadModelInput("minConfidence must lie within 0 and 1.");
  minConfidence_ = confidence;
  return *this;
}

// Compares whole vectors, so the itemset must be in ascending order to be found. It throws for an
// itemset the model does not hold, which means that rules() needs every frequent itemset to come
// with the subsets it asks for.
double Model::supportOf(const Itemset& itemset) const {
  const auto found = std::find(itemsets_.begin(), itemsets_.end(), itemset);
  if (found == itemsets_.end()) throwBadModelInput("An itemset of a rule is not frequent.");
  return supports_[static_cast<std::size_t>(found - itemsets_.begin())];
}

// Takes each item of an itemset in turn as the consequent and the rest as the antecedent, so an
// itemset of n items gives up to n rules. With support 0.4 for {0, 1}, 0.5 for {0} and 0.8 for
// {1}, the rule {0} -> 1 has confidence 0.4 / 0.5 = 0.8 and lift 0.8 / 0.8 = 1.
std::vector<Model::Rule> Model::rules() const {
  std::vector<Rule> found;
  for (std::size_t set = 0; set < itemsets_.size(); ++set) {
    const Itemset& itemset = itemsets_[set];
    if (itemset.size() < 2) continue;
    for (std::size_t c = 0; c < itemset.size(); ++c) {
      Itemset antecedent = itemset;
      // Erasing one item keeps the others in ascending order, as supportOf needs.
      antecedent.erase(antecedent.begin() + static_cast<std::ptrdiff_t>(c));
      const double confidence = supports_[set] / supportOf(antecedent);
      // The added room keeps a rule whose confidence should equal the minimum but was rounded to
      // just below it.
      if (confidence + kSupportRoom < minConfidence_) continue;
      found.push_back({std::move(antecedent), itemset[c], supports_[set], confidence,
                       confidence / supportOf({itemset[c]})});
    }
  }
  return found;
}

WString Model::itemsText(const Itemset& itemset) const {
  WString text;
  for (std::size_t item : itemset) text += (text.empty() ? L"" : L", ") + items_[item];
  return text;
}

DataFrame Model::transform() const {
  StringVector antecedents, consequents;
  std::vector<double> supports, confidences, lifts;
  for (const Rule& rule : rules()) {
    antecedents.push_back(itemsText(rule.antecedent));
    consequents.push_back(items_[rule.consequent]);
    supports.push_back(rule.support);
    confidences.push_back(rule.confidence);
    lifts.push_back(rule.lift);
  }
  DataFrame frame;
  frame.append(DataFrameColumn(L"antecedent", std::move(antecedents)));
  frame.append(DataFrameColumn(L"consequent", std::move(consequents)));
  frame.append(DataFrameColumn(L"support", Vector(std::move(supports))));
  frame.append(DataFrameColumn(L"confidence", Vector(std::move(confidences))));
  frame.append(DataFrameColumn(L"lift", Vector(std::move(lifts))));
  return frame;
}

// A row gives one line for each rule that applies, so it may appear several times or not at all.
// For a row holding items {0, 2}, the rule {0} -> 1 is listed, while {0} -> 2 is left out because
// the row already has item 2.
DataFrame Model::transform(const DataFrame& data) const {
  const std::vector<Rule> all = rules();
  IntVector rows;
  StringVector antecedents, consequents;
  std::vector<double> confidences;
  const std::vector<StringVector> baskets = transactions(data);
  for (std::size_t row = 0; row < baskets.size(); ++row) {
    Itemset held;
    for (const WString& name : baskets[row]) {
      // Names the model did not see in training are dropped, as no rule can mention them.
      const auto found = std::find(items_.begin(), items_.end(), name);
      if (found != items_.end()) held.push_back(static_cast<std::size_t>(found - items_.begin()));
    }
    // Items were added in the data's column order, but std::includes and std::binary_search need
    // ascending numbers.
    std::sort(held.begin(), held.end());
    for (const Rule& rule : all) {
      if (!std::includes(held.begin(), held.end(), rule.antecedent.begin(),
                         rule.antecedent.end()) ||
          std::binary_search(held.begin(), held.end(), rule.consequent))
        continue;
      rows.push_back(static_cast<std::int32_t>(row));
      antecedents.push_back(itemsText(rule.antecedent));
      consequents.push_back(items_[rule.consequent]);
      confidences.push_back(rule.confidence);
    }
  }
  DataFrame frame;
  frame.append(DataFrameColumn(L"row", std::move(rows)));
  frame.append(DataFrameColumn(L"antecedent", std::move(antecedents)));
  frame.append(DataFrameColumn(L"consequent", std::move(consequents)));
  frame.append(DataFrameColumn(L"confidence", Vector(std::move(confidences))));
  return frame;
}

DataFrame Model::toDataFrame() const {
  StringVector texts;
  IntVector sizes;
  for (const Itemset& itemset : itemsets_) {
    texts.push_back(itemsText(itemset));
    sizes.push_back(static_cast<std::int32_t>(itemset.size()));
  }
  DataFrame frame;
  frame.append(DataFrameColumn(L"itemset", std::move(texts)));
  frame.append(DataFrameColumn(L"size", std::move(sizes)));
  frame.append(DataFrameColumn(L"support", Vector(supports_)));
  return frame;
}

WString Model::toKelvo() const {
  return L"{\"minConfidence\":" + kelvoNumberText(minConfidence_) + L"}";
}

// Starts from the current confidence and goes through the setter, so a value out of range throws
// before the model changes.
void Model::fromKelvoString(const WString& text) {
  double confidence = minConfidence_;
  KelvoSettings(text).read(L"minConfidence", confidence);
  setMinConfidence(confidence);
}

WString Model::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::AFFINITY, Kelvo::ModelAlgorithm::ASSOCIATION_RULES, getName(),
                    getModelName(), items_);
  // Item numbers are copied into lists of doubles for the JSON helper; they index the item names
  // passed to the document above.
  std::vector<std::vector<double>> itemsets;
  for (const Itemset& itemset : itemsets_) itemsets.emplace_back(itemset.begin(), itemset.end());
  document["itemsets"] = jsonNumberLists(itemsets);
  document["supports"] = jsonNumbers(supports_);
  document["minConfidence"] = web::json::value::number(minConfidence_);
  document["numTransactions"] = web::json::value::number(static_cast<double>(numTransactions_));
  return serializedDocument(document);
}

WString Model::modelPMML() const {
  PmmlAssociation association;
  association.modelName = getModelName();
  association.numTransactions = numTransactions_;
  // The model does not keep the estimator's minimum support, so the smallest one found stands in
  // for it. Without itemsets there is no element to dereference, hence the 0.
  association.minSupport =
      supports_.empty() ? 0.0 : *std::min_element(supports_.begin(), supports_.end());
  association.minConfidence = minConfidence_;
  association.items = items_;
  association.itemsets = itemsets_;
  association.supports = supports_;
  // Gives an itemset's index in itemsets_, by which the PMML rules refer to it. There is no check
  // for a failed search because rules() has already looked up both sides of each rule through
  // supportOf, which throws when one is missing.
  const auto position = [this](const Itemset& itemset) {
    return static_cast<std::size_t>(std::find(itemsets_.begin(), itemsets_.end(), itemset) -
                                    itemsets_.begin());
  };
  for (const Rule& rule : rules())
    association.rules.push_back({position(rule.antecedent), position({rule.consequent}),
                                 rule.support, rule.confidence, rule.lift});
  return associationPmml(association);
}

Estimator& Estimator::setMethod(MethodType method) {
  // An integer cast to the enumeration can hold a value that is none of its constants, so each is
  // compared by name.
  if (method != AprioriMethod && method != EclatMethod && method != FpGrowthMethod)
    throwBadModelInput("There is no association method " +
                       std::to_string(static_cast<int>(method)) + ".");
  method_ = method;
  return *this;
}

Estimator& Estimator::setMinSupport(double support) {
  if (!(support > 0.0 && support <= 1.0))
    throwBadModelInput("minSupport must lie above 0 and at most 1.");
  minSupport_ = support;
  return *this;
}

// For the rows {milk, tea} and {bread, milk}, milk becomes 0, tea 1 and bread 2, and the second
// basket {2, 0} is sorted to {0, 2}.
Model Estimator::fit(const DataFrame& X) const {
  if (X.empty() || X.getNumCols() == 0) throwBadModelInput("The training data is empty.");
  StringVector items;
  std::vector<Itemset> baskets;
  for (const StringVector& names : transactions(X)) {
    Itemset basket;
    for (const WString& name : names) {
      const auto found = std::find(items.begin(), items.end(), name);
      // For a new name, found is the end, so the difference equals items.size(), the number the
      // name is about to get. This must come before items.push_back, which can invalidate found.
      basket.push_back(static_cast<std::size_t>(found - items.begin()));
      if (found == items.end()) items.push_back(name);
    }
    std::sort(basket.begin(), basket.end());
    baskets.push_back(std::move(basket));
  }
  // Apriori is the fallback when neither of the other two is set; setMethod admits no fourth
  // value.
  const auto finder = method_ == EclatMethod      ? eclatItemsets
                      : method_ == FpGrowthMethod ? fpGrowthItemsets
                                                  : aprioriItemsets;
  // items.size() is read here, before items is moved into the model.
  FrequentItemsets frequent = finder(baskets, items.size(), minSupport_);
  Model model(std::move(items), std::move(frequent.itemsets), std::move(frequent.supports),
              baskets.size());
  // The minimum confidence plays no part in the mining. The model keeps all the itemsets found, so
  // its threshold can later be lowered as well as raised.
  model.setMinConfidence(minConfidence_);
  model.setName(getName());
  return model;
}

Estimator& Estimator::setMinConfidence(double confidence) {
  // Borrows the model's range check through a temporary model; if that throws, the old value
  // stays.
  minConfidence_ = Model().setMinConfidence(confidence).getMinConfidence();
  return *this;
}

std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame& X) const {
  return std::make_shared<Model>(fit(X));
}

WString Estimator::toKelvo() const {
  return L"{\"method\":" + std::to_wstring(static_cast<int>(method_)) + L",\"minSupport\":" +
         kelvoNumberText(minSupport_) + L",\"minConfidence\":" + kelvoNumberText(minConfidence_) +
         L"}";
}

// Settings are read into locals and checked on a scratch estimator by the ordinary setters, and
// are copied over only when all have passed. A valid method next to a minSupport of 0 therefore
// throws and leaves both as they were.
void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  int method = method_;
  double support = minSupport_;
  settings.readChoice(
      L"method", "association method",
      {{L"apriori", AprioriMethod}, {L"eclat", EclatMethod}, {L"fpGrowth", FpGrowthMethod}},
      method);
  settings.read(L"minSupport", support);
  double confidence = minConfidence_;
  settings.read(L"minConfidence", confidence);
  Estimator checked;
  checked.setMethod(static_cast<MethodType>(method)).setMinSupport(support).setMinConfidence(
      confidence);
  method_ = checked.method_;
  minSupport_ = checked.minSupport_;
  minConfidence_ = checked.minConfidence_;
}

}  // namespace Vexaro::Association
