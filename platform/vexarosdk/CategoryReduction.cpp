/*
 * Recodes text columns so that rare categories share one code. Estimator::fit counts categories
 * per column and builds two parallel structures: a map from category to code and the list of kept
 * names by code. Model applies them, either as integer codes for one column or as a frame of
 * reduced texts. An empty map marks a column that is passed through, and most Model methods branch
 * on it. Code lookups go through getMapping, and thus textColumn, which is where unknown names
 * throw.
 */
#include "platform/vexarosdk/CategoryReduction.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>

namespace Vexaro::CategoryReduction {
namespace {

const wchar_t* const kOther = L"Other";

// Takes a double because named counts are stored as doubles. The negated range test also rejects
// NaN, and the upper bound of one million keeps the later conversion to int exact.
void requireCategoryCount(const WString& colName, double count) {
  if (!(count >= 2 && count <= 1e6) || count != std::floor(count))
    throwBadModelInput("The number of categories of " + quoted(colName) +
                       " must be a whole number of at least 2.");
}

}  // namespace

Model::Model(StringVector colNames, std::vector<std::map<WString, int>> mappings,
             std::vector<StringVector> kept)
    : colNames_(std::move(colNames)), mappings_(std::move(mappings)), kept_(std::move(kept)) {
  if (colNames_.empty() || mappings_.size() != colNames_.size() || kept_.size() != colNames_.size())
    throwBadModelInput("The category mappings do not match the columns.");
}

// Finds the position shared by colNames_, mappings_ and kept_. The test for a missing name has to
// come first: in that case col equals the number of columns, and mappings_[col] would read past
// the end.
std::size_t Model::textColumn(const WString& colName) const {
  const auto found = std::find(colNames_.begin(), colNames_.end(), colName);
  const auto col = static_cast<std::size_t>(found - colNames_.begin());
  if (found == colNames_.end() || mappings_[col].empty())
    throwBadModelInput("The category reduction has no text column " + quoted(colName) + ".");
  return col;
}

int Model::getMapping(const WString& colName, const WString& category) const {
  const std::map<WString, int>& mapping = mappings_[textColumn(colName)];
  const auto found = mapping.find(category);
  if (found == mapping.end())
    throwBadModelInput("The category " + quoted(category) + " was not seen in training.");
  return found->second;
}

// Moves a known category to another code without touching kept_, so the category is then shown
// under the name that already belongs to that code. With 4 kept categories, codes 1 to 5 are
// accepted, and 5 stands for the others.
Model& Model::setMapping(const WString& colName, const WString& category, int code) {
  const std::size_t col = textColumn(colName);
  if (code < 1 || static_cast<std::size_t>(code) > kept_[col].size() + 1)
    throwBadModelInput("The code of " + quoted(category) +
                       " must lie within 1 and the column's code for others.");
  // Called for its throw alone: without it, the assignment below would insert a category that
  // training never saw.
  getMapping(colName, category);
  mappings_[col][category] = code;
  return *this;
}

// Code 1 is kept_[col][0], and a code beyond the list gives the common name. Codes must be at
// least 1, as fit and setMapping ensure, because 0 would index before the list.
WString Model::reduced(std::size_t col, int code) const {
  return static_cast<std::size_t>(code) <= kept_[col].size()
             ? kept_[col][static_cast<std::size_t>(code) - 1]
             : WString(kOther);
}

IntVector Model::transform(const DataFrameColumn& column) const {
  IntVector codes;
  for (std::size_t row = 0; row < column.size(); ++row) {
    // Empty elements get 0, a code below those that fit assigns, so they stay distinct from each
    // category.
    codes.push_back(
        column.isEmptyAt(row) ? 0 : getMapping(column.getColName(), column[row].toString()));
  }
  return codes;
}

DataFrame Model::transform(const DataFrame& data) const {
  const DataFrame columns = modelColumns(data, colNames_);
  DataFrame frame;
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    const DataFrameColumn& column = columns(Util::all, col);
    if (mappings_[col].empty()) {
      frame.append(column);
      continue;
    }
    StringVector texts;
    std::vector<bool> emptyMask;
    for (std::size_t row = 0; row < column.size(); ++row) {
      emptyMask.push_back(column.isEmptyAt(row));
      // The mask is tested before the lookup because fit never maps empty elements and getMapping
      // would throw on them. A blank text holds the place, which keeps texts and mask equally
      // long.
      texts.push_back(emptyMask.back()
                          ? WString()
                          : reduced(col, getMapping(colNames_[col], column[row].toString())));
    }
    frame.append(
        DataFrameColumn(colNames_[col], std::move(texts), compactEmptyMask(std::move(emptyMask))));
  }
  return frame;
}

