/*
 * Learns a centre and a scale for each numeric column and rescales values as (value - centre) /
 * scale, or back again. Fitting reduces every technique to such a pair, so the fitted model
 * applies them all with the same arithmetic and keeps the method's name only to report it. The
 * estimator also stores its technique as the method's name and translates it through one table
 * when it needs the enum. Names, centres and scales are parallel lists, and the model's
 * constructor refuses lists of different lengths or scales that could not be divided by.
 */
#include "platform/vexarosdk/Scaler.h"

#include "platform/pellum/UtilAlgebra.h"
#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <cmath>

namespace Vexaro::Scaler {
namespace {

// The method of each technique, in the order of Technique.
const wchar_t* const kScalingMethods[] = {L"standardize", L"normalize", L"unitNormalize",
                                          L"adjustedNormalize"};

// The technique of a method; an unknown method throws.
Technique techniqueOf(const WString& method) {
  // The enum value is also the index into the table, so a new technique needs its name at the
  // matching place and the upper bound here moved to the last one.
  for (int technique = Standardize; technique <= AdjustedNormalize; ++technique)
    if (method == kScalingMethods[technique]) return static_cast<Technique>(technique);
  throwBadModelInput("The rescaling method " + quoted(method) +
                     " is not \"standardize\", \"normalize\", \"unitNormalize\" or "
                     "\"adjustedNormalize\".");
}

}  // namespace

Model::Model(StringVector colNames, WString method, std::vector<double> centers,
             std::vector<double> scales)
    : colNames_(std::move(colNames)),
      method_(std::move(method)),
      centers_(std::move(centers)),
      scales_(std::move(scales)) {
  // The checks read the members, since the parameters have already been moved from.
  bool consistent = !colNames_.empty() && centers_.size() == colNames_.size() &&
                    scales_.size() == colNames_.size();
  // A NaN scale fails the comparison with 0 and an infinite one fails isfinite, so transform can
  // divide without testing again.
  for (double scale : scales_) consistent = consistent && scale > 0.0 && std::isfinite(scale);
  if (!consistent) throwBadModelInput("The scaler's centres and scales do not match its columns.");
}

// Builds a new frame from the model's columns, so other columns of data do not reach the result.
// The step is a plain function pointer, which means the lambdas passed in cannot capture anything.
DataFrame Model::rescaled(const DataFrame& data, double (*step)(double, double, double)) const {
  const NumericRows rows = numericRows(modelColumns(data, colNames_), "data to rescale");
  DataFrame frame;
  for (std::size_t col = 0; col < rows.cols; ++col) {
    // The values lie column after column: with 3 rows, column 1 takes the entries 3 to 5.
    std::vector<double> values(
        rows.values.begin() + static_cast<std::ptrdiff_t>(col * rows.rows),
        rows.values.begin() + static_cast<std::ptrdiff_t>((col + 1) * rows.rows));
    for (double& value : values) value = step(value, centers_[col], scales_[col]);
    frame.append(DataFrameColumn(colNames_[col], Vector(std::move(values))));
  }
  return frame;
}

// With a centre of 2 and a scale of 8, the value 4 becomes 0.25.
DataFrame Model::transform(const DataFrame& data) const {
  return rescaled(
      data, [](double value, double center, double scale) { return (value - center) / scale; });
}

// With a centre of 2 and a scale of 8, 0.25 becomes 4 again; the round trip is exact up to
// floating-point rounding.
DataFrame Model::reverseTransform(const DataFrame& data) const {
  return rescaled(data,
                  [](double value, double center, double scale) { return value * scale + center; });
}

// The index found here is valid for the centres and scales too, as the three lists run in
// parallel.
std::size_t Model::position(const WString& colName) const {
  const auto found = std::find(colNames_.begin(), colNames_.end(), colName);
  if (found == colNames_.end())
    throwBadModelInput("The scaler has no column " + quoted(colName) + ".");
  return static_cast<std::size_t>(found - colNames_.begin());
}

double Model::getScale(const WString& colName) const { return scales_[position(colName)]; }

double Model::getShift(const WString& colName) const { return centers_[position(colName)]; }

// Answers false for an unknown column, so it can be asked before getScale or getShift, which
// throw.
bool Model::isScaled(const WString& colName) const {
  return std::find(colNames_.begin(), colNames_.end(), colName) != colNames_.end();
}

DataFrame Model::getStatistics() const {
  DataFrame frame;
  frame.append(DataFrameColumn(L"variable", colNames_));
  frame.append(DataFrameColumn(L"shift", Vector(centers_)));
  frame.append(DataFrameColumn(L"scale", Vector(scales_)));
  return frame;
}

WString Model::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::TRANSFORMATION, Kelvo::ModelAlgorithm::RESCALING, getName(),
                    getModelName(), colNames_);
  document["method"] = web::json::value::string(toUtf8(method_));
  document["centers"] = jsonNumbers(centers_);
  document["scales"] = jsonNumbers(scales_);
  return serializedDocument(document);
}

WString Model::toKelvo() const { return L"{\"method\":\"" + method_ + L"\"}"; }

