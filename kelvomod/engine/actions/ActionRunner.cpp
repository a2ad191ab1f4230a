// The action loop of a run: every action of the action order fits,
// predicts, transforms or forecasts through the data-mining library, its
// report goes into the result document, and the caller's tracker hears of
// it. Every failure ends the run with the status-only document.

#include "kelvomod/engine/CapturedText.h"
#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/EngineWords.h"
#include "kelvomod/engine/IEngine.h"
#include "kelvomod/engine/ProgressTracker.h"
#include "kelvomod/engine/RunFailures.h"
#include "kelvomod/engine/StatusDocument.h"
#include "kelvomod/engine/actions/ActionLookups.h"
#include "kelvomod/engine/actions/ResultDocument.h"
#include "kelvomod/engine/input/DataFilePath.h"
#include "kelvomod/engine/input/FittedModelLocations.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "platform/os/ProgressWatch.h"
#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/BigData.h"
#include "platform/vexarosdk/FitSteps.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/SQLTransformer.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/Scoring/Predictor.h"
#include "platform/vexarosdk/Scoring/UnsupervisedScorers.h"

#include <stdexcept>

namespace Vexaro::Kelvo {
namespace {

// A scoring object loaded from the model's source, a path or the document.
template <class Scorer>
void loadScorer(Scorer& scorer, const ModelLocation& source, int format) {
  // Whether the location is read as a file path or as the model text itself is decided here once,
  // for both formats. A source of kind FilePath goes to the File loaders, any other kind to the
  // String loaders, and every format other than JSON is read as PMML.
  const bool path = source.value == ModelLocation::FilePath;
  if (format == Model::JSON) {
    path ? scorer.fromJSONFile(source.location) : scorer.fromJSONString(source.location);
  } else {
    path ? scorer.fromPMMLFile(source.location) : scorer.fromPMMLString(source.location);
  }
}

// A big-data job reads its file from the data folder: its location, a path
// or file: URL, becomes the confined path (named after the action in a
// refusal) before the job runs.
void confineJobFile(const ModelDescription& engine, const std::wstring& actionName,
                    Transformable& transformer) {
  // The pointer form of dynamic_cast gives null for a transformer that is not a big-data job, so
  // ordinary transformers pass through untouched, and so does a job that names no file. Callers
  // must run this after the action's parameters are loaded, because those can name the file: a
  // location set afterwards would skip the confinement.
  auto* job = dynamic_cast<BigData::Job*>(&transformer);
  if (!job || job->getFileLocation().empty()) return;
  job->setFileLocation(confinedDataFilePath(
      engine.settings.dataPath, BigData::localFilePath(job->getFileLocation()), actionName));
}

// A job given a data set runs on it: the settings of an action that tell
// the job which file to read would go unread, and are refused saying where
// they belong.
void refuseUnreadFileSettings(const Action& action, const std::wstring& dataSetName,
                              const Transformable& transformer) {
  // Only the action's own parameters text is examined, not what the job already holds. Two
  // offending settings are joined as one quoted list with a comma between them, so the refusal
  // names all of them at once.
  if (!dynamic_cast<const BigData::Job*>(&transformer)) return;
  const StringVector settings = BigData::fileSettingsOf(action.parametersText);
  if (settings.empty()) return;
  std::string named;
  for (const WString& setting : settings) named += (named.empty() ? "" : ", ") + quoted(setting);
  throwBadModelInput("The settings " + named + " of action " + quoted(action.name) +
                     " name the file a job reads, but the action runs the job on its data set " +
                     quoted(dataSetName) +
                     ": they belong on a transform action without data, which reads the file.");
}

// The format tests of a scoring source.
struct FormatTests {
  bool (*isClassifier)(const WString&);
  bool (*isRegressor)(const WString&);
  bool (*isClusterizer)(const WString&);
  bool (*isTransformer)(const WString&);
  bool (*isForecaster)(const WString&);
};

// Chooses the JSON or PMML tests by the same condition that loadScorer uses to choose its loader,
// so a source is tested and loaded as the same format. The tests get the location string alone and
// are not told whether it is a path or a document.
FormatTests formatTestsOf(int format) {
  if (format == Model::JSON) {
    using I = JSONModel::Importable;
    return {&I::isClassifier, &I::isRegressor, &I::isClusterizer, &I::isTransformer,
            &I::isForecaster};
  }
  using I = PMML::Importable;
  return {&I::isClassifier, &I::isRegressor, &I::isClusterizer, &I::isTransformer,
          &I::isForecaster};
}

// One run of the action loop over the engine's state.
class ActionRun {
 public:
  // The engine and the document are held by reference and must outlive the run object; reports are
  // written straight into the caller's document.
  ActionRun(IEngine& engine, RunMode mode, web::json::value& document)
      : engine_(engine), diagnosing_(mode == RunMode::Diagnose), document_(document) {}

