/*
 * Turns a JSON or PMML document into a supervised model object. The JSON entry point parses the
 * content, lets modelOfDocument choose a builder by "algorithm", then checks the declared type
 * against the result and sets its names. The PMML entry point chooses by the kind of model element
 * and falls back to the regression reader. Ensembles send their members back through the same
 * entry points, and JSON documents that carry a "pmml" text cross over to the PMML readers. The
 * functions share no state, and a document that contradicts itself throws before a model is
 * returned.
 */
#include "platform/vexarosdk/Scoring/SupervisedModelReader.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/Bagging.h"
#include "platform/vexarosdk/Boosting.h"
#include "platform/vexarosdk/Classification/DiscriminantAnalysis.h"
#include "platform/vexarosdk/Classification/KNearestNeighbors.h"
#include "platform/vexarosdk/Classification/LogisticModel.h"
#include "platform/vexarosdk/Classification/NaiveBayes.h"
#include "platform/vexarosdk/Classification/ScoreTablesModel.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/MarginChainModel.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/DecisionTree.h"
#include "platform/vexarosdk/NetworkModel.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/Regression/KNearestNeighbors.h"
#include "platform/vexarosdk/Regression/LinearModel.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/SplitTreeModel.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Vexaro {
namespace {

using Kelvo::ModelAlgorithm;

// Both conditions are tested before the value is taken, so a missing "engine" and one that is not
// a string give the same error. The text is not interpreted here but handed to the model's
// constructor.
std::string engineText(const web::json::value& document) {
  if (!document.has_field("engine") || !document.at("engine").is_string()) {
    throwBadModelInput("The model document lacks a valid \"engine\".");
  }
  return document.at("engine").as_string();
}

std::vector<int> documentIndices(const web::json::value& document, const char* key,
                                 std::size_t below) {
  const std::vector<std::size_t> positions =
      documentPositions(documentNumbers(document, key), below, key);
  return std::vector<int>(positions.begin(), positions.end());
}

// The training rows of a nearest-neighbour document, one per target.
NumericRows neighbourTraining(const web::json::value& document, std::size_t cols,
                              std::size_t targets) {
  NumericRows training;
  training.values = documentNumbers(document, "training");
  training.cols = cols;
  // The values are one flat list, so the row count is derived from its length. With 2 columns, 6
  // values make 3 rows and need 3 targets; 7 values also divide to 3, but 3 * 2 is not 7, so they
  // throw. Zero columns yield zero rows instead of a division by zero, and throw as well.
  training.rows = cols ? training.values.size() / cols : 0;
  if (training.rows == 0 || training.rows * cols != training.values.size() ||
      targets != training.rows) {
    throwBadModelInput("The nearest-neighbour model document is inconsistent.");
  }
  return training;
}

// The search settings of a nearest-neighbour document; its "numNeighbors"
// must lie within the training rows.
KNearestNeighbors::SearchSettings neighbourSettings(const web::json::value& document,
                                                    const NumericRows& training) {
  const double k = documentNumber(document, "numNeighbors");
  // The neighbour count must be a whole number from 1 to the number of training rows: with 10
  // rows, 10 passes while 0, 11 and 2.5 throw.
  if (k < 1 || k > static_cast<double>(training.rows) || k != std::floor(k)) {
    throwBadModelInput("The nearest-neighbour model document is inconsistent.");
  }
  KNearestNeighbors::SearchSettings settings;
  // The whole document is serialized again and read as settings, so the search settings stand
  // beside the model's other fields and not in an object of their own.
  settings.read(KelvoSettings(serializedDocument(document)));
  return settings;
}

// The document's "rowWeights", none when it has none.
std::vector<double> documentRowWeights(const web::json::value& document) {
  return document.has_field("rowWeights") ? documentNumbers(document, "rowWeights")
                                          : std::vector<double>();
}

std::shared_ptr<Supervised::Modelable> naiveBayesOfDocument(const web::json::value& document,
                                                            StringVector colNames,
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
    // The counts lie class after class, each class holding one number per category. With 2 classes
    // and 3 categories the list must have 6 numbers, and class 1 takes positions 3 to 5. The
    // length check keeps the iterator ranges below inside the list.
    if (flat.size() != width * classes.size())
      throwBadModelInput("The naive Bayes model document's counts are inconsistent.");
    for (std::size_t c = 0; c < classes.size(); ++c) {
      counts.counts.emplace_back(flat.begin() + static_cast<std::ptrdiff_t>(c * width),
                                 flat.begin() + static_cast<std::ptrdiff_t>((c + 1) * width));
    }
    columns.push_back(std::move(counts));
  }
  std::vector<double> classCounts = documentNumbers(document, "classCounts");
  // The model takes both the raw class counts and their shares, so the shares are a copy that is
  // divided by the total: counts 30 and 10 become 0.75 and 0.25.
  std::vector<double> shares = classCounts;
  const double total = std::accumulate(classCounts.begin(), classCounts.end(), 0.0);
  for (double& share : shares) share /= total;
  return std::make_shared<Classification::NaiveBayes::Model>(
      Classification::classifierFactsOfDocument(document, shares), std::move(classCounts),
      std::move(columns), documentNumber(document, "smoothingAlpha"));
}

