/*
 * Scores data with a cluster model, a transformation or a forecaster read from a JSON or PMML
 * document. The loadJSON and loadPMML overrides parse the text and put the result in model_;
 * methods that need a result reach it through loaded(), which throws while model_ is null. The
 * getters and toDataFrameVector test model_ themselves and answer without one. A clusterizer
 * compares its count with the model whichever of the two comes first, while a forecaster compares
 * its count with the model only when forecast runs.
 */
#include "platform/vexarosdk/Scoring/UnsupervisedScorers.h"

#include "kelvomod/numeric/special/NormalHelpers.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/Scoring/UnsupervisedModelReader.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/UnsupportedAlgorithms.h"

#include <cmath>

namespace Vexaro::Scoring {
namespace {

// Declared noreturn, so the loaded() methods can use model_ straight after their null test.
[[noreturn]] void throwNothingLoaded() { throwBadModelInput("No model is loaded for scoring."); }

}  // namespace

DataFrame Clusterizer::predict(const DataFrame& data) const { return loaded().predict(data); }

WString Clusterizer::kelvoReportClusterizer(const Kelvo::ExportList& exports,
                                            const WString& reportName,
                                            Database::IDatabase* database,
                                            const DataFrame& X) const {
  // The reporter takes a shared model, so the result of scored(X) goes into a new one and model_
  // itself is not handed over.
  return Kelvo::Reporter::clustering(
      exports, reportName, database,
      std::make_shared<Clustering::CentroidModel>(loaded().scored(X)), X);
}

void Clusterizer::fromKelvoString(const WString& text) { readUnusedSettings(text); }

DataFrame Clusterizer::predict() const { return loaded().getClusterCenters(); }

int Clusterizer::getNumClusters() const {
  // With a model of 4 centres this gives 4, even when numClusters_ is 0; before loading,
  // numClusters_ at 0 gives 0.
  return model_ ? static_cast<int>(model_->getClusterCenters().getNumRows()) : numClusters_;
}

Clusterizer& Clusterizer::setNumClusters(int numClusters) {
  // Once a model is loaded only its own count passes: with 4 centres, 4 is accepted and 0 throws.
  // Before loading, 0 and above pass here and load makes the comparison later.
  if (numClusters < 0 || (model_ && numClusters != getNumClusters()))
    throwBadModelInput("The number of clusters does not match the clusterizer's model.");
  numClusters_ = numClusters;
  return *this;
}

DataFrameVector Clusterizer::toDataFrameVector() const {
  DataFrameVector frames;
  if (!model_) return frames;
  frames.push_back(featureFrame(model_->getColNames()));
  DataFrame centers = model_->getClusterCenters();
  centers.setName(L"centers");
  frames.push_back(std::move(centers));
  return frames;
}

// Both document formats end here. The count is compared before any member changes, so a refused
// model leaves the earlier model and column names in place. The pointer is dereferenced at once
// and must not be null.
void Clusterizer::load(std::shared_ptr<Clustering::CentroidModel> model) {
  if (numClusters_ > 0 && static_cast<int>(model->getClusterCenters().getNumRows()) != numClusters_)
    throwBadModelInput(
        "The cluster model has another number of clusters than the clusterizer takes.");
  // The names must be read before the move, which leaves model null.
  setColNames(model->getColNames());
  model_ = std::move(model);
}

void Clusterizer::loadJSON(const WString& content) { load(clusterModelFromJSON(content)); }

void Clusterizer::loadPMML(const WString& content) { load(clusterModelFromPMML(content)); }

const Clustering::CentroidModel& Clusterizer::loaded() const {
  if (!model_) throwNothingLoaded();
  return *model_;
}

DataFrame Transformer::transform(const DataFrame& data) const { return loaded()->transform(data); }

WString Transformer::kelvoReportTransformer(const Kelvo::ExportList& exports,
                                            const WString& reportName,
                                            Database::IDatabase* database,
                                            const WString& parameters, const DataFrame& X,
                                            const DataFrame& Y) const {
  return Kelvo::Reporter::transformation(exports, reportName, database, loaded(), parameters, X, Y);
}

WString Transformer::toKelvo() const { return model_ ? model_->toKelvo() : WString(L"{}"); }

// With a model the settings change it in place, so holders of the pointer from loaded() see them
// too. To reach the model, settings must be given after it is loaded.
void Transformer::fromKelvoString(const WString& text) {
  if (model_)
    model_->fromKelvoString(text);
  else
    readUnusedSettings(text);
}

DataFrameVector Transformer::toDataFrameVector() const {
  DataFrameVector frames;
  // The names come from colNames_, which the two load methods fill together with model_.
  if (model_) frames.push_back(featureFrame(colNames_));
  return frames;
}

void Transformer::loadJSON(const WString& content) {
  // The document is read once for the model and once for its "colNames". model_ is set last, after
  // both reads have succeeded, so a document that throws leaves the earlier model and names as a
  // matching pair.
  std::shared_ptr<Transformable> model = transformerFromJSON(content);
  colNames_ = documentTexts(parsedModelDocument(content), "colNames");
  model_ = std::move(model);
}

void Transformer::loadPMML(const WString& content) {
  // The reader fills this local list, so if it throws neither member has changed.
  StringVector colNames;
  model_ = transformerFromPMML(content, colNames);
  colNames_ = std::move(colNames);
}

const std::shared_ptr<Transformable>& Transformer::loaded() const {
  if (!model_) throwNothingLoaded();
  return model_;
}

const std::vector<double>& Forecaster::forecasts() const { return loaded()->forecasts(); }

int Forecaster::getNumForecasts() const {
  // A count asked for wins even over a smaller model: 20 asked of a model with 12 forecasts gives
  // 20 here, and forecast then throws. With 0 asked, the same model gives 12.
  return numForecasts_ > 0 || !model_ ? numForecasts_
                                      : static_cast<int>(model_->forecasts().size());
}

Forecaster& Forecaster::setNumForecasts(int numForecasts) {
  if (numForecasts < 0) throwBadModelInput("The number of forecasts must not be negative.");
  numForecasts_ = numForecasts;
  return *this;
}

Forecaster& Forecaster::setConfidenceLevel(double level) {
  // Written as a negated range so that NaN, which fails both comparisons, is refused as well. A
  // level of 1 would ask for an infinite normal quantile.
  if (!(level > 0.0 && level < 1.0))
    throwBadModelInput("The confidence level must lie between 0 and 1.");
  confidenceLevel_ = level;
  return *this;
}

// The length check lets forecast and transform read the series and the fitted values with one
// shared index.
std::vector<double> Forecaster::seriesValues(const DataFrameColumn& series) const {
  std::vector<double> values = numericValuesWithGaps(series, "series");
  if (values.size() != loaded()->fittedValues().size())
    throwBadModelInput("The series differs in length from the forecaster's fitted values.");
  return values;
}

DataFrame Forecaster::forecast(const DataFrameColumn& series) const {
  const std::vector<double> values = seriesValues(series);
  const std::vector<double>& fitted = loaded()->fittedValues();
  double squares = 0.0;
  std::size_t count = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    // A pair with a gap on either side enters neither the sum nor the count, so the mean is over
    // complete pairs.
    if (std::isnan(values[i]) || std::isnan(fitted[i])) continue;
    squares += (values[i] - fitted[i]) * (values[i] - fitted[i]);
    ++count;
  }
  // Guards the division by count below.
  if (count == 0) throwBadModelInput("The series has no values beside the fitted values.");
  const auto wanted = static_cast<std::size_t>(getNumForecasts());
  // Without this test the iterator range that fills point would run past the model's forecasts.
  if (wanted > forecasts().size())
    throwBadModelInput("The forecaster holds " + std::to_string(forecasts().size()) +
                       " forecasts, not " + std::to_string(wanted) + ".");
  // At level 0.95 the quantile is taken at (1 + 0.95) / 2 = 0.975, about 1.96. With a root mean
  // square of 2 the half width is about 3.92, so a forecast of 10 gets the bounds 6.08 and 13.92.
  // The width is the same for every step ahead.
  const double halfWidth = kelvo::normalInv((1.0 + confidenceLevel_) / 2.0, 0.0, 1.0) *
                           std::sqrt(squares / static_cast<double>(count));
  std::vector<double> point(forecasts().begin(),
                            forecasts().begin() + static_cast<std::ptrdiff_t>(wanted));
  std::vector<double> lower, upper;
  for (double value : point) {
    lower.push_back(value - halfWidth);
    upper.push_back(value + halfWidth);
  }
  DataFrame frame;
  // point is moved away here, so the bounds had to be built from it first.
  frame.append(DataFrameColumn(L"forecast", Vector(std::move(point))));
  frame.append(DataFrameColumn(L"lower", Vector(std::move(lower))));
  frame.append(DataFrameColumn(L"upper", Vector(std::move(upper))));
  return frame;
}

