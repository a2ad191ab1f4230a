/*
 * Finds the principal components of numeric columns and projects data on them. The estimator's fit
 * builds a covariance or correlation matrix, takes its eigenvectors and hands them to a model,
 * ordered by falling variance. The model keeps every component; its count and cutoff settings only
 * decide, through numInUse, how many are used. New data passes through centredRows, then scoresOf,
 * and the two statistics build on the same pair of steps.
 */
#include "platform/vexarosdk/PrincipalComponents.h"

#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include "platform/lapack/Lapack.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Vexaro::PrincipalComponents {

Model::Model(StringVector colNames, std::vector<double> means,
             std::vector<std::vector<double>> loadings, std::vector<double> variances,
             std::vector<double> scales)
    : colNames_(std::move(colNames)),
      means_(std::move(means)),
      loadings_(std::move(loadings)),
      variances_(std::move(variances)),
      scales_(std::move(scales)) {
  // No scales means unscaled components: filling in ones lets centredRows divide without a special
  // case.
  if (scales_.empty()) scales_.assign(colNames_.size(), 1.0);
  bool consistent = !colNames_.empty() && means_.size() == colNames_.size() && !loadings_.empty() &&
                    loadings_.size() <= colNames_.size() && variances_.size() == loadings_.size() &&
                    scales_.size() == colNames_.size();
  // The other methods index loadings by column without checks, so each loading must have one
  // weight per column.
  for (const std::vector<double>& loading : loadings_)
    consistent = consistent && loading.size() == colNames_.size();
  // A NaN scale fails the first test as well, so centredRows cannot divide by zero or NaN.
  for (double scale : scales_) consistent = consistent && scale > 0.0 && std::isfinite(scale);
  if (!consistent) throwBadModelInput("The principal components do not match their columns.");
}

// The smaller of the asked count (0 asks for all) and the count that reaches the variance cutoff.
// The total covers all components, not just those asked for. With variances 6, 3, 1 and a cutoff
// of 0.8, the running sum 6 is below 8 and 9 is not, so two are used.
std::size_t Model::numInUse() const {
  const std::size_t asked =
      numComponents_ > 0 ? static_cast<std::size_t>(numComponents_) : loadings_.size();
  double total = 0.0;
  for (double variance : variances_) total += variance;
  double cumulative = 0.0;
  for (std::size_t k = 0; k < asked; ++k) {
    cumulative += variances_[k];
    // The slack of 1e-12 keeps rounding in the running sum from adding a component when the cutoff
    // is met exactly. With a total of zero the cutoff has no meaning and the asked count stands.
    if (total > 0.0 && cumulative >= varianceCutoff_ * total * (1.0 - 1e-12)) return k + 1;
  }
  return asked;
}

std::vector<double> Model::getVariances() const {
  return std::vector<double>(variances_.begin(),
                             variances_.begin() + static_cast<std::ptrdiff_t>(numInUse()));
}

Model& Model::setNumPrincipalComponents(int count) {
  // numInUse reads variances_ up to this count, so it may not exceed the stored components.
  if (count < 0 || static_cast<std::size_t>(count) > loadings_.size())
    throwBadModelInput("numPrincipalComponents must lie within 0 and the number of components.");
  numComponents_ = count;
  return *this;
}

Model& Model::setVarianceCutoff(double cutoff) {
  // Written as a negation so that NaN is rejected too.
  if (!(cutoff > 0.0 && cutoff <= 1.0))
    throwBadModelInput("varianceCutoff must lie above 0 and at most 1.");
  varianceCutoff_ = cutoff;
  return *this;
}

// Applies the shift and scale of the training data, not those of the new data, so that scores stay
// comparable with the fit.
std::vector<std::vector<double>> Model::centredRows(const DataFrame& data) const {
  const NumericRows rows = numericRows(modelColumns(data, colNames_), "data to transform");
  std::vector<std::vector<double>> centred(rows.rows, std::vector<double>(rows.cols));
  for (std::size_t row = 0; row < rows.rows; ++row) {
    for (std::size_t col = 0; col < rows.cols; ++col)
      centred[row][col] = (rows.at(row, col) - means_[col]) / scales_[col];
  }
  return centred;
}