// Branches are tried in order and each match returns or throws. Linear and nearest-neighbour
// regression come before "classes" is read, so their documents need no such field; later branches
// get the class list, which is empty for a regression tree. A branch that tests for a missing
// field must stay ahead of the general branch for the same algorithm.
std::shared_ptr<Supervised::Modelable> modelOfDocument(const web::json::value& document) {
  const WString algorithm = documentText(document, "algorithm");
  StringVector colNames = documentTexts(document, "colNames");
  if (algorithm == ModelAlgorithm::LINEAR_REGRESSION) {
    std::vector<double> slopes = documentNumbers(document, "coefficients");
    if (slopes.size() != colNames.size())
      throwBadModelInput("The model's coefficients do not match its columns.");
    // A missing "intercept" makes a model without one, which the flag keeps distinct from an
    // intercept of 0. The intercept has its own field, so "coefficients" holds exactly one slope
    // per column.
    const bool hasIntercept = document.has_field("intercept");
    return std::make_shared<Regression::LinearModel::Model>(
        std::move(colNames), hasIntercept,
        hasIntercept ? documentNumber(document, "intercept") : 0.0, std::move(slopes));
  }
  if (algorithm == ModelAlgorithm::NEAREST_NEIGHBORS &&
      documentText(document, "type") == Kelvo::ModelType::REGRESSION) {
    std::vector<double> targets = documentNumbers(document, "targets");
    NumericRows training = neighbourTraining(document, colNames.size(), targets.size());
    // The moves in this call only bind references; the vectors are emptied when the model is
    // constructed, after all arguments are evaluated. neighbourSettings therefore still sees the
    // full training rows, whatever order the arguments are evaluated in.
    return std::make_shared<Regression::KNearestNeighbors::Model>(
        std::move(colNames), std::move(training), std::move(targets), documentRowWeights(document),
        neighbourSettings(document, training));
  }
  StringVector classes = documentTexts(document, "classes");
  if (algorithm == ModelAlgorithm::LOGISTIC_REGRESSION) {
    std::vector<double> coefficients = documentNumbers(document, "coefficients");
    // Here the intercept is part of "coefficients", so 3 columns need 4 numbers. The model is
    // binary and takes exactly two classes.
    if (classes.size() != 2 || coefficients.size() != colNames.size() + 1) {
      throwBadModelInput("The logistic model document does not match its columns.");
    }
    return std::make_shared<Classification::LogisticModel::Model>(
        std::move(colNames), std::move(classes), std::move(coefficients));
  }
  if (algorithm == ModelAlgorithm::NEAREST_NEIGHBORS) {
    ClassLabels labels;
    // The indices point into the class list, so its size has to be read before the list moves into
    // labels on the next statement.
    labels.indices = documentIndices(document, "labels", classes.size());
    labels.classes = std::move(classes);
    NumericRows training = neighbourTraining(document, colNames.size(), labels.indices.size());
    const KNearestNeighbors::SearchSettings settings = neighbourSettings(document, training);
    return std::make_shared<Classification::KNearestNeighbors::Model>(
        Classification::classifierFactsOfDocument(document, Classification::classShares(labels)),
        std::move(training), std::move(labels.indices), documentRowWeights(document), settings);
  }
  // Discriminant tables read from PMML keep that PMML as "pmml".
  if (algorithm == ModelAlgorithm::DISCRIMINANT_ANALYSIS && !document.has_field("means")) {
    PmmlRegression tables = readRegressionPmml(documentText(document, "pmml"));
    StringVector tableClasses;
    for (const PmmlRegressionTable& table : tables.tables)
      tableClasses.push_back(table.targetCategory);
    // Vectors are compared element by element, so order counts as well as content: tables for "a",
    // "b" do not fit a document listing "b", "a". The columns are compared with those of the first
    // table.
    if (tables.tables.front().colNames != colNames || tableClasses != classes)
      throwBadModelInput("The tables' PMML does not match its document's columns and classes.");
    return std::make_shared<Classification::ScoreTablesModel>(std::move(tables));
  }
  if (algorithm == ModelAlgorithm::DISCRIMINANT_ANALYSIS) {
    const std::size_t p = colNames.size();
    // Blocks are sized by the column count p: with 3 columns, a block of means has 3 numbers and a
    // block of covariances 9. No class shares are passed on here, unlike for naive Bayes and
    // nearest neighbours.
    std::vector<std::vector<double>> means = documentNumberBlocks(document, "means", p);
    std::vector<std::vector<double>> covariances =
        documentNumberBlocks(document, "covariances", p * p);
    return std::make_shared<Classification::DiscriminantAnalysis::Model>(
        Classification::classifierFactsOfDocument(document, {}), std::move(means),
        std::move(covariances));
  }
  if (algorithm == ModelAlgorithm::NAIVE_BAYES) {
    return naiveBayesOfDocument(document, std::move(colNames), std::move(classes));
  }
  // A forest votes as bagged trees do.
  if (algorithm == ModelAlgorithm::BAGGING || algorithm == ModelAlgorithm::RANDOM_TREES) {
    // The two ensembles differ only in the field that holds their members; from here on they are
    // built alike.
    const char* key = algorithm == ModelAlgorithm::BAGGING ? "learners" : "trees";
    if (!document.has_field(key) || !document.at(key).is_array()) {
      throwBadModelInput("The ensemble's model document lacks its learners.");
    }
    std::vector<std::shared_ptr<Supervised::Modelable>> learners;
    for (const web::json::value& learner : document.at(key).as_array()) {
      // Each member is turned back into text and read as a complete model document, so it goes
      // through the same type check as the outer one and may itself be an ensemble.
      learners.push_back(supervisedModelFromJSON(serializedDocument(learner)));
    }
    return std::make_shared<BaggedModel>(std::move(colNames), std::move(classes),
                                         std::move(learners));
  }
  // Boosted margins read from PMML keep that PMML as "pmml".
  if (algorithm == ModelAlgorithm::BOOSTING && !document.has_field("engine")) {
    std::shared_ptr<Supervised::Modelable> model =
        supervisedModelFromPMML(documentText(document, "pmml"));
    // The PMML reader can return other kinds of model too, so the cast accepts the result only
    // when it is a chain of margins. The field names must also equal "colNames", in the same
    // order.
    if (!dynamic_cast<const MarginChainModel*>(model.get()) ||
        readPmmlSummary(documentText(document, "pmml")).fieldNames != colNames)
      throwBadModelInput("The boosted model's PMML is no chain of margins over its columns.");
    return model;
  }
  if (algorithm == ModelAlgorithm::BOOSTING) {
    return std::make_shared<BoostedModel>(
        std::move(colNames), std::move(classes), engineText(document),
        static_cast<int>(documentNumber(document, "numWeakLearners")),
        document.has_field("binary") && document.at("binary").as_bool());
  }
  if (algorithm == ModelAlgorithm::DECISION_TREE) {
    // No classes means a regression tree. The kind has to be settled before the class list is
    // moved into the tree.
    const WString kind = classes.empty() ? L"regression" : L"classification";
    if (!document.has_field("tree")) throwBadModelInput("The tree model document lacks its tree.");
    return std::make_shared<SplitTreeModel>(
        treeOfDocument(document.at("tree"), kind, std::move(colNames), std::move(classes)));
  }
  // A network read from PMML keeps that PMML as its document's "pmml".
  if (algorithm == ModelAlgorithm::NEURAL_NETWORK && !document.has_field("engine")) {
    PmmlNeuralNetwork network = readNeuralNetworkPmml(documentText(document, "pmml"));
    // The network is built from its PMML alone, so its columns and classes are first compared with
    // the document's, order included; otherwise the names in the document would not describe the
    // model's inputs and outputs.
    if (network.colNames != colNames || network.classes != classes)
      throwBadModelInput("The network's PMML does not match its document's columns and classes.");
    return std::make_shared<PmmlNetworkModel>(std::move(network));
  }
  if (algorithm == ModelAlgorithm::NEURAL_NETWORK) {
    return std::make_shared<TrainedNetworkModel>(std::move(colNames), std::move(classes),
                                                 engineText(document));
  }
  // Each branch above returns or throws, so this is reached only when no branch takes the
  // algorithm.
  throwUnsupportedAlgorithm(algorithm);
}