DataFrame Forecaster::transform(const DataFrameColumn& series) const {
  const std::vector<double> values = seriesValues(series);
  const std::vector<double>& fitted = loaded()->fittedValues();
  std::vector<double> residuals;
  // Rows with a gap are kept: NaN carries into the residual, and the three columns stay in line
  // with the series.
  for (std::size_t i = 0; i < values.size(); ++i) residuals.push_back(values[i] - fitted[i]);
  DataFrame frame;
  frame.append(DataFrameColumn(L"actual", Vector(values)));
  frame.append(DataFrameColumn(L"fitted", Vector(fitted)));
  frame.append(DataFrameColumn(L"residual", Vector(std::move(residuals))));
  return frame;
}

DataFrameVector Forecaster::toDataFrameVector() const {
  DataFrameVector frames;
  if (!model_) return frames;
  DataFrame frame;
  // These are all the forecasts the model holds; numForecasts_ does not shorten the frame.
  frame.append(DataFrameColumn(L"forecast", Vector(model_->forecasts())));
  frame.setName(L"forecasts");
  frames.push_back(std::move(frame));
  return frames;
}

WString Forecaster::kelvoReportForecaster(const Kelvo::ExportList& exports,
                                          const WString& reportName, Database::IDatabase* database,
                                          const WString& parameters, const DataFrame& X,
                                          const DataFrame& validX) const {
  return Kelvo::Reporter::forecasting(exports, reportName, database, loaded(), parameters, X,
                                      validX);
}

void Forecaster::fromKelvoString(const WString& text) { readUnusedSettings(text); }

// model_ is replaced only after the reader has returned, so a document that throws leaves the
// earlier model. The count and the confidence level stay as they were set.
void Forecaster::loadJSON(const WString& content) { model_ = forecasterFromJSON(content); }

void Forecaster::loadPMML(const WString& content) { model_ = forecasterFromPMML(content); }

const std::shared_ptr<TimeSeries::Forecastable>& Forecaster::loaded() const {
  if (!model_) throwNothingLoaded();
  return model_;
}

}  // namespace Vexaro::Scoring