// Expects rows that centredRows has already prepared. Each score is the dot product of a row with
// a loading: the row (3, 4) on the loading (0.6, 0.8) scores 5.
std::vector<std::vector<double>> Model::scoresOf(
    const std::vector<std::vector<double>>& rows) const {
  const std::size_t kept = numInUse();
  std::vector<std::vector<double>> scores(rows.size(), std::vector<double>(kept, 0.0));
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (std::size_t k = 0; k < kept; ++k) {
      for (std::size_t col = 0; col < colNames_.size(); ++col)
        scores[row][k] += rows[row][col] * loadings_[k][col];
    }
  }
  return scores;
}

namespace {

std::wstring componentName(std::size_t component) { return L"PC" + std::to_wstring(component + 1); }

// The given columns of rows as a frame.
DataFrame numberColumns(const std::vector<std::vector<double>>& rows, std::size_t cols,
                        const std::function<std::wstring(std::size_t)>& name) {
  DataFrame frame;
  for (std::size_t col = 0; col < cols; ++col) {
    std::vector<double> values;
    for (const std::vector<double>& row : rows) values.push_back(row[col]);
    frame.append(DataFrameColumn(name(col), Vector(std::move(values))));
  }
  return frame;
}

}  // namespace

// The column count is passed separately because data without rows could not tell it; it matches
// the width scoresOf gives its rows.
DataFrame Model::transform(const DataFrame& data) const {
  return numberColumns(scoresOf(centredRows(data)), numInUse(), componentName);
}

DataFrame Model::getPrincipalComponents() const {
  DataFrame frame;
  frame.append(DataFrameColumn(L"variable", colNames_));
  for (std::size_t k = 0; k < numInUse(); ++k)
    frame.append(DataFrameColumn(componentName(k), Vector(loadings_[k])));
  return frame;
}

// Lists the eigenvalues of all components, while getVariances stops at those in use.
DataFrame Model::getPrincipalEigenvalues() const {
  DataFrame frame;
  frame.append(DataFrameColumn(L"eigenvalue", Vector(variances_)));
  return frame;
}

DataFrame Model::getPrincipalVariance() {
  double total = 0.0;
  for (double variance : variances_) total += variance;
  StringVector components;
  std::vector<double> proportions, cumulative;
  for (std::size_t k = 0; k < variances_.size(); ++k) {
    components.push_back(componentName(k));
    proportions.push_back(total > 0.0 ? variances_[k] / total : 0.0);
    // The current proportion was pushed just above, so back() is this component's own. Variances 3
    // and 1 give proportions 0.75 and 0.25, and cumulative values 0.75 and 1.
    cumulative.push_back(proportions.back() + (k ? cumulative.back() : 0.0));
  }
  DataFrame frame;
  frame.append(DataFrameColumn(L"component", std::move(components)));
  frame.append(DataFrameColumn(L"eigenvalue", Vector(variances_)));
  frame.append(DataFrameColumn(L"proportion", Vector(std::move(proportions))));
  frame.append(DataFrameColumn(L"cumulative", Vector(std::move(cumulative))));
  return frame;
}

DataFrameVector Model::toDataFrameVector() const {
  DataFrameVector frames;
  frames.push_back(getPrincipalComponents());
  frames.push_back(getPrincipalEigenvalues());
  return frames;
}

// Sums each squared score over its component's variance, for the components in use. Scores 2 and 1
// with variances 4 and 1 give 4/4 + 1/1 = 2.
DataFrame Model::tSquaredStatistic(const DataFrame& data) const {
  const std::vector<std::vector<double>> scores = scoresOf(centredRows(data));
  std::vector<std::vector<double>> statistic;
  for (const std::vector<double>& row : scores) {
    double sum = 0.0;
    for (std::size_t k = 0; k < row.size(); ++k) {
      // A component without variance is left out, since dividing by it would give infinity or NaN.
      if (variances_[k] > 0.0) sum += row[k] * row[k] / variances_[k];
    }
    statistic.push_back({sum});
  }
  return numberColumns(statistic, 1, [](std::size_t) { return std::wstring(L"T2"); });
}