// PMML holds the smoothed probabilities as counts: read without smoothing.
std::shared_ptr<Supervised::Modelable> naiveBayesOfPmml(PmmlNaiveBayes bayes) {
  std::vector<double> priors = bayes.classCounts;
  const double total = std::accumulate(priors.begin(), priors.end(), 0.0);
  // The negated test also stops a NaN total. It must come before the division, which would
  // otherwise produce priors that are not numbers.
  if (!(total > 0.0)) throwBadModelInput("The PMML naive Bayes model has no class counts.");
  for (double& prior : priors) prior /= total;
  std::vector<Classification::NaiveBayes::CategoryCounts> columns;
  for (std::size_t col = 0; col < bayes.colNames.size(); ++col) {
    Classification::NaiveBayes::CategoryCounts counts{bayes.categories[col], {}};
    // The PMML structure is indexed by column, category and class, while the model wants class and
    // then category, so the table is allocated in the model's shape and filled transposed:
    // pairCounts[col][2][0] goes to counts[0][2].
    counts.counts.assign(bayes.classes.size(), std::vector<double>(counts.categories.size(), 0.0));
    for (std::size_t category = 0; category < counts.categories.size(); ++category)
      for (std::size_t c = 0; c < bayes.classes.size(); ++c)
        counts.counts[c][category] = bayes.pairCounts[col][category][c];
    columns.push_back(std::move(counts));
  }
  auto model = std::make_shared<Classification::NaiveBayes::Model>(
      Classification::ClassifierFacts{bayes.colNames, L"", bayes.classes, std::move(priors)},
      std::move(bayes.classCounts), std::move(columns), 0.0);
  model->setModelName(bayes.modelName);
  return model;
}

