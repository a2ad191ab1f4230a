/*
 * Answers evaluation names for fitted models and for a SQL query with numbers or tables. Each
 * method hands evaluationReport a lambda that maps a name to its value; evaluationReport calls it
 * once per export record, in list order, and does the JSON building, storing and file writing. The
 * lambdas capture by reference, which holds because evaluationReport has finished with them when
 * it returns. Values are not kept between names, so a report with both r2 and rmse calls predict
 * for each.
 */
#include "platform/vexarosdk/Reporter.h"

#include "platform/evaluator/Evaluator.h"
#include "platform/evaluator/Metrics.h"

#include "platform/vexarosdk/Clustering/ClusterMeasures.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ReportDocument.h"
#include "platform/vexarosdk/SQLTransformer.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/TextMining.h"

#include <limits>

namespace Vexaro::Kelvo {
namespace {

// Stands for a measure without a target to compare against. evaluationReport writes a number that
// is not finite as JSON null, so the member still appears in the report.
constexpr double kNoMeasure = std::numeric_limits<double>::quiet_NaN();

// Takes a plain pointer so that one check serves shared pointers to unrelated model types. Callers
// run it before evaluationReport, so a missing model fails even when there are no export records.
void requireModel(const void* model, const char* message) {
  if (!model) throwBadModelInput(message);
}

// Returns a reference to one of its arguments, so the result must not outlive them.
const DataFrame& scoredFrame(const DataFrame& X, const DataFrame& scoringFrame) {
  return scoringFrame.empty() ? X : scoringFrame;
}

// The scored rows followed by the model's "predictions" column, so that a
// later stage can fit on what was scored. The scored columns are the
// table's index columns, whatever the type of their values: a later stage
// that takes the table's values takes the predictions alone.
DataFrame scoredPredictions(const Supervised::Modelable& model, const DataFrame& X,
                            const DataFrame& scoringFrame) {
  const DataFrame& scored = scoredFrame(X, scoringFrame);
  const DataFrame predictions = model.predict(scored);
  // Works on a copy, so the caller's frame keeps its own name, index columns and width.
  DataFrame frame = scored;
  frame.setName(predictions.getName());
  // The names come from the scored rows, so the appended predictions column is not among the index
  // columns.
  frame.setIndexedColNames(scored.getColNames());
  // Takes all rows of the first predictions column; further columns do not reach the table.
  frame.append(predictions(Util::All(), std::size_t{0}));
  return frame;
}

// Y holds the target column that a report's measures compare against.
void requireTarget(const DataFrame& Y) {
  if (Y.getNumCols() == 0 || Y.empty())
    throwBadModelInput("No target column to evaluate the classifier against.");
}

}  // namespace

WString Reporter::regression(const ExportList& exports, const WString& reportName,
                             Database::IDatabase* database,
                             const std::shared_ptr<Supervised::Modelable>& model,
                             const DataFrame& X, const DataFrame& Y, bool,
                             const DataFrame& scoringFrame, const WString&) {
  requireModel(model.get(), "No fitted regression model.");
  return evaluationReport(exports, reportName, database, [&](const WString& name) -> Evaluation {
    if (name == L"predictions") return scoredPredictions(*model, X, scoringFrame);
    if (name == L"coefficients") return model->coefficients();
    if (name == L"r2" || name == L"rmse") {
      // A missing target gives null for the measure and lets the rest of the report go on, whereas
      // classification throws in the same case.
      if (Y.getNumCols() == 0 || Y.empty()) return kNoMeasure;
      // The measures predict X even when a scoring frame is given, because Y is the target that
      // belongs to X.
      const DataFrame predicted = model->predict(X);
      return name == L"r2" ? Metrics::R2(Y, predicted) : Metrics::RMSE(Y, predicted);
    }
    // Declared noreturn, so the lambda needs no value after it.
    throwUnknownEvaluation(name);
  });
}

WString Reporter::classification(const ExportList& exports, const WString& reportName,
                                 Database::IDatabase* database,
                                 const std::shared_ptr<Supervised::Modelable>& model,
                                 const DataFrame& X, const DataFrame& Y, bool,
                                 const DataFrame& scoringFrame, const WString&) {
  requireModel(model.get(), "No fitted classification model.");
  return evaluationReport(exports, reportName, database, [&](const WString& name) -> Evaluation {
    if (name == L"predictions") return scoredPredictions(*model, X, scoringFrame);
    if (name == L"posteriorProbabilities")
      return model->posteriorProbabilities(scoredFrame(X, scoringFrame));
    if (name == L"accuracy" || name == L"confusionMatrix") {
      // Checked inside this branch, so predictions and posteriorProbabilities can be reported
      // without a target.
      requireTarget(Y);
      const DataFrame predicted = model->predict(X);
      // Accuracy is a number and the confusion matrix a table; the Evaluation return type lets one
      // branch give either.
      if (name == L"accuracy") return Metrics::accuracy(Y, predicted);
      return Evaluator::confusion(Y, predicted);
    }
    throwUnknownEvaluation(name);
  });
}

WString Reporter::clustering(const ExportList& exports, const WString& reportName,
                             Database::IDatabase* database,
                             const std::shared_ptr<Unsupervised::Clustering::Clusterable>& model,
                             const DataFrame&) {
  requireModel(model.get(), "No fitted cluster model.");
  return evaluationReport(exports, reportName, database, [&](const WString& name) -> Evaluation {
    if (name == L"clusters") return integerColumnFrame(L"clusters", model->fittedClusters());
    if (name == L"centers") return model->getClusterCenters();
    // Both measures pair the model's own fitted points with its fitted clusters, so they describe
    // the fit and not new data.
    if (name == L"totalWithinSS")
      return Clustering::totalWithinSS(model->fittedPoints(), model->fittedClusters());
    if (name == L"silhouette")
      return Clustering::meanSilhouette(model->fittedPoints(), model->fittedClusters());
    throwUnknownEvaluation(name);
  });
}

WString Reporter::forecasting(const ExportList& exports, const WString& reportName,
                              Database::IDatabase* database,
                              const std::shared_ptr<TimeSeries::Forecastable>& model,
                              const WString&, const DataFrame&, const DataFrame&) {
  requireModel(model.get(), "No fitted forecaster.");
  return evaluationReport(exports, reportName, database, [&](const WString& name) -> Evaluation {
    if (name == L"forecasts") return numberColumnFrame(L"forecasts", model->forecasts());
    if (name == L"fittedValues") return numberColumnFrame(L"fittedValues", model->fittedValues());
    throwUnknownEvaluation(name);
  });
}

WString Reporter::transformation(const ExportList& exports, const WString& reportName,
                                 Database::IDatabase* database,
                                 const std::shared_ptr<Transformable>& model, const WString&,
                                 const DataFrame& X, const DataFrame&) {
  requireModel(model.get(), "No fitted transformer.");
  return evaluationReport(exports, reportName, database, [&](const WString& name) -> Evaluation {
    if (name == L"transformedData") return model->transform(X);
    using TextMining::LatentSemanticAnalysis::Model;
    // The cast is null for any other transformer, and the two importance names then fall through
    // to the unknown evaluation error.
    if (const auto* concepts = dynamic_cast<const Model*>(model.get())) {
      if (name == L"conceptImportance") return concepts->reportedConceptImportance();
      if (name == L"termImportance") return concepts->reportedTermImportance();
    }
    throwUnknownEvaluation(name);
  });
}

WString Reporter::sqlTransformation(const ExportList& exports, const WString& reportName,
                                    Database::IDatabase* database,
                                    const SQLTransformer& transformer,
                                    const DataFrameVector& frames) {
  return evaluationReport(exports, reportName, database, [&](const WString& name) -> Evaluation {
    // The query runs when its record is evaluated, so its errors surface from here, and an empty
    // export list never runs it.
    if (name == L"transformedData") return transformer.transform(frames);
    throwUnknownEvaluation(name);
  });
}

}  // namespace Vexaro::Kelvo
