/*
 * Classifies rows of categorical columns by naive Bayes. Fitting reduces the weighted rows to a
 * total per class and, for each column, a total per class and category. The model keeps those
 * totals and derives its conditional probabilities on demand through conditionalProbability(),
 * which scoring, the probability tables and the PMML export share. Scoring adds logs of priors and
 * conditionals, then scales them to probabilities. A class has one index in the class list, the
 * priors and the counts, so their orders must stay aligned.
 */
#include "platform/vexarosdk/Classification/NaiveBayes.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace Vexaro::Classification::NaiveBayes {

Model::Model(ClassifierFacts facts, std::vector<double> classCounts,
             std::vector<CategoryCounts> columns, double alpha)
    : ClassifierModel(std::move(facts)),
      classCounts_(std::move(classCounts)),
      columns_(std::move(columns)),
      alpha_(alpha) {
  // The parameter has been moved into the base class and hides the method of the same name, hence
  // this->facts().
  const std::size_t k = this->facts().classes.size();
  // Gathers the checks into one flag: a count per class, a table per column, and in each table a
  // row per class with an entry per category. The >= comparisons are false for NaN, so NaN is
  // refused along with negative values. An alpha of 0 is allowed and means no smoothing.
  bool consistent =
      classCounts_.size() == k && columns_.size() == getColNames().size() && alpha_ >= 0.0;
  for (double count : classCounts_) consistent = consistent && count >= 0.0;
  for (const CategoryCounts& column : columns_) {
    consistent = consistent && column.counts.size() == k;
    for (const std::vector<double>& counts : column.counts) {
      consistent = consistent && counts.size() == column.categories.size();
      for (double count : counts) consistent = consistent && count >= 0.0;
    }
  }
  if (!consistent)
    throwBadModelInput("The naive Bayes model's counts do not match its classes and columns.");
}

// Gives, per row and class, the log of the prior plus the logs of the row's conditional
// probabilities, not scaled to sum to 1. A prior of 0.5 and a conditional of 0.2 give ln 0.1 =
// -2.303. Adding logs avoids the underflow that a product over many columns could run into. A zero
// probability gives minus infinity.
std::vector<std::vector<double>> Model::logDensities(const DataFrame& features) const {
  const DataFrame data = modelColumns(features, getColNames());
  const std::size_t rows = data.getNumRows();
  const std::vector<double>& priors = facts().priors;
  std::vector<std::vector<double>> logs(rows, std::vector<double>(priors.size()));
  for (std::size_t c = 0; c < priors.size(); ++c) {
    for (std::size_t row = 0; row < rows; ++row) logs[row][c] = std::log(priors[c]);
  }
  for (std::size_t col = 0; col < columns_.size(); ++col) {
    const CategoryCounts& column = columns_[col];
    // Reduces the column to its distinct values and an index per row, so each distinct value is
    // looked up in the training categories once, not once per row.
    const ClassLabels values = classLabels(data(Util::all, col));
    std::vector<std::size_t> known;  // the training category of each of the column's values
    for (const WString& value : values.classes) {
      const auto found = std::find(column.categories.begin(), column.categories.end(), value);
      // Throws even when smoothing is on, because an unseen category has no entry in the counts to
      // index.
      if (found == column.categories.end()) {
        throwBadModelInput("The category " + quoted(value) + " of column " +
                           quoted(getColNames()[col]) + " was not seen in training.");
      }
      known.push_back(static_cast<std::size_t>(found - column.categories.begin()));
    }
    for (std::size_t row = 0; row < rows; ++row) {
      // Goes from the row to its value in this data and from there to the training category, since
      // the two lists may be ordered differently. With training categories (red, blue) and data
      // values (blue, red), known is (1, 0), and a blue row with index 0 finds category 1.
      const std::size_t category = known[static_cast<std::size_t>(values.indices[row])];
      for (std::size_t c = 0; c < priors.size(); ++c) {
        logs[row][c] += std::log(conditionalProbability(col, category, c));
      }
    }
  }
  return logs;
}