std::shared_ptr<Supervised::Modelable> nearestNeighboursOfPmml(PmmlNearestNeighbors knn) {
  // Only the neighbour count and the weighting come from the PMML; the other search settings keep
  // their defaults. The empty vectors passed below mean that no row weights are given.
  KNearestNeighbors::SearchSettings settings;
  settings.numNeighbors = knn.k;
  settings.weighting = knn.weighted ? KNearestNeighbors::WeightingScheme::InverseDistance
                                    : KNearestNeighbors::WeightingScheme::Uniform;
  std::shared_ptr<Supervised::Modelable> model;
  if (knn.functionName == L"regression") {
    model = std::make_shared<Regression::KNearestNeighbors::Model>(
        knn.colNames, std::move(knn.training), std::move(knn.targets), std::vector<double>(),
        settings);
  } else {
    // classShares needs indices and classes together, so this holds copies; knn.labels itself is
    // moved into the model afterwards. Any function other than "regression" ends up here.
    ClassLabels labels{knn.classes, knn.labels};
    model = std::make_shared<Classification::KNearestNeighbors::Model>(
        Classification::ClassifierFacts{knn.colNames, L"", knn.classes,
                                        Classification::classShares(labels)},
        std::move(knn.training), std::move(knn.labels), std::vector<double>(), settings);
  }
  model->setModelName(knn.modelName);
  return model;
}

