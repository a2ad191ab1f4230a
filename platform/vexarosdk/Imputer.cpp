/*
 * Learns one fill per column from training data and later puts it in place of missing values.
 * Estimator::fit settles a strategy for each column and turns it into three parallel entries, a
 * number, a text and a delete flag, from which it builds a Model. A NaN number marks a column that
 * has no number fill, and the model's methods branch on it. The model keeps the fitted fills
 * beside the current ones, so that later changes can be undone. The estimator's settings travel as
 * JSON and replace the old ones only once all checks have passed.
 */
#include "platform/vexarosdk/Imputer.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/EstimatorSettings.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoVocabulary.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SampleQuantile.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <map>

namespace Vexaro::Imputer {
namespace {

namespace words = kelvo::keywordtables;

// fromKelvoString accepts only these two words as the common strategy; getImputationStrategy takes
// anything but the median as the mean.
const wchar_t* const kImputeMean = L"mean";
const wchar_t* const kImputeMedian = L"median";

// The model language's strategy of a column, by its word.
constexpr struct {
  // The table is read in both directions, by strategyOfWord and wordOfStrategy. A new Strategy
  // needs a row here, or wordOfStrategy returns an empty word for it.
  const wchar_t* word;
  Strategy strategy;
} kStrategyWords[] = {
    {words::listedWord(words::kImputationStrategies, L"mean"), MeanStrategy},
    {words::listedWord(words::kImputationStrategies, L"median"), MedianStrategy},
    {words::listedWord(words::kImputationStrategies, L"mode"), MostFrequentStrategy},
    {words::listedWord(words::kImputationStrategies, L"value"), ConstantStrategy},
    {words::listedWord(words::kImputationStrategies, L"delete_record"), DeleteRowStrategy},
};

const wchar_t* const kStrategiesKey = L"imputationStrategy";
const wchar_t* const kPlaceholdersKey = L"placeHolder";

// The column serves only the error message, whose list of known words is built from the table and
// so follows it.
Strategy strategyOfWord(const WString& column, const WString& word) {
  for (const auto& entry : kStrategyWords)
    if (Kelvo::equalWords(word, entry.word)) return entry.strategy;
  std::string known;
  for (const auto& entry : kStrategyWords)
    known += (known.empty() ? "" : ", ") + quoted(entry.word);
  throwBadModelInput("The imputation strategy of the column " + quoted(column) + " is one of " +
                     known + ", not " + quoted(word) + ".");
}

const wchar_t* wordOfStrategy(Strategy strategy) {
  for (const auto& entry : kStrategyWords)
    if (entry.strategy == strategy) return entry.word;
  return L"";
}

// Gives the [column, value] shape that fromKelvoString asks for when it reads the settings back.
web::json::value jsonPair(const WString& column, web::json::value value) {
  return web::json::value::array({web::json::value::string(toUtf8(column)), std::move(value)});
}

web::json::value jsonWide(std::wstring_view text) { return web::json::value::string(toUtf8(text)); }

WString wideOf(const std::string& utf8) {
  std::wstring text;
  decodeUtf8(utf8, text);
  return WString(std::move(text));
}

[[noreturn]] void throwNothingToImpute(const DataFrameColumn& column) {
  throwBadModelInput("The column " + quoted(column.getName()) + " has no value to impute from.");
}

// Gaps arrive as NaN and are left out, as a single one would make the whole sum NaN. The values 1,
// gap, 3 and 8 have the mean 12 / 3 = 4. A column of gaps alone throws instead of dividing by
// zero.
double numberFill(const DataFrameColumn& column, const WString& strategy) {
  std::vector<double> present;
  for (double value : numericValuesWithGaps(column, "training data")) {
    if (!std::isnan(value)) present.push_back(value);
  }
  if (present.empty()) throwNothingToImpute(column);
  if (strategy == kImputeMedian) {
    return sampleQuantile(std::move(present), 0.5);
  }
  double sum = 0.0;
  for (double value : present) sum += value;
  return sum / static_cast<double>(present.size());
}

// The map is ordered by text, so order keeps the sequence of first appearance that decides ties.
WString mostFrequentText(const DataFrameColumn& column) {
  StringVector order;
  std::map<WString, std::size_t> counts;
  for (std::size_t row = 0; row < column.size(); ++row) {
    if (column.isEmptyAt(row)) continue;
    const WString text = column[row].toString();
    if (counts[text]++ == 0) order.push_back(text);
  }
  if (order.empty()) throwNothingToImpute(column);
  WString best = order[0];
  for (const WString& text : order) {
    // Only a strictly higher count replaces the best, so b, a, a, b gives b, the text seen first.
    if (counts[text] > counts[best]) best = text;
  }
  return best;
}

}  // namespace

Model::Model(StringVector colNames, std::vector<double> numberFills, StringVector textFills,
             std::vector<bool> deleteRows)
    : colNames_(std::move(colNames)),
      fills_{std::move(numberFills), std::move(textFills), std::move(deleteRows)} {
  // An omitted flag list becomes one false per column; this has to precede the length check, which
  // would otherwise reject it.
  if (fills_.deleteRows.empty()) fills_.deleteRows.assign(colNames_.size(), false);
  // The other methods index the three lists by column position without further checks, so their
  // lengths must agree from here on.
  if (colNames_.empty() || fills_.numbers.size() != colNames_.size() ||
      fills_.texts.size() != colNames_.size() || fills_.deleteRows.size() != colNames_.size()) {
    throwBadModelInput("The imputer's fill values do not match its columns.");
  }
  // Taken after the flags are filled in, so that reset() restores lists of full length.
  fitted_ = fills_;
}

std::size_t Model::columnIndex(const WString& colName) const {
  const auto found = std::find(colNames_.begin(), colNames_.end(), colName);
  if (found == colNames_.end())
    throwBadModelInput("The imputer has no column " + quoted(colName) + ".");
  return static_cast<std::size_t>(found - colNames_.begin());
}

// A numeric column also misses a value where it holds NaN or an infinity, a text column only where
// the element is empty. Emptiness is tested first, so an empty element is not converted to a
// number.
IntVector Model::getRowIndicesWithMissingValues(const DataFrameColumn& column) const {
  IntVector rows;
  const bool numeric = isNumericColumn(column);
  for (std::size_t row = 0; row < column.size(); ++row) {
    const bool missing =
        column.isEmptyAt(row) || (numeric && !std::isfinite(column[row].toDouble()));
    if (missing) rows.push_back(static_cast<std::int32_t>(row));
  }
  return rows;
}

// One flag per row merges the columns: a row that misses several values is listed once, and the
// rows come out ascending, which transform relies on.
IntVector Model::missingRows(const DataFrame& data, bool deletingOnly) const {
  const DataFrame columns = modelColumns(data, colNames_);
  std::vector<bool> missing(columns.getNumRows(), false);
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    if (deletingOnly && !fills_.deleteRows[col]) continue;
    for (std::int32_t row : getRowIndicesWithMissingValues(columns(Util::all, col)))
      missing[static_cast<std::size_t>(row)] = true;
  }
  IntVector rows;
  for (std::size_t row = 0; row < missing.size(); ++row) {
    if (missing[row]) rows.push_back(static_cast<std::int32_t>(row));
  }
  return rows;
}

