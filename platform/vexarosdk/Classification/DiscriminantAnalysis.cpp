/*
 * Fits one normal distribution per class and turns the distances of new rows from the class means
 * into class probabilities. The estimator reduces the training rows to class means and to one
 * pooled covariance or one per class; the Model constructor checks these parts and factors each
 * covariance once. Prediction, the discriminant function tables and the PMML export all work from
 * those factors, and a factors_ of size one marks the linear case throughout. The JSON export
 * stores the means and covariances instead, from which the constructor can derive the rest again.
 */
#include "platform/vexarosdk/Classification/DiscriminantAnalysis.h"

#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include "platform/lapack/Lapack.h"

#include <algorithm>
#include <cmath>

namespace Vexaro::Classification::DiscriminantAnalysis {
namespace {

// Bound on a squared pivot relative to its column's variance, so the test does not depend on the
// units of the data. With a variance of 4, a squared pivot of 4e-10 or less counts as singular.
constexpr double kDiscriminantRankTolerance = 1e-10;

// The scatter of the rows of one class (or of all when classIndex is -1)
// about their class means, columns x columns.
std::vector<double> discriminantScatter(const NumericRows& data, const std::vector<int>& classes,
                                        const std::vector<std::vector<double>>& means,
                                        int classIndex) {
  const std::size_t p = data.cols;
  std::vector<double> scatter(p * p, 0.0);
  std::vector<double> centred(p);
  for (std::size_t row = 0; row < data.rows; ++row) {
    // With -1 every row passes, yet each is still centred on its own class's mean, so the pooled
    // result measures the spread within the classes and not the distance between them.
    if (classIndex >= 0 && classes[row] != classIndex) continue;
    const std::vector<double>& mean = means[static_cast<std::size_t>(classes[row])];
    for (std::size_t col = 0; col < p; ++col) centred[col] = data.at(row, col) - mean[col];
    for (std::size_t i = 0; i < p; ++i) {
      // Both triangles are filled, so the matrix reads the same by rows or by columns and can go
      // to LAPACK as column-major.
      for (std::size_t j = 0; j < p; ++j) scatter[i * p + j] += centred[i] * centred[j];
    }
  }
  return scatter;
}

}  // namespace

Model::Model(ClassifierFacts facts, std::vector<std::vector<double>> means,
             std::vector<std::vector<double>> covariances)
    : ClassifierModel(std::move(facts)),
      means_(std::move(means)),
      covariances_(std::move(covariances)) {
  const std::size_t p = getColNames().size();
  // The parameter facts hides the method of that name and has been moved from by now, so the
  // stored facts are reached through this.
  const std::size_t k = this->facts().classes.size();
  bool consistent = means_.size() == k && (covariances_.size() == 1 || covariances_.size() == k);
  for (const std::vector<double>& mean : means_) consistent = consistent && mean.size() == p;
  for (const std::vector<double>& covariance : covariances_)
    consistent = consistent && covariance.size() == p * p;
  // This must come before the factoring, because LAPACK takes n on faith and would read past the
  // end of a matrix that is too short.
  if (!consistent)
    throwBadModelInput("The discriminant model's parts do not match its classes and columns.");
  const lapack_int n = static_cast<lapack_int>(p);
  for (const std::vector<double>& covariance : covariances_) {
    // dpotrf overwrites its input, so it gets a copy and the covariance stays intact for the pivot
    // test below and for the JSON export. The lower triangle becomes L, while the upper one keeps
    // covariance entries.
    std::vector<double> factor = covariance;
    // A pivot that is tiny beside its column's variance means the column
    // is (to rounding) a combination of the ones before it.
    bool singular = LAPACKE_dpotrf(LAPACK_COL_MAJOR, 'L', n, factor.data(), n) != 0;
    // The determinant is the product of the squared pivots, so summing logs avoids a product that
    // could overflow or underflow. A diagonal covariance of 4 and 9 has pivots 2 and 3, giving 2
    // ln 2 + 2 ln 3 = ln 36.
    double logDeterminant = 0.0;
    for (std::size_t c = 0; c < p && !singular; ++c) {
      const double pivot = factor[c * p + c];
      // Two columns of variance 1 with correlation 0.9 leave the second a squared pivot of 1 -
      // 0.81 = 0.19, which passes; an exact copy of the first would leave about 0.
      singular = pivot * pivot <= kDiscriminantRankTolerance * covariance[c * p + c];
      logDeterminant += 2.0 * std::log(pivot);
    }
    if (singular)
      throwBadModelInput(
          "The covariance of the training data is singular: its columns are collinear.");
    // Both vectors grow in the order of covariances_, so one index selects a factor and its log
    // determinant.
    factors_.push_back(std::move(factor));
    logDeterminants_.push_back(logDeterminant);
  }
}

// Scores each row for each class by log prior plus log density, then normalizes the scores to sum
// to 1. The density's power of 2 pi is left out because it is equal for all classes and cancels.
std::vector<std::vector<double>> Model::classProbabilities(const DataFrame& features) const {
  const NumericRows data = numericRows(modelColumns(features, getColNames()), "data to predict");
  const std::size_t p = data.cols;
  const lapack_int n = static_cast<lapack_int>(p);
  const std::vector<double>& priors = facts().priors;
  std::vector<std::vector<double>> result(data.rows, std::vector<double>(priors.size()));
  std::vector<double> z(p);
  for (std::size_t row = 0; row < data.rows; ++row) {
    std::vector<double>& scores = result[row];
    for (std::size_t c = 0; c < priors.size(); ++c) {
      const std::size_t which = factors_.size() == 1 ? 0 : c;
      // z is refilled for each class because the triangular solve below replaces it with the
      // solution.
      for (std::size_t col = 0; col < p; ++col) z[col] = data.at(row, col) - means_[c][col];
      // |L^-1 (x - mean)|^2 is the squared Mahalanobis distance.
      LAPACKE_dtrtrs(LAPACK_COL_MAJOR, 'L', 'N', 'N', n, 1, factors_[which].data(), n, z.data(), n);
      double distance = 0.0;
      for (double v : z) distance += v * v;
      scores[c] = std::log(priors[c]) - 0.5 * (distance + logDeterminants_[which]);
    }
    // Subtracting the largest score makes the best class exp(0) = 1, so the sum cannot underflow
    // to 0 when all scores are very negative. Scores of -1000 and -1001 become 1 and 0.368, and
    // then probabilities of 0.731 and 0.269.
    const double largest = *std::max_element(scores.begin(), scores.end());
    double sum = 0.0;
    for (double& score : scores) sum += (score = std::exp(score - largest));
    for (double& score : scores) score /= sum;
  }
  return result;
}

// Builds the inverse from the stored Cholesky factor instead of factoring the covariance again.
// The argument indexes factors_, so callers pass 0 for a pooled model whatever the class.
std::vector<double> Model::inverseCovariance(std::size_t whichCovariance) const {
  const std::size_t p = getColNames().size();
  std::vector<double> inverse = factors_[whichCovariance];
  const lapack_int n = static_cast<lapack_int>(p);
  LAPACKE_dpotri(LAPACK_COL_MAJOR, 'L', n, inverse.data(), n);
  // dpotri fills the lower triangle alone, and the upper one still holds old covariance entries.
  // Copying across the diagonal makes the matrix symmetric, so callers may index it either way;
  // for two columns this sets inverse[2] from inverse[1].
  for (std::size_t col = 0; col < p; ++col) {
    for (std::size_t row = 0; row < col; ++row) inverse[col * p + row] = inverse[row * p + col];
  }
  return inverse;
}

// The result serves twice: as the linear coefficients of the class, and in a dot product with the
// mean for the quadratic term of its constant.
std::vector<double> Model::weightedMean(std::size_t classIndex) const {
  const std::size_t p = getColNames().size();
  const std::vector<double> inverse = inverseCovariance(factors_.size() == 1 ? 0 : classIndex);
  std::vector<double> weighted(p, 0.0);
  for (std::size_t i = 0; i < p; ++i) {
    for (std::size_t j = 0; j < p; ++j) weighted[i] += inverse[i * p + j] * means_[classIndex][j];
  }
  return weighted;
}

namespace {

// The constant comes first, so the entry for column j sits at row j + 1 in every table built on
// these terms.
StringVector discriminantTerms(const StringVector& colNames) {
  StringVector terms{L"constant"};
  for (const WString& name : colNames) terms.push_back(name);
  return terms;
}

// The length of a sets the loop, so b must hold at least as many values.
double dot(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += a[i] * b[i];
  return sum;
}

}  // namespace

DataFrame Model::getLinearDiscriminantFunctions() const {
  if (factors_.size() != 1)
    throwBadModelInput("A quadratic discriminant model has no linear discriminant functions.");
  DataFrame frame = textColumnFrame(L"term", discriminantTerms(getColNames()));
  for (std::size_t c = 0; c < facts().classes.size(); ++c) {
    std::vector<double> weighted = weightedMean(c);
    // The log determinant is left out because a pooled covariance gives all classes the same one.
    // For a single column with mean 3, variance 2 and prior 0.5, the coefficient is 1.5 and the
    // constant ln 0.5 - 0.5 * 4.5 = -2.943.
    std::vector<double> column{std::log(facts().priors[c]) - 0.5 * dot(weighted, means_[c])};
    column.insert(column.end(), weighted.begin(), weighted.end());
    frame.append(DataFrameColumn(facts().classes[c], Vector(std::move(column))));
  }
  return frame;
}

DataFrameVector Model::getQuadraticDiscriminantFunctions() const {
  const std::size_t p = getColNames().size();
  DataFrameVector functions;
  for (std::size_t c = 0; c < facts().classes.size(); ++c) {
    // A linear model is accepted here too: each class then uses the pooled factor and gets the
    // same quadratic part.
    const std::size_t which = factors_.size() == 1 ? 0 : c;
    const std::vector<double> inverse = inverseCovariance(which);
    std::vector<double> weighted = weightedMean(c);
    // Here the log determinant differs between classes and has to stay. The single column with
    // mean 3, variance 2 and prior 0.5 gives -0.693 - 0.347 - 2.25 = -3.290.
    std::vector<double> linear{std::log(facts().priors[c]) - 0.5 * logDeterminants_[which] -
                               0.5 * dot(weighted, means_[c])};
    linear.insert(linear.end(), weighted.begin(), weighted.end());
    DataFrame frame = textColumnFrame(L"term", discriminantTerms(getColNames()));
    frame.append(DataFrameColumn(L"linear", Vector(std::move(linear))));
    for (std::size_t col = 0; col < p; ++col) {
      // The leading 0 fills the constant row and keeps this column as long as the term column. A
      // variance of 2 gives the entry -0.5 * 0.5 = -0.25.
      std::vector<double> quadratic{0.0};
      for (std::size_t row = 0; row < p; ++row) quadratic.push_back(-0.5 * inverse[row * p + col]);
      frame.append(DataFrameColumn(getColNames()[col], Vector(std::move(quadratic))));
    }
    frame.setName(facts().classes[c]);
    functions.push_back(std::move(frame));
  }
  return functions;
}

// Tests for the linear case first because getLinearDiscriminantFunctions throws for a quadratic
// model.
DataFrame Model::coefficients() const {
  return factors_.size() == 1 ? getLinearDiscriminantFunctions() : DataFrame();
}

DataFrameVector Model::toDataFrameVector() const {
  if (factors_.size() == 1) return {getLinearDiscriminantFunctions()};
  return getQuadraticDiscriminantFunctions();
}

// Softmax over the table scores gives the same probabilities as classProbabilities, since the
// terms missing from the tables are equal for all classes.
WString Model::modelPMML() const {
  PmmlRegression regression{getModelName(), L"classification", L"softmax", {}};
  if (factors_.size() == 1) {
    const DataFrame functions = getLinearDiscriminantFunctions();
    for (const WString& className : facts().classes) {
      const Vector column = functions(Util::all, className).toDoubleVector();
      // Row 0 of the class's column is the intercept, and the rest are coefficients in the order
      // of getColNames().
      regression.tables.push_back({className, column[0], getColNames(),
                                   std::vector<double>(column.begin() + 1, column.end()), {}});
    }
    return regressionPmml(regression);
  }
  // x'Qx with Q symmetric: Q_ii x_i^2 and 2 Q_ij x_i x_j for i < j.
  const std::size_t p = getColNames().size();
  const DataFrameVector functions = getQuadraticDiscriminantFunctions();
  for (std::size_t c = 0; c < functions.size(); ++c) {
    const Vector linear = functions[c](Util::all, L"linear").toDoubleVector();
    PmmlRegressionTable table{facts().classes[c], linear[0], getColNames(),
                              std::vector<double>(linear.begin() + 1, linear.end()), {}};
    for (std::size_t i = 0; i < p; ++i) {
      const Vector quadratic = functions[c](Util::all, getColNames()[i]).toDoubleVector();
      // Starting at i visits each pair once, so the doubled factor stands for both symmetric
      // entries. Q with diagonal -0.5 and -0.25 and off-diagonal 0.1 yields the products -0.5, 0.2
      // and -0.25.
      for (std::size_t j = i; j < p; ++j)
        table.products.push_back({i, j, (i == j ? 1.0 : 2.0) * quadratic[j + 1]});
    }
    regression.tables.push_back(std::move(table));
  }
  return regressionPmml(regression);
}

// Means and covariances are flattened class after class, so their shape has to come from the
// numbers of classes and columns. With three columns, means[3] is the first column's mean in the
// second class.
WString Model::modelJSON() const {
  web::json::value document = classifierDocument(Kelvo::ModelAlgorithm::DISCRIMINANT_ANALYSIS);
  std::vector<double> means;
  for (const std::vector<double>& mean : means_)
    means.insert(means.end(), mean.begin(), mean.end());
  document["means"] = jsonNumbers(means);
  std::vector<double> covariances;
  for (const std::vector<double>& covariance : covariances_) {
    covariances.insert(covariances.end(), covariance.begin(), covariance.end());
  }
  document["covariances"] = jsonNumbers(covariances);
  return serializedDocument(document);
}

void Model::writeSettings(web::json::value& document) const {
  document["quadratic"] = web::json::value::boolean(covariances_.size() > 1);
}

Model Estimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  const NumericRows data = numericRows(X, "training data");
  const ClassLabels labels = classLabels(y);
  const std::size_t k = labels.classes.size();
  if (k < 2) throwBadModelInput("The target column holds only one class.");
  if (labels.indices.size() != data.rows)
    throwBadModelInput("The target column and the training data differ in rows.");
  // Kept as doubles because they serve as divisors for the means and the class covariances.
  std::vector<double> counts(k, 0.0);
  std::vector<std::vector<double>> means(k, std::vector<double>(data.cols, 0.0));
  for (std::size_t row = 0; row < data.rows; ++row) {
    const auto c = static_cast<std::size_t>(labels.indices[row]);
    ++counts[c];
    for (std::size_t col = 0; col < data.cols; ++col) means[c][col] += data.at(row, col);
  }
  for (std::size_t c = 0; c < k; ++c) {
    for (double& value : means[c]) value /= counts[c];
  }
  std::vector<std::vector<double>> covariances;
  // Takes the scatter by value, so the temporary passed in is scaled in place and handed back.
  const auto scaled = [](std::vector<double> scatter, double divisor) {
    for (double& value : scatter) value /= divisor;
    return scatter;
  };
  if (quadratic_) {
    for (std::size_t c = 0; c < k; ++c) {
      // The scatter of n rows about their own mean has rank at most n - 1, so three columns need
      // at least four rows in each class.
      if (counts[c] <= static_cast<double>(data.cols)) {
        throwBadModelInput(
            "Quadratic discriminant analysis needs more rows than columns in every class.");
      }
      covariances.push_back(scaled(
          discriminantScatter(data, labels.indices, means, static_cast<int>(c)), counts[c] - 1));
    }
  } else {
    // Checked before the unsigned subtraction below, which would give 0 for equal counts and wrap
    // around for fewer rows. Ten rows in three classes give a divisor of 7.
    if (data.rows <= k) throwBadModelInput("Discriminant analysis needs more rows than classes.");
    covariances.push_back(scaled(discriminantScatter(data, labels.indices, means, -1),
                                 static_cast<double>(data.rows - k)));
  }
  ClassifierFacts facts{X.getColNames(), y.getName(), labels.classes,
                        priors_.priorsOf(labels.classes, classShares(labels))};
  // The constructor does the factoring, so collinear training columns surface here as an exception
  // from fit.
  Model model(std::move(facts), std::move(means), std::move(covariances));
  model.setName(getName());
  return model;
}

Model Estimator::fit(const DataFrame& X, const DataFrame& Y) const {
  return fit(X, Supervised::targetColumn(Y));
}

std::shared_ptr<Supervised::Modelable> Estimator::internal_fit(const DataFrame& X,
                                                               const DataFrameColumn& y) const {
  return std::make_shared<Model>(fit(X, y));
}

WString Estimator::toKelvo() const {
  web::json::value document = web::json::value::object();
  document["quadratic"] = web::json::value::boolean(quadratic_);
  priors_.write(document);
  return serializedDocument(document);
}

// Reads into a copy first, so that a bad value leaves the settings as
// they were.
void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  Estimator read = *this;
  settings.read(L"quadratic", read.quadratic_);
  read.priors_.read(settings);
  *this = read;
}

}  // namespace Vexaro::Classification::DiscriminantAnalysis