  // Resets the per-action state, then dispatches on the action's kind. The simulation text is
  // deliberately absent from the reset, since it carries over. A diagnosis skips the preparation
  // and the export records but still goes through the dispatch, so an unknown kind is refused in
  // both modes.
  void runAction(const std::wstring& name, Action& action) {
    name_ = name;
    action_ = &action;
    // With a model named M and an action named A the report is called M.A; without a model name it
    // is just A.
    reportName_ = engine_.modelName.empty() ? name : engine_.modelName + L"." + name;
    data_ = engine_.getActionData(action);
    exports_.clear();
    if (!diagnosing_) {
      engine_.prepareAction(action);
      // The records are looked up only after prepareAction has run, and under the action's own
      // name rather than the name from the action order. A missing entry ends the action with an
      // exception instead of an empty export list.
      const ExportList* records = engine_.evaluationRecords.find(action.name);
      if (!records) throw std::out_of_range("invalid unordered_map<K, T> key");
      exports_ = *records;
    }
    const std::wstring& kind = action.stringProperty(Word::ACTION);
    if (kind == Word::FIT) {
      fit();
    } else if (kind == Word::PREDICT) {
      predict();
    } else if (kind == Word::TRANSFORM && engine_.algorithm == ModelAlgorithm::SQL_TRANSFORMER) {
      // This branch has to stand before the general transform branch, which would otherwise take
      // the action. The estimator factory makes nothing for the SQL algorithm, so transform()
      // would have no estimator to fit.
      transformWithSql();
    } else if (kind == Word::TRANSFORM) {
      transform();
    } else if (kind == Word::FORECAST) {
      forecast();
    } else {
      throw UnsupportedAction();
    }
  }

 private:
  // Feature or target frame i; a frame the action reads must exist.
  static const DataFrame& frameAt(const DataFrameVector& frames, std::size_t i) {
    // Turns an index past the end into NoDataProvided, so asking for a second frame, such as
    // validation data, fails cleanly when the action has only one.
    if (i >= frames.size()) throw NoDataProvided();
    return frames[i];
  }
  const DataFrame& features(std::size_t i) const { return frameAt(data_.features, i); }
  // For reports and fits that can do without data: a missing frame becomes an empty one here,
  // where features(0) would throw.
  DataFrame featuresOrEmpty() const {
    return data_.features.empty() ? DataFrame() : data_.features[0];
  }
  DataFrame targetsOrEmpty() const {
    return data_.targets.empty() ? DataFrame() : data_.targets[0];
  }
  void requireFeatures() const {
    if (data_.features.empty()) throw NoDataProvided();
  }

  // Each call overwrites the last, so after several fits the metrics describe the data of the
  // latest one. A frame of 150 rows and 5 columns gives TrainingRows 150 and TrainingCols 5.
  void takeMetrics(const DataFrame& frame) {
    engine_.metrics.TrainingRows = static_cast<int>(frame.getNumRows());
    engine_.metrics.TrainingCols = static_cast<int>(frame.getNumCols());
  }
  // Scoring actions size the model only when it fits nothing.
  void takeScoringMetrics() {
    if (!engine_.hasFit && !data_.features.empty()) takeMetrics(data_.features[0]);
  }

  void record(const WString& report) { recordReport(document_, name_, report); }

