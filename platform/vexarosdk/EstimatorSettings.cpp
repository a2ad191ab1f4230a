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

struct WordRow {
  const wchar_t* key;
  const wchar_t* word;
  int value;
};

#define VEXARO_WORD(k, w, value) \
  { key(k), word(k, w), value }

// The value of each word is the library's own for the setting it stands
// for (the enumerations of NeighbourSearch.h, NeuralNetwork.h,
// PriorProbabilities.h, DecisionTree.h, PrincipalComponents.h, Scaler.h,
// Partitioner.h, Clustering/Hierarchical.h, FeatureSelection.h,
// TextMining.h, BigData.h and Sampling.h). "parquet" is a word the big-data
// jobs refuse when they run (they read CSV and JSON files); the error
// computation over the training and validation rows together is not built.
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
    VEXARO_WORD(L"normType", L"l1", 0),
    VEXARO_WORD(L"normType", L"l2", 1),
    VEXARO_WORD(L"weightingSchemeTerm", L"raw_frequency", 0),
    VEXARO_WORD(L"weightingSchemeTerm", L"boolean", 1),
    VEXARO_WORD(L"weightingSchemeTerm", L"logarithmic", 2),
    VEXARO_WORD(L"weightingSchemeTerm", L"augnorm", 3),
    VEXARO_WORD(L"weightingSchemeDocument", L"binary", 0),
    VEXARO_WORD(L"weightingSchemeDocument", L"inverse", 1),
    VEXARO_WORD(L"weightingSchemeDocument", L"normal", 2),
    VEXARO_WORD(L"weightingSchemeDocument", L"gf_idf", 3),
    VEXARO_WORD(L"weightingSchemeDocument", L"entropy", 4),
    VEXARO_WORD(L"weightingSchemeDocument", L"prob_idf", 5),
    VEXARO_WORD(L"weightingSchemeNormalization", L"none", 0),
    VEXARO_WORD(L"weightingSchemeNormalization", L"cosine", 1),
    VEXARO_WORD(L"dataFormat", L"csv", 0),
    VEXARO_WORD(L"dataFormat", L"parquet", 1),
    VEXARO_WORD(L"samplingType", L"exact", 0),
    VEXARO_WORD(L"samplingType", L"approximate", 2),
    VEXARO_WORD(L"aggregationType", L"sum", 1),
    VEXARO_WORD(L"aggregationType", L"avg", 2),
    VEXARO_WORD(L"aggregationType", L"min", 3),
    VEXARO_WORD(L"aggregationType", L"max", 4),
    VEXARO_WORD(L"aggregationType", L"stddev", 5),
    VEXARO_WORD(L"dataForErrorComputation", L"only_train", 0),
    VEXARO_WORD(L"dataForErrorComputation", L"only_valid", 1),
    VEXARO_WORD(L"stratificationMethod", L"proportional", 0),
    VEXARO_WORD(L"stratificationMethod", L"equal_size", 1),
    VEXARO_WORD(L"partitionMethod", L"random", 0),
    VEXARO_WORD(L"partitionMethod", L"sequential", 2),
    VEXARO_WORD(L"partitionMethod", L"manual", 3),
    VEXARO_WORD(L"linkage", L"single_linkage", 0),
    VEXARO_WORD(L"linkage", L"complete_linkage", 1),
    VEXARO_WORD(L"linkage", L"group_average", 2),
    VEXARO_WORD(L"linkage", L"ward", 3),
    VEXARO_WORD(L"linkage", L"centroid", 4),
    VEXARO_WORD(L"linkage", L"median", 5),
    VEXARO_WORD(L"linkage", L"mcquitty", 6),
    VEXARO_WORD(L"dissimilarity", L"euclidean", 0),
    VEXARO_WORD(L"dissimilarity", L"jaccard", 1),
    VEXARO_WORD(L"dissimilarity", L"matching", 2),
    VEXARO_WORD(L"inputDataType", L"raw_data", 0),
    VEXARO_WORD(L"inputDataType", L"distance_matrix", 1),
    VEXARO_WORD(L"metric", L"chi2", 0),
    VEXARO_WORD(L"metric", L"ftest", 1),
    VEXARO_WORD(L"metric", L"mutualinfo", 2),
    VEXARO_WORD(L"metric", L"cramersv", 8),
    VEXARO_WORD(L"metric", L"fisher", 7),
    VEXARO_WORD(L"metric", L"gainratio", 9),
    VEXARO_WORD(L"metric", L"gini", 10),
    VEXARO_WORD(L"metric", L"kendall", 3),
    VEXARO_WORD(L"metric", L"pearson", 5),
    VEXARO_WORD(L"metric", L"spearman", 4),
    VEXARO_WORD(L"metric", L"welch", 6),
    VEXARO_WORD(L"binningTypeFeatures", L"equal_interval", 0),
    VEXARO_WORD(L"binningTypeFeatures", L"equal_count", 1),
    VEXARO_WORD(L"binningTypeFeatures", L"none", 2),
    VEXARO_WORD(L"binningTypeTarget", L"equal_interval", 0),
    VEXARO_WORD(L"binningTypeTarget", L"equal_count", 1),
    VEXARO_WORD(L"binningTypeTarget", L"none", 2),
};