std::vector<std::vector<double>> Model::classProbabilities(const DataFrame& features) const {
  std::vector<std::vector<double>> logs = logDensities(features);
  for (std::vector<double>& row : logs) {
    // Subtracting the largest log keeps the exponentials in range. Logs of -1000 and -1001 would
    // both become 0; shifted to 0 and -1 they give 0.731 and 0.269.
    const double largest = *std::max_element(row.begin(), row.end());
    // If the largest is minus infinity, the subtraction below would yield NaN, so the row is
    // refused first.
    if (largest == -std::numeric_limits<double>::infinity()) {
      throwBadModelInput(
          "No class has a training row like a row to classify; smoothing would give it one.");
    }
    double sum = 0.0;
    // Replaces each log by its exponential while summing. The largest entry becomes exp(0) = 1,
    // which keeps the divisor from being 0.
    for (double& value : row) sum += (value = std::exp(value - largest));
    for (double& value : row) value /= sum;
  }
  return logs;
}

// Turns the row-by-class logs into a column per class. The values include the prior and aren't
// normalized, and a row that classProbabilities() refuses shows up here as minus infinity.
DataFrame Model::getLogDensity(const DataFrame& features) const {
  const std::vector<std::vector<double>> logs = logDensities(features);
  DataFrame frame;
  for (std::size_t c = 0; c < facts().classes.size(); ++c) {
    std::vector<double> column;
    for (const std::vector<double>& row : logs) column.push_back(row[c]);
    frame.append(DataFrameColumn(facts().classes[c], Vector(std::move(column))));
  }
  return frame;
}

// The counts are sums of row weights, so they need not be whole numbers.
DataFrame Model::getClassFrequency() const {
  DataFrame frame = textColumnFrame(L"class", facts().classes);
  frame.append(DataFrameColumn(L"count", Vector(classCounts_)));
  return frame;
}

// Matches the name exactly and throws when it is absent, so callers can index columns_ with the
// result directly.
std::size_t Model::columnIndex(const WString& colName) const {
  const auto found = std::find(getColNames().begin(), getColNames().end(), colName);
  if (found == getColNames().end())
    throwBadModelInput("The model has no column " + quoted(colName) + ".");
  return static_cast<std::size_t>(found - getColNames().begin());
}

// Builds one column's table, a row per category and a column per class, from raw counts or
// smoothed probabilities. The frame takes the column's name, which tells the tables apart when
// they are returned as a vector.
DataFrame Model::columnTable(std::size_t col, bool probabilities) const {
  const CategoryCounts& column = columns_[col];
  DataFrame frame = textColumnFrame(L"category", column.categories);
  for (std::size_t c = 0; c < facts().classes.size(); ++c) {
    // A copy, so overwriting it with probabilities leaves the model's counts alone.
    std::vector<double> values = column.counts[c];
    if (probabilities) {
      for (std::size_t category = 0; category < values.size(); ++category)
        values[category] = conditionalProbability(col, category, c);
    }
    frame.append(DataFrameColumn(facts().classes[c], Vector(std::move(values))));
  }
  frame.setName(getColNames()[col]);
  return frame;
}

DataFrame Model::getDataFrequency(const WString& colName) const {
  return columnTable(columnIndex(colName), false);
}

DataFrame Model::getPriorConditionalProbability(const WString& colName) const {
  return columnTable(columnIndex(colName), true);
}

DataFrameVector Model::getDataFrequency() const {
  DataFrameVector tables;
  for (std::size_t col = 0; col < columns_.size(); ++col) tables.push_back(columnTable(col, false));
  return tables;
}

DataFrameVector Model::getPriorConditionalProbability() const {
  DataFrameVector tables;
  for (std::size_t col = 0; col < columns_.size(); ++col) tables.push_back(columnTable(col, true));
  return tables;
}

// The class totals come first, then one table of conditional probabilities per column in training
// order.
DataFrameVector Model::toDataFrameVector() const {
  DataFrameVector tables{getClassFrequency()};
  tables.append(getPriorConditionalProbability());
  return tables;
}