  template <class Fitted>
  void nameFitted(Fitted& fitted) {
    fitted.setName(action_->name);
    fitted.setModelName(engine_.modelTitle);
  }
  // Parameters text and the "model" name for a fitted model or scorer.
  template <class Configured>
  void configureForScoring(Configured& object, bool alwaysConfigure = false) {
    // With alwaysConfigure the text is loaded even when it is empty; otherwise an empty text
    // leaves the object's settings as they were. Prediction with a fitted supervised model is the
    // caller that asks for it.
    if (alwaysConfigure || !action_->parametersText.empty())
      object.fromKelvoString(action_->parametersText);
    object.setName(Keyword::MODEL);
  }

  // Shared by fit and predict. The simulation runs on the action's simulation frame, or on the
  // features themselves when that frame is empty. A model type that is neither regression nor
  // classification adds no report.
  void recordSupervised(const std::shared_ptr<Supervised::Modelable>& model, bool useForScoring) {
    const DataFrame& X = features(0);
    // The simulation runs on the action's simulation frame, or on the features themselves when
    // that frame is empty.
    const DataFrame& scoringFrame = data_.simulationFrame.empty() ? X : data_.simulationFrame;
    Database::IDatabase* database = engine_.settings.database;
    if (isRegression(engine_.modelType)) {
      record(Reporter::regression(exports_, reportName_, database, model, X, targetsOrEmpty(),
                                  useForScoring, scoringFrame, simulationText_));
    } else if (isClassification(engine_.modelType)) {
      record(Reporter::classification(exports_, reportName_, database, model, X, targetsOrEmpty(),
                                      useForScoring, scoringFrame, simulationText_));
    }
  }

  // Tries the estimator lookups in a fixed order and fits with the first that answers: supervised,
  // transformer, clustering, time series. The result is stored on the action, reported, and then
  // exported. A diagnosis stops once the data has been measured, so it needs features but trains
  // nothing.
  void fit() {
    requireFeatures();
    takeMetrics(data_.features[0]);
    if (diagnosing_) return;
    Action& action = *action_;
    const WString& parameters = action.parametersText;
    Database::IDatabase* database = engine_.settings.database;
    // A plain pointer to whichever object was fitted; the action's shared pointer owns it. Every
    // branch that does not throw sets it before the export below dereferences it.
    FittedModel* fitted = nullptr;
    if (const auto estimator = findSupervisedEstimator(engine_, action)) {
      // Supervised fitting takes two pairs of frames, features 0 with target 0 and features 1 with
      // target 1. An action with a single target frame is therefore refused by data set name
      // before the library is called.
      if (data_.targets.size() < 2) throw NoTargetColumn(kelvo::toUtf8(data_.dataSetName).c_str());
      action.supervisedModel =
          estimator->fit(features(0), features(1), data_.targets[0], data_.targets[1]);
      nameFitted(*action.supervisedModel);
      simulationText_ = engine_.getSupervisedEstimator()->simulationText;
      recordSupervised(action.supervisedModel, action.useForScoring);
      fitted = action.supervisedModel.get();
    } else if (const auto transformerEstimator = findTransformerEstimator(engine_, action)) {
      action.transformer = transformerEstimator->fit(features(0), targetsOrEmpty());
      // The refusal comes before the parameters are loaded and the report is made, so a job whose
      // settings point at a file never runs on the data set by mistake.
      refuseUnreadFileSettings(action, data_.dataSetName, *action.transformer);
      if (!parameters.empty()) action.transformer->fromKelvoString(parameters);
      nameFitted(*action.transformer);
      record(Reporter::transformation(exports_, reportName_, database, action.transformer,
                                      parameters, featuresOrEmpty(), targetsOrEmpty()));
      fitted = action.transformer.get();
    } else if (const auto clustering = findClusteringEstimator(engine_, action)) {
      action.clusterModel = clustering->fit(features(0));
      nameFitted(*action.clusterModel);
      record(Reporter::clustering(exports_, reportName_, database, action.clusterModel,
                                  featuresOrEmpty()));
      fitted = action.clusterModel.get();
    } else if (const auto timeSeries = findTimeSeriesEstimator(engine_, action)) {
      const DataFrame& series = features(0);
      const DataFrame& validation = features(1);
      action.forecaster = timeSeries->fit(series);
      // The same fitted object is also kept as a transformer if its class is one; if not, the cast
      // leaves that pointer null.
      action.transformer = std::dynamic_pointer_cast<Transformable>(action.forecaster);
      nameFitted(*action.forecaster);
      record(Reporter::forecasting(exports_, reportName_, database, action.forecaster, parameters,
                                   series, validation));
      fitted = action.forecaster.get();
    } else {
      // A problem text explains an entry that the action names in vain; when it is empty the
      // exception keeps its default message.
      const std::string problem = namedEntryProblem(engine_, action);
      throw problem.empty() ? UnsupportedEstimator() : UnsupportedEstimator(problem);
    }
    exportFitted(*fitted);
  }