IntVector Model::getRowIndicesWithMissingValues(const DataFrame& data) const {
  return missingRows(data, false);
}

// Goes by the current flags, so a column given a fill by setImputation no longer drops rows.
IntVector Model::getRowIndexesToDelete(const DataFrame& data) const {
  return missingRows(data, true);
}

// Rows are dropped before any column is filled, so all output columns have the same length. The
// result holds the model's columns in the model's order; other columns of data are left out.
DataFrame Model::transform(const DataFrame& data) const {
  const IntVector dropped = getRowIndexesToDelete(data);
  std::vector<std::size_t> kept;
  // Walks the rows and the ascending dropped list side by side: with 5 rows and 1 and 3 dropped,
  // next advances twice and 0, 2 and 4 are kept.
  for (std::size_t row = 0, next = 0; row < data.getNumRows(); ++row) {
    if (next < dropped.size() && static_cast<std::size_t>(dropped[next]) == row) {
      ++next;
      continue;
    }
    kept.push_back(row);
  }
  const DataFrame columns = frameRows(modelColumns(data, colNames_), kept);
  DataFrame frame;
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    const DataFrameColumn& column = columns(Util::all, col);
    // A number decides first, so a text left over from an earlier setImputation has no effect once
    // a number is set.
    if (!std::isnan(fills_.numbers[col])) {
      std::vector<double> values = numericValuesWithGaps(column, "data to impute");
      for (double& value : values) value = std::isnan(value) ? fills_.numbers[col] : value;
      frame.append(DataFrameColumn(colNames_[col], Vector(std::move(values))));
      continue;
    }
    // The rows that missed a value here are already gone, so the column passes through unchanged
    // and keeps its type.
    if (fills_.deleteRows[col]) {
      frame.append(column);
      continue;
    }
    StringVector texts;
    for (std::size_t row = 0; row < column.size(); ++row) {
      // Present values are written as texts too, since the column is rebuilt as a text column.
      texts.push_back(column.isEmptyAt(row) ? fills_.texts[col] : column[row].toString());
    }
    frame.append(DataFrameColumn(colNames_[col], std::move(texts)));
  }
  return frame;
}

