#include "platform/vexarosdk/EstimatorSettings.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoVocabulary.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <initializer_list>
#include <string>

namespace Vexaro::Kelvo {
namespace {

namespace words = kelvo::keywordtables;

// The model language's spelling of a parameter name: a name that none of
// its parameter lists holds stops the build.
consteval const wchar_t* key(std::wstring_view name) {
  const kelvo::ModelKeywordList lists[] = {words::kNumberParameterNames, words::kTextParameterNames,
                                           words::kBooleanParameterNames,
                                           words::kListParameterNames};
  for (kelvo::ModelKeywordList list : lists) {
    for (; **list; ++list)
      if (std::wstring_view(*list) == name) return *list;
  }
  throw "not a parameter of the model language";
}

// The model language's spelling of a word of an enumerated parameter.
consteval const wchar_t* word(std::wstring_view parameter, std::wstring_view value) {
  for (const words::ParameterEnumeration& e : words::kParameterEnumerations) {
    if (std::wstring_view(e.parameter) != parameter) continue;
    for (kelvo::ModelKeywordList list = e.values; **list; ++list)
      if (std::wstring_view(*list) == value) return *list;
  }
  throw "not a word of the parameter";
}

// The value of a word that names an option the library does not build.
constexpr int kNotBuilt = -1;

struct WordRow {
  const wchar_t* key;
  const wchar_t* word;
  int value;
};

#define VEXARO_WORD(k, w, value) {key(k), word(k, w), value}

// The value of each word is the library's own for the setting it stands
// for (the enumerations of NeighbourSearch.h, NeuralNetwork.h,
// PriorProbabilities.h, DecisionTree.h, PrincipalComponents.h, Scaler.h,
// Partitioner.h, Clustering/Hierarchical.h and FeatureSelection.h).
constexpr WordRow kWordRows[] = {
    VEXARO_WORD(L"weightingScheme", L"equal", 0),
    VEXARO_WORD(L"weightingScheme", L"inverse_distance", 1),
    VEXARO_WORD(L"learningOrder", L"random", 0),
    VEXARO_WORD(L"learningOrder", L"original", 1),
    VEXARO_WORD(L"hiddenLayerActivation", L"linear", 0),
    VEXARO_WORD(L"hiddenLayerActivation", L"tanh", 1),
    VEXARO_WORD(L"hiddenLayerActivation", L"relu", 3),
    VEXARO_WORD(L"hiddenLayerActivation", L"logistic_sigmoid", 5),
    VEXARO_WORD(L"hiddenLayerActivation", L"softmax", 6),
    VEXARO_WORD(L"outputLayerActivation", L"linear", 0),
    VEXARO_WORD(L"outputLayerActivation", L"tanh", 1),
    VEXARO_WORD(L"outputLayerActivation", L"relu", 3),
    VEXARO_WORD(L"outputLayerActivation", L"logistic_sigmoid", 5),
    VEXARO_WORD(L"outputLayerActivation", L"softmax", 6),
    VEXARO_WORD(L"priorProbMethod", L"empirical", 0),
    VEXARO_WORD(L"priorProbMethod", L"uniform", 1),
    VEXARO_WORD(L"priorProbMethod", L"manual", 2),
    VEXARO_WORD(L"prunedTreeType", L"full_grown", 0),
    VEXARO_WORD(L"prunedTreeType", L"min_error", 1),
    VEXARO_WORD(L"prunedTreeType", L"best_pruned", 2),
    VEXARO_WORD(L"prunedTreeType", L"manual", 3),
    VEXARO_WORD(L"matrixMethod", L"covariance", 0),
    VEXARO_WORD(L"matrixMethod", L"correlation", 1),
    VEXARO_WORD(L"technique", L"standardization", 0),
    VEXARO_WORD(L"technique", L"normalization", 1),
    VEXARO_WORD(L"technique", L"unit_normalization", 2),
    VEXARO_WORD(L"technique", L"adjusted_normalization", 3),
    VEXARO_WORD(L"partitionMethod", L"random", 0),
    VEXARO_WORD(L"partitionMethod", L"sequential", 2),
    VEXARO_WORD(L"partitionMethod", L"manual", 3),
    VEXARO_WORD(L"linkage", L"single_linkage", 0),
    VEXARO_WORD(L"linkage", L"complete_linkage", 1),
    VEXARO_WORD(L"linkage", L"group_average", 2),
    VEXARO_WORD(L"linkage", L"ward", 3),
    VEXARO_WORD(L"linkage", L"centroid", kNotBuilt),
    VEXARO_WORD(L"linkage", L"median", kNotBuilt),
    VEXARO_WORD(L"linkage", L"mcquitty", kNotBuilt),
    VEXARO_WORD(L"dissimilarity", L"euclidean", 0),
    VEXARO_WORD(L"dissimilarity", L"jaccard", kNotBuilt),
    VEXARO_WORD(L"dissimilarity", L"matching", kNotBuilt),
    VEXARO_WORD(L"inputDataType", L"raw_data", 0),
    VEXARO_WORD(L"inputDataType", L"distance_matrix", kNotBuilt),
    VEXARO_WORD(L"metric", L"chi2", 0),
    VEXARO_WORD(L"metric", L"ftest", 1),
    VEXARO_WORD(L"metric", L"mutualinfo", 2),
    VEXARO_WORD(L"metric", L"cramersv", kNotBuilt),
    VEXARO_WORD(L"metric", L"fisher", kNotBuilt),
    VEXARO_WORD(L"metric", L"gainratio", kNotBuilt),
    VEXARO_WORD(L"metric", L"gini", kNotBuilt),
    VEXARO_WORD(L"metric", L"kendall", kNotBuilt),
    VEXARO_WORD(L"metric", L"pearson", kNotBuilt),
    VEXARO_WORD(L"metric", L"spearman", kNotBuilt),
    VEXARO_WORD(L"metric", L"welch", kNotBuilt),
    VEXARO_WORD(L"binningTypeFeatures", L"equal_interval", 0),
    VEXARO_WORD(L"binningTypeFeatures", L"equal_count", 1),
    VEXARO_WORD(L"binningTypeFeatures", L"none", kNotBuilt),
    VEXARO_WORD(L"binningTypeTarget", L"equal_interval", 0),
    VEXARO_WORD(L"binningTypeTarget", L"equal_count", 1),
    VEXARO_WORD(L"binningTypeTarget", L"none", kNotBuilt),
};

#undef VEXARO_WORD

// The keys an algorithm of a family takes.
struct AlgorithmRow {
  const WString* family;
  const WString* algorithm;
  std::initializer_list<const wchar_t*> keys;
};

#define VEXARO_PRIORS key(L"priorProbMethod"), key(L"priorProb")
#define VEXARO_TREE                                                                   \
  key(L"maxNumLevels"), key(L"maxNumLevelsTreeDiagram"), key(L"maxNumNodes"),         \
      key(L"maxNumSplits"), key(L"minNumRecordsInLeaves"), key(L"prunedTreeType"),    \
      key(L"prunedTreeNumDecisionNodes"), key(L"successClass"), key(L"successProbability")
#define VEXARO_KNN \
  key(L"numNeighbors"), key(L"includeTies"), key(L"stable"), key(L"weightingScheme"), key(L"weights")
#define VEXARO_NETWORK                                                                       \
  key(L"costFunction"), key(L"dataForErrorComputation"), key(L"errorTolerance"),             \
      key(L"hiddenLayerActivation"), key(L"outputLayerActivation"), key(L"learningOrder"),   \
      key(L"learningOrderSeed"), key(L"learningRate"), key(L"maxNumEpochsWithNoImprovement"), \
      key(L"maxTrainingTimeSeconds"), key(L"minRelativeErrorChange"),                        \
      key(L"minRelativeErrorChangeComparedToNullModel"), key(L"numEpochs"),                  \
      key(L"responseCorrection"), key(L"weightDecay"), key(L"weightInitSeed"),               \
      key(L"weightMomentum"), key(L"numNeurons"), key(L"categoricalFeaturesNames")
#define VEXARO_FOREST                                                                  \
  VEXARO_TREE, key(L"numWeakLearners"), key(L"numSelectedFeatures"), key(L"bootstrapSeed"), \
      key(L"featureSelectionSeed"), key(L"categoricalFeaturesNames")

const AlgorithmRow kAlgorithmRows[] = {
    {&ModelType::CLASSIFICATION, &ModelAlgorithm::NEAREST_NEIGHBORS, {VEXARO_KNN, VEXARO_PRIORS}},
    {&ModelType::REGRESSION, &ModelAlgorithm::NEAREST_NEIGHBORS, {VEXARO_KNN}},
    {&ModelType::CLASSIFICATION,
     &ModelAlgorithm::DECISION_TREE,
     {VEXARO_TREE, key(L"weights"), key(L"categoricalFeaturesNames"), VEXARO_PRIORS}},
    {&ModelType::REGRESSION,
     &ModelAlgorithm::DECISION_TREE,
     {VEXARO_TREE, key(L"weights"), key(L"categoricalFeaturesNames")}},
    {&ModelType::CLASSIFICATION,
     &ModelAlgorithm::DISCRIMINANT_ANALYSIS,
     {key(L"quadratic"), VEXARO_PRIORS}},
    {&ModelType::CLASSIFICATION,
     &ModelAlgorithm::LOGISTIC_REGRESSION,
     {key(L"maxNumIterations"), key(L"fitIntercept"), key(L"successClass"), key(L"weights"),
      key(L"categoricalFeaturesNames"), VEXARO_PRIORS}},
    {&ModelType::CLASSIFICATION,
     &ModelAlgorithm::NAIVE_BAYES,
     {key(L"smoothingAlpha"), key(L"laplaceSmoothing"), VEXARO_PRIORS}},
    {&ModelType::CLASSIFICATION, &ModelAlgorithm::NEURAL_NETWORK, {VEXARO_NETWORK, VEXARO_PRIORS}},
    {&ModelType::REGRESSION, &ModelAlgorithm::NEURAL_NETWORK, {VEXARO_NETWORK}},
    {&ModelType::CLASSIFICATION, &ModelAlgorithm::RANDOM_TREES, {VEXARO_FOREST, VEXARO_PRIORS}},
    {&ModelType::REGRESSION, &ModelAlgorithm::RANDOM_TREES, {VEXARO_FOREST}},
    {&ModelType::REGRESSION,
     &ModelAlgorithm::LINEAR_REGRESSION,
     {key(L"fitIntercept"), key(L"weights"), key(L"categoricalFeaturesNames")}},
    {&ModelType::CLUSTERING,
     &ModelAlgorithm::HIERARCHICAL,
     {key(L"numClusters"), key(L"linkage"), key(L"dissimilarity"), key(L"inputDataType")}},
    {&ModelType::CLUSTERING,
     &ModelAlgorithm::KMEANS,
     {key(L"numClusters"), key(L"maxIterations"), key(L"numStarts"), key(L"seed")}},
    {&ModelType::TRANSFORMATION,
     &ModelAlgorithm::PCA,
     {key(L"numPrincipalComponents"), key(L"matrixMethod")}},
    {&ModelType::TRANSFORMATION, &ModelAlgorithm::RESCALING, {key(L"technique")}},
    {&ModelType::TRANSFORMATION,
     &ModelAlgorithm::PARTITIONING,
     {key(L"partitionMethod"), key(L"ratios"), key(L"partitionVariable"), key(L"seed")}},
    {&ModelType::AFFINITY,
     &ModelAlgorithm::ASSOCIATION_RULES,
     {key(L"method"), key(L"minSupport"), key(L"minConfidence")}},
};

#undef VEXARO_PRIORS
#undef VEXARO_TREE
#undef VEXARO_KNN
#undef VEXARO_NETWORK
#undef VEXARO_FOREST

wchar_t foldedAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

bool equalFolded(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (foldedAscii(a[i]) != foldedAscii(b[i])) return false;
  return true;
}

std::string joinedQuoted(std::initializer_list<const wchar_t*> texts) {
  std::string joined;
  for (const wchar_t* text : texts) joined += (joined.empty() ? "" : ", ") + quoted(text);
  return joined;
}

bool isEnumerated(std::wstring_view setting) {
  for (const WordRow& row : kWordRows)
    if (row.key == setting) return true;
  return false;
}

const AlgorithmRow* rowOf(const WString& family, const WString& algorithm) {
  for (const AlgorithmRow& row : kAlgorithmRows)
    if (*row.family == family && *row.algorithm == algorithm) return &row;
  return nullptr;
}

}  // namespace

std::optional<int> settingWord(std::wstring_view setting, std::wstring_view text) {
  for (const WordRow& row : kWordRows) {
    if (row.key == setting && equalFolded(row.word, text) && row.value != kNotBuilt)
      return row.value;
  }
  return std::nullopt;
}

std::string settingWords(std::wstring_view setting) {
  std::string joined;
  for (const WordRow& row : kWordRows)
    if (row.key == setting && row.value != kNotBuilt)
      joined += (joined.empty() ? "" : ", ") + quoted(row.word);
  return joined;
}

void checkEstimatorSettings(const WString& family, const WString& algorithm,
                            const WString& parametersText) {
  const AlgorithmRow* row = rowOf(family, algorithm);
  if (!row || parametersText.empty()) return;
  const KelvoSettings settings(parametersText);
  const web::json::value& parameters = settings.parameters();
  if (!parameters.is_object()) return;
  const std::string estimator = quoted(algorithm);
  for (const auto& [name, value] : parameters.as_object()) {
    std::wstring setting;
    decodeUtf8(name, setting);
    bool taken = false;
    for (const wchar_t* known : row->keys) taken = taken || setting == known;
    if (!taken) {
      throwBadModelInput("The estimator " + estimator + " takes no setting " + quoted(setting) +
                         "; it takes " + joinedQuoted(row->keys) + ".");
    }
    if (!value.is_string() || !isEnumerated(setting)) continue;
    std::wstring text;
    decodeUtf8(value.as_string(), text);
    if (!settingWord(setting, text)) {
      throwBadModelInput("The estimator " + estimator + " does not build the word " +
                         quoted(text) + " of the setting " + quoted(setting) + "; it takes " +
                         settingWords(setting) + ".");
    }
  }
}

}  // namespace Vexaro::Kelvo
