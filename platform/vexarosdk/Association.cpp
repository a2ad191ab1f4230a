#include "platform/vexarosdk/Association.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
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
  std::vector<StringVector> rows(data.getNumRows());
  for (std::size_t col = 0; col < data.getNumCols(); ++col) {
    const DataFrameColumn& column = data(Util::all, col);
    const bool numeric = isNumericColumn(column);
    for (std::size_t row = 0; row < column.size(); ++row) {
      if (column.isEmptyAt(row)) continue;
      if (numeric) {
        if (column[row].toDouble() != 0.0) rows[row].push_back(column.getColName());
      } else {
        rows[row].push_back(column.getColName() + L"=" + column[row].toString());
      }
    }
  }
  return rows;
}

using Itemset = std::vector<std::size_t>;

// The (k+1)-itemsets whose every k-subset is frequent, from the frequent
// k-itemsets (sorted).
std::vector<Itemset> candidates(const std::vector<Itemset>& frequent) {
  std::vector<Itemset> next;
  for (std::size_t a = 0; a < frequent.size(); ++a) {
    for (std::size_t b = a + 1; b < frequent.size(); ++b) {
      if (!std::equal(frequent[a].begin(), frequent[a].end() - 1, frequent[b].begin())) break;
      Itemset joined = frequent[a];
      joined.push_back(frequent[b].back());
      bool allFrequent = true;
      for (std::size_t drop = 0; drop + 2 < joined.size() && allFrequent; ++drop) {
        Itemset subset = joined;
        subset.erase(subset.begin() + static_cast<std::ptrdiff_t>(drop));
        allFrequent = std::binary_search(frequent.begin(), frequent.end(), subset);
      }
      if (allFrequent) next.push_back(std::move(joined));
    }
  }
  return next;
}

}  // namespace

Model::Model(StringVector items, std::vector<std::vector<std::size_t>> itemsets, std::vector<double> supports)
    : items_(std::move(items)), itemsets_(std::move(itemsets)), supports_(std::move(supports)) {
  bool consistent = itemsets_.size() == supports_.size();
  for (const Itemset& itemset : itemsets_) {
    consistent = consistent && !itemset.empty() && std::is_sorted(itemset.begin(), itemset.end());
    for (std::size_t item : itemset) consistent = consistent && item < items_.size();
  }
  if (!consistent) throwBadModelInput("The frequent itemsets do not match their items.");
}

Model& Model::setMinConfidence(double confidence) {
  if (!(confidence >= 0.0 && confidence <= 1.0)) throwBadModelInput("minConfidence must lie within 0 and 1.");
  minConfidence_ = confidence;
  return *this;
}

double Model::supportOf(const Itemset& itemset) const {
  const auto found = std::find(itemsets_.begin(), itemsets_.end(), itemset);
  if (found == itemsets_.end()) throwBadModelInput("An itemset of a rule is not frequent.");
  return supports_[static_cast<std::size_t>(found - itemsets_.begin())];
}