WString Model::modelJSON() const {
  web::json::value document = classifierDocument(Kelvo::ModelAlgorithm::NAIVE_BAYES);
  document["classCounts"] = jsonNumbers(classCounts_);
  document["smoothingAlpha"] = web::json::value::number(alpha_);
  web::json::value columns = web::json::value::array(columns_.size());
  for (std::size_t col = 0; col < columns_.size(); ++col) {
    columns[col]["categories"] = jsonTexts(columns_[col].categories);
    // Flattens the table so that class c and category k land at c * categories + k; with three
    // categories, class 1 starts at entry 3. The raw counts are written, with the smoothing term
    // kept separately above.
    std::vector<double> counts;  // class by class
    for (const std::vector<double>& classCounts : columns_[col].counts) {
      counts.insert(counts.end(), classCounts.begin(), classCounts.end());
    }
    columns[col]["counts"] = jsonNumbers(counts);
  }
  document["columns"] = columns;
  return serializedDocument(document);
}

// Adds alpha to each category's count and alpha times the number of categories to the class total,
// so a fitted class's probabilities still sum to 1. A count of 3 in a class total of 10, with four
// categories and alpha 1, gives 4 / 14 = 0.286. With alpha 0 it is the plain share 3 / 10.
double Model::conditionalProbability(std::size_t col, std::size_t category, std::size_t c) const {
  const CategoryCounts& column = columns_[col];
  const double smoothing = alpha_ * static_cast<double>(column.categories.size());
  return (column.counts[c][category] + alpha_) / (classCounts_[c] + smoothing);
}

WString Model::modelPMML() const {
  // PMML divides a pair count by its class count and weighs each class by
  // its count: the class counts are the priors times the rows, and each
  // pair count is the smoothed conditional probability times its class
  // count, which reproduces this model's probabilities.
  const double rows = std::accumulate(classCounts_.begin(), classCounts_.end(), 0.0);
  PmmlNaiveBayes bayes{getModelName(), getColNames(), facts().classes, {}, {}, {}};
  // Class counts of 15 and 5 with priors of 0.5 each are written as 10 and 10.
  for (double prior : facts().priors) bayes.classCounts.push_back(prior * rows);
  for (std::size_t col = 0; col < columns_.size(); ++col) {
    bayes.categories.push_back(columns_[col].categories);
    // Indexed by category first and then by class, the reverse of the nesting in column.counts.
    std::vector<std::vector<double>> pairs;
    for (std::size_t category = 0; category < columns_[col].categories.size(); ++category) {
      std::vector<double> counts;
      for (std::size_t c = 0; c < bayes.classCounts.size(); ++c)
        counts.push_back(conditionalProbability(col, category, c) * bayes.classCounts[c]);
      pairs.push_back(std::move(counts));
    }
    bayes.pairCounts.push_back(std::move(pairs));
  }
  return naiveBayesPmml(bayes);
}

// Writes the alpha in effect, which is 0 for a model fitted with smoothing off.
void Model::writeSettings(web::json::value& document) const {
  document["smoothingAlpha"] = web::json::value::number(alpha_);
}

// With a weight of 1 per row the weighted counts are plain row counts.
Model Estimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  return fit(X, y, std::vector<double>(X.getNumRows(), 1.0));
}

