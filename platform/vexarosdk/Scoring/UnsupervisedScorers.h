#pragma once
// Scoring with a loaded cluster model, transformation or forecaster. Each
// scorer throws when asked for results before a model is loaded.

#include "platform/vexarosdk/Clustering/CentroidModel.h"
#include "platform/vexarosdk/Reporter.h"
#include "platform/vexarosdk/Scoring/ModelSource.h"

#include <memory>

namespace Vexaro::Scoring {

// Clusters rows by the nearest centre of the loaded model (JSON of any
// cluster model, PMML of a center-based one).
class Clusterizer : public NamedObject, public Kelvo::Portable, public ModelSource {
 public:
  VEXARO_NAMED_AS(Clusterizer)
  DataFrame predict(const DataFrame& data) const;
  // The clustering report (Reporter::clustering) of X's rows clustered by
  // the loaded centres; "centers" are the loaded centres.
  WString kelvoReportClusterizer(const Kelvo::ExportList& exports, const WString& reportName,
                                 Database::IDatabase* database, const DataFrame& X) const;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString& text) override;

 private:
  void loadJSON(const WString& content) override;
  void loadPMML(const WString& content) override;
  const Clustering::CentroidModel& loaded() const;

  std::shared_ptr<Clustering::CentroidModel> model_;
};

// Transforms with the loaded transformation (JSON only); settings given to
// the scorer reach the loaded model.
class Transformer : public NamedObject, public Kelvo::Portable, public ModelSource {
 public:
  VEXARO_NAMED_AS(Transformer)
  DataFrame transform(const DataFrame& data) const;
  // The transformation report (Reporter::transformation).
  WString kelvoReportTransformer(const Kelvo::ExportList& exports, const WString& reportName,
                                 Database::IDatabase* database, const WString& parameters,
                                 const DataFrame& X, const DataFrame& Y) const;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;

 private:
  void loadJSON(const WString& content) override;
  void loadPMML(const WString& content) override;
  const std::shared_ptr<Transformable>& loaded() const;

  std::shared_ptr<Transformable> model_;
};

// The fitted values and forecasts of the loaded forecaster (JSON only).
class Forecaster : public NamedObject, public Kelvo::Portable, public ModelSource {
 public:
  VEXARO_NAMED_AS(Forecaster)
  const std::vector<double>& forecasts() const;
  // The forecasting report (Reporter::forecasting).
  WString kelvoReportForecaster(const Kelvo::ExportList& exports, const WString& reportName,
                                Database::IDatabase* database, const WString& parameters,
                                const DataFrame& X, const DataFrame& validX) const;
  WString toKelvo() const override { return L"{}"; }
  void fromKelvoString(const WString& text) override;

 private:
  void loadJSON(const WString& content) override;
  void loadPMML(const WString& content) override;
  const std::shared_ptr<TimeSeries::Forecastable>& loaded() const;

  std::shared_ptr<TimeSeries::Forecastable> model_;
};

}  // namespace Vexaro::Scoring
