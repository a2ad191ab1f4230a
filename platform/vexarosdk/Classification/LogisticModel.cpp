/*
 * Fits a two-class logistic regression on numeric columns and applies it. Fitting turns the data
 * into design rows, repeats Newton steps that each solve a Cholesky-factored information matrix,
 * and then shifts the intercept for the priors. The order of the two classes is shared throughout:
 * classes_[1] is the event whose probability the coefficients give, classes_[0] the reference.
 * Design rows, coefficients and term names also share one order, the intercept first. The model
 * keeps no training rows, so its Wald and covariance tables rebuild the information matrix from
 * the rows the caller passes.
 */
#include "platform/vexarosdk/Classification/LogisticModel.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/FitSteps.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/Regression/LinearModel.h"
#include "platform/vexarosdk/SdkErrors.h"

#include "platform/lapack/Lapack.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vexaro::Classification::LogisticModel {
namespace {

// Newton's method stops when no coefficient moves by more than this.
constexpr double kLogisticStepTolerance = 1e-10;
// Beyond this linear predictor the fitted probabilities are 0 or 1 to
// double precision: the classes are separated.
constexpr double kLogisticSeparation = 30.0;
// A Cholesky pivot below this share of the largest means collinear columns.
constexpr double kLogisticPivotTolerance = 1e-10;
// The two-sided 95% normal quantile.
constexpr double kNormal975 = 1.959963984540054;
// terms() puts this name first, so it labels the intercept in the coefficient table and in both
// directions of the covariance table.
constexpr const wchar_t* kInterceptTerm = L"(Intercept)";
// The prior of a model read from a document, which does not carry one.
constexpr double kNoPrior = std::numeric_limits<double>::quiet_NaN();

// The design rows of data: 1 first when intercept, then the columns.
std::vector<std::vector<double>> designRows(const NumericRows& data, bool intercept) {
  // Values 2 and 5 become the row 1, 2, 5 with an intercept and 2, 5 without. Data without rows
  // gives an empty list, so a caller must check before it reads rows[0].
  std::vector<std::vector<double>> rows(data.rows);
  for (std::size_t row = 0; row < data.rows; ++row) {
    if (intercept) rows[row].push_back(1.0);
    for (std::size_t col = 0; col < data.cols; ++col) rows[row].push_back(data.at(row, col));
  }
  return rows;
}

// Pairs the entries by position, so beta needs at least as many entries as the row. The row (1, 2)
// with beta (0.5, 0.25) gives 0.5 + 0.5 = 1.
double linearPredictor(const std::vector<double>& row, const std::vector<double>& beta) {
  double eta = 0.0;
  for (std::size_t k = 0; k < row.size(); ++k) eta += beta[k] * row[k];
  return eta;
}

// Turns log odds into a probability: 0 gives 0.5 and ln 3 gives 1 / (1 + 1/3) = 0.75. For a very
// negative eta the exponential overflows to infinity and the result is 0, not NaN.
double logistic(double eta) { return 1.0 / (1.0 + std::exp(-eta)); }

// The information X'WX (W the row weights times mu (1 - mu)), upper part,
// column-major.
std::vector<double> information(const std::vector<std::vector<double>>& rows,
                                const std::vector<double>& beta,
                                const std::vector<double>& weights) {
  const std::size_t p = beta.size();
  std::vector<double> matrix(p * p, 0.0);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const double mu = logistic(linearPredictor(rows[r], beta));
    // The factor mu (1 - mu) peaks at 0.25 for mu = 0.5 and shrinks towards 0 as a row's fit
    // becomes certain. A row of weight 2 at mu = 0.75 counts 2 * 0.1875 = 0.375.
    const double w = weights[r] * mu * (1.0 - mu);
    for (std::size_t j = 0; j < p; ++j) {
      // Entries below the diagonal stay 0. The LAPACK calls on this matrix pass 'U' and so read
      // only the upper part; covariance() fills in the rest itself.
      for (std::size_t i = 0; i <= j; ++i) matrix[j * p + i] += w * rows[r][i] * rows[r][j];
    }
  }
  return matrix;
}