// The kind of a column is judged by the fit, not by the current fill. A column fitted to drop rows
// has no number there and accepts one all the same.
Model& Model::setImputation(const WString& colName, double value) {
  const std::size_t col = columnIndex(colName);
  if (std::isnan(fitted_.numbers[col]) && !fitted_.deleteRows[col])
    throwBadModelInput("The column " + quoted(colName) + " is filled with texts.");
  if (!std::isfinite(value))
    throwBadModelInput("The fill of " + quoted(colName) + " must be a finite number.");
  fills_.numbers[col] = value;
  fills_.deleteRows[col] = false;
  return *this;
}

// Here the current fill decides: a row-dropping column that has been given a number refuses a text
// until reset() is called.
Model& Model::setImputation(const WString& colName, const WString& value) {
  const std::size_t col = columnIndex(colName);
  if (!std::isnan(fills_.numbers[col]))
    throwBadModelInput("The column " + quoted(colName) + " is filled with numbers.");
  fills_.texts[col] = value;
  fills_.deleteRows[col] = false;
  return *this;
}

// Copies all three lists, so the delete flags that setImputation cleared come back as well.
void Model::reset() { fills_ = fitted_; }

void Model::validate() const {
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    // A column counts as numeric when its fit produced a number; text columns and those fitted to
    // drop rows pass without a check.
    const bool numericColumn = !std::isnan(fitted_.numbers[col]);
    if (numericColumn && std::isnan(fills_.numbers[col]) && !fills_.deleteRows[col])
      throwBadModelInput("The column " + quoted(colNames_[col]) + " has no fill.");
  }
}

void Model::validate(const DataFrame& data) const {
  validate();
  const DataFrame columns = modelColumns(data, colNames_);
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    // Only number fills demand a numeric column. A text fill accepts either kind, because
    // transform writes present values as texts.
    if (!std::isnan(fills_.numbers[col]) && !isNumericColumn(columns(Util::all, col)))
      throwBadModelInput("The column " + quoted(colNames_[col]) + " is not numeric.");
  }
}

DataFrame Model::toDataFrame() const {
  StringVector fills;
  for (std::size_t col = 0; col < colNames_.size(); ++col) {
    // The flag is asked first, since a column fitted to drop rows has a NaN number and an empty
    // text, which would show as a blank fill.
    fills.push_back(fills_.deleteRows[col] ? WString(L"deleteRow")
                    : std::isnan(fills_.numbers[col])
                        ? fills_.texts[col]
                        : WString(kelvoNumberText(fills_.numbers[col])));
  }
  DataFrame frame;
  frame.append(DataFrameColumn(L"column", colNames_));
  frame.append(DataFrameColumn(L"fill", std::move(fills)));
  return frame;
}

DataFrameVector Model::toDataFrameVector() const {
  DataFrameVector frames;
  frames.push_back(toDataFrame());
  return frames;
}

WString Model::modelJSON() const {
  // The current fills are written, including changes made by setImputation; the fitted ones are
  // not stored separately.
  web::json::value document =
      modelDocument(Kelvo::ModelType::TRANSFORMATION, Kelvo::ModelAlgorithm::IMPUTATION, getName(),
                    getModelName(), colNames_);
  // Text and row-dropping columns carry NaN here, hence the writer that allows gaps.
  document["numberFills"] = jsonNumbersWithGaps(fills_.numbers);
  document["textFills"] = jsonTexts(fills_.texts);
  // The flags are written as numbers, 1 for a column whose rows are dropped and 0 otherwise.
  document["deleteRows"] =
      jsonNumbers(std::vector<double>(fills_.deleteRows.begin(), fills_.deleteRows.end()));
  return serializedDocument(document);
}

