#include "platform/vexarosdk/Scoring/SupervisedModelReader.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/Bagging.h"
#include "platform/vexarosdk/Boosting.h"
#include "platform/vexarosdk/Classification/DiscriminantAnalysis.h"
#include "platform/vexarosdk/Classification/KNearestNeighbors.h"
#include "platform/vexarosdk/Classification/LogisticModel.h"
#include "platform/vexarosdk/Classification/NaiveBayes.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/DecisionTree.h"
#include "platform/vexarosdk/OpenCvLearners.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/Regression/KNearestNeighbors.h"
#include "platform/vexarosdk/Regression/LinearModel.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/SplitTreeModel.h"

#include <cmath>
#include <numeric>

namespace Vexaro {
namespace {

using Kelvo::ModelAlgorithm;

std::string engineText(const web::json::value& document) {
  if (!document.has_field("engine") || !document.at("engine").is_string()) {
    throwBadModelInput("The model document lacks a valid \"engine\".");
  }
  return document.at("engine").as_string();
}

std::vector<int> documentIndices(const web::json::value& document, const char* key, std::size_t below) {
  std::vector<int> indices;
  for (double value : documentNumbers(document, key)) {
    if (value != std::floor(value) || value < 0 || value >= static_cast<double>(below)) {
      throwBadModelInput(std::string("The model document's \"") + key + "\" are no class indices.");
    }
    indices.push_back(static_cast<int>(value));
  }
  return indices;
}

// The training rows of a nearest-neighbour document, one per target.
NumericRows neighbourTraining(const web::json::value& document, std::size_t cols, std::size_t targets) {
  NumericRows training;
  training.values = documentNumbers(document, "training");
  training.cols = cols;
  training.rows = cols ? training.values.size() / cols : 0;
  if (training.rows == 0 || training.rows * cols != training.values.size() || targets != training.rows) {
    throwBadModelInput("The nearest-neighbour model document is inconsistent.");
  }
  return training;
}

int neighbourCount(const web::json::value& document, const NumericRows& training) {
  const double k = documentNumber(document, "numNeighbors");
  if (k < 1 || k > static_cast<double>(training.rows) || k != std::floor(k)) {
    throwBadModelInput("The nearest-neighbour model document is inconsistent.");
  }
  return static_cast<int>(k);
}

std::shared_ptr<Supervised::Modelable> naiveBayesOfDocument(const web::json::value& document, StringVector colNames,
                                                            StringVector classes) {
  if (!document.has_field("columns") || !document.at("columns").is_array() ||
      document.at("columns").size() != colNames.size()) {
    throwBadModelInput("The naive Bayes model document lacks a column for each of its columns.");
  }
  std::vector<Classification::NaiveBayes::CategoryCounts> columns;
  for (const web::json::value& column : document.at("columns").as_array()) {
    Classification::NaiveBayes::CategoryCounts counts{documentTexts(column, "categories"), {}};
    const std::vector<double> flat = documentNumbers(column, "counts");
    const std::size_t width = counts.categories.size();
    if (flat.size() != width * classes.size()) throwBadModelInput("The naive Bayes model document's counts are inconsistent.");
    for (std::size_t c = 0; c < classes.size(); ++c) {
      counts.counts.emplace_back(flat.begin() + static_cast<std::ptrdiff_t>(c * width),
                                 flat.begin() + static_cast<std::ptrdiff_t>((c + 1) * width));
    }
    columns.push_back(std::move(counts));
  }
  std::vector<double> classCounts = documentNumbers(document, "classCounts");
  std::vector<double> shares = classCounts;
  const double total = std::accumulate(classCounts.begin(), classCounts.end(), 0.0);
  for (double& share : shares) share /= total;
  return std::make_shared<Classification::NaiveBayes::Model>(Classification::classifierFactsOfDocument(document, shares),
                                                             std::move(classCounts), std::move(columns),
                                                             documentNumber(document, "smoothingAlpha"));
}

std::shared_ptr<Supervised::Modelable> modelOfDocument(const web::json::value& document) {
  const WString algorithm = documentText(document, "algorithm");
  StringVector colNames = documentTexts(document, "colNames");
  if (algorithm == ModelAlgorithm::LINEAR_REGRESSION) {
    std::vector<double> slopes = documentNumbers(document, "coefficients");
    if (slopes.size() != colNames.size()) throwBadModelInput("The model's coefficients do not match its columns.");
    const bool hasIntercept = document.has_field("intercept");
    return std::make_shared<Regression::LinearModel::Model>(
        std::move(colNames), hasIntercept, hasIntercept ? documentNumber(document, "intercept") : 0.0, std::move(slopes));
  }
  if (algorithm == ModelAlgorithm::NEAREST_NEIGHBORS && documentText(document, "type") == Kelvo::ModelType::REGRESSION) {
    std::vector<double> targets = documentNumbers(document, "targets");
    NumericRows training = neighbourTraining(document, colNames.size(), targets.size());
    const int k = neighbourCount(document, training);
    return std::make_shared<Regression::KNearestNeighbors::Model>(std::move(colNames), std::move(training),
                                                                  std::move(targets), k);
  }
  StringVector classes = documentTexts(document, "classes");
  if (algorithm == ModelAlgorithm::LOGISTIC_REGRESSION) {
    std::vector<double> coefficients = documentNumbers(document, "coefficients");
    if (classes.size() != 2 || coefficients.size() != colNames.size() + 1) {
      throwBadModelInput("The logistic model document does not match its columns.");
    }
    return std::make_shared<Classification::LogisticModel::Model>(std::move(colNames), std::move(classes),
                                                                  std::move(coefficients));
  }
  if (algorithm == ModelAlgorithm::NEAREST_NEIGHBORS) {
    ClassLabels labels;
    labels.indices = documentIndices(document, "labels", classes.size());
    labels.classes = std::move(classes);
    NumericRows training = neighbourTraining(document, colNames.size(), labels.indices.size());
    Classification::KNearestNeighbors::SearchSettings settings;
    settings.read(KelvoSettings(serializedDocument(document)));
    settings.numNeighbors = neighbourCount(document, training);
    std::vector<double> rowWeights;
    if (document.has_field("rowWeights")) rowWeights = documentNumbers(document, "rowWeights");
    return std::make_shared<Classification::KNearestNeighbors::Model>(
        Classification::classifierFactsOfDocument(document, Classification::classShares(labels)), std::move(training),
        std::move(labels.indices), std::move(rowWeights), settings);
  }
  if (algorithm == ModelAlgorithm::DISCRIMINANT_ANALYSIS) {
    const std::size_t p = colNames.size();
    std::vector<std::vector<double>> means = documentNumberBlocks(document, "means", p);
    std::vector<std::vector<double>> covariances =
        documentNumberBlocks(document, "covariances", p * p);
    return std::make_shared<Classification::DiscriminantAnalysis::Model>(
        Classification::classifierFactsOfDocument(document, {}), std::move(means), std::move(covariances));
  }
  if (algorithm == ModelAlgorithm::NAIVE_BAYES) {
    return naiveBayesOfDocument(document, std::move(colNames), std::move(classes));
  }
  // A forest votes as bagged trees do.
  if (algorithm == ModelAlgorithm::BAGGING || algorithm == ModelAlgorithm::RANDOM_TREES) {
    const char* key = algorithm == ModelAlgorithm::BAGGING ? "learners" : "trees";
    if (!document.has_field(key) || !document.at(key).is_array()) {
      throwBadModelInput("The ensemble's model document lacks its learners.");
    }
    std::vector<std::shared_ptr<Supervised::Modelable>> learners;
    for (const web::json::value& learner : document.at(key).as_array()) {
      learners.push_back(supervisedModelFromJSON(serializedDocument(learner)));
    }
    return std::make_shared<BaggedModel>(std::move(colNames), std::move(classes),
                                         std::move(learners));
  }
  if (algorithm == ModelAlgorithm::BOOSTING) {
    return std::make_shared<BoostedModel>(std::move(colNames), std::move(classes), engineText(document),
                                          static_cast<int>(documentNumber(document, "numWeakLearners")),
                                          document.has_field("binary") && document.at("binary").as_bool());
  }
  if (algorithm == ModelAlgorithm::DECISION_TREE) {
    const WString kind = classes.empty() ? L"regression" : L"classification";
    if (!document.has_field("tree")) throwBadModelInput("The tree model document lacks its tree.");
    return std::make_shared<SplitTreeModel>(
        treeOfDocument(document.at("tree"), kind, std::move(colNames), std::move(classes)));
  }
  const std::pair<const WString*, OpenCvLearner> learners[] = {
      {&ModelAlgorithm::NEURAL_NETWORK, OpenCvLearner::NeuralNetwork},
  };
  for (const auto& [word, learner] : learners) {
    if (algorithm == *word) {
      return std::make_shared<OpenCvModel>(learner, std::move(colNames), std::move(classes), engineText(document));
    }
  }
  throwUnsupportedAlgorithm(algorithm);
}

}  // namespace

std::shared_ptr<Supervised::Modelable> supervisedModelFromJSON(const WString& content) {
  const web::json::value document = parsedModelDocument(content);
  std::shared_ptr<Supervised::Modelable> model = modelOfDocument(document);
  const bool classifier = documentText(document, "type") == Kelvo::ModelType::CLASSIFICATION;
  if (model->isClassifier() != classifier) throwBadModelInput("The model document's type does not match its model.");
  model->setName(documentText(document, "name"));
  model->setModelName(documentText(document, "modelName"));
  return model;
}

std::shared_ptr<Supervised::Modelable> supervisedModelFromPMML(const WString& content) {
  if (pmmlModelKind(content) == L"TreeModel") {
    PmmlTree tree = readTreePmml(content);
    const WString modelName = tree.modelName;
    auto model = std::make_shared<SplitTreeModel>(std::move(tree));
    model->setModelName(modelName);
    return model;
  }
  PmmlRegression regression = readRegressionPmml(content);
  PmmlRegressionTable& first = regression.tables.front();
  std::shared_ptr<Supervised::Modelable> model;
  if (regression.functionName == L"regression" && regression.tables.size() == 1) {
    model = std::make_shared<Regression::LinearModel::Model>(
        std::move(first.colNames), true, first.intercept, std::move(first.slopes));
  } else if (regression.functionName == L"classification" &&
             regression.normalizationMethod == L"logit" && regression.tables.size() == 2 &&
             regression.tables[1].colNames.empty() && regression.tables[1].intercept == 0.0) {
    std::vector<double> coefficients{first.intercept};
    coefficients.insert(coefficients.end(), first.slopes.begin(), first.slopes.end());
    model = std::make_shared<Classification::LogisticModel::Model>(
        std::move(first.colNames),
        StringVector{regression.tables[1].targetCategory, first.targetCategory},
        std::move(coefficients));
  } else {
    throwBadModelInput(
        "The PMML document holds neither a linear nor a binary logistic regression.");
  }
  model->setModelName(regression.modelName);
  return model;
}

}  // namespace Vexaro