// Cholesky factor of the information in place; a small pivot throws.
void factorInformation(std::vector<double>& matrix, std::size_t p) {
  double largest = 0.0;
  // The largest diagonal entry has to be read before the factorization overwrites the matrix.
  for (std::size_t k = 0; k < p; ++k) largest = std::max(largest, matrix[k * p + k]);
  const lapack_int n = static_cast<lapack_int>(p);
  // A nonzero result includes the case of a pivot that is not positive. Nearly collinear columns
  // can still factor, and the loop below looks for those.
  if (LAPACKE_dpotrf_work(LAPACK_COL_MAJOR, 'U', n, matrix.data(), n) != 0) {
    throwBadModelInput("The columns of the training data are collinear.");
  }
  for (std::size_t k = 0; k < p; ++k) {
    // The factor's diagonal holds square roots of the pivots, so it is squared to compare with the
    // original diagonal. With a largest entry of 4 the bound is 4e-10, and a factor entry of 1e-5,
    // a pivot of 1e-10, throws. The negated comparison also rejects NaN.
    if (!(matrix[k * p + k] * matrix[k * p + k] > kLogisticPivotTolerance * largest)) {
      throwBadModelInput("The columns of the training data are collinear.");
    }
  }
}

}  // namespace

// validate() has to run before classes_[1] is read, so that a list without exactly two classes
// throws instead of being indexed past its end. The event starts out as the success class.
Model::Model(StringVector colNames, StringVector classes, std::vector<double> coefficients,
             bool hasIntercept, WString targetName, std::vector<double> priors)
    : colNames_(std::move(colNames)),
      classes_(std::move(classes)),
      coefficients_(std::move(coefficients)),
      hasIntercept_(hasIntercept),
      targetName_(std::move(targetName)),
      priors_(std::move(priors)) {
  validate();
  successClass_ = classes_[1];
}

// Three columns with an intercept need four coefficients, without one three. The term tables and
// the PMML slopes rely on this match.
void Model::validate() const {
  if (classes_.size() != 2 || coefficients_.size() != colNames_.size() + (hasIntercept_ ? 1 : 0)) {
    throwBadModelInput("A logistic model needs two classes and one coefficient per term.");
  }
}

// Builds its rows with the same helper as the fit, so the values meet their coefficients in the
// same order. The result has one probability of classes_[1] per row, whichever success class is
// set.
std::vector<double> Model::eventProbabilities(const DataFrame& features) const {
  const NumericRows data = numericRows(modelColumns(features, colNames_), "data to predict");
  std::vector<double> probabilities;
  for (const std::vector<double>& row : designRows(data, hasIntercept_)) {
    probabilities.push_back(logistic(linearPredictor(row, coefficients_)));
  }
  return probabilities;
}

DataFrame Model::predict(const DataFrame& features) const {
  const bool successIsEvent = successClass_ == classes_[1];
  const WString& other = successIsEvent ? classes_[0] : classes_[1];
  StringVector labels;
  for (double p : eventProbabilities(features)) {
    const double success = successIsEvent ? p : 1.0 - p;
    labels.push_back(success >= successProbability_ ? successClass_ : other);
  }
  return textColumnFrame(L"predictions", std::move(labels));
}

// The columns follow the stored class order, reference first, and ignore the success class and its
// threshold. The complements must be computed before the event vector is moved into the frame.
DataFrame Model::posteriorProbabilities(const DataFrame& features) const {
  std::vector<double> event = eventProbabilities(features);
  std::vector<double> other;
  for (double p : event) other.push_back(1.0 - p);
  DataFrame frame;
  frame.append(DataFrameColumn(classes_[0], Vector(std::move(other))));
  frame.append(DataFrameColumn(classes_[1], Vector(std::move(event))));
  return frame;
}

// Affects only the labels predict() gives; coefficients and posterior probabilities keep
// describing classes_[1]. The check comes before the assignment, so a refused name leaves the old
// one in place.
Model& Model::setSuccessClass(const WString& className) {
  if (className != classes_[0] && className != classes_[1])
    throwBadModelInput("The success class is no class of the model.");
  successClass_ = className;
  return *this;
}

// Both bounds are excluded, and the negated range test refuses NaN as well.
Model& Model::setSuccessProbability(double probability) {
  if (!(probability > 0.0 && probability < 1.0))
    throwBadModelInput("The success probability must lie between 0 and 1.");
  successProbability_ = probability;
  return *this;
}

// A model built without priors still returns a row per class, with NaN as the prior.
DataFrame Model::priorProbability() const {
  DataFrame frame = textColumnFrame(L"class", classes_);
  frame.append(DataFrameColumn(
      L"prior", Vector(priors_.empty() ? std::vector<double>(2, kNoPrior) : priors_)));
  return frame;
}