// The squared distance between each centred row and its rebuilding from the scores. A frame
// without columns asks for the scores to be computed here with the components in use; given scores
// may cover a different number of components.
DataFrame Model::qStatistic(const DataFrame& data, const DataFrame& scores) const {
  const std::vector<std::vector<double>> rows = centredRows(data);
  std::vector<std::vector<double>> given;
  if (scores.getNumCols() == 0) {
    given = scoresOf(rows);
  } else {
    // Score column k is paired with loading k, so extra columns would read past loadings_.
    if (scores.getNumCols() > loadings_.size() || scores.getNumRows() != rows.size())
      throwBadModelInput("The scores do not match the data and the components.");
    const NumericRows values = numericRows(scores, "scores");
    given.assign(rows.size(), std::vector<double>(values.cols));
    for (std::size_t row = 0; row < rows.size(); ++row) {
      for (std::size_t k = 0; k < values.cols; ++k) given[row][k] = values.at(row, k);
    }
  }
  std::vector<std::vector<double>> statistic;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    double sum = 0.0;
    for (std::size_t col = 0; col < colNames_.size(); ++col) {
      // What remains of the value after each component's share is taken away. The centred row (3,
      // 4) with the single loading (1, 0) and score 3 leaves 0 and 4, so Q is 16.
      double residual = rows[row][col];
      for (std::size_t k = 0; k < given[row].size(); ++k)
        residual -= given[row][k] * loadings_[k][col];
      sum += residual * residual;
    }
    statistic.push_back({sum});
  }
  return numberColumns(statistic, 1, [](std::size_t) { return std::wstring(L"Q"); });
}

WString Model::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::TRANSFORMATION, Kelvo::ModelAlgorithm::PCA, getName(),
                    getModelName(), colNames_);
  document["means"] = jsonNumbers(means_);
  // Flattened one component after another: with p columns, the weight of column c in component k
  // stands at k * p + c.
  std::vector<double> loadings;
  for (const std::vector<double>& loading : loadings_)
    loadings.insert(loadings.end(), loading.begin(), loading.end());
  document["loadings"] = jsonNumbers(loadings);
  document["variances"] = jsonNumbers(variances_);
  document["scales"] = jsonNumbers(scales_);
  document["numPrincipalComponents"] = web::json::value::number(numComponents_);
  document["varianceCutoff"] = web::json::value::number(varianceCutoff_);
  return serializedDocument(document);
}

WString Model::toKelvo() const {
  return L"{\"numPrincipalComponents\":" + std::to_wstring(numComponents_) +
         L",\"varianceCutoff\":" + kelvoNumberText(varianceCutoff_) + L"}";
}

// Both settings are tried on a copy first, so a bad cutoff cannot leave this model with only the
// new count.
void Model::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  int count = numComponents_;
  double cutoff = varianceCutoff_;
  settings.read(L"numPrincipalComponents", count);
  settings.read(L"varianceCutoff", cutoff);
  Model settled = *this;
  settled.setNumPrincipalComponents(count).setVarianceCutoff(cutoff);
  numComponents_ = count;
  varianceCutoff_ = cutoff;
}