DataFrameVector Model::toDataFrameVector() const {
  DataFrameVector frames;
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    // Passed-through columns yield no frame, so a frame's index can differ from its column's
    // index; the name set below tells which column it belongs to.
    if (mappings_[col].empty()) continue;
    StringVector categories;
    IntVector codes;
    // The map iterates in category order, so the rows are sorted by category and not by code.
    for (const auto& [category, code] : mappings_[col]) {
      categories.push_back(category);
      codes.push_back(code);
    }
    DataFrame frame;
    frame.append(DataFrameColumn(L"category", std::move(categories)));
    frame.append(DataFrameColumn(L"code", std::move(codes)));
    frame.setName(colNames_[col]);
    frames.push_back(std::move(frame));
  }
  return frames;
}

WString Model::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::TRANSFORMATION, Kelvo::ModelAlgorithm::CAT_REDUCER, getName(),
                    getModelName(), colNames_);
  web::json::value mappings = web::json::value::array();
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    web::json::value mapping = web::json::value::object(true);
    // A passed-through column writes an empty object instead of being left out, which keeps
    // "mappings" aligned with "kept" and the column names.
    for (const auto& [category, code] : mappings_[col])
      mapping[toUtf8(category)] = web::json::value::number(code);
    mappings[col] = mapping;
  }
  document["mappings"] = mappings;
  document["kept"] = jsonTextLists(kept_);
  return serializedDocument(document);
}

// A column's own count wins over the common one. The cast loses nothing, since both setters admit
// whole numbers up to one million only.
int Estimator::getNumCategories(const WString& colName) const {
  const auto found = numCategoriesOf_.find(colName);
  return found == numCategoriesOf_.end() ? numCategories_ : static_cast<int>(found->second);
}

Estimator& Estimator::setNumCategories(const WString& colName, int numCategories) {
  requireCategoryCount(colName, numCategories);
  numCategoriesOf_[colName] = numCategories;
  return *this;
}

Model Estimator::fit(const DataFrameColumn& column) const {
  DataFrame frame;
  frame.append(column);
  return fit(frame);
}

Model Estimator::fit(const DataFrame& X) const {
  if (X.empty() || X.getNumCols() == 0) throwBadModelInput("The training data is empty.");
  std::vector<std::map<WString, int>> mappings;
  std::vector<StringVector> kept;
  for (std::size_t col = 0; col < X.getNumCols(); ++col) {
    const DataFrameColumn& column = X(Util::all, col);
    std::map<WString, int> mapping;
    StringVector keptCategories;
    if (!isNumericColumn(column)) {
      StringVector categories;
      std::map<WString, std::size_t> counts;
      for (std::size_t row = 0; row < column.size(); ++row) {
        if (column.isEmptyAt(row)) continue;
        const WString category = column[row].toString();
        // The count is still 0 at a category's first row, so categories lists each one once, in
        // order of appearance.
        if (counts[category]++ == 0) categories.push_back(category);
      }
      // Stability matters here: equal counts keep their order of appearance, which makes the codes
      // independent of the alphabetical order of the map.
      std::stable_sort(
          categories.begin(), categories.end(),
          [&counts](const WString& a, const WString& b) { return counts[a] > counts[b]; });
      // One code is set aside for the others. The count is at least 2, so the subtraction leaves
      // at least 1.
      const auto keep = std::min<std::size_t>(
          categories.size(), static_cast<std::size_t>(getNumCategories(X.getColName(col))) - 1);
      for (std::size_t i = 0; i < categories.size(); ++i) {
        // With a count of 5 and six categories, keep is min(6, 4) = 4: the codes run 1, 2, 3, 4,
        // 5, 5, and the last two are merged. With exactly five, the fifth stands alone under the
        // last code. With three, keep is 3 and nothing is merged.
        mapping[categories[i]] = static_cast<int>(std::min(i, keep) + 1);
        if (i < keep) keptCategories.push_back(categories[i]);
      }
    }
    mappings.push_back(std::move(mapping));
    kept.push_back(std::move(keptCategories));
  }
  Model model(X.getColNames(), std::move(mappings), std::move(kept));
  model.setName(getName());
  return model;
}

std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame& X) const {
  return std::make_shared<Model>(fit(X));
}

WString Estimator::toKelvo() const {
  web::json::value settings = web::json::value::object(true);
  settings["numCategories"] = web::json::value::number(numCategories_);
  // Columns' own counts are written only where some are set; otherwise the text holds the common
  // count alone.
  if (!numCategoriesOf_.empty()) {
    web::json::value named = web::json::value::object(true);
    for (const auto& [name, count] : numCategoriesOf_)
      named[toUtf8(name)] = web::json::value::number(count);
    settings["numCategoriesOf"] = named;
  }
  return serializedDocument(settings);
}

void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  // Works on copies and assigns the members only after all counts have passed, so a throw leaves
  // the estimator as it was.
  int numCategories = numCategories_;
  std::map<WString, double> named = numCategoriesOf_;
  settings.readAtLeast(L"numCategories", 2, numCategories);
  settings.read(L"numCategoriesOf", named);
  for (const auto& [name, count] : named) requireCategoryCount(name, count);
  numCategories_ = numCategories;
  numCategoriesOf_ = std::move(named);
}

}  // namespace Vexaro::CategoryReduction