// Lists the names in the order of coefficients_. validate() has tied the two lengths together, so
// the columns built from them have equal length.
StringVector Model::terms() const {
  StringVector names;
  if (hasIntercept_) names.push_back(kInterceptTerm);
  for (const WString& name : colNames_) names.push_back(name);
  return names;
}

DataFrame Model::coefficients() const {
  DataFrame frame = textColumnFrame(L"term", terms());
  frame.append(DataFrameColumn(L"coefficient", Vector(coefficients_)));
  return frame;
}

// The status is a constant: the fit does no selection, it either keeps the columns it is given or
// throws.
DataFrame Model::getPredictorScreeningInfo() const {
  DataFrame frame = textColumnFrame(L"predictor", colNames_);
  frame.append(DataFrameColumn(L"status", StringVector(colNames_.size(), WString(L"included"))));
  return frame;
}

// The same constant that factorInformation() applies, so the reported value follows the check.
double Model::getEntranceTolerance() const { return kLogisticPivotTolerance; }

// Evaluates the information at the fitted coefficients over the rows of X, each with weight 1,
// since the model stores no row weights. Collinear columns in X throw here just as they do in the
// fit.
std::vector<double> Model::covariance(const DataFrame& X) const {
  const NumericRows data = numericRows(modelColumns(X, colNames_), "data to diagnose");
  const std::vector<std::vector<double>> rows = designRows(data, hasIntercept_);
  const std::size_t p = coefficients_.size();
  std::vector<double> matrix =
      information(rows, coefficients_, std::vector<double>(rows.size(), 1.0));
  factorInformation(matrix, p);
  // Replaces the Cholesky factor by the inverse of the matrix it came from, so it must follow
  // factorInformation(). Again only the upper part is written.
  LAPACKE_dpotri_work(LAPACK_COL_MAJOR, 'U', static_cast<lapack_int>(p), matrix.data(),
                      static_cast<lapack_int>(p));
  // Copies the upper part into the lower. The matrix is then symmetric and reads the same by rows
  // or by columns, which getVarianceCovariance() uses.
  for (std::size_t j = 0; j < p; ++j) {
    for (std::size_t i = j + 1; i < p; ++i) matrix[j * p + i] = matrix[i * p + j];
  }
  return matrix;
}

DataFrame Model::getDetailedCoefficients(const DataFrame& X) const {
  const std::vector<double> cov = covariance(X);
  const std::size_t p = coefficients_.size();
  std::vector<double> errors, z, chi, pValues, lower, upper;
  for (std::size_t k = 0; k < p; ++k) {
    const double b = coefficients_[k];
    const double error = std::sqrt(cov[k * p + k]);
    errors.push_back(error);
    z.push_back(b / error);
    chi.push_back(z.back() * z.back());
    // erfc(|z| / sqrt 2) is the two-sided tail of the standard normal; z = 1.96 gives about 0.05.
    pValues.push_back(std::erfc(std::fabs(z.back()) / std::sqrt(2.0)));
    lower.push_back(b - kNormal975 * error);
    upper.push_back(b + kNormal975 * error);
  }
  return withNumberColumns(coefficients(), {{L"standardError", errors},
                                        {L"z", z},
                                        {L"waldChiSquare", chi},
                                        {L"pValue", pValues},
                                        {L"lower95", lower},
                                        {L"upper95", upper}});
}

DataFrame Model::getVarianceCovariance(const DataFrame& X) const {
  const std::vector<double> cov = covariance(X);
  const StringVector names = terms();
  DataFrame frame = textColumnFrame(L"term", names);
  // Each term takes one run of the flat matrix: with three terms, column 1 is entries 3 to 5.
  for (std::size_t col = 0; col < names.size(); ++col) {
    frame.append(DataFrameColumn(
        names[col], Vector(std::vector<double>(cov.begin() + col * names.size(),
                                               cov.begin() + (col + 1) * names.size()))));
  }
  return frame;
}

// Looks at the predictors alone; neither the target nor the fitted coefficients enter.
DataFrame Model::getMulticollinearityDiagnostics(const DataFrame& X) const {
  return Regression::LinearModel::varianceInflation(X, colNames_);
}

