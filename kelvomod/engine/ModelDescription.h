#pragma once
// The engine state of a modeler: the caller's settings, the status of the
// last run, and the model of the current run as the interpreter delivered
// it (objects in tables by name, the action order, one slot per estimator
// kind). All tables iterate in insertion order. startRun empties the model
// and the status before each run; the settings stay.

#include "kelvomod/engine/EstimatorEntries.h"
#include "kelvomod/engine/IInputParameter.h"
#include "kelvomod/engine/Metrics.h"
#include "kelvomod/engine/ModelObjects.h"
#include "kelvomod/engine/ModelerEnums.h"
#include "kelvomod/engine/NamedTable.h"
#include "platform/pellum/IDatabase.h"
#include "platform/pellum/StringVector.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vexaro::Kelvo {

// What the caller sets; kept across runs.
struct ModelerSettings {
  WString name;  // the modeler's name, part of the run id
  WString userId;
  WString resourceId;
  WString dataPath;  // put in front of relative file names
  WString resultFile;
  bool simplifyResults = false;
  std::unordered_map<WString, WString> inputParams;
  std::unordered_map<WString, WString> customHeaders;
  // Workflow context.
  std::vector<std::shared_ptr<DAG::Kelvo::IInputParameter>> dagInputParams;
  Database::IDatabase* database = nullptr;  // not owned
  WString fittedModel;
  bool isTerminal = true;
  // The database is a file that the run keeps: a terminal stage's
  // evaluations are stored there too.
  bool databaseKept = false;
  bool keepEvaluations = true;
  std::unordered_map<WString, WString> parentOutputFiles;  // by stage name
  StringVector resultsForBinding;
  ResponseFormatType responseFormat = ResponseWithResults;
  DataStorageType resultDataStorage = StorageNone;
};

// The interpreter's report of a failed read.
struct ParseErrorRecord {
  int errorCount = 0;
  int errorCode = 0;
  int diagnosticKind = 0;
  std::wstring location;
  std::wstring message;
};

// The model-type tests, exact against the library's ModelType words.
bool isClassification(const std::wstring& modelType);
bool isRegression(const std::wstring& modelType);
bool isSupervised(const std::wstring& modelType);
bool isClustering(const std::wstring& modelType);
bool isTimeSeries(const std::wstring& modelType);
bool isTransformation(const std::wstring& modelType);

class ModelDescription {
 public:
  // Empties everything a run fills: tables, slots, action order, flags,
  // model texts, the parse-error record, metrics and the fitted result
  // file; the status becomes 0, "Success".
  void startRun();

  // Inserts or replaces.
  void setDataSource(const std::wstring& name, std::shared_ptr<DataSource> source);
  // Inserts only when no dataset has the name.
  void addDataset(const std::wstring& name, std::shared_ptr<Dataset> dataset);
  // Inserts or replaces, and places the name in the action order: a fit
  // action (its "action" property lower-cased) at the front; with afterFit
  // set, right after the first fit action of the table; otherwise at the
  // end. A name already in the order stays there too.
  void addAction(const std::wstring& name, std::shared_ptr<Action> action, bool afterFit);
  void setParent(const std::wstring& name, std::shared_ptr<Parent> parent);

  // Empty handles for absent names.
  std::shared_ptr<DataSource> getDataSource(const std::wstring& name) const;
  std::shared_ptr<Dataset> getDataset(const std::wstring& name) const;
  std::shared_ptr<Action> getAction(const std::wstring& name) const;
  std::shared_ptr<Parent> getParent(const std::wstring& name) const;

