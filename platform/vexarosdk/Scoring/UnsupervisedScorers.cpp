#include "platform/vexarosdk/Scoring/UnsupervisedScorers.h"

#include "platform/vexarosdk/Scoring/UnsupervisedModelReader.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/UnsupportedAlgorithms.h"

namespace Vexaro::Scoring {
namespace {

[[noreturn]] void throwNothingLoaded() { throwBadModelInput("No model is loaded for scoring."); }

[[noreturn]] void throwNoPmmlForm(const char* kind) {
  throw Exception(std::string("A ") + kind + " has no PMML form to load.", Unsupported);
}

}  // namespace

DataFrame Clusterizer::predict(const DataFrame& data) const { return loaded().predict(data); }

WString Clusterizer::kelvoReportClusterizer(const Kelvo::ExportList& exports,
                                            const WString& reportName,
                                            Database::IDatabase* database,
                                            const DataFrame& X) const {
  return Kelvo::Reporter::clustering(
      exports, reportName, database,
      std::make_shared<Clustering::CentroidModel>(loaded().scored(X)), X);
}

void Clusterizer::fromKelvoString(const WString& text) { readUnusedSettings(text); }

void Clusterizer::loadJSON(const WString& content) { model_ = clusterModelFromJSON(content); }

void Clusterizer::loadPMML(const WString& content) { model_ = clusterModelFromPMML(content); }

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

void Transformer::fromKelvoString(const WString& text) {
  if (model_)
    model_->fromKelvoString(text);
  else
    readUnusedSettings(text);
}

void Transformer::loadJSON(const WString& content) { model_ = transformerFromJSON(content); }

void Transformer::loadPMML(const WString&) { throwNoPmmlForm("transformation"); }

const std::shared_ptr<Transformable>& Transformer::loaded() const {
  if (!model_) throwNothingLoaded();
  return model_;
}

const std::vector<double>& Forecaster::forecasts() const { return loaded()->forecasts(); }

WString Forecaster::kelvoReportForecaster(const Kelvo::ExportList& exports,
                                          const WString& reportName, Database::IDatabase* database,
                                          const WString& parameters, const DataFrame& X,
                                          const DataFrame& validX) const {
  return Kelvo::Reporter::forecasting(exports, reportName, database, loaded(), parameters, X,
                                      validX);
}

void Forecaster::fromKelvoString(const WString& text) { readUnusedSettings(text); }

void Forecaster::loadJSON(const WString& content) { model_ = forecasterFromJSON(content); }

void Forecaster::loadPMML(const WString&) { throwNoPmmlForm("forecaster"); }

const std::shared_ptr<TimeSeries::Forecastable>& Forecaster::loaded() const {
  if (!model_) throwNothingLoaded();
  return model_;
}

}  // namespace Vexaro::Scoring