  // Reached only after the report was recorded, so a failing report leaves no model file. An empty
  // location means that no export is wanted, and a target that is neither PMML nor JSON writes
  // nothing.
  void exportFitted(const FittedModel& fitted) {
    const ModelLocation target = fittedModelFileName(engine_, *action_);
    if (target.location.empty()) return;
    if (target.value == ModelLocation::PMMLFormat) {
      fitted.toPMML(target.location);
    } else if (target.value == ModelLocation::JSONFormat) {
      fitted.toJSON(target.location);
    }
  }

  void predict() {
    takeScoringMetrics();
    if (diagnosing_) return;
    Action& action = *action_;
    // A fitted supervised model wins over a fitted cluster model, and the scoring model is
    // consulted only when both lookups find nothing.
    if (const auto model = findFittedSupervisedModel(engine_, action)) {
      requireFeatures();
      configureForScoring(*model, true);
      // Must precede the report, which reads the action's useForScoring flag on the next line.
      if (engine_.algorithm == ModelAlgorithm::FIND_BEST_MODEL) markForScoring(action);
      recordSupervised(model, action.useForScoring);
    } else if (const auto clusters = findFittedClusterModel(engine_, action)) {
      configureForScoring(*clusters);
      record(Reporter::clustering(exports_, reportName_, engine_.settings.database, clusters,
                                  featuresOrEmpty()));
    } else {
      predictWithScoringModel();
    }
  }

  // The first best-model prediction of a run scores unless another action
  // already does.
  void markForScoring(Action& action) const {
    for (const auto& [name, other] : engine_.getActions())
      if (other->useForScoring) return;
    action.useForScoring = true;
  }

  void predictWithScoringModel() {
    const auto model = findScoringModel(engine_, *action_);
    if (!model) throw UnsupportedPredictor(fittedModelChoices(engine_, *action_));
    // Replaces the text left by an earlier action; later actions of the run report with this one
    // until another fit or scoring model sets it again.
    simulationText_ = model->simulationText;
    const ModelLocation source = scoringModelSource(engine_, *model);
    const FormatTests tests = formatTestsOf(model->format);
    Database::IDatabase* database = engine_.settings.database;
    // The three tests are independent rather than exclusive: a source is loaded and reported once
    // for each test it passes, and one that passes none adds no report. Classifier and regressor
    // need features, while the clusterizer accepts an empty frame.
    if (tests.isClassifier(source.location)) {
      Scoring::Classifier classifier;
      loadScorer(classifier, source, model->format);
      configureForScoring(classifier);
      record(classifier.kelvoReportClassifier(exports_, reportName_, database, features(0),
                                              targetsOrEmpty(), simulationText_));
    }
    if (tests.isRegressor(source.location)) {
      Scoring::Predictor predictor;
      loadScorer(predictor, source, model->format);
      configureForScoring(predictor);
      record(predictor.kelvoReportPredictor(exports_, reportName_, database, features(0),
                                            targetsOrEmpty(), simulationText_));
    }
    if (tests.isClusterizer(source.location)) {
      Scoring::Clusterizer clusterizer;
      loadScorer(clusterizer, source, model->format);
      configureForScoring(clusterizer);
      record(
          clusterizer.kelvoReportClusterizer(exports_, reportName_, database, featuresOrEmpty()));
    }
  }

  // A transformation of the model's transformer never runs another entry
  // than the one the action names.
  void requireNamedTransformer() const {
    if (namesAnotherTransformer(engine_, *action_))
      throw UnsupportedTransformer(namedEntryProblem(engine_, *action_));
  }

