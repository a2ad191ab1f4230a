/*
 * Fits and applies linear projections that pull labelled groups of rows apart. Estimator::fit
 * turns the rows into group means and two scatter matrices, hands these to LAPACK and reorders the
 * solution into a Model; the other fit and internal_fit overloads lead to it or throw. The Model
 * keeps the training means beside the coefficients, because transform must centre new rows by the
 * same means. Its index order is shared by all members: the position in colNames_ is the position
 * in means_ and within each coefficient list, and eigenvalues_ runs parallel to coefficients_.
 */
#include "platform/vexarosdk/CanonicalVariate.h"

#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/UnsupportedAlgorithms.h"

#include "platform/lapack/Lapack.h"

#include <algorithm>
#include <cmath>

namespace Vexaro::CanonicalVariate {
namespace {

// Index 0 becomes "CV1", so names count from 1 while the vectors count from 0.
std::wstring variateName(std::size_t variate) { return L"CV" + std::to_wstring(variate + 1); }

}  // namespace

Model::Model(StringVector colNames, std::vector<double> means,
             std::vector<std::vector<double>> coefficients, std::vector<double> eigenvalues)
    : colNames_(std::move(colNames)),
      means_(std::move(means)),
      coefficients_(std::move(coefficients)),
      eigenvalues_(std::move(eigenvalues)) {
  // transform indexes means_ and each coefficient list by column without bounds checks, so the
  // sizes have to agree before a Model exists.
  bool consistent = !colNames_.empty() && means_.size() == colNames_.size() &&
                    !coefficients_.empty() && eigenvalues_.size() == coefficients_.size();
  for (const std::vector<double>& variate : coefficients_)
    consistent = consistent && variate.size() == colNames_.size();
  if (!consistent) throwBadModelInput("The canonical variates do not match their columns.");
}

DataFrame Model::transform(const DataFrame& data) const {
  // Columns are chosen by the training names, and their order has to be that of colNames_, since
  // means_ and coefficients_ are read by position.
  const NumericRows rows = numericRows(modelColumns(data, colNames_), "data to transform");
  DataFrame frame;
  for (std::size_t variate = 0; variate < coefficients_.size(); ++variate) {
    std::vector<double> scores(rows.rows, 0.0);
    for (std::size_t col = 0; col < rows.cols; ++col) {
      // Each column adds its share to all scores: a value of 5 with mean 3 and coefficient 0.5
      // adds (5 - 3) * 0.5 = 1.
      for (std::size_t row = 0; row < rows.rows; ++row)
        scores[row] += (rows.at(row, col) - means_[col]) * coefficients_[variate][col];
    }
    frame.append(DataFrameColumn(variateName(variate), Vector(std::move(scores))));
  }
  return frame;
}

DataFrame Model::getCanonicalVariates() const {
  DataFrame frame;
  frame.append(DataFrameColumn(L"variable", colNames_));
  for (std::size_t variate = 0; variate < coefficients_.size(); ++variate)
    frame.append(DataFrameColumn(variateName(variate), Vector(coefficients_[variate])));
  return frame;
}

DataFrame Model::toDataFrame() const {
  StringVector names;
  for (std::size_t variate = 0; variate < eigenvalues_.size(); ++variate)
    names.push_back(variateName(variate));
  DataFrame frame;
  frame.append(DataFrameColumn(L"variate", std::move(names)));
  frame.append(DataFrameColumn(L"eigenvalue", Vector(eigenvalues_)));
  return frame;
}

WString Model::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::TRANSFORMATION, Kelvo::ModelAlgorithm::CVA, getName(),
                    getModelName(), colNames_);
  document["means"] = jsonNumbers(means_);
  document["coefficients"] = jsonNumberLists(coefficients_);
  document["eigenvalues"] = jsonNumbers(eigenvalues_);
  return serializedDocument(document);
}