// Needs the target in data under its training name, next to the predictors. The log likelihoods
// are sums over rows that each count once.
DataFrame Model::getRegressionSummary(const DataFrame& data) const {
  const DataFrameColumn& target = data(Util::all, targetName_);
  const StringVector labels = target.toStringVector();
  const std::vector<double> p = eventProbabilities(data);
  double logLikelihood = 0.0;
  double events = 0.0;
  for (std::size_t r = 0; r < labels.size(); ++r) {
    const bool event = labels[r] == classes_[1];
    // An unknown label throws, as it would otherwise be counted as the reference class.
    if (!event && labels[r] != classes_[0])
      throwBadModelInput("The target holds a class the model does not know.");
    events += event ? 1.0 : 0.0;
    // Adds the log of the probability given to the row's actual class. With p = 0.8 an event adds
    // ln 0.8 = -0.223, a reference row ln 0.2 = -1.609.
    logLikelihood += std::log(event ? p[r] : 1.0 - p[r]);
  }
  const double n = static_cast<double>(labels.size());
  const double share = events / n;
  // The null model gives each row the observed event share. For 4 events in 10 rows this is 4 ln
  // 0.4 + 6 ln 0.6 = -6.73.
  const double nullLogLikelihood = events * std::log(share) + (n - events) * std::log(1.0 - share);
  // The intercept counts as a parameter, so three columns with an intercept add 8 to the AIC.
  const double k = static_cast<double>(coefficients_.size());
  return withNumberColumns(
      textColumnFrame(L"statistic", {L"logLikelihood", L"deviance", L"nullDeviance", L"AIC",
                                     L"pseudoR2", L"rows"}),
      {{L"value",
        {logLikelihood, -2.0 * logLikelihood, -2.0 * nullLogLikelihood,
         -2.0 * logLikelihood + 2.0 * k, 1.0 - logLikelihood / nullLogLikelihood, n}}});
}

WString Model::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::CLASSIFICATION, Kelvo::ModelAlgorithm::LOGISTIC_REGRESSION,
                    getName(), getModelName(), colNames_);
  // Written reference first, then event; the coefficients only make sense with this order.
  document["classes"] = jsonTexts(classes_);
  document["coefficients"] = jsonNumbers(coefficients_);
  return serializedDocument(document);
}

WString Model::modelPMML() const {
  // The event's table gives the logit of its probability; the reference
  // class's table is zero, so its probability is the rest.
  const double intercept = hasIntercept_ ? coefficients_[0] : 0.0;
  // Leaves out the intercept so that the slopes line up with colNames_: coefficients (0.5, 2, -1)
  // split into intercept 0.5 and slopes 2 and -1.
  const std::vector<double> slopes(coefficients_.begin() + (hasIntercept_ ? 1 : 0),
                                   coefficients_.end());
  return regressionPmml(
      {getModelName(),
       L"classification",
       L"logit",
       {{classes_[1], intercept, colNames_, slopes, {}}, {classes_[0], 0.0, {}, {}, {}}}});
}

// The loop in fit() compares its counter with the limit before it takes a step, so a limit of 0
// could never produce a fit.
Estimator& Estimator::setNumIterations(int iterations) {
  if (iterations < 1) throwBadModelInput("Logistic regression needs at least one iteration.");
  maxIterations_ = iterations;
  return *this;
}