std::vector<Model::Rule> Model::rules() const {
  std::vector<Rule> found;
  for (std::size_t set = 0; set < itemsets_.size(); ++set) {
    const Itemset& itemset = itemsets_[set];
    if (itemset.size() < 2) continue;
    for (std::size_t c = 0; c < itemset.size(); ++c) {
      Itemset antecedent = itemset;
      antecedent.erase(antecedent.begin() + static_cast<std::ptrdiff_t>(c));
      const double confidence = supports_[set] / supportOf(antecedent);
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

DataFrame Model::transform(const DataFrame& data) const {
  const std::vector<Rule> all = rules();
  IntVector rows;
  StringVector antecedents, consequents;
  std::vector<double> confidences;
  const std::vector<StringVector> baskets = transactions(data);
  for (std::size_t row = 0; row < baskets.size(); ++row) {
    Itemset held;
    for (const WString& name : baskets[row]) {
      const auto found = std::find(items_.begin(), items_.end(), name);
      if (found != items_.end()) held.push_back(static_cast<std::size_t>(found - items_.begin()));
    }
    std::sort(held.begin(), held.end());
    for (const Rule& rule : all) {
      if (!std::includes(held.begin(), held.end(), rule.antecedent.begin(), rule.antecedent.end()) ||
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

WString Model::toKelvo() const { return L"{\"minConfidence\":" + kelvoNumberText(minConfidence_) + L"}"; }

void Model::fromKelvoString(const WString& text) {
  double confidence = minConfidence_;
  KelvoSettings(text).read(L"minConfidence", confidence);
  setMinConfidence(confidence);
}

WString Model::modelJSON() const {
  web::json::value document = modelDocument(Kelvo::ModelType::AFFINITY, Kelvo::ModelAlgorithm::ASSOCIATION_RULES,
                                            getName(), getModelName(), items_);
  std::vector<std::vector<double>> itemsets;
  for (const Itemset& itemset : itemsets_) itemsets.emplace_back(itemset.begin(), itemset.end());
  document["itemsets"] = jsonNumberLists(itemsets);
  document["supports"] = jsonNumbers(supports_);
  document["minConfidence"] = web::json::value::number(minConfidence_);
  return serializedDocument(document);
}

WString Model::modelPMML() const { throwUnsupportedAlgorithm(Kelvo::ModelAlgorithm::ASSOCIATION_RULES); }

Estimator& Estimator::setMethod(MethodType method) {
  if (method != AprioriMethod && method != EclatMethod && method != FpGrowthMethod)
    throwBadModelInput("There is no association method " + std::to_string(static_cast<int>(method)) + ".");
  method_ = method;
  return *this;
}

Estimator& Estimator::setMinSupport(double support) {
  if (!(support > 0.0 && support <= 1.0)) throwBadModelInput("minSupport must lie above 0 and at most 1.");
  minSupport_ = support;
  return *this;
}

Model Estimator::fit(const DataFrame& X) const {
  if (method_ == EclatMethod) throwUnsupportedAlgorithm(L"eclat");
  if (method_ == FpGrowthMethod) throwUnsupportedAlgorithm(L"fpGrowth");
  if (X.empty() || X.getNumCols() == 0) throwBadModelInput("The training data is empty.");
  StringVector items;
  std::vector<Itemset> baskets;
  for (const StringVector& names : transactions(X)) {
    Itemset basket;
    for (const WString& name : names) {
      const auto found = std::find(items.begin(), items.end(), name);
      basket.push_back(static_cast<std::size_t>(found - items.begin()));
      if (found == items.end()) items.push_back(name);
    }
    std::sort(basket.begin(), basket.end());
    baskets.push_back(std::move(basket));
  }
  const auto rows = static_cast<double>(baskets.size());
  std::vector<Itemset> itemsets;
  std::vector<double> supports;
  std::vector<Itemset> level;
  for (std::size_t item = 0; item < items.size(); ++item) level.push_back({item});
  while (!level.empty()) {
    std::vector<Itemset> frequent;
    for (const Itemset& candidate : level) {
      std::size_t count = 0;
      for (const Itemset& basket : baskets)
        count += std::includes(basket.begin(), basket.end(), candidate.begin(), candidate.end()) ? 1 : 0;
      const double support = static_cast<double>(count) / rows;
      if (support + kSupportRoom < minSupport_) continue;
      frequent.push_back(candidate);
      itemsets.push_back(candidate);
      supports.push_back(support);
    }
    level = candidates(frequent);
  }
  Model model(std::move(items), std::move(itemsets), std::move(supports));
  model.setName(getName());
  return model;
}

std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame& X) const {
  return std::make_shared<Model>(fit(X));
}

WString Estimator::toKelvo() const {
  return L"{\"method\":" + std::to_wstring(static_cast<int>(method_)) + L",\"minSupport\":" + kelvoNumberText(minSupport_) +
         L"}";
}

void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  int method = method_;
  double support = minSupport_;
  settings.read(L"method", method);
  settings.read(L"minSupport", support);
  Estimator checked;
  checked.setMethod(static_cast<MethodType>(method)).setMinSupport(support);
  method_ = checked.method_;
  minSupport_ = checked.minSupport_;
}

}  // namespace Vexaro::Association