Model Estimator::fit(const DataFrame& X, const DataFrameColumn& classes) const {
  const NumericRows data = numericRows(X, "training data");
  // Labels and rows are paired by position alone, so the lengths must agree before labels.indices
  // is read by row number.
  if (classes.size() != data.rows)
    throwBadModelInput("The class column and the training data differ in their number of rows.");
  const ClassLabels labels = classLabels(classes);
  const std::size_t groups = labels.classes.size();
  if (groups < 2) throwBadModelInput("Canonical variates need at least two classes.");
  // The within-class scatter has rank at most rows - classes; with no more rows than classes it
  // would be zero. Passing this check does not yet make it invertible: 10 rows in 3 classes give
  // rank 7 at most, so 8 columns still fail in the solver.
  if (data.rows <= groups) throwBadModelInput("Canonical variates need more rows than classes.");
  const std::size_t p = data.cols;
  std::vector<double> means(p, 0.0);
  std::vector<std::vector<double>> groupMeans(groups, std::vector<double>(p, 0.0));
  std::vector<double> groupSizes(groups, 0.0);
  // One pass gathers the sums for the overall and the group means; they become means only in the
  // divisions below.
  for (std::size_t row = 0; row < data.rows; ++row) {
    const auto group = static_cast<std::size_t>(labels.indices[row]);
    groupSizes[group] += 1.0;
    for (std::size_t col = 0; col < p; ++col) {
      means[col] += data.at(row, col);
      groupMeans[group][col] += data.at(row, col);
    }
  }
  for (std::size_t col = 0; col < p; ++col) means[col] /= static_cast<double>(data.rows);
  for (std::size_t group = 0; group < groups; ++group) {
    // Each class must own at least one row, or this divides by zero.
    for (double& mean : groupMeans[group]) mean /= groupSizes[group];
  }
  // Column-major p x p scatters; dsygv reads their upper parts.
  std::vector<double> between(p * p, 0.0), within(p * p, 0.0);
  for (std::size_t j = 0; j < p; ++j) {
    // Only i <= j is filled, the upper triangle in column-major order: entry (i, j) sits at j * p
    // + i. This has to stay in step with the 'U' and LAPACK_COL_MAJOR arguments of the solver.
    for (std::size_t i = 0; i <= j; ++i) {
      for (std::size_t group = 0; group < groups; ++group)
        between[j * p + i] += groupSizes[group] * (groupMeans[group][i] - means[i]) *
                              (groupMeans[group][j] - means[j]);
      for (std::size_t row = 0; row < data.rows; ++row) {
        const std::vector<double>& centre =
            groupMeans[static_cast<std::size_t>(labels.indices[row])];
        within[j * p + i] += (data.at(row, i) - centre[i]) * (data.at(row, j) - centre[j]);
      }
    }
  }
  std::vector<double> eigenvalues(p);
  const auto n = static_cast<lapack_int>(p);
  // Type 1 solves between * v = l * within * v. The call overwrites both matrices: between returns
  // with the eigenvectors as its columns, and within no longer holds the scatter. A nonzero result
  // includes the case that within is not positive definite, as when one column is a linear
  // combination of others.
  if (LAPACKE_dsygv(LAPACK_COL_MAJOR, 1, 'V', 'U', n, between.data(), n, within.data(), n,
                    eigenvalues.data()) != 0)
    throwBadModelInput("The within-class scatter of the training data is singular.");
  // The size-weighted deviations of the group means sum to zero, so between has rank at most
  // groups - 1 and further eigenvalues would carry no separation. With 5 columns and 3 classes, 2
  // variates remain.
  const std::size_t variates = std::min(p, groups - 1);
  std::vector<std::vector<double>> coefficients;
  std::vector<double> values;
  for (std::size_t k = 0; k < variates; ++k) {
    // Walks backwards from the last eigenvector: for p = 5, k = 0 takes column 4 and k = 1 column
    // 3.
    const std::size_t source = p - 1 - k;  // the eigenvalues rise
    std::vector<double> variate(between.begin() + static_cast<std::ptrdiff_t>(source * p),
                                between.begin() + static_cast<std::ptrdiff_t>((source + 1) * p));
    const auto largest = std::max_element(variate.begin(), variate.end(), [](double a, double b) {
      return std::fabs(a) < std::fabs(b);
    });
    // A vector and its negative solve the problem equally well, so the sign is fixed here for
    // repeatable output: (0.2, -0.9) becomes (-0.2, 0.9). The scaling is unaffected.
    if (*largest < 0) {
      for (double& value : variate) value = -value;
    }
    coefficients.push_back(std::move(variate));
    values.push_back(eigenvalues[source]);
  }
  Model model(X.getColNames(), std::move(means), std::move(coefficients), std::move(values));
  model.setName(getName());
  return model;
}

Model Estimator::fit(const DataFrame& X, const DataFrame& Y) const {
  // The check comes first because column 0 is taken unconditionally below.
  if (Y.getNumCols() == 0) throwBadModelInput("Canonical variates need a class column.");
  return fit(X, Y(Util::all, std::size_t{0}));
}

// Runs a complete fit and drops the model, so it costs as much as fitting.
bool Estimator::isValid(const DataFrame& X, const DataFrameColumn& classes) const {
  return succeeds([&] { fit(X, classes); });
}

void Estimator::fromKelvoString(const WString& text) { readUnusedSettings(text); }

std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame&) const {
  throwBadModelInput("Canonical variates need a class column.");
}

std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame& X,
                                                       const DataFrameColumn& column) const {
  return std::make_shared<Model>(fit(X, column));
}

}  // namespace Vexaro::CanonicalVariate