#undef VEXARO_WORD

// The keys an algorithm of a family takes.
struct AlgorithmRow {
  const WString* family;
  const WString* algorithm;
  std::initializer_list<const wchar_t*> keys;
};

#define VEXARO_PRIORS key(L"priorProbMethod"), key(L"priorProb")
#define VEXARO_TREE                                                                \
  key(L"maxNumLevels"), key(L"maxNumLevelsTreeDiagram"), key(L"maxNumNodes"),      \
      key(L"maxNumSplits"), key(L"minNumRecordsInLeaves"), key(L"prunedTreeType"), \
      key(L"prunedTreeNumDecisionNodes"), key(L"successClass"), key(L"successProbability")
#define VEXARO_KNN                                                                    \
  key(L"numNeighbors"), key(L"includeTies"), key(L"stable"), key(L"weightingScheme"), \
      key(L"weights")
#define VEXARO_NETWORK                                                                        \
  key(L"costFunction"), key(L"dataForErrorComputation"), key(L"errorTolerance"),              \
      key(L"hiddenLayerActivation"), key(L"outputLayerActivation"), key(L"learningOrder"),    \
      key(L"learningOrderSeed"), key(L"learningRate"), key(L"maxNumEpochsWithNoImprovement"), \
      key(L"maxTrainingTimeSeconds"), key(L"minRelativeErrorChange"),                         \
      key(L"minRelativeErrorChangeComparedToNullModel"), key(L"numEpochs"),                   \
      key(L"responseCorrection"), key(L"weightDecay"), key(L"weightInitSeed"),                \
      key(L"weightMomentum"), key(L"numNeurons"), key(L"categoricalFeaturesNames")
#define VEXARO_HOLT_WINTERS                                                         \
  key(L"levelParam"), key(L"trendParam"), key(L"seasonalityParam"), key(L"period"), \
      key(L"optimize"), key(L"numForecasts")
#define VEXARO_WRAPPING                                                              \
  key(L"fIn"), key(L"fOut"), key(L"fitIntercept"), key(L"maxNumSubsetsExhaustive"),  \
      key(L"maxSubsetSize"), key(L"method"), key(L"numIterations"), key(L"weights"), \
      key(L"categoricalFeaturesNames")
#define VEXARO_SAMPLING                                                           \
  key(L"sampleSize"), key(L"sampleFraction"), key(L"withReplacement"), key(L"sortIndexes"), \
      key(L"seed")