// The link of a margin chain as marginChainPmml writes it: the logistic of
// the one margin as the second class's probability, or the soft-max of a
// margin per class; any other link throws.
void checkMarginLink(const PmmlRegression& link, const StringVector& classes, std::size_t margins) {
  // Tells whether a table passes one margin through unchanged: the expected category, no
  // intercept, no products, and a single column with slope 1. For margin 2 that column must be
  // named "margin2". The numbers are compared exactly, with no tolerance.
  const auto holds = [&](const PmmlRegressionTable& table, const WString& category,
                         std::size_t margin) {
    return table.targetCategory == category && table.intercept == 0.0 && table.products.empty() &&
           table.colNames == StringVector{L"margin" + std::to_wstring(margin)} &&
           table.slopes == std::vector<double>{1.0};
  };
  bool linked = false;
  // One margin serves two classes: the first table carries margin 0 for classes[1], and the second
  // is the empty reference table of classes[0]. A margin of 2 then gives the second class about
  // 0.88 and the first 0.12.
  if (margins == 1 && classes.size() == 2) {
    linked = link.normalizationMethod == L"logit" && link.tables.size() == 2 &&
             holds(link.tables[0], classes[1], 0) && link.tables[1].targetCategory == classes[0] &&
             link.tables[1].colNames.empty() && link.tables[1].intercept == 0.0;
  } else if (margins == classes.size()) {
    linked = link.normalizationMethod == L"softmax" && link.tables.size() == margins;
    // The k-th table must carry the k-th margin for the k-th class. Testing linked first stops at
    // a mismatch and keeps the index in range, as linked is already false when the number of
    // tables is wrong.
    for (std::size_t k = 0; linked && k < margins; ++k)
      linked = holds(link.tables[k], classes[k], k);
  }
  // Other combinations, such as 2 margins for 3 classes, never set linked and end here. So does a
  // chain without classes, because a chain has at least one margin.
  if (!linked)
    throwBadModelInput("The PMML chain's link is not the margins' logistic or soft-max.");
}

// The segments read as models of their own; the parser's nesting limit
// bounds the recursion. Equal votes are bagging's, weighted ones boosting's.
std::shared_ptr<Supervised::Modelable> ensembleOfPmml(PmmlEnsemble ensemble) {
  // Equality marks the contradiction: classification without classes compares true with true, and
  // another function with classes compares false with false. Both throw.
  if ((ensemble.functionName == L"classification") == ensemble.classes.empty())
    throwBadModelInput("The PMML ensemble's classes do not match its function.");
  std::vector<std::shared_ptr<Supervised::Modelable>> learners;
  if (ensemble.chain) {
    // The last segment of a chain is the link and the ones before it are margins, so 4 segments
    // mean 3 margins and fewer than 2 leave none.
    if (ensemble.segments.size() < 2) throwBadModelInput("The PMML chain has no margins.");
    checkMarginLink(readRegressionPmml(ensemble.segments.back()), ensemble.classes,
                    ensemble.segments.size() - 1);
    // The link has been checked and is no learner, so it must go before the loop below reads the
    // remaining segments as models.
    ensemble.segments.pop_back();
  }
  for (const WString& segment : ensemble.segments)
    learners.push_back(supervisedModelFromPMML(segment));
  std::shared_ptr<Supervised::Modelable> model;
  if (ensemble.chain) {
    model = std::make_shared<MarginChainModel>(std::move(ensemble.colNames),
                                               std::move(ensemble.classes), std::move(learners));
  } else if (ensemble.weights.empty()) {
    model = std::make_shared<BaggedModel>(std::move(ensemble.colNames), std::move(ensemble.classes),
                                          std::move(learners));
  } else {
    // Weighted votes are the says of boosted learners; a weighted sum is a
    // boosted regression from 0 (its start one of its segments).
    for (std::size_t s = 0; s < learners.size(); ++s) {
      // Each learner must be of the ensemble's kind, a classifier exactly when there are classes.
      // Its weight must be finite and above zero; zero, negative, infinite and NaN weights all
      // throw.
      if (learners[s]->isClassifier() != !ensemble.classes.empty() ||
          !(ensemble.weights[s] > 0.0 && std::isfinite(ensemble.weights[s])))
        throwBadModelInput("The PMML ensemble's weighted segments do not match its function.");
    }
    model = std::make_shared<BoostedModel>(
        std::move(ensemble.colNames),
        BoostedEnsemble{ensemble.classes, std::move(learners), std::move(ensemble.weights), 0.0},
        L"");
  }
  model->setModelName(ensemble.modelName);
  return model;
}

}  // namespace