// Does the counting for the other fit overloads. The row count checks come before the loops
// because labels, weights and column values are read by the same row index.
Model Estimator::fit(const DataFrame& X, const DataFrameColumn& y,
                     const std::vector<double>& weights) const {
  if (X.empty()) throwBadModelInput("The training data is empty.");
  const ClassLabels labels = classLabels(y);
  if (labels.classes.size() < 2) throwBadModelInput("The target column holds only one class.");
  if (labels.indices.size() != X.getNumRows() || weights.size() != X.getNumRows())
    throwBadModelInput("The target column, the weights and the training data differ in rows.");
  std::vector<double> classCounts(labels.classes.size(), 0.0);
  for (std::size_t row = 0; row < weights.size(); ++row) {
    // The negated test catches NaN too. A weight of 0 is accepted: the row adds nothing to the
    // counts, but its class and categories are still listed.
    if (!(weights[row] >= 0.0 && std::isfinite(weights[row])))
      throwBadModelInput("A row weight is negative or not finite.");
    classCounts[static_cast<std::size_t>(labels.indices[row])] += weights[row];
  }
  const double total = std::accumulate(classCounts.begin(), classCounts.end(), 0.0);
  // Guards the division that turns class totals into shares.
  if (!(total > 0.0)) throwBadModelInput("The row weights sum to 0.");
  std::vector<double> shares = classCounts;
  // Class totals of 15 and 5 become 0.75 and 0.25, which are handed to the prior settings below.
  for (double& share : shares) share /= total;
  std::vector<CategoryCounts> columns;
  for (std::size_t col = 0; col < X.getNumCols(); ++col) {
    ClassLabels values = classLabels(X(Util::all, col));
    // Only the category names are moved out; values.indices is still needed for the counting
    // below.
    CategoryCounts column{std::move(values.classes), {}};
    // Starts each class and category pair at 0, so combinations that never occur still have an
    // entry, which smoothing can later lift above 0.
    column.counts.assign(labels.classes.size(), std::vector<double>(column.categories.size(), 0.0));
    for (std::size_t row = 0; row < values.indices.size(); ++row) {
      column.counts[static_cast<std::size_t>(labels.indices[row])]
                   [static_cast<std::size_t>(values.indices[row])] += weights[row];
    }
    columns.push_back(std::move(column));
  }
  ClassifierFacts facts{X.getColNames(), y.getName(), labels.classes,
                        priors_.priorsOf(labels.classes, shares)};
  // Turning smoothing off passes 0 to the model and leaves the estimator's own alpha_ untouched.
  Model model(std::move(facts), std::move(classCounts), std::move(columns),
              laplace_ ? alpha_ : 0.0);
  model.setName(getName());
  return model;
}

// Passes the caller's row weights to the same counting code, so weighted and unweighted models are
// built alike.
std::shared_ptr<Supervised::Modelable> Estimator::weightedFit(
    const DataFrame& X, const DataFrameColumn& y, const std::vector<double>& weights) const {
  return std::make_shared<Model>(fit(X, y, weights));
}

Model Estimator::fit(const DataFrame& X, const DataFrame& Y) const {
  return fit(X, Supervised::targetColumn(Y));
}

std::shared_ptr<Supervised::Modelable> Estimator::internal_fit(const DataFrame& X,
                                                               const DataFrameColumn& y) const {
  return std::make_shared<Model>(fit(X, y));
}

// Zero is refused here, so smoothing is switched off through laplace_ instead. NaN fails the test
// as well.
Estimator& Estimator::setSmoothingAlpha(double alpha) {
  if (!(alpha > 0.0)) throwBadModelInput("The parameter \"smoothingAlpha\" must be positive.");
  alpha_ = alpha;
  return *this;
}

WString Estimator::toKelvo() const {
  web::json::value document = web::json::value::object();
  document["laplaceSmoothing"] = web::json::value::boolean(laplace_);
  // Written even when smoothing is off, so the chosen value isn't lost from the settings text.
  document["smoothingAlpha"] = web::json::value::number(alpha_);
  priors_.write(document);
  return serializedDocument(document);
}

// Reads into a copy first, so that a bad value leaves the settings as
// they were.
void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  Estimator read = *this;
  // Read into a local and passed through the setter, so a value from the text must meet the same
  // positivity rule.
  double alpha = alpha_;
  settings.read(L"smoothingAlpha", alpha);
  read.setSmoothingAlpha(alpha);
  settings.read(L"laplaceSmoothing", read.laplace_);
  read.priors_.read(settings);
  *this = read;
}

}  // namespace Vexaro::Classification::NaiveBayes