  // The slot's handle; the named forms only when the object has the name.
  const std::shared_ptr<SupervisedEstimator>& getSupervisedEstimator() const { return supervised_; }
  const std::shared_ptr<SupervisedEstimator>& getWeakLearner() const { return weakLearner_; }
  const std::shared_ptr<UnsupervisedEstimator>& getUnsupervisedEstimator() const {
    return unsupervised_;
  }
  const std::shared_ptr<ClusteringEstimator>& getClusteringEstimator() const { return clustering_; }
  const std::shared_ptr<TimeSeriesEstimator>& getTimeSeriesEstimator() const { return timeSeries_; }
  std::shared_ptr<SupervisedEstimator> getSupervisedEstimator(const std::wstring& name) const;
  std::shared_ptr<UnsupervisedEstimator> getUnsupervisedEstimator(const std::wstring& name) const;
  std::shared_ptr<ClusteringEstimator> getClusteringEstimator(const std::wstring& name) const;
  std::shared_ptr<TimeSeriesEstimator> getTimeSeriesEstimator(const std::wstring& name) const;
  std::shared_ptr<Model> getScoringModel(const std::wstring& name) const;
  const std::shared_ptr<Model>& getScoringModel() const { return scoringModel_; }

  void setSupervisedEstimator(std::shared_ptr<SupervisedEstimator> e) {
    supervised_ = std::move(e);
  }
  void setWeakLearner(std::shared_ptr<SupervisedEstimator> e) { weakLearner_ = std::move(e); }
  void setUnsupervisedEstimator(std::shared_ptr<UnsupervisedEstimator> e) {
    unsupervised_ = std::move(e);
  }
  void setClusteringEstimator(std::shared_ptr<ClusteringEstimator> e) {
    clustering_ = std::move(e);
  }
  void setTimeSeriesEstimator(std::shared_ptr<TimeSeriesEstimator> e) {
    timeSeries_ = std::move(e);
  }
  void setScoringModel(std::shared_ptr<Model> model) { scoringModel_ = std::move(model); }

  // The "connection" of the data source the model's "binding" names; empty
  // when there is no model or no such source.
  std::wstring getModelConnection(const std::shared_ptr<Model>& model) const;

  // A k-means or hierarchical estimator for the run's clustering
  // algorithm, named and configured with the Kelvo text; none for any other
  // algorithm.
  std::shared_ptr<Unsupervised::Clustering::Estimatable> makeClusteringEstimator(
      const WString& name, const WString& kelvoText) const;

  const NamedTable<std::shared_ptr<DataSource>>& getDataSources() const { return dataSources_; }
  const NamedTable<std::shared_ptr<Dataset>>& getDatasets() const { return datasets_; }
  const NamedTable<std::shared_ptr<Action>>& getActions() const { return actions_; }
  const std::vector<std::wstring>& getActionOrder() const { return actionOrder_; }

  ModelerSettings settings;

  // Status and results of the last run.
  StatusCodeType statusCode = StatusSuccess;
  WString statusMessage = L"Success";
  Metrics metrics;
  WString fittedResultFile;

  // The model of the current run.
  std::wstring modelName;  // the settings' name, or the model's own outer name
  std::wstring modelTitle;
  std::wstring usingText;
  std::wstring modelDescription;
  std::wstring modelType;
  std::wstring algorithm;
  std::wstring weakLearnerAlgorithm;
  bool scoringModelLoaded = false;
  bool hasFit = false;
  ParseErrorRecord parseError;
  // Every estimator, transformer and weak-learner entry delivered, also
  // those that a later entry of their slot replaced.
  EstimatorEntries estimatorEntries;
  // What the run's status lists besides its code (an entry replaced).
  std::vector<std::wstring> warnings;

 private:
  NamedTable<std::shared_ptr<DataSource>> dataSources_;
  NamedTable<std::shared_ptr<Dataset>> datasets_;
  NamedTable<std::shared_ptr<Action>> actions_;
  NamedTable<std::shared_ptr<Parent>> parents_;
  std::vector<std::wstring> actionOrder_;
  std::shared_ptr<SupervisedEstimator> supervised_;
  std::shared_ptr<SupervisedEstimator> weakLearner_;
  std::shared_ptr<UnsupervisedEstimator> unsupervised_;
  std::shared_ptr<ClusteringEstimator> clustering_;
  std::shared_ptr<TimeSeriesEstimator> timeSeries_;
  std::shared_ptr<Model> scoringModel_;
};

}  // namespace Vexaro::Kelvo