Model Estimator::fit(const DataFrame& X) const {
  if (X.empty() || X.getNumCols() == 0) throwBadModelInput("The training data is empty.");
  // The loop below looks only at columns of X, so a strategy for a misspelled name would go
  // unnoticed without this check.
  for (const auto& [name, strategy] : strategies_) {
    if (!X.isColumn(name))
      throwBadModelInput("The imputation strategy names the column " + quoted(name) +
                         ", which the data do not hold.");
  }
  std::vector<double> numberFills;
  StringVector textFills;
  std::vector<bool> deleteRows;
  for (std::size_t col = 0; col < X.getNumCols(); ++col) {
    const DataFrameColumn& column = X(Util::all, col);
    const WString& name = X.getColName(col);
    const bool numeric = isNumericColumn(column);
    const Strategy strategy = getImputationStrategy(name);
    // NaN and an empty text stand unless a branch sets one of them; for DeleteRowStrategy both
    // remain and the flag alone carries the choice.
    double number = std::nan("");
    WString text;
    if (strategy == ConstantStrategy) {
      const auto placedNumber = numberPlaceholders_.find(name);
      const auto placedText = textPlaceholders_.find(name);
      // A numeric column takes only a number as its constant. A text column prefers its text and
      // otherwise takes a number placeholder written as text.
      if (numeric && placedNumber == numberPlaceholders_.end())
        throwBadModelInput("The numeric column " + quoted(name) + " needs a number placeholder.");
      if (numeric) number = placedNumber->second;
      else if (placedText != textPlaceholders_.end()) text = placedText->second;
      else if (placedNumber != numberPlaceholders_.end())
        text = kelvoNumberText(placedNumber->second);
      else throwBadModelInput("The column " + quoted(name) + " has no placeholder.");
    } else if (strategy == MostFrequentStrategy && numeric) {
      // Values are counted by their text form, and the winner is turned back into a number.
      number = std::wcstod(mostFrequentText(column).c_str(), nullptr);
    } else if (strategy != DeleteRowStrategy) {
      // Only a mean or median chosen for this very column insists on numbers. Under the common
      // strategy a text column quietly takes its most frequent text instead.
      const bool ownAverage = strategies_.count(name) != 0 && strategy != MostFrequentStrategy;
      if (ownAverage && !numeric)
        throwBadModelInput("The column " + quoted(name) + " holds texts: its imputation strategy " +
                           quoted(getStrategyString(strategy)) + " needs numbers.");
      if (numeric)
        number = numberFill(
            column, strategy == MedianStrategy ? WString(kImputeMedian) : WString(kImputeMean));
      else text = mostFrequentText(column);
    }
    // Each column adds exactly one entry to each list, which keeps them aligned with
    // X.getColNames().
    numberFills.push_back(number);
    textFills.push_back(text);
    deleteRows.push_back(strategy == DeleteRowStrategy);
  }
  Model model(X.getColNames(), std::move(numberFills), std::move(textFills), std::move(deleteRows));
  model.setName(getName());
  return model;
}

// The column's own entry wins over the common strategy.
Strategy Estimator::getImputationStrategy(const WString& colName) const {
  const auto found = strategies_.find(colName);
  if (found != strategies_.end()) return found->second;
  return strategy_ == kImputeMedian ? MedianStrategy : MeanStrategy;
}

Estimator& Estimator::setImputationStrategy(const WString& colName, Strategy strategy) {
  // Called only for its throw on a value outside the enumeration, before anything is stored; the
  // text is discarded.
  getStrategyString(strategy);
  strategies_[colName] = strategy;
  return *this;
}

Estimator& Estimator::setPlaceholder(const WString& colName, double value) {
  if (!std::isfinite(value))
    throwBadModelInput("The placeholder of " + quoted(colName) + " must be a finite number.");
  numberPlaceholders_[colName] = value;
  // A column keeps at most one constant: setting a number removes its text and the other overload
  // does the reverse, so toKelvo never writes two pairs for one column.
  textPlaceholders_.erase(colName);
  strategies_[colName] = ConstantStrategy;
  return *this;
}

Estimator& Estimator::setPlaceholder(const WString& colName, const WString& value) {
  textPlaceholders_[colName] = value;
  numberPlaceholders_.erase(colName);
  // Naming a constant also selects it, replacing a strategy chosen earlier for the column.
  strategies_[colName] = ConstantStrategy;
  return *this;
}

