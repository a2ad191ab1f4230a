/*
 * Fitting collects the sorted distinct texts of each non-numeric column, and the resulting model
 * maps texts to integer codes and back by position in those lists. A column's name, level list and
 * base index sit at the same position of three parallel vectors, and an empty level list marks a
 * numeric column that is copied unchanged. Coding goes through codeOf and decoding through
 * levelOf, which are inverses as long as levels and base stay the same. Changing either on a model
 * therefore changes what codes produced earlier mean.
 */
#include "platform/vexarosdk/Factor.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>

namespace Vexaro::Factor {

Model::Model(StringVector colNames, std::vector<StringVector> levels, std::vector<int> bases)
    : colNames_(std::move(colNames)), levels_(std::move(levels)), bases_(std::move(bases)) {
  // Defaults are filled in before the size check, so a caller may leave out the bases but may not
  // pass too few of them.
  if (bases_.empty()) bases_.assign(colNames_.size(), 1);
  if (colNames_.empty() || levels_.size() != colNames_.size() ||
      bases_.size() != colNames_.size()) {
    throwBadModelInput("The factor's levels do not match its columns.");
  }
  // codeOf finds levels by binary search, which gives wrong answers on an unsorted list, so the
  // order is checked once here.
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
        // An empty element still pushes a placeholder code, which keeps the codes and the mask the
        // same length; the mask tells it from a real code 0.
        emptyMask[row] = true;
        codes.push_back(0);
        continue;
      }
      codes.push_back(codeOf(col, element.toString()));
    }
    frame.append(
        DataFrameColumn(colNames_[col], std::move(codes), compactEmptyMask(std::move(emptyMask))));
  }
  return frame;
}

std::size_t Model::textColumn(const WString& colName) const {
  const auto found = std::find(colNames_.begin(), colNames_.end(), colName);
  const auto col = static_cast<std::size_t>(found - colNames_.begin());
  // The name is tested first because a missing name leaves col one past the end, where levels_
  // must not be read. Numeric columns are rejected too, so callers can rely on a non-empty level
  // list.
  if (found == colNames_.end() || levels_[col].empty())
    throwBadModelInput("The factor has no text column " + quoted(colName) + ".");
  return col;
}

int Model::codeOf(std::size_t col, const WString& level) const {
  const StringVector& levels = levels_[col];
  // The search yields the first level not less than the text, so equality has to be tested
  // separately. With levels blue, green, red and base 1, "green" is at position 1 and gets code 2,
  // while "grey" lands on red and throws.
  const auto found = std::lower_bound(levels.begin(), levels.end(), level);
  if (found == levels.end() || *found != level) {
    throwBadModelInput("The level " + quoted(level) + " of column " + quoted(colNames_[col]) +
                       " was not seen in training.");
  }
  return static_cast<int>(found - levels.begin()) + bases_[col];
}

const WString& Model::levelOf(std::size_t col, int code) const {
  // Undoes the base shift of codeOf: with base 1, code 2 is position 1. The range is checked while
  // the position is still signed, since a negative one would turn into a huge index when cast.
  const long position = static_cast<long>(code) - bases_[col];
  if (position < 0 || position >= static_cast<long>(levels_[col].size()))
    throwBadModelInput("The code " + std::to_string(code) + " of column " + quoted(colNames_[col]) +
                       " has no level.");
  return levels_[col][static_cast<std::size_t>(position)];
}

IntVector Model::transform(const DataFrameColumn& column) const {
  const std::size_t col = textColumn(column.getColName());
  IntVector codes;
  for (std::size_t row = 0; row < column.size(); ++row) {
    // The result is a plain vector with no mask to mark a gap, so an empty element cannot be
    // represented here as it can in the frame overload.
    if (column.isEmptyAt(row))
      throwBadModelInput("The column " + quoted(column.getColName()) + " has an empty element.");
    codes.push_back(codeOf(col, column[row].toString()));
  }
  return codes;
}