Model Estimator::fit(const DataFrame& X) const {
  const NumericRows data = numericRows(X, "training data");
  // The covariance divides by the number of rows less one.
  if (data.rows < 2) throwBadModelInput("Principal components need at least two rows.");
  // Checked before the costly work; the model built at the end has one component per column, so
  // its own setter then accepts the count.
  if (static_cast<std::size_t>(numComponents_) > data.cols) {
    throwBadModelInput("numPrincipalComponents exceeds the number of columns.");
  }
  const std::size_t p = data.cols;
  std::vector<double> means(p, 0.0);
  for (std::size_t col = 0; col < p; ++col) {
    for (std::size_t row = 0; row < data.rows; ++row) means[col] += data.at(row, col);
    means[col] /= static_cast<double>(data.rows);
  }
  std::vector<double> covariance(p * p, 0.0);  // upper part, column-major
  for (std::size_t j = 0; j < p; ++j) {
    for (std::size_t i = 0; i <= j; ++i) {
      double sum = 0.0;
      for (std::size_t row = 0; row < data.rows; ++row) {
        sum += (data.at(row, i) - means[i]) * (data.at(row, j) - means[j]);
      }
      covariance[j * p + i] = sum / static_cast<double>(data.rows - 1);
    }
  }
  std::vector<double> scales(p, 1.0);
  if (method_ == CorrelationMatrix) {
    for (std::size_t col = 0; col < p; ++col) {
      // The standard deviations must be read before the next loop, which turns the diagonal they
      // come from into ones.
      scales[col] = std::sqrt(covariance[col * p + col]);
      // Catches a constant column, which would divide by zero, and a NaN.
      if (!(scales[col] > 0.0)) throwBadModelInput("A correlation needs columns that vary.");
    }
    for (std::size_t j = 0; j < p; ++j) {
      for (std::size_t i = 0; i <= j; ++i) covariance[j * p + i] /= scales[i] * scales[j];
    }
  }
  std::vector<double> eigenvalues(p);
  const lapack_int n = static_cast<lapack_int>(p);
  // Reads only the upper triangle, then overwrites the matrix with unit eigenvectors, one per
  // column of p values. From here on covariance holds eigenvectors.
  if (LAPACKE_dsyev(LAPACK_COL_MAJOR, 'V', 'U', n, covariance.data(), n, eigenvalues.data()) != 0) {
    throwBadModelInput("The principal components of the training data cannot be computed.");
  }
  std::vector<std::vector<double>> loadings;
  std::vector<double> variances;
  for (std::size_t k = 0; k < p; ++k) {
    // With three columns, the first component takes source 2, the values at positions 6 to 8.
    const std::size_t source = p - 1 - k;  // the eigenvalues rise
    std::vector<double> loading(covariance.begin() + static_cast<std::ptrdiff_t>(source * p),
                                covariance.begin() + static_cast<std::ptrdiff_t>((source + 1) * p));
    const auto largest = std::max_element(loading.begin(), loading.end(), [](double a, double b) {
      return std::fabs(a) < std::fabs(b);
    });
    // An eigenvector's sign is arbitrary, so the weight largest in size is made positive to settle
    // it: (0.6, -0.8) becomes (-0.6, 0.8).
    if (*largest < 0) {
      for (double& value : loading) value = -value;
    }
    loadings.push_back(std::move(loading));
    // Rounding can push an eigenvalue that should be zero slightly below it.
    variances.push_back(std::max(0.0, eigenvalues[source]));
  }
  Model model(X.getColNames(), std::move(means), std::move(loadings), std::move(variances),
              std::move(scales));
  model.setNumPrincipalComponents(numComponents_);
  model.setName(getName());
  return model;
}

std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame& X) const {
  return std::make_shared<Model>(fit(X));
}

Estimator& Estimator::setMatrixMethod(MatrixMethodType method) {
  // An enum cast from an integer can hold other values, and fromKelvoString relies on this check
  // for the number it reads.
  if (method != CovarianceMatrix && method != CorrelationMatrix)
    throwBadModelInput("There is no matrix method " + std::to_string(static_cast<int>(method)) +
                       ".");
  method_ = method;
  return *this;
}

WString Estimator::toKelvo() const {
  return L"{\"numPrincipalComponents\":" + std::to_wstring(numComponents_) + L",\"matrixMethod\":" +
         std::to_wstring(static_cast<int>(method_)) + L"}";
}

// The count is stored last, after everything that can throw, so bad text changes neither setting.
// Its upper limit depends on the data and is left to fit.
void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  int count = numComponents_;
  int method = method_;
  settings.readAtLeast(L"numPrincipalComponents", 0, count);
  settings.readWord(L"matrixMethod", method);
  setMatrixMethod(static_cast<MatrixMethodType>(method));
  numComponents_ = count;
}

}  // namespace Vexaro::PrincipalComponents
