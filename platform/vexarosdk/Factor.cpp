#include "platform/vexarosdk/Factor.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/UnsupportedAlgorithms.h"

#include <algorithm>

namespace Vexaro::Factor {

Model::Model(StringVector colNames, std::vector<StringVector> levels)
    : colNames_(std::move(colNames)), levels_(std::move(levels)) {
  if (colNames_.empty() || levels_.size() != colNames_.size()) {
    throwBadModelInput("The factor's levels do not match its columns.");
  }
  for (const StringVector& columnLevels : levels_) {
    if (!std::is_sorted(columnLevels.begin(), columnLevels.end()))
      throwBadModelInput("The factor's levels are not sorted.");
  }
}

DataFrame Model::transform(const DataFrame& data) const {
  const DataFrame columns = modelColumns(data, colNames_);
  DataFrame frame;
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    const DataFrameColumn& column = columns(Util::all, col);
    const StringVector& levels = levels_[col];
    if (levels.empty()) {
      frame.append(column);
      continue;
    }
    IntVector codes;
    std::vector<bool> emptyMask(column.size(), false);
    for (std::size_t row = 0; row < column.size(); ++row) {
      const DataFrameElement element = column[row];
      if (element.getTypeCode() == EmptyType) {
        emptyMask[row] = true;
        codes.push_back(0);
        continue;
      }
      const WString level = element.toString();
      const auto found = std::lower_bound(levels.begin(), levels.end(), level);
      if (found == levels.end() || *found != level) {
        throwBadModelInput("The level " + quoted(level) + " of column " + quoted(colNames_[col]) +
                           " was not seen in training.");
      }
      codes.push_back(static_cast<int>(found - levels.begin()) + 1);
    }
    frame.append(
        DataFrameColumn(colNames_[col], std::move(codes), compactEmptyMask(std::move(emptyMask))));
  }
  return frame;
}

const StringVector& Model::getLevels(const WString& colName) const {
  const auto found = std::find(colNames_.begin(), colNames_.end(), colName);
  if (found == colNames_.end())
    throwBadModelInput("The factor has no column " + quoted(colName) + ".");
  return levels_[static_cast<std::size_t>(found - colNames_.begin())];
}

WString Model::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::TRANSFORMATION, Kelvo::ModelAlgorithm::FACTORIZATION,
                    getName(), getModelName(), colNames_);
  document["levels"] = jsonTextLists(levels_);
  return serializedDocument(document);
}

Model Estimator::fit(const DataFrame& X) const {
  if (X.empty() || X.getNumCols() == 0) throwBadModelInput("The training data is empty.");
  std::vector<StringVector> levels;
  for (std::size_t col = 0; col < X.getNumCols(); ++col) {
    const DataFrameColumn& column = X(Util::all, col);
    StringVector columnLevels;
    if (!isNumericColumn(column)) {
      for (std::size_t row = 0; row < column.size(); ++row) {
        if (!column.isEmptyAt(row)) columnLevels.push_back(column[row].toString());
      }
      std::sort(columnLevels.begin(), columnLevels.end());
      columnLevels.items().erase(std::unique(columnLevels.begin(), columnLevels.end()),
                                 columnLevels.end());
      if (columnLevels.empty())
        throwBadModelInput("The column " + quoted(column.getName()) + " has no levels.");
    }
    levels.push_back(std::move(columnLevels));
  }
  Model model(X.getColNames(), std::move(levels));
  model.setName(getName());
  return model;
}

void Estimator::fromKelvoString(const WString& text) { readUnusedSettings(text); }

std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame& X) const {
  return std::make_shared<Model>(fit(X));
}

}  // namespace Vexaro::Factor
