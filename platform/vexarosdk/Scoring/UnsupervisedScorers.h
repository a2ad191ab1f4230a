#pragma once
// Scoring with a loaded cluster model, transformation or forecaster. Each
// scorer throws when asked for results before a model is loaded.

#include "platform/vexarosdk/Clustering/CentroidModel.h"
#include "platform/vexarosdk/Reporter.h"
#include "platform/vexarosdk/Scoring/ModelSource.h"
#include "platform/vexarosdk/Scoring/Predictor.h"
#include "platform/vexarosdk/Scoring/ScorerFrames.h"

#include <memory>

namespace Vexaro::Scoring {

// Clusters rows by the nearest centre of the loaded model (JSON of any
// cluster model, PMML of a center-based one). "numClusters" (0: any) is
// the number of clusters a loaded model must have.
class Clusterizer : public Predictor {
 public:
  VEXARO_NAMED_AS(Clusterizer)
  DataFrame predict(const DataFrame& data) const override;
  // The centres of the loaded model, one row per cluster.
  DataFrame predict() const;
  // The frames "features" and "centers".
  DataFrameVector toDataFrameVector() const override;
  // The loaded model's number of clusters, else the number asked for.
  int getNumClusters() const;
  // Below 0, or other than a loaded model's number, throws.
  Clusterizer& setNumClusters(int numClusters);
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
  void load(std::shared_ptr<Clustering::CentroidModel> model);

  std::shared_ptr<Clustering::CentroidModel> model_;
  int numClusters_ = 0;
};

// Transforms with the loaded transformation (JSON of any transformation,
// PMML of association rules, bins or rescalings); settings given to the scorer reach the
// loaded model.
class Transformer : public NamedObject,
                    public ModelNameIdentifiable,
                    public Kelvo::Portable,
                    public ModelSource,
                    public ScorerFrames {
 public:
  VEXARO_MODEL_NAMED_AS(Transformer)
  DataFrame transform(const DataFrame& data) const;
  // The loaded model's columns (none before loading); no column indexes
  // the rows.
  StringVector getColNames() const { return colNames_; }
  StringVector getIndexColNames() const { return {}; }
  // The frame "features"; none before loading.
  DataFrameVector toDataFrameVector() const override;
  // The transformation report (Reporter::transformation).
  WString kelvoReportTransformer(const Kelvo::ExportList& exports, const WString& reportName,
                                 Database::IDatabase* database, const WString& parameters,
                                 const DataFrame& X, const DataFrame& Y) const;
  WString toKelvo() const override;
  void fromKelvoString(const WString& text) override;
  // The loaded model; before loading throws.
  const std::shared_ptr<Transformable>& loaded() const;

 private:
  void loadJSON(const WString& content) override;
  void loadPMML(const WString& content) override;

  std::shared_ptr<Transformable> model_;
  StringVector colNames_;
};

// The fitted values and forecasts of the loaded forecaster (JSON or PMML).
// forecast gives the first "numForecasts" forecasts (0: all the model
// holds) with normal bounds at "confidenceLevel" (0.95): forecast -+ z x the
// root mean square of the series' differences from the fitted values.
class Forecaster : public NamedObject,
                   public ModelNameIdentifiable,
                   public Kelvo::Portable,
                   public ModelSource,
                   public ScorerFrames {
 public:
  VEXARO_MODEL_NAMED_AS(Forecaster)
  const std::vector<double>& forecasts() const;
  // The number asked for, else the loaded model's number of forecasts.
  int getNumForecasts() const;
  // Below 0 throws.
  Forecaster& setNumForecasts(int numForecasts);
  double getConfidenceLevel() const { return confidenceLevel_; }
  // Outside (0, 1) throws.
  Forecaster& setConfidenceLevel(double level);
  // Columns "forecast", "lower", "upper"; series holds the values the model
  // was fitted on (as many as its fitted values).
  DataFrame forecast(const DataFrameColumn& series) const;
  // Columns "actual", "fitted", "residual" of the series against the
  // model's fitted values.
  DataFrame transform(const DataFrameColumn& series) const;
  // The frame "forecasts"; none before loading.
  DataFrameVector toDataFrameVector() const override;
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
  // The series' values beside the fitted values; a length that differs throws.
  std::vector<double> seriesValues(const DataFrameColumn& series) const;

  std::shared_ptr<TimeSeries::Forecastable> model_;
  int numForecasts_ = 0;
  double confidenceLevel_ = 0.95;
};

}  // namespace Vexaro::Scoring