Model Estimator::fit(const DataFrame& X) const {
  StringVector fitted;
  for (const WString& name : X.getColNames()) {
    // Columns are left out by exact name and the rest keep the order of X. An excluded name that X
    // lacks has no effect.
    if (std::find(excluded_.begin(), excluded_.end(), name) == excluded_.end())
      fitted.push_back(name);
  }
  if (fitted.empty()) throwBadModelInput("The scaler has no column to fit.");
  const NumericRows data = numericRows(modelColumns(X, fitted), "training data");
  std::vector<double> centers;
  std::vector<double> scales;
  for (std::size_t col = 0; col < data.cols; ++col) {
    const auto begin = data.values.begin() + static_cast<std::ptrdiff_t>(col * data.rows);
    const auto end = begin + static_cast<std::ptrdiff_t>(data.rows);
    const Technique technique = techniqueOf(method_);
    if (technique == Normalize || technique == AdjustedNormalize) {
      // For values from 2 to 10, normalize stores centre 2 and scale 8, giving 0 to 1; the
      // adjusted form stores centre 6 and scale 4, giving -1 to 1.
      const auto [low, high] = std::minmax_element(begin, end);
      const bool adjusted = technique == AdjustedNormalize;
      centers.push_back(adjusted ? (*low + *high) / 2.0 : *low);
      scales.push_back(adjusted ? (*high - *low) / 2.0 : *high - *low);
    } else if (technique == UnitNormalize) {
      // A centre of 0 means the values are only divided, so zeros stay zeros. A column of 3 and 4
      // has an L2 length of 5 and becomes 0.6 and 0.8.
      centers.push_back(0.0);
      scales.push_back(Util::norm(Vector(std::vector<double>(begin, end)), normType_));
    } else {
      // Keeps the divisor below positive. With the default correction of 1 a single row is refused
      // here; with a correction of 0 it passes, but its deviation of 0 is refused after the
      // branches.
      if (static_cast<double>(data.rows) <= correction_)
        throwBadModelInput("Standardizing needs more rows.");
      double mean = 0.0;
      for (auto it = begin; it != end; ++it) mean += *it;
      mean /= static_cast<double>(data.rows);
      // The deviations need the finished mean, hence a second pass. For 2, 4, 6 the mean is 4 and
      // the squares sum to 8, so a correction of 1 gives a scale of sqrt(8 / 2) = 2.
      double squares = 0.0;
      for (auto it = begin; it != end; ++it) squares += (*it - mean) * (*it - mean);
      centers.push_back(mean);
      scales.push_back(std::sqrt(squares / (static_cast<double>(data.rows) - correction_)));
    }
    // One test for all techniques, negated so that a NaN scale is caught too. Under unit
    // normalization only a column of zeros has length 0; another constant column passes.
    if (!(scales.back() > 0.0)) {
      throwBadModelInput("The column " + quoted(fitted[col]) +
                         " is constant and cannot be rescaled.");
    }
  }
  // The constructor checks the scales once more, which is where an infinite one is refused.
  Model model(fitted, method_, std::move(centers), std::move(scales));
  model.setName(getName());
  return model;
}

// Puts the fitted model on the heap under its base type, for callers that know only the general
// estimator interface.
std::shared_ptr<Transformable> Estimator::internal_fit(const DataFrame& X) const {
  return std::make_shared<Model>(fit(X));
}

WString Estimator::toKelvo() const { return L"{\"method\":\"" + method_ + L"\"}"; }

Technique Estimator::getTechnique() const { return techniqueOf(method_); }

Estimator& Estimator::setTechnique(Technique technique) {
  // Must precede the table lookup, which an integer cast to the enum could otherwise take out of
  // bounds.
  if (technique < Standardize || technique > AdjustedNormalize)
    throwBadModelInput("Unknown rescaling technique.");
  method_ = kScalingMethods[technique];
  return *this;
}

Estimator& Estimator::setNormType(NormType normType) {
  if (normType != L1Norm && normType != L2Norm && normType != MaxNorm)
    throwBadModelInput("Unknown norm type.");
  normType_ = normType;
  return *this;
}

Estimator& Estimator::setCorrection(double correction) {
  // The negated test refuses NaN as well. A correction of 1 divides by n - 1, and 0 divides by n.
  if (!(correction >= 0.0 && correction <= 1.0))
    throwBadModelInput("The correction must lie within 0 and 1.");
  correction_ = correction;
  return *this;
}

Estimator& Estimator::setExcludedColumns(const StringVector& colNames) {
  excluded_ = colNames;
  return *this;
}

// The method gives the starting technique and "technique" is read over it, so when both are
// present the latter decides.
void Estimator::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  WString method = method_;
  settings.read(L"method", method);
  int technique = techniqueOf(method);
  settings.readWord(L"technique", technique);
  int normType = normType_;
  settings.readWord(L"normType", normType);
  // Tests whether the setting is present, not its value, so even the default norm is refused with
  // another technique. It has to wait until the technique is settled.
  if (settings.parameters().has_field("normType") && technique != UnitNormalize)
    throwBadModelInput("The setting 'normType' applies to the technique 'unit_normalization' only.");
  // The setters check their ranges on a copy, so a value they refuse leaves this estimator
  // unchanged.
  Estimator read = *this;
  read.setTechnique(static_cast<Technique>(technique)).setNormType(static_cast<NormType>(normType));
  *this = read;
}

}  // namespace Vexaro::Scaler