  // Takes its settings from the model's transformer description, not from the action's parameters,
  // and hands over the frames of all the engine's data sets instead of the action's own data.
  void transformWithSql() {
    SQLTransformer transformer;
    const auto& description = engine_.getUnsupervisedEstimator();
    if (description) {
      transformer.setName(description->name);
      if (!description->parametersText.empty())
        transformer.fromKelvoString(description->parametersText);
    }
    DataFrameVector frames;
    for (const auto& [name, dataset] : engine_.getDatasets()) {
      DataFrame frame = dataset->frame;
      // The frame takes its data set's name, so the transformer receives every frame under the
      // name the model gave it.
      frame.setName(name);
      frames.push_back(std::move(frame));
    }
    if (!engine_.hasFit && !frames.empty()) takeMetrics(frames[0]);
    if (diagnosing_) return;
    requireNamedTransformer();
    record(Reporter::sqlTransformation(exports_, reportName_, engine_.settings.database,
                                       transformer, frames));
  }

  // Looks for a transformer in three places: one already fitted, then, if no scoring model is
  // loaded, the model's own estimator fitted on the spot, and finally the scoring model.
  void transform() {
    takeScoringMetrics();
    if (diagnosing_) return;
    const WString& parameters = action_->parametersText;
    WString transformerName = Keyword::MODEL;
    std::shared_ptr<Transformable> transformer = findFittedTransformer(engine_, *action_);
    if (!transformer && !engine_.scoringModelLoaded) {
      requireNamedTransformer();
      const auto& description = engine_.getUnsupervisedEstimator();
      // The estimator is null when the factory has no maker for the algorithm, so both the
      // description and its estimator are checked before use.
      if (!description || !description->estimator) throw UnsupportedTransformer();
      Unsupervised::Estimatable& estimator = *description->estimator;
      estimator.setName(description->name);
      if (!description->parametersText.empty())
        estimator.fromKelvoString(description->parametersText);
      transformer = estimator.fit(featuresOrEmpty(), targetsOrEmpty());
      transformerName = Keyword::TRANSFORMER;
    }
    if (transformer) {
      // Big-data and affinity models may run without a data set and then go on with empty frames;
      // every other model type must have features.
      if (engine_.modelType != ModelType::BIG_DATA && engine_.modelType != ModelType::AFFINITY)
        requireFeatures();
      // Without columns the job reads its own file, so file settings are legitimate and the
      // refusal is skipped.
      if (featuresOrEmpty().getNumCols() != 0)
        refuseUnreadFileSettings(*action_, data_.dataSetName, *transformer);
      if (!parameters.empty()) transformer->fromKelvoString(parameters);
      // Follows the loading of the parameters, which may have just set the file location, and
      // precedes the report that is given the job.
      confineJobFile(engine_, action_->name, *transformer);
      transformer->setName(transformerName);
      record(Reporter::transformation(exports_, reportName_, engine_.settings.database, transformer,
                                      parameters, featuresOrEmpty(), targetsOrEmpty()));
      return;
    }
    transformWithScoringModel();
  }

  void transformWithScoringModel() {
    const auto model = findScoringModel(engine_, *action_);
    if (!model) throw UnsupportedTransformer();
    const ModelLocation source = scoringModelSource(engine_, *model);
    const FormatTests tests = formatTestsOf(model->format);
    const WString& parameters = action_->parametersText;
    // A source that passes both tests is treated as a transformer; the forecaster is tried only
    // when the first test fails.
    if (tests.isTransformer(source.location)) {
      Scoring::Transformer transformer;
      loadScorer(transformer, source, model->format);
      if (!parameters.empty()) transformer.fromKelvoString(parameters);
      confineJobFile(engine_, action_->name, *transformer.loaded());
      transformer.setName(Keyword::TRANSFORMER);
      record(transformer.kelvoReportTransformer(exports_, reportName_, engine_.settings.database,
                                                parameters, features(0), targetsOrEmpty()));
    } else if (tests.isForecaster(source.location)) {
      recordScoringForecast(*model, source);
    }
  }