// Starts from zero coefficients, where each row has probability 0.5, and takes full Newton steps
// until they become negligible. The row count and class checks come first because the loop reads
// rows, labels and weights by one index.
Model Estimator::fit(const DataFrame& X, const DataFrameColumn& y) const {
  categorical_.requireNone("logistic model");
  const NumericRows data = numericRows(X, "training data");
  ClassLabels labels = classLabels(y);
  if (labels.indices.size() != data.rows)
    throwBadModelInput("The target and the training data have different row counts.");
  if (labels.classes.size() != 2)
    throwBadModelInput("Logistic regression needs exactly two classes.");
  if (!successClass_.empty()) {
    if (successClass_ != labels.classes[0] && successClass_ != labels.classes[1]) {
      throwBadModelInput("The success class is no class of the target.");
    }
    // The success class is the modelled event.
    if (successClass_ == labels.classes[0]) {
      // Names and indices must be flipped together, or each row would point at the other class.
      // With classes (yes, no) and success class yes, the list becomes (no, yes) and the yes rows
      // go from index 0 to 1.
      std::swap(labels.classes[0], labels.classes[1]);
      for (int& index : labels.indices) index = 1 - index;
    }
  }
  const std::vector<double> weights = weights_.forRows(data.rows);
  const std::vector<std::vector<double>> rows = designRows(data, fitIntercept_);
  const std::size_t p = rows.empty() ? 0 : rows[0].size();
  std::vector<double> beta(p, 0.0);
  for (int iteration = 0;; ++iteration) {
    // Checked before the step, so exactly maxIterations_ steps are allowed, and the last of them
    // may still meet the tolerance.
    if (iteration == maxIterations_) throwBadModelInput("Logistic regression did not converge.");
    fitStep("iteration", static_cast<std::size_t>(iteration),
            static_cast<std::size_t>(maxIterations_));
    // Normal equations of the step: (X'WX) step = X'W(y - mu).
    std::vector<double> step(p, 0.0);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const double eta = linearPredictor(rows[r], beta);
      // On separated classes the coefficients would keep growing from step to step. At 30 the
      // factor mu (1 - mu) is about 1e-13, which leaves the information matrix almost nothing to
      // solve with.
      if (std::fabs(eta) > kLogisticSeparation) {
        throwBadModelInput("The classes are separated: the fit has no finite coefficients.");
      }
      // The index, 0 or 1, is itself the target value. An event of weight 2 at mu = 0.75 leaves 2
      // * 0.25 = 0.5.
      const double residual = weights[r] * (labels.indices[r] - logistic(eta));
      for (std::size_t i = 0; i < p; ++i) step[i] += rows[r][i] * residual;
    }
    // Uses the same beta as the residuals above, so it must be built before the update below.
    std::vector<double> matrix = information(rows, beta, weights);
    factorInformation(matrix, p);
    const lapack_int n = static_cast<lapack_int>(p);
    // Solves in place: step goes in as the right-hand side and comes out as the change in beta.
    LAPACKE_dpotrs_work(LAPACK_COL_MAJOR, 'U', n, 1, matrix.data(), n, step.data(), n);
    double largestStep = 0.0;
    for (std::size_t i = 0; i < p; ++i) {
      beta[i] += step[i];
      largestStep = std::max(largestStep, std::fabs(step[i]));
    }
    // Tested after the update, so the last small step is already part of beta.
    if (largestStep < kLogisticStepTolerance) break;
  }
  double events = 0.0;
  double total = 0.0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // With indices of 0 and 1 this sums the weight of the event rows, so the shares below are
    // weighted shares.
    events += weights[r] * labels.indices[r];
    total += weights[r];
  }
  const std::vector<double> shares{1.0 - events / total, events / total};
  // With shares (0.8, 0.2) and priors (0.5, 0.5) the intercept rises by ln 1 - ln 0.25 = 1.386.
  // Without an intercept the coefficients stay as fitted and the priors are only stored in the
  // model.
  const std::vector<double> priors = priors_.priorsOf(labels.classes, shares);
  // Other priors move the log odds by the prior odds over the training odds.
  if (fitIntercept_) beta[0] += std::log(priors[1] / priors[0]) - std::log(shares[1] / shares[0]);
  // Passes the classes in their possibly swapped order, which matches beta. The name of y is what
  // getRegressionSummary() later looks up.
  Model model(X.getColNames(), labels.classes, std::move(beta), fitIntercept_, y.getColName(),
              priors);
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
  document["maxNumIterations"] = web::json::value::number(maxIterations_);
  document["fitIntercept"] = web::json::value::boolean(fitIntercept_);
  // An empty text stands for no choice; fit() then leaves the classes in the order classLabels()
  // gave them.
  document["successClass"] = web::json::value::string(toUtf8(successClass_));
  priors_.write(document);
  weights_.write(document);
  categorical_.write(document);
  return serializedDocument(document);
}

// Reads into a copy first, so that a bad value leaves the settings as
// they were.
void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  Estimator read = *this;
  // Holds the text to the same minimum as setNumIterations(). The success class can't be checked
  // here, because the classes are known only once fit() sees a target.
  settings.readAtLeast(L"maxNumIterations", 1, read.maxIterations_);
  settings.read(L"fitIntercept", read.fitIntercept_);
  settings.read(L"successClass", read.successClass_);
  read.priors_.read(settings);
  read.weights_.read(settings.parameters());
  read.categorical_.read(settings.parameters());
  *this = read;
}

}  // namespace Vexaro::Classification::LogisticModel
