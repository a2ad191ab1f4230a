#include "platform/vexarosdk/Reporter.h"

#include "platform/vexarosdk/Clustering/ClusterMeasures.h"
#include "platform/vexarosdk/FitMeasures.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ReportDocument.h"
#include "platform/vexarosdk/SQLTransformer.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <cmath>
#include <limits>

namespace Vexaro::Kelvo {
namespace {

constexpr double kNoMeasure = std::numeric_limits<double>::quiet_NaN();

void requireModel(const void* model, const char* message) {
  if (!model) throwBadModelInput(message);
}

const DataFrame& scoredFrame(const DataFrame& X, const DataFrame& scoringFrame) {
  return scoringFrame.empty() ? X : scoringFrame;
}

// The scored rows followed by the model's "predictions" column, so that a
// later stage can fit on what was scored.
DataFrame scoredPredictions(const Supervised::Modelable& model, const DataFrame& X,
                            const DataFrame& scoringFrame) {
  const DataFrame& scored = scoredFrame(X, scoringFrame);
  const DataFrame predictions = model.predict(scored);
  DataFrame frame = scored;
  frame.setName(predictions.getName());
  frame.append(predictions(Util::All(), std::size_t{0}));
  return frame;
}

// Counts of (actual, predicted) pairs; rows actual, columns predicted, the
// classes in order of first appearance among the actual, then the predicted
// labels.
DataFrame confusionMatrix(const StringVector& actual, const StringVector& predicted) {
  StringVector classes;
  const auto indexOf = [&](const WString& label) {
    for (std::size_t c = 0; c < classes.size(); ++c) {
      if (classes[c] == label) return c;
    }
    classes.push_back(label);
    return classes.size() - 1;
  };
  for (const WString& label : actual) indexOf(label);
  for (const WString& label : predicted) indexOf(label);
  std::vector<std::vector<int>> counts(classes.size(), std::vector<int>(classes.size(), 0));
  for (std::size_t i = 0; i < actual.size(); ++i) ++counts[indexOf(actual[i])][indexOf(predicted[i])];
  DataFrame frame;
  for (std::size_t predictedClass = 0; predictedClass < classes.size(); ++predictedClass) {
    std::vector<int> column;
    for (std::size_t actualClass = 0; actualClass < classes.size(); ++actualClass) {
      column.push_back(counts[actualClass][predictedClass]);
    }
    frame.append(DataFrameColumn(classes[predictedClass], IntVector(std::move(column))));
  }
  frame.setRowNames(classes);
  return frame;
}

}  // namespace

WString Reporter::regression(const ExportList& exports, const WString& reportName, Database::IDatabase* database,
                             const std::shared_ptr<Supervised::Modelable>& model, const DataFrame& X,
                             const DataFrame& Y, bool, const DataFrame& scoringFrame, const WString&) {
  requireModel(model.get(), "No fitted regression model.");
  return evaluationReport(exports, reportName, database, [&](const WString& name) -> Evaluation {
    if (name == L"predictions") return scoredPredictions(*model, X, scoringFrame);
    if (name == L"coefficients") return model->coefficients();
    if (name == L"r2" || name == L"rmse") {
      const FitErrors errors = fitErrors(*model, X, Y);
      if (errors.count == 0.0) return kNoMeasure;
      return name == L"r2" ? 1.0 - errors.sse / errors.sst : std::sqrt(errors.sse / errors.count);
    }
    throwUnknownEvaluation(name);
  });
}

WString Reporter::classification(const ExportList& exports, const WString& reportName,
                                 Database::IDatabase* database, const std::shared_ptr<Supervised::Modelable>& model,
                                 const DataFrame& X, const DataFrame& Y, bool, const DataFrame& scoringFrame,
                                 const WString&) {
  requireModel(model.get(), "No fitted classification model.");
  const auto actualAndPredicted = [&] {
    if (Y.getNumCols() == 0 || Y.empty()) throwBadModelInput("No target column to evaluate the classifier against.");
    return std::pair(columnTexts(Y(Util::all, std::size_t{0})),
                     columnTexts(model->predict(X)(Util::all, std::size_t{0})));
  };
  return evaluationReport(exports, reportName, database, [&](const WString& name) -> Evaluation {
    if (name == L"predictions") return scoredPredictions(*model, X, scoringFrame);
    if (name == L"posteriorProbabilities") return model->posteriorProbabilities(scoredFrame(X, scoringFrame));
    if (name == L"accuracy") return classificationAccuracy(*model, X, Y);
    if (name == L"confusionMatrix") {
      const auto [actual, predicted] = actualAndPredicted();
      return confusionMatrix(actual, predicted);
    }
    throwUnknownEvaluation(name);
  });
}

WString Reporter::clustering(const ExportList& exports, const WString& reportName, Database::IDatabase* database,
                             const std::shared_ptr<Unsupervised::Clustering::Clusterable>& model, const DataFrame&) {
  requireModel(model.get(), "No fitted cluster model.");
  return evaluationReport(exports, reportName, database, [&](const WString& name) -> Evaluation {
    if (name == L"clusters") return integerColumnFrame(L"clusters", model->fittedClusters());
    if (name == L"centers") return model->getClusterCenters();
    if (name == L"totalWithinSS") return Clustering::totalWithinSS(model->fittedPoints(), model->fittedClusters());
    if (name == L"silhouette") return Clustering::meanSilhouette(model->fittedPoints(), model->fittedClusters());
    throwUnknownEvaluation(name);
  });
}

WString Reporter::forecasting(const ExportList& exports, const WString& reportName, Database::IDatabase* database,
                              const std::shared_ptr<TimeSeries::Forecastable>& model, const WString&,
                              const DataFrame&, const DataFrame&) {
  requireModel(model.get(), "No fitted forecaster.");
  return evaluationReport(exports, reportName, database, [&](const WString& name) -> Evaluation {
    if (name == L"forecasts") return numberColumnFrame(L"forecasts", model->forecasts());
    if (name == L"fittedValues") return numberColumnFrame(L"fittedValues", model->fittedValues());
    throwUnknownEvaluation(name);
  });
}

WString Reporter::transformation(const ExportList& exports, const WString& reportName,
                                 Database::IDatabase* database, const std::shared_ptr<Transformable>& model,
                                 const WString&, const DataFrame& X, const DataFrame&) {
  requireModel(model.get(), "No fitted transformer.");
  return evaluationReport(exports, reportName, database, [&](const WString& name) -> Evaluation {
    if (name == L"transformedData") return model->transform(X);
    throwUnknownEvaluation(name);
  });
}

WString Reporter::sqlTransformation(const ExportList& exports, const WString& reportName,
                                    Database::IDatabase* database, const SQLTransformer& transformer,
                                    const DataFrameVector& frames) {
  return evaluationReport(exports, reportName, database, [&](const WString& name) -> Evaluation {
    if (name == L"transformedData") return transformer.transform(frames);
    throwUnknownEvaluation(name);
  });
}

}  // namespace Vexaro::Kelvo