  // Common to transform and forecast actions. Both feature frames are required: with only one, the
  // second lookup throws NoDataProvided.
  void recordScoringForecast(const Model& model, const ModelLocation& source) {
    Scoring::Forecaster forecaster;
    loadScorer(forecaster, source, model.format);
    configureForScoring(forecaster);
    record(forecaster.kelvoReportForecaster(exports_, reportName_, engine_.settings.database,
                                            action_->parametersText, features(0), features(1)));
  }

  void forecast() {
    takeScoringMetrics();
    if (diagnosing_) return;
    requireFeatures();
    const auto forecaster = findFittedForecaster(engine_, *action_);
    // A scoring model takes precedence: the fitted forecaster found above is used only when there
    // is none. The time-series check below likewise applies only without a scoring model.
    if (const auto model = findScoringModel(engine_, *action_)) {
      const ModelLocation source = scoringModelSource(engine_, *model);
      if (formatTestsOf(model->format).isForecaster(source.location))
        recordScoringForecast(*model, source);
      return;
    }
    if (!isTimeSeries(engine_.modelType)) throw UnsupportedForecaster();
    if (forecaster) configureForScoring(*forecaster);
    record(Reporter::forecasting(exports_, reportName_, engine_.settings.database, forecaster,
                                 action_->parametersText, features(0), features(1)));
  }

  IEngine& engine_;
  const bool diagnosing_;
  web::json::value& document_;
  std::wstring simulationText_;  // carries over between the actions of the run
  // The action in progress.
  std::wstring name_;
  // Borrowed: the shared pointer held by the run loop keeps the action alive while runAction works
  // on it.
  Action* action_ = nullptr;
  std::wstring reportName_;
  ActionData data_;
  // Stays empty during a diagnosis, which never looks up the evaluation records.
  ExportList exports_;
};

// Hands the progress of the actions' fits to the caller's tracker, if any.
class FitProgressRelay final : public platform::os::ProgressWatcher {
 public:
  // The tracker may be null, in which case progress is dropped; it is not owned and must outlive
  // the relay.
  explicit FitProgressRelay(const ProgressTracker* tracker) : tracker_(tracker) {}
  void onProgress(const platform::os::WorkProgress& progress) override {
    if (tracker_)
      tracker_->onFitProgress(kelvo::fromUtf8(progress.step), progress.done, progress.total);
  }

 private:
  const ProgressTracker* tracker_;
};

}  // namespace

std::wstring IEngine::runActions(RunMode mode) {
  return runWithFailureHandlers(*this, mode, [this, mode]() -> std::wstring {
    web::json::value document = makeStatusDocument(*this, mode);
    prepareDatasets();
    const bool solving = mode == RunMode::Solve;
    // Estimators are needed only for solving, so a diagnosis never builds them and does not meet
    // the errors of their settings.
    if (solving) createEstimators();
    metrics.SubType = modelType;
    metrics.Algorithm = algorithm;
    // The order is copied: a name may stand in it more than once.
    const std::vector<std::wstring> order = getActionOrder();
    // The announced number is the length of the order: a name that stands in it twice counts
    // twice, and a name without an action counts although the loop skips it.
    if (tracker) tracker->setNumActions(static_cast<int>(order.size()));

    ActionRun run(*this, mode, document);
    FitProgressRelay relay(tracker);
    // Declared after the relay and therefore destroyed before it, so the relay is still alive
    // whenever the watch ends, also when an exception leaves the loop.
    const platform::os::WatchedProgress watched(relay);
    for (const std::wstring& name : order) {
      const std::shared_ptr<Action> action = getAction(name);
      if (!action) continue;
      try {
        run.runAction(name, *action);
      } catch (const FitStopped&) {
        // A stop requested during a fit ends the run as a stop between
        // actions does.
        throw Terminated();
      }
      if (!solving || !tracker) continue;
      tracker->addSolvedAction(name);
      tracker->onActionSolve();
      // Asked after the action was reported as solved, and after the last action too, so a late
      // request still ends the run as terminated instead of filling in the results.
      if (tracker->terminationRequested()) throw Terminated();
    }
    if (solving) {
      fillResults(document, *this);
    } else {
      addDiagnosisMembers(document, metrics);
    }
    return serializeDocument(document);
  });
}

}  // namespace Vexaro::Kelvo