StringVector Model::reverseTransform(const DataFrameColumn& column) const {
  const std::size_t col = textColumn(column.getColName());
  StringVector levels;
  for (std::size_t row = 0; row < column.size(); ++row) {
    if (column.isEmptyAt(row))
      throwBadModelInput("The column " + quoted(column.getColName()) + " has an empty element.");
    levels.push_back(levelOf(col, column[row].toInt()));
  }
  return levels;
}

DataFrame Model::reverseTransform(const DataFrame& data) const {
  const DataFrame columns = modelColumns(data, colNames_);
  DataFrame frame;
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    const DataFrameColumn& column = columns(Util::all, col);
    if (levels_[col].empty()) {
      frame.append(column);
      continue;
    }
    StringVector levels;
    std::vector<bool> emptyMask;
    for (std::size_t row = 0; row < column.size(); ++row) {
      emptyMask.push_back(column.isEmptyAt(row));
      // The mask is consulted before the code, because the placeholder 0 under an empty element
      // has no level when the base is 1 and levelOf would throw on it.
      levels.push_back(emptyMask.back() ? WString() : levelOf(col, column[row].toInt()));
    }
    frame.append(
        DataFrameColumn(colNames_[col], std::move(levels), compactEmptyMask(std::move(emptyMask))));
  }
  return frame;
}

const StringVector& Model::getLevels(const WString& colName) const {
  return levels_[textColumn(colName)];
}

Model& Model::setLevels(const WString& colName, const StringVector& levels) {
  StringVector sorted = levels;
  std::sort(sorted.begin(), sorted.end());
  // Sorting brings repeated levels next to each other, so comparing neighbours finds them all. The
  // check runs before any member changes, so a rejected list leaves the model as it was.
  if (sorted.empty() || std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
    throwBadModelInput("The levels of " + quoted(colName) + " must be distinct and at least one.");
  const auto found = std::find(colNames_.begin(), colNames_.end(), colName);
  if (found == colNames_.end()) {
    // All three vectors must grow together, or later lookups by position would pair a column with
    // another column's levels or base.
    colNames_.push_back(colName);
    levels_.push_back(std::move(sorted));
    bases_.push_back(1);
  } else {
    // The existing base index is kept. A numeric column given levels this way is treated as a text
    // column from then on.
    levels_[static_cast<std::size_t>(found - colNames_.begin())] = std::move(sorted);
  }
  return *this;
}

int Model::getBaseIndex(const WString& colName) const { return bases_[textColumn(colName)]; }

Model& Model::setBaseIndex(const WString& colName, int base) {
  // Only the offset moves: going from base 1 to 0 turns codes 1, 2, 3 into 0, 1, 2 for the same
  // levels.
  bases_[textColumn(colName)] = base;
  return *this;
}

IntVector Model::count(const DataFrameColumn& column) const {
  const std::size_t col = textColumn(column.getColName());
  IntVector counts(levels_[col].size(), 0);
  for (std::size_t row = 0; row < column.size(); ++row) {
    // Taking the base off again turns the code into an index of counts, whatever the base is.
    // Empty elements are not counted, a level absent from the data keeps 0, and an unknown level
    // throws in codeOf.
    if (!column.isEmptyAt(row))
      ++counts[static_cast<std::size_t>(codeOf(col, column[row].toString()) - bases_[col])];
  }
  return counts;
}

DataFrameVector Model::count(const DataFrame& data) const {
  const DataFrame columns = modelColumns(data, colNames_);
  DataFrameVector frames;
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    if (levels_[col].empty()) continue;
    DataFrame frame;
    frame.append(DataFrameColumn(L"level", levels_[col]));
    // The counts come back in level order, so each row pairs a level with its own count.
    frame.append(DataFrameColumn(L"count", count(columns(Util::all, col))));
    frame.setName(colNames_[col]);
    frames.push_back(std::move(frame));
  }
  return frames;
}

DataFrameVector Model::toDataFrameVector() const {
  DataFrameVector frames;
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    if (levels_[col].empty()) continue;
    IntVector codes;
    for (std::size_t level = 0; level < levels_[col].size(); ++level)
      codes.push_back(static_cast<std::int32_t>(level) + bases_[col]);
    DataFrame frame;
    frame.append(DataFrameColumn(L"level", levels_[col]));
    frame.append(DataFrameColumn(L"code", std::move(codes)));
    frame.setName(colNames_[col]);
    frames.push_back(std::move(frame));
  }
  return frames;
}