// These names differ from the words of the settings, where MostFrequentStrategy is "mode" and
// ConstantStrategy is "value". A value cast from outside the enumeration leaves the switch and
// throws.
WString Estimator::getStrategyString(Strategy strategy) {
  switch (strategy) {
    case MeanStrategy: return kImputeMean;
    case MedianStrategy: return kImputeMedian;
    case MostFrequentStrategy: return L"mostFrequent";
    case ConstantStrategy: return L"constant";
    case DeleteRowStrategy: return L"deleteRow";
  }
  throwBadModelInput("There is no imputation strategy " +
                     std::to_string(static_cast<int>(strategy)) + ".");
}

std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame& X) const {
  return std::make_shared<Model>(fit(X));
}

WString Estimator::toKelvo() const {
  // true keeps the members in the order they are written.
  web::json::value document = web::json::value::object(true);
  document["strategy"] = jsonWide(strategy_);
  web::json::value rows = web::json::value::array();
  // Writing at index size() extends the array by one element.
  for (const auto& [column, strategy] : strategies_)
    rows[rows.size()] = jsonPair(column, jsonWide(wordOfStrategy(strategy)));
  if (rows.size() > 0) document[toUtf8(kStrategiesKey)] = rows;
  web::json::value placeholders = web::json::value::array();
  for (const auto& [column, number] : numberPlaceholders_)
    placeholders[placeholders.size()] = jsonPair(column, web::json::value::number(number));
  for (const auto& [column, text] : textPlaceholders_)
    placeholders[placeholders.size()] = jsonPair(column, jsonWide(text));
  // An empty list is left out, so an estimator without settings per column writes only "strategy".
  if (placeholders.size() > 0) document[toUtf8(kPlaceholdersKey)] = placeholders;
  return serializedDocument(document);
}

// The common "strategy" (the library's key), then the model language's
// per-column strategies and the constants of the columns whose strategy
// is "value": a constant names a column of that strategy (a column with a
// constant and no strategy of its own takes "value"), and a "value"
// column has its constant.
void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  WString strategy = strategy_;
  settings.read(L"strategy", strategy);
  if (strategy != kImputeMean && strategy != kImputeMedian) {
    throwBadModelInput("The imputation strategy " + quoted(strategy) +
                       " is not \"mean\" or \"median\".");
  }
  // All changes go to a copy that replaces *this at the end, so a throw halfway leaves the
  // estimator as it was. Columns the text does not name keep their earlier settings.
  Estimator read = *this;
  read.strategy_ = strategy;
  std::map<WString, WString> strategyWords;
  settings.read(kStrategiesKey, strategyWords);
  std::map<WString, web::json::value> placeholders;
  settings.readPairs(kPlaceholdersKey, placeholders, "an array of [column, value] pairs");
  // Constants come before the strategy words: setPlaceholder gives the column ConstantStrategy,
  // which covers a constant without a word, and the loop below checks the words against them.
  for (const auto& [column, value] : placeholders) {
    if (value.is_number())
      read.setPlaceholder(column, value.as_double());
    else if (value.is_string())
      read.setPlaceholder(column, wideOf(value.as_string()));
    else
      throwBadModelInput("The placeHolder of " + quoted(column) + " must be a number or a text.");
  }
  for (const auto& [column, word] : strategyWords) {
    const Strategy own = strategyOfWord(column, word);
    const bool placed = placeholders.count(column) != 0;
    // A constant already set on the estimator is enough too, not only one from this text.
    if (own == ConstantStrategy && !placed && !read.numberPlaceholders_.count(column) &&
        !read.textPlaceholders_.count(column)) {
      throwBadModelInput("The imputation strategy " + quoted(word) + " of the column " +
                         quoted(column) + " needs its constant in " + quoted(kPlaceholdersKey) +
                         ".");
    }
    // A constant beside another strategy is a contradiction: the pair ["age", 0] together with
    // ["age", "mean"] throws.
    if (own != ConstantStrategy && placed) {
      throwBadModelInput("The column " + quoted(column) + " has a " + quoted(kPlaceholdersKey) +
                         " but the imputation strategy " + quoted(word) + ".");
    }
    read.strategies_[column] = own;
  }
  *this = std::move(read);
}

}  // namespace Vexaro::Imputer