std::shared_ptr<Supervised::Modelable> supervisedModelFromJSON(const WString& content) {
  const web::json::value document = parsedModelDocument(content);
  std::shared_ptr<Supervised::Modelable> model = modelOfDocument(document);
  // The type can only be checked once the model is built, because several algorithms serve both
  // regression and classification, and the model itself tells which it became.
  const bool classifier = documentText(document, "type") == Kelvo::ModelType::CLASSIFICATION;
  if (model->isClassifier() != classifier)
    throwBadModelInput("The model document's type does not match its model.");
  // A JSON document carries both an object name and a model name. The PMML route sets only the
  // model name.
  model->setName(documentText(document, "name"));
  model->setModelName(documentText(document, "modelName"));
  return model;
}

std::shared_ptr<Supervised::Modelable> supervisedModelFromPMML(const WString& content) {
  const WString kind = pmmlModelKind(content);
  if (kind == L"TreeModel") {
    PmmlTree tree = readTreePmml(content);
    // The name is copied first because the tree is moved into the model on the next statement. The
    // network branch below does the same.
    const WString modelName = tree.modelName;
    auto model = std::make_shared<SplitTreeModel>(std::move(tree));
    model->setModelName(modelName);
    return model;
  }
  if (kind == L"NaiveBayesModel") return naiveBayesOfPmml(readNaiveBayesPmml(content));
  if (kind == L"NearestNeighborModel")
    return nearestNeighboursOfPmml(readNearestNeighborPmml(content));
  if (kind == L"MiningModel") return ensembleOfPmml(readEnsemblePmml(content));
  if (kind == L"NeuralNetwork") {
    PmmlNeuralNetwork network = readNeuralNetworkPmml(content);
    const WString modelName = network.modelName;
    auto model = std::make_shared<PmmlNetworkModel>(std::move(network));
    model->setModelName(modelName);
    return model;
  }
  // Any kind not matched above is handed to the regression reader.
  PmmlRegression regression = readRegressionPmml(content);
  const WString modelName = regression.modelName;
  std::shared_ptr<Supervised::Modelable> model;
  // Soft-max tables return before the test for products below, so that test does not apply to
  // them.
  if (regression.normalizationMethod == L"softmax") {
    model = std::make_shared<Classification::ScoreTablesModel>(std::move(regression));
    model->setModelName(modelName);
    return model;
  }
  PmmlRegressionTable& first = regression.tables.front();
  const bool products =
      std::any_of(regression.tables.begin(), regression.tables.end(),
                  [](const PmmlRegressionTable& table) { return !table.products.empty(); });
  if (products) {
    throwBadModelInput("The PMML linear or logistic regression holds products of predictors.");
  } else if (regression.functionName == L"regression" && regression.tables.size() == 1) {
    // The intercept flag is fixed to true here, while a JSON document may leave its intercept out.
    model = std::make_shared<Regression::LinearModel::Model>(
        std::move(first.colNames), true, first.intercept, std::move(first.slopes));
  } else if (regression.functionName == L"classification" &&
             regression.normalizationMethod == L"logit" && regression.tables.size() == 2 &&
             regression.tables[1].colNames.empty() && regression.tables[1].intercept == 0.0) {
    // The logistic model takes the intercept first and the slopes after it: intercept 0.5 with
    // slopes 2 and -1 gives 0.5, 2, -1. The empty second table is the reference, so its category
    // becomes the first class and the category of the table with the slopes the second.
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
  // On this path only parts of the first table were moved, so the regression's own name is still
  // intact.
  model->setModelName(regression.modelName);
  return model;
}

}  // namespace Vexaro