WString Model::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::TRANSFORMATION, Kelvo::ModelAlgorithm::FACTORIZATION,
                    getName(), getModelName(), colNames_);
  // Levels and bases are written in the order of the column names, with an empty list standing for
  // a numeric column, so the three can be matched by position.
  document["levels"] = jsonTextLists(levels_);
  document["bases"] = jsonNumbers(std::vector<double>(bases_.begin(), bases_.end()));
  return serializedDocument(document);
}

Model Estimator::fit(const DataFrame& X) const {
  if (X.empty() || X.getNumCols() == 0) throwBadModelInput("The training data is empty.");
  std::vector<StringVector> levels;
  std::vector<int> bases;
  for (std::size_t col = 0; col < X.getNumCols(); ++col) {
    // A base is stored for numeric columns as well, although they take no codes, because the model
    // requires one entry per column.
    bases.push_back(getBaseIndex(X.getColName(col)));
    const DataFrameColumn& column = X(Util::all, col);
    StringVector columnLevels;
    if (!isNumericColumn(column)) {
      for (std::size_t row = 0; row < column.size(); ++row) {
        if (!column.isEmptyAt(row)) columnLevels.push_back(column[row].toString());
      }
      // std::unique drops only neighbouring repeats, so the sort has to come first; it also gives
      // the order the model's constructor demands. The values b, a, b and an empty element become
      // the levels a, b.
      std::sort(columnLevels.begin(), columnLevels.end());
      columnLevels.items().erase(std::unique(columnLevels.begin(), columnLevels.end()),
                                 columnLevels.end());
      // A text column with only empty elements must stop here, since an empty level list would
      // make the model take it for numeric.
      if (columnLevels.empty())
        throwBadModelInput("The column " + quoted(column.getName()) + " has no levels.");
    }
    levels.push_back(std::move(columnLevels));
  }
  Model model(X.getColNames(), std::move(levels), std::move(bases));
  model.setName(getName());
  return model;
}

Model Estimator::fit(const DataFrameColumn& column) const {
  DataFrame frame;
  frame.append(column);
  return fit(frame);
}

int Estimator::getBaseIndex(const WString& colName) const {
  const auto found = baseIndexOf_.find(colName);
  // Looks the name up without inserting it. An index set for a column that the training data lacks
  // has no effect on the fit.
  return found == baseIndexOf_.end() ? 1 : static_cast<int>(found->second);
}

Estimator& Estimator::setBaseIndex(const WString& colName, int base) {
  baseIndexOf_[colName] = base;
  return *this;
}

WString Estimator::toKelvo() const {
  web::json::value settings = web::json::value::object(true);
  web::json::value bases = web::json::value::object(true);
  for (const auto& [name, base] : baseIndexOf_)
    bases[toUtf8(name)] = web::json::value::number(base);
  settings["baseIndexOf"] = bases;
  return serializedDocument(settings);
}

void Estimator::fromKelvoString(const WString& text) {
  // Works on a copy that starts from the current indexes and replaces them only after every value
  // has passed, so a throw leaves the estimator unchanged.
  std::map<WString, double> bases = baseIndexOf_;
  // A model names them "baseIndex" ([column, index] pairs or an object); the
  // library's documents store "baseIndexOf".
  const KelvoSettings settings(text);
  settings.read(L"baseIndexOf", bases);
  settings.readShares(L"baseIndex", bases);
  for (const auto& [name, base] : bases) {
    // The two tests also reject values that are not finite: NaN differs from its own floor, and
    // infinity exceeds the bound. The bound keeps the later cast to int in range.
    if (base != std::floor(base) || std::fabs(base) > 1e9)
      throwBadModelInput("The base index of " + quoted(name) + " must be a whole number.");
  }
  baseIndexOf_ = std::move(bases);
}

std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame& X) const {
  return std::make_shared<Model>(fit(X));
}

}  // namespace Vexaro::Factor