#define VEXARO_FOREST                                                                       \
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
    {&ModelType::CLASSIFICATION,
     &ModelAlgorithm::BOOSTING,
     {key(L"numWeakLearners"), key(L"learningRate"), key(L"maxNumLevels"), key(L"seed"),
      key(L"weakLearner")}},
    {&ModelType::REGRESSION,
     &ModelAlgorithm::BOOSTING,
     {key(L"numWeakLearners"), key(L"learningRate"), key(L"maxNumLevels"), key(L"seed"),
      key(L"weakLearner")}},
    {&ModelType::CLASSIFICATION,
     &ModelAlgorithm::BAGGING,
     {key(L"numWeakLearners"), key(L"seed"), key(L"weakLearner")}},
    {&ModelType::REGRESSION,
     &ModelAlgorithm::BAGGING,
     {key(L"numWeakLearners"), key(L"seed"), key(L"weakLearner")}},
    {&ModelType::TIME_SERIES,
     &ModelAlgorithm::EXPONENTIAL,
     {key(L"levelParam"), key(L"optimize"), key(L"numForecasts")}},
    {&ModelType::TIME_SERIES,
     &ModelAlgorithm::DOUBLE_EXPONENTIAL,
     {key(L"levelParam"), key(L"trendParam"), key(L"optimize"), key(L"numForecasts")}},
    {&ModelType::TIME_SERIES,
     &ModelAlgorithm::MOVING_AVERAGE,
     {key(L"movingAverageOrder"), key(L"numForecasts")}},
    {&ModelType::TIME_SERIES, &ModelAlgorithm::ADD_HOLT_WINTERS, {VEXARO_HOLT_WINTERS}},
    {&ModelType::TIME_SERIES, &ModelAlgorithm::MUL_HOLT_WINTERS, {VEXARO_HOLT_WINTERS}},
    {&ModelType::TIME_SERIES,
     &ModelAlgorithm::NO_TREND_HOLT_WINTERS,
     {key(L"levelParam"), key(L"seasonalityParam"), key(L"period"), key(L"optimize"),
      key(L"numForecasts")}},
    {&ModelType::TIME_SERIES,
     &ModelAlgorithm::ARIMA,
     {key(L"autoRegressiveOrder"), key(L"difference"), key(L"movingAverageOrder"),
      key(L"seasonalAutoRegressiveOrder"), key(L"seasonalDifference"),
      key(L"seasonalMovingAverageOrder"), key(L"period"), key(L"maxNumIterations"),
      key(L"numForecasts")}},
    {&ModelType::CLUSTERING,
     &ModelAlgorithm::HIERARCHICAL,
     {key(L"numClusters"), key(L"linkage"), key(L"dissimilarity"), key(L"inputDataType")}},
    {&ModelType::CLUSTERING,
     &ModelAlgorithm::KMEANS,
     {key(L"numClusters"), key(L"maxIterations"), key(L"numStarts"), key(L"seed")}},
    {&ModelType::FEATURE_SELECTION,
     &ModelAlgorithm::FS_UNIVARIATE,
     {key(L"metric"), key(L"binningTypeFeatures"), key(L"binningTypeTarget"),
      key(L"numBinsFeatures"), key(L"numBinsTarget"), key(L"categoricalTarget"),
      key(L"categoricalFeaturesNames"), key(L"numTopFeatures"), key(L"usePvalueForSelection")}},
    {&ModelType::FEATURE_SELECTION, &ModelAlgorithm::FS_LINEAR, {VEXARO_WRAPPING}},
    {&ModelType::FEATURE_SELECTION, &ModelAlgorithm::FS_LOGISTIC, {VEXARO_WRAPPING}},
    {&ModelType::TEXT_MINING,
     &ModelAlgorithm::TF_IDF,
     {key(L"startPhrase"), key(L"endPhrase"), key(L"emailToken"), key(L"urlToken"),
      key(L"moneyToken"), key(L"numberToken"), key(L"maxDocumentFrequency"),
      key(L"minDocumentFrequency"), key(L"maxTermLength"), key(L"minStemmedTermLength"),
      key(L"maxVocabulary"), key(L"preprocessing"), key(L"stopwordsExtraTerms"),
      key(L"exclusionTerms"), key(L"exclusiveInclusionTerms"), key(L"weightingSchemeTerm"),
      key(L"weightingSchemeDocument"), key(L"weightingSchemeNormalization")}},
    {&ModelType::TEXT_MINING,
     &ModelAlgorithm::LSA,
     {key(L"maxNumConcepts"), key(L"minPercentExplained")}},
    {&ModelType::TRANSFORMATION,
     &ModelAlgorithm::PCA,
     {key(L"numPrincipalComponents"), key(L"matrixMethod")}},
    {&ModelType::TRANSFORMATION,
     &ModelAlgorithm::RESCALING,
     {key(L"technique"), key(L"normType")}},
    {&ModelType::TRANSFORMATION,
     &ModelAlgorithm::PARTITIONING,
     {key(L"partitionMethod"), key(L"ratios"), key(L"partitionVariable"), key(L"seed")}},
    {&ModelType::TRANSFORMATION, &ModelAlgorithm::SAMPLING, {VEXARO_SAMPLING}},
    {&ModelType::TRANSFORMATION,
     &ModelAlgorithm::STRATIFIED_SAMPLING,
     {VEXARO_SAMPLING, key(L"stratificationMethod"), key(L"stratumSampleSize")}},
    {&ModelType::TRANSFORMATION,
     &ModelAlgorithm::OVERSAMPLE_PARTITIONING,
     {key(L"successClass"), key(L"successRatioInTraining"), key(L"testRatioFromValidation"),
      key(L"seed")}},
    {&ModelType::AFFINITY,
     &ModelAlgorithm::ASSOCIATION_RULES,
     {key(L"method"), key(L"minSupport"), key(L"minConfidence")}},
};

#undef VEXARO_PRIORS
#undef VEXARO_TREE
#undef VEXARO_KNN
#undef VEXARO_NETWORK
#undef VEXARO_FOREST
#undef VEXARO_HOLT_WINTERS
#undef VEXARO_WRAPPING
#undef VEXARO_SAMPLING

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
    if (row.key == setting && equalFolded(row.word, text)) return row.value;
  }
  return std::nullopt;
}

std::string settingWords(std::wstring_view setting) {
  std::string joined;
  for (const WordRow& row : kWordRows)
    if (row.key == setting) joined += (joined.empty() ? "" : ", ") + quoted(row.word);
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
      throwBadModelInput("The setting " + quoted(setting) + " of the estimator " + estimator +
                         " takes " + settingWords(setting) + ", not " + quoted(text) + ".");
    }
  }
}

}  // namespace Vexaro::Kelvo
