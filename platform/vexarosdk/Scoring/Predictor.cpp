/*
 * Loads a fitted model into a scorer, predicts with it, and tests what kind of model a document
 * holds. Both loaders build the model and gather its column and target names first, then hand them
 * to load, which checks the kind and stores them. Prediction and reports reach the model through
 * loaded, which throws until a load has succeeded, so a load must come first. The Importable tests
 * share none of that state: they take a path or content, look up the declared type or function,
 * and turn an Exception into false.
 */
#include "platform/vexarosdk/Scoring/Predictor.h"

#include "platform/pellum/FileText.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/Scoring/SupervisedModelReader.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/UnsupportedAlgorithms.h"

namespace Vexaro {
namespace {

// The document itself when it starts like one, else the file it names.
WString documentSource(const WString& source, wchar_t opening) {
  // Leading blanks are skipped for the test only: with opening '{', a source of two spaces and
  // then '{' gives first = 2 and is returned whole, blanks included. An empty or blank source has
  // no first character and is treated as a path.
  const auto first = source.find_first_not_of(L" \t\r\n");
  if (first != WString::npos && source[first] == opening) return source;
  return Util::readFile(source);
}

// The model type of a JSON model document, or empty when it is none.
WString jsonModelType(const WString& source) {
  // Reading the file, parsing it and looking up "type" all sit inside the try, so an Exception
  // from any of them ends as an empty type. Other exception types pass through to the caller.
  try {
    return documentText(parsedModelDocument(documentSource(source, L'{')), "type");
  } catch (const Exception&) {
    return {};
  }
}

WString pmmlFunction(const WString& source) {
  try {
    return pmmlFunctionName(documentSource(source, L'<'));
  } catch (const Exception&) {
    return {};
  }
}

bool isTransformationFamily(const WString& type) {
  using Kelvo::ModelType;
  return type == ModelType::TRANSFORMATION || type == ModelType::FEATURE_SELECTION ||
         type == ModelType::TEXT_MINING || type == ModelType::BIG_DATA ||
         type == ModelType::AFFINITY;
}

}  // namespace

namespace Scoring {

// The kind is checked before any member changes, so a model of the wrong kind throws and leaves
// the one loaded earlier in place. modelLoaded runs last, when the new model and columns are
// already stored. A classifier's success class and probability are not reset by a load.
void SupervisedScorer::load(std::shared_ptr<Supervised::Modelable> model, StringVector colNames,
                            const WString& targetName) {
  if (model->isClassifier() != classifier_) {
    throwBadModelInput(classifier_ ? "The model document holds no classifier."
                                   : "The model document holds no regressor.");
  }
  model_ = std::move(model);
  colNames_ = std::move(colNames);
  modelLoaded(targetName);
}

// The content is parsed twice: once to build the model, once for the names the scorer keeps
// itself. A document without "targetName" gives an empty target name.
void SupervisedScorer::loadJSON(const WString& content) {
  std::shared_ptr<Supervised::Modelable> model = supervisedModelFromJSON(content);
  const web::json::value document = parsedModelDocument(content);
  load(std::move(model), documentTexts(document, "colNames"),
       document.has_field("targetName") ? documentText(document, "targetName") : WString());
}

void SupervisedScorer::loadPMML(const WString& content) {
  std::shared_ptr<Supervised::Modelable> model = supervisedModelFromPMML(content);
  PmmlSummary summary = readPmmlSummary(content);
  load(std::move(model), std::move(summary.fieldNames), summary.targetName);
}

const std::shared_ptr<Supervised::Modelable>& SupervisedScorer::loaded() const {
  if (!model_) throwBadModelInput("No model is loaded for scoring.");
  return model_;
}

DataFrameVector SupervisedScorer::toDataFrameVector() const {
  DataFrameVector frames;
  if (!model_) return frames;
  frames.push_back(featureFrame(colNames_));
  DataFrame coefficients = model_->coefficients();
  coefficients.setName(L"coefficients");
  frames.push_back(std::move(coefficients));
  return frames;
}

DataFrame SupervisedScorer::predict(const DataFrame& features) const {
  return loaded()->predict(features);
}

void SupervisedScorer::fromKelvoString(const WString& text) { readUnusedSettings(text); }

WString Predictor::kelvoReportPredictor(const Kelvo::ExportList& exports, const WString& reportName,
                                        Database::IDatabase* database, const DataFrame& X,
                                        const DataFrame& Y, const WString& simulationText) const {
  return Kelvo::Reporter::regression(exports, reportName, database, loaded(), X, Y, false,
                                     DataFrame(), simulationText);
}

DataFrame Classifier::posteriorProbability(const DataFrame& features) const {
  return loaded()->posteriorProbabilities(features);
}

// The call is qualified with SupervisedScorer because a plain predict would call this override
// again.
DataFrame Classifier::predict(const DataFrame& features) const {
  if (successClass_.empty()) return SupervisedScorer::predict(features);
  const DataFrame probabilities = posteriorProbability(features);
  const std::size_t success = probabilities.getColIndex(successClass_);
  // Choosing another class needs a second column; with one column the fallback index 1 below would
  // lie outside the frame.
  if (probabilities.getNumCols() < 2) throwBadModelInput("The model has a single class.");
  StringVector labels;
  for (std::size_t row = 0; row < probabilities.getNumRows(); ++row) {
    std::size_t chosen = success;
    if (probabilities(row, success).toDouble() < successProbability_) {
      // The search starts at the first column that is not the success class and moves only on a
      // strictly greater value, so the earliest column wins a tie. With probabilities 0.2, 0.45,
      // 0.35, success column 1 and threshold 0.5, it starts at 0 and ends at 2, although column 1
      // holds the largest value.
      chosen = success == 0 ? 1 : 0;
      for (std::size_t col = 0; col < probabilities.getNumCols(); ++col) {
        if (col != success &&
            probabilities(row, col).toDouble() > probabilities(row, chosen).toDouble())
          chosen = col;
      }
    }
    labels.push_back(probabilities.getColName(chosen));
  }
  DataFrame frame;
  frame.append(DataFrameColumn(L"predictions", std::move(labels)));
  return frame;
}

Classifier& Classifier::setSuccessProbability(double probability) {
  // Written as a negated range test so that NaN, which fails both comparisons, throws too.
  if (!(probability >= 0.0 && probability <= 1.0))
    throwBadModelInput("The success probability must lie within 0 and 1.");
  successProbability_ = probability;
  return *this;
}

WString Classifier::kelvoReportClassifier(const Kelvo::ExportList& exports,
                                          const WString& reportName, Database::IDatabase* database,
                                          const DataFrame& X, const DataFrame& Y,
                                          const WString& simulationText) const {
  return Kelvo::Reporter::classification(exports, reportName, database, loaded(), X, Y, false,
                                         DataFrame(), simulationText);
}

}  // namespace Scoring

DataFrame Scoring::featureFrame(const StringVector& names) {
  DataFrame frame;
  frame.append(DataFrameColumn(L"feature", names));
  frame.setName(L"features");
  return frame;
}

bool JSONModel::Importable::isClassifier(const WString& source) {
  return jsonModelType(source) == Kelvo::ModelType::CLASSIFICATION;
}
bool JSONModel::Importable::isRegressor(const WString& source) {
  return jsonModelType(source) == Kelvo::ModelType::REGRESSION;
}
bool JSONModel::Importable::isClusterizer(const WString& source) {
  return jsonModelType(source) == Kelvo::ModelType::CLUSTERING;
}
bool JSONModel::Importable::isTransformer(const WString& source) {
  return isTransformationFamily(jsonModelType(source));
}
bool JSONModel::Importable::isForecaster(const WString& source) {
  return jsonModelType(source) == Kelvo::ModelType::TIME_SERIES;
}

bool PMML::Importable::isClassifier(const WString& source) {
  return pmmlFunction(source) == L"classification";
}
bool PMML::Importable::isRegressor(const WString& source) {
  return pmmlFunction(source) == L"regression";
}
bool PMML::Importable::isClusterizer(const WString& source) {
  return pmmlFunction(source) == L"clustering";
}
bool PMML::Importable::isTransformer(const WString& source) {
  // Association rules are known by their function name; the other transformers need a look at the
  // document itself. That second step obtains the source again, outside pmmlFunction's own catch,
  // so it needs a try of its own. A path may therefore be read twice.
  if (pmmlFunction(source) == L"associationRules") return true;
  try {
    const WString document = documentSource(source, L'<');
    return isDiscretizationPmml(document) || isNormalizationPmml(document) ||
           isTextModelPmml(document);
  } catch (const Exception&) {
    return false;
  }
}
bool PMML::Importable::isForecaster(const WString& source) {
  return pmmlFunction(source) == L"timeSeries";
}

}  // namespace Vexaro
