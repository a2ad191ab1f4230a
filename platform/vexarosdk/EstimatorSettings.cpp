/*
 * Checks the parameters written for an estimator against two fixed tables: which settings each
 * family and algorithm takes, and which words an enumerated setting knows, with the number behind
 * each. The tables are built from the model language's own vocabulary at compile time, so a
 * misspelt entry cannot build. checkEstimatorSettings finds the estimator's row, then tests each
 * setting's name and, where the setting is enumerated, its word; settingWord and settingWords
 * serve the same word table to other callers. The tables are constant and the functions keep no
 * state between calls.
 */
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
consteval const wchar_t* parameterKey(std::wstring_view name) {
  // Parameter names are spread over one vocabulary list per kind of value, and the lists are
  // searched in turn. A name from a further kind of list will not build until that list is added
  // here.
  const kelvo::ModelKeywordList lists[] = {words::kNumberParameterNames, words::kTextParameterNames,
                                           words::kBooleanParameterNames,
                                           words::kListParameterNames};
  for (kelvo::ModelKeywordList list : lists) {
    // A list ends with an empty string, so the loop stops when the first character of the current
    // string is zero. The pointer that moves is a copy, and the answer points into the vocabulary
    // rather than at the caller's literal.
    for (; **list; ++list)
      if (std::wstring_view(*list) == name) return *list;
  }
  // Reaching a throw while a consteval call is evaluated leaves no constant result, so the
  // compiler rejects the call. Nothing is thrown at run time.
  throw "not a parameter of the model language";
}

// The model language's spelling of a word of an enumerated parameter.
consteval const wchar_t* parameterWord(std::wstring_view parameter, std::wstring_view value) {
  // The search goes on after an enumeration of the right parameter that lacks the word, so a
  // parameter listed more than once has the words of all its enumerations.
  for (const words::ParameterEnumeration& e : words::kParameterEnumerations) {
    if (std::wstring_view(e.parameter) != parameter) continue;
    for (kelvo::ModelKeywordList list = e.values; **list; ++list)
      if (std::wstring_view(*list) == value) return *list;
  }
  // Also reached when no enumeration has the parameter at all, so a word row cannot be written for
  // a parameter that the vocabulary does not enumerate.
  throw "not a word of the parameter";
}

// One accepted word of one setting. A setting counts as enumerated as soon as it has a row, and
// from then on checkEstimatorSettings refuses a text that matches none of its rows. A word new to
// the vocabulary therefore needs a row here too before it is accepted.
struct WordRow {
  // Matched exactly, including case.
  const wchar_t* key;
  // Matched without regard to ASCII case, but shown in messages as it is spelt here.
  const wchar_t* word;
  // Not a position in the list: the numbers may have gaps or start above 0, as relu is 3 after
  // tanh at 1 and aggregationType begins with sum at 1. They are also not unique within a key,
  // since accuracy and r2 of bestLearnerMetric are both 0. Changing one changes what settingWord
  // answers for existing texts.
  int value;
};

// Builds a row from a key and a word that are both looked up in the vocabulary. The word is looked
// up under its own key, so L"manual" builds for prunedTreeType only because that parameter lists
// it, whatever other parameters do.
#define VEXARO_WORD(k, w, value) \
  { parameterKey(k), parameterWord(k, w), value }

// The value of each word is the library's own for the setting it stands
// for (the enumerations of NeighbourSearch.h, NeuralNetwork.h,
// PriorProbabilities.h, DecisionTree.h, PrincipalComponents.h, Scaler.h,
// FindBestModel.h (the metrics of classification and of regression),
// Partitioner.h, Clustering/Hierarchical.h, FeatureSelection.h,
// TextMining.h, BigData.h and Sampling.h). "parquet" is a word the big-data
// jobs refuse when they run (they read CSV and JSON files).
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
    VEXARO_WORD(L"bestLearnerMetric", L"accuracy", 0),
    VEXARO_WORD(L"bestLearnerMetric", L"specificity", 2),
    VEXARO_WORD(L"bestLearnerMetric", L"sensitivity", 3),
    VEXARO_WORD(L"bestLearnerMetric", L"precision", 4),
    VEXARO_WORD(L"bestLearnerMetric", L"f1", 5),
    VEXARO_WORD(L"bestLearnerMetric", L"r2", 0),
    VEXARO_WORD(L"bestLearnerMetric", L"rmse", 1),
    VEXARO_WORD(L"bestLearnerMetric", L"mad", 2),
    VEXARO_WORD(L"bestLearnerMetric", L"sse", 3),
    VEXARO_WORD(L"bestLearnerMetric", L"mse", 4),
    VEXARO_WORD(L"dataForErrorComputation", L"only_train", 0),
    VEXARO_WORD(L"dataForErrorComputation", L"only_valid", 1),
    VEXARO_WORD(L"dataForErrorComputation", L"train_and_valid", 2),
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
  // Addresses of the shared name constants, not copies: the strings are read only when rowOf
  // compares them, so building the table does not depend on their being constructed first.
  const WString* family;
  // Not enough to find a row by itself, because classification and regression share names such as
  // DECISION_TREE and take different keys under them.
  const WString* algorithm;
  // An initializer_list does not own its elements. The arrays behind these lists last as long as
  // the table because each row is initialized in place with braces; a row assembled from a
  // temporary list elsewhere would be left pointing at a dead array. The order of the keys is the
  // order in which a message names them.
  std::initializer_list<const wchar_t*> keys;
};

// This and the macros below expand to bare keys separated by commas, with no braces and no comma
// at the end, so that a row can join several groups and single keys in one list. Only
// classification rows add this group.
#define VEXARO_PRIORS parameterKey(L"priorProbMethod"), parameterKey(L"priorProb")
// The nine keys shared by single trees and random trees of both families, which is why a
// regression tree also takes successClass and successProbability. Weights are left out because the
// single trees list them and the random trees do not. Boosting takes maxNumLevels alone and so
// does not use the group.
#define VEXARO_TREE                                                               \
  parameterKey(L"maxNumLevels"), parameterKey(L"maxNumLevelsTreeDiagram"),        \
      parameterKey(L"maxNumNodes"), parameterKey(L"maxNumSplits"),                \
      parameterKey(L"minNumRecordsInLeaves"), parameterKey(L"prunedTreeType"),    \
      parameterKey(L"prunedTreeNumDecisionNodes"), parameterKey(L"successClass"), \
      parameterKey(L"successProbability")
// Holds weights already, so the classification row adds the priors and nothing else.
#define VEXARO_KNN                                                                      \
  parameterKey(L"numNeighbors"), parameterKey(L"includeTies"), parameterKey(L"stable"), \
      parameterKey(L"weightingScheme"), parameterKey(L"weights")
// Holds categoricalFeaturesNames already, unlike the tree group, whose rows add that key
// themselves. A key put here reaches the classification and the regression network together.
#define VEXARO_NETWORK                                                                         \
  parameterKey(L"costFunction"), parameterKey(L"dataForErrorComputation"),                     \
      parameterKey(L"errorTolerance"), parameterKey(L"hiddenLayerActivation"),                 \
      parameterKey(L"outputLayerActivation"), parameterKey(L"learningOrder"),                  \
      parameterKey(L"learningOrderSeed"), parameterKey(L"learningRate"),                       \
      parameterKey(L"maxNumEpochsWithNoImprovement"), parameterKey(L"maxTrainingTimeSeconds"), \
      parameterKey(L"minRelativeErrorChange"),                                                 \
      parameterKey(L"minRelativeErrorChangeComparedToNullModel"), parameterKey(L"numEpochs"),  \
      parameterKey(L"responseCorrection"), parameterKey(L"weightDecay"),                       \
      parameterKey(L"weightInitSeed"), parameterKey(L"weightMomentum"),                        \
      parameterKey(L"numNeurons"), parameterKey(L"numHiddenLayers"),                           \
      parameterKey(L"categoricalFeaturesNames")
// For the additive and multiplicative forms. The form without trend writes out its own keys, since
// it must refuse trendParam; a key added here has to be added there by hand if it applies to both.
#define VEXARO_HOLT_WINTERS                                                                    \
  parameterKey(L"levelParam"), parameterKey(L"trendParam"), parameterKey(L"seasonalityParam"), \
      parameterKey(L"period"), parameterKey(L"optimize"), parameterKey(L"numForecasts")
// Shared by the linear and the logistic feature selection, so both accept the same keys whichever
// method is chosen; whether a key suits the method is not tested here.
#define VEXARO_WRAPPING                                                                  \
  parameterKey(L"fIn"), parameterKey(L"fOut"), parameterKey(L"fitIntercept"),            \
      parameterKey(L"maxNumSubsetsExhaustive"), parameterKey(L"maxSubsetSize"),          \
      parameterKey(L"method"), parameterKey(L"numIterations"), parameterKey(L"weights"), \
      parameterKey(L"categoricalFeaturesNames")
// For plain and stratified sampling. Big-data sampling lists its own keys, because it takes no
// sortIndexes but adds samplingType and trackRowID.
#define VEXARO_SAMPLING                                                                           \
  parameterKey(L"sampleSize"), parameterKey(L"sampleFraction"), parameterKey(L"withReplacement"), \
      parameterKey(L"sortIndexes"), parameterKey(L"seed")
// The keys common to both big-data jobs; what a job samples or aggregates by is added in its own
// row.
#define VEXARO_BIG_DATA_JOB                                                                \
  parameterKey(L"fileLocation"), parameterKey(L"dataFormat"), parameterKey(L"delimiter"),  \
      parameterKey(L"headerExists"), parameterKey(L"sparkServer"), parameterKey(L"awsS3"), \
      parameterKey(L"async"), parameterKey(L"jobID"), parameterKey(L"selectedVariables")
// Contains VEXARO_TREE, which is expanded where this macro is used and not where it is defined.
// The tree macro must therefore stay defined until the end of the table, and the #undef lines come
// after it.
#define VEXARO_FOREST                                                                  \
  VEXARO_TREE, parameterKey(L"numWeakLearners"), parameterKey(L"numSelectedFeatures"), \
      parameterKey(L"bootstrapSeed"), parameterKey(L"featureSelectionSeed"),           \
      parameterKey(L"categoricalFeaturesNames")

// One row for each pair of family and algorithm; rowOf answers the first match, so a second row
// for a pair would never be read. An empty list is not the same as no row: with {}, as for
// ONE_HOT_ENCODING, every setting is refused, while a pair without a row is not checked at all. A
// new setting of an estimator must be added to its row, or texts that use it are refused.
const AlgorithmRow kAlgorithmRows[] = {
    {&ModelType::CLASSIFICATION, &ModelAlgorithm::NEAREST_NEIGHBORS, {VEXARO_KNN, VEXARO_PRIORS}},
    {&ModelType::REGRESSION, &ModelAlgorithm::NEAREST_NEIGHBORS, {VEXARO_KNN}},
    {&ModelType::CLASSIFICATION,
     &ModelAlgorithm::DECISION_TREE,
     {VEXARO_TREE, parameterKey(L"weights"), parameterKey(L"categoricalFeaturesNames"),
      VEXARO_PRIORS}},
    {&ModelType::REGRESSION,
     &ModelAlgorithm::DECISION_TREE,
     {VEXARO_TREE, parameterKey(L"weights"), parameterKey(L"categoricalFeaturesNames")}},
    {&ModelType::CLASSIFICATION,
     &ModelAlgorithm::DISCRIMINANT_ANALYSIS,
     {parameterKey(L"quadratic"), VEXARO_PRIORS}},
    {&ModelType::CLASSIFICATION,
     &ModelAlgorithm::LOGISTIC_REGRESSION,
     {parameterKey(L"maxNumIterations"), parameterKey(L"fitIntercept"),
      parameterKey(L"successClass"), parameterKey(L"weights"),
      parameterKey(L"categoricalFeaturesNames"), VEXARO_PRIORS}},
    {&ModelType::CLASSIFICATION,
     &ModelAlgorithm::NAIVE_BAYES,
     {parameterKey(L"smoothingAlpha"), parameterKey(L"laplaceSmoothing"), VEXARO_PRIORS}},
    {&ModelType::CLASSIFICATION, &ModelAlgorithm::NEURAL_NETWORK, {VEXARO_NETWORK, VEXARO_PRIORS}},
    {&ModelType::REGRESSION, &ModelAlgorithm::NEURAL_NETWORK, {VEXARO_NETWORK}},
    {&ModelType::CLASSIFICATION, &ModelAlgorithm::RANDOM_TREES, {VEXARO_FOREST, VEXARO_PRIORS}},
    {&ModelType::REGRESSION, &ModelAlgorithm::RANDOM_TREES, {VEXARO_FOREST}},
    {&ModelType::REGRESSION,
     &ModelAlgorithm::LINEAR_REGRESSION,
     {parameterKey(L"fitIntercept"), parameterKey(L"weights"),
      parameterKey(L"categoricalFeaturesNames")}},
    {&ModelType::CLASSIFICATION,
     &ModelAlgorithm::FIND_BEST_MODEL,
     {parameterKey(L"bestLearnerMetric"), parameterKey(L"successClass"),
      parameterKey(L"successProbability")}},
    {&ModelType::REGRESSION,
     &ModelAlgorithm::FIND_BEST_MODEL,
     {parameterKey(L"bestLearnerMetric")}},
    {&ModelType::CLASSIFICATION,
     &ModelAlgorithm::BOOSTING,
     {parameterKey(L"numWeakLearners"), parameterKey(L"learningRate"),
      parameterKey(L"maxNumLevels"), parameterKey(L"seed"), parameterKey(L"weakLearner")}},
    {&ModelType::REGRESSION,
     &ModelAlgorithm::BOOSTING,
     {parameterKey(L"numWeakLearners"), parameterKey(L"learningRate"),
      parameterKey(L"maxNumLevels"), parameterKey(L"seed"), parameterKey(L"weakLearner")}},
    {&ModelType::CLASSIFICATION,
     &ModelAlgorithm::BAGGING,
     {parameterKey(L"numWeakLearners"), parameterKey(L"seed"), parameterKey(L"weakLearner")}},
    {&ModelType::REGRESSION,
     &ModelAlgorithm::BAGGING,
     {parameterKey(L"numWeakLearners"), parameterKey(L"seed"), parameterKey(L"weakLearner")}},
    {&ModelType::TIME_SERIES,
     &ModelAlgorithm::EXPONENTIAL,
     {parameterKey(L"levelParam"), parameterKey(L"optimize"), parameterKey(L"numForecasts")}},
    {&ModelType::TIME_SERIES,
     &ModelAlgorithm::DOUBLE_EXPONENTIAL,
     {parameterKey(L"levelParam"), parameterKey(L"trendParam"), parameterKey(L"optimize"),
      parameterKey(L"numForecasts")}},
    {&ModelType::TIME_SERIES,
     &ModelAlgorithm::MOVING_AVERAGE,
     {parameterKey(L"movingAverageOrder"), parameterKey(L"numForecasts")}},
    {&ModelType::TIME_SERIES, &ModelAlgorithm::ADD_HOLT_WINTERS, {VEXARO_HOLT_WINTERS}},
    {&ModelType::TIME_SERIES, &ModelAlgorithm::MUL_HOLT_WINTERS, {VEXARO_HOLT_WINTERS}},
    {&ModelType::TIME_SERIES,
     &ModelAlgorithm::NO_TREND_HOLT_WINTERS,
     {parameterKey(L"levelParam"), parameterKey(L"seasonalityParam"), parameterKey(L"period"),
      parameterKey(L"optimize"), parameterKey(L"numForecasts")}},
    {&ModelType::TIME_SERIES,
     &ModelAlgorithm::ARIMA,
     {parameterKey(L"autoRegressiveOrder"), parameterKey(L"difference"),
      parameterKey(L"movingAverageOrder"), parameterKey(L"seasonalAutoRegressiveOrder"),
      parameterKey(L"seasonalDifference"), parameterKey(L"seasonalMovingAverageOrder"),
      parameterKey(L"period"), parameterKey(L"maxNumIterations"), parameterKey(L"numForecasts")}},
    {&ModelType::CLUSTERING,
     &ModelAlgorithm::HIERARCHICAL,
     {parameterKey(L"numClusters"), parameterKey(L"linkage"), parameterKey(L"dissimilarity"),
      parameterKey(L"inputDataType")}},
    {&ModelType::CLUSTERING,
     &ModelAlgorithm::KMEANS,
     {parameterKey(L"numClusters"), parameterKey(L"maxIterations"), parameterKey(L"numStarts"),
      parameterKey(L"seed")}},
    {&ModelType::FEATURE_SELECTION,
     &ModelAlgorithm::FS_UNIVARIATE,
     {parameterKey(L"metric"), parameterKey(L"binningTypeFeatures"),
      parameterKey(L"binningTypeTarget"), parameterKey(L"numBinsFeatures"),
      parameterKey(L"numBinsTarget"), parameterKey(L"categoricalTarget"),
      parameterKey(L"categoricalFeaturesNames"), parameterKey(L"numTopFeatures"),
      parameterKey(L"usePvalueForSelection")}},
    {&ModelType::FEATURE_SELECTION, &ModelAlgorithm::FS_LINEAR, {VEXARO_WRAPPING}},
    {&ModelType::FEATURE_SELECTION, &ModelAlgorithm::FS_LOGISTIC, {VEXARO_WRAPPING}},
    {&ModelType::TEXT_MINING,
     &ModelAlgorithm::TF_IDF,
     {parameterKey(L"startPhrase"), parameterKey(L"endPhrase"), parameterKey(L"emailToken"),
      parameterKey(L"urlToken"), parameterKey(L"moneyToken"), parameterKey(L"numberToken"),
      parameterKey(L"maxDocumentFrequency"), parameterKey(L"minDocumentFrequency"),
      parameterKey(L"maxTermLength"), parameterKey(L"minStemmedTermLength"),
      parameterKey(L"maxVocabulary"), parameterKey(L"preprocessing"),
      parameterKey(L"stopwordsExtraTerms"), parameterKey(L"exclusionTerms"),
      parameterKey(L"exclusiveInclusionTerms"), parameterKey(L"phraseReplacement"),
      parameterKey(L"weightingSchemeTerm"), parameterKey(L"weightingSchemeDocument"),
      parameterKey(L"weightingSchemeNormalization")}},
    {&ModelType::TEXT_MINING,
     &ModelAlgorithm::LSA,
     {parameterKey(L"maxNumConcepts"), parameterKey(L"minPercentExplained"),
      parameterKey(L"computeConceptImportance"), parameterKey(L"computeTermImportance")}},
    {&ModelType::TRANSFORMATION,
     &ModelAlgorithm::PCA,
     {parameterKey(L"numPrincipalComponents"), parameterKey(L"matrixMethod")}},
    {&ModelType::TRANSFORMATION,
     &ModelAlgorithm::RESCALING,
     {parameterKey(L"technique"), parameterKey(L"normType")}},
    {&ModelType::TRANSFORMATION,
     &ModelAlgorithm::PARTITIONING,
     {parameterKey(L"partitionMethod"), parameterKey(L"ratios"), parameterKey(L"partitionVariable"),
      parameterKey(L"seed")}},
    {&ModelType::TRANSFORMATION, &ModelAlgorithm::SAMPLING, {VEXARO_SAMPLING}},
    {&ModelType::TRANSFORMATION, &ModelAlgorithm::ONE_HOT_ENCODING, {}},
    {&ModelType::TRANSFORMATION, &ModelAlgorithm::FACTORIZATION, {parameterKey(L"baseIndex")}},
    {&ModelType::TRANSFORMATION, &ModelAlgorithm::CAT_REDUCER, {parameterKey(L"numCategories")}},
    {&ModelType::TRANSFORMATION,
     &ModelAlgorithm::BINNING,
     {parameterKey(L"numBins"), parameterKey(L"method")}},
    {&ModelType::TRANSFORMATION,
     &ModelAlgorithm::IMPUTATION,
     {parameterKey(L"imputationStrategy"), parameterKey(L"placeHolder")}},
    {&ModelType::TRANSFORMATION, &ModelAlgorithm::SUMMARIZATION, {}},
    {&ModelType::TRANSFORMATION, &ModelAlgorithm::CVA, {}},
    {&ModelType::TRANSFORMATION,
     &ModelAlgorithm::SDG_TRANSFORMER,
     {parameterKey(L"sampleSize"), parameterKey(L"seed"), parameterKey(L"claytonCopula"),
      parameterKey(L"frankCopula"), parameterKey(L"gumbelCopula"), parameterKey(L"gaussCopula"),
      parameterKey(L"studentCopula"), parameterKey(L"metalogAuto"),
      parameterKey(L"useMinMaxAsBounds"), parameterKey(L"computeMetalogCurves")}},
    {&ModelType::TRANSFORMATION, &ModelAlgorithm::SQL_TRANSFORMER, {parameterKey(L"query")}},
    {&ModelType::TRANSFORMATION,
     &ModelAlgorithm::STRATIFIED_SAMPLING,
     {VEXARO_SAMPLING, parameterKey(L"stratificationMethod"), parameterKey(L"stratumSampleSize")}},
    {&ModelType::TRANSFORMATION,
     &ModelAlgorithm::OVERSAMPLE_PARTITIONING,
     {parameterKey(L"successClass"), parameterKey(L"successRatioInTraining"),
      parameterKey(L"testRatioFromValidation"), parameterKey(L"seed")}},
    {&ModelType::BIG_DATA,
     &ModelAlgorithm::BD_SAMPLING,
     {VEXARO_BIG_DATA_JOB, parameterKey(L"samplingType"), parameterKey(L"sampleSize"),
      parameterKey(L"sampleFraction"), parameterKey(L"withReplacement"), parameterKey(L"seed"),
      parameterKey(L"trackRowID")}},
    {&ModelType::BIG_DATA,
     &ModelAlgorithm::BD_SUMMARIZATION,
     {VEXARO_BIG_DATA_JOB, parameterKey(L"aggregationType"), parameterKey(L"computeGroupCounts"),
      parameterKey(L"groupingVariables")}},
    {&ModelType::AFFINITY,
     &ModelAlgorithm::ASSOCIATION_RULES,
     {parameterKey(L"method"), parameterKey(L"minSupport"), parameterKey(L"minConfidence")}},
};

#undef VEXARO_PRIORS
#undef VEXARO_TREE
#undef VEXARO_KNN
#undef VEXARO_NETWORK
#undef VEXARO_FOREST
#undef VEXARO_HOLT_WINTERS
#undef VEXARO_WRAPPING
#undef VEXARO_SAMPLING
#undef VEXARO_BIG_DATA_JOB

// Folds the 26 ASCII capitals only, independent of the locale: L'G' is 71, and 71 - 65 + 97 gives
// 103, L'g'. An accented capital comes back unchanged and so stays different from its small
// letter.
wchar_t foldedAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

// Puts the separator before each text but the first, told by the result still being empty. An
// empty list gives an empty string, which is why checkEstimatorSettings words the message for an
// estimator without settings differently.
std::string joinedQuoted(std::initializer_list<const wchar_t*> texts) {
  std::string joined;
  for (const wchar_t* text : texts) joined += (joined.empty() ? "" : ", ") + quoted(text);
  return joined;
}

// Tells settings with a fixed set of words from those with free text. Without this test a
// successClass of any name would be refused, as no word row could match it. The comparison is of
// characters, not of pointers, because one side is a wstring_view.
bool isEnumerated(std::wstring_view setting) {
  for (const WordRow& row : kWordRows)
    if (row.key == setting) return true;
  return false;
}

// Both names must match exactly. The answer points into the static table, so it stays valid for
// the whole run and is not to be freed; null means that the pair has no row.
const AlgorithmRow* rowOf(const WString& family, const WString& algorithm) {
  for (const AlgorithmRow& row : kAlgorithmRows)
    if (*row.family == family && *row.algorithm == algorithm) return &row;
  return nullptr;
}

}  // namespace

// Equality that ignores the case of ASCII letters, so L"Min_Error" equals L"min_error". Spaces,
// hyphens and underscores are not folded: L"min error" is a different word.
bool equalWords(std::wstring_view a, std::wstring_view b) {
  // Must come before the loop, which indexes b by the length of a.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (foldedAscii(a[i]) != foldedAscii(b[i])) return false;
  return true;
}

// The number of a word within one setting; the setting is needed because words repeat, as manual
// is 2 for priorProbMethod and 3 for prunedTreeType. Nothing is answered both for an unknown word
// and for a setting that has no words. Callers must test for a value rather than for a number
// other than 0, since full_grown, equal and others are 0.
std::optional<int> settingWord(std::wstring_view setting, std::wstring_view text) {
  for (const WordRow& row : kWordRows) {
    if (row.key == setting && equalWords(row.word, text)) return row.value;
  }
  return std::nullopt;
}

// The words a setting accepts, in table order, for use in messages. A setting that has no word
// rows gives an empty string.
std::string settingWords(std::wstring_view setting) {
  std::string joined;
  for (const WordRow& row : kWordRows)
    if (row.key == setting) joined += (joined.empty() ? "" : ", ") + quoted(row.word);
  return joined;
}

// Answers nothing: it returns when the settings pass and refuses the first one that does not, so a
// text with two mistakes reports one of them. It judges names and words only; ranges, types and
// combinations of values are not looked at here.
void checkEstimatorSettings(const WString& family, const WString& algorithm,
                            const WString& parametersText) {
  const AlgorithmRow* row = rowOf(family, algorithm);
  // No row means that there is nothing to compare with, and an empty text means that no settings
  // were given; both pass. The row is tested before any parsing, so the text of such an estimator
  // is not even read.
  if (!row || parametersText.empty()) return;
  const KelvoSettings settings(parametersText);
  const web::json::value& parameters = settings.parameters();
  // as_object throws on a JSON value of another kind, so parameters that are absent or not an
  // object must leave here.
  if (!parameters.is_object()) return;
  const std::string estimator = quoted(algorithm);
  for (const auto& [name, value] : parameters.as_object()) {
    std::wstring setting;
    // JSON names are UTF-8 while both tables hold wide strings, so the name is decoded before it
    // is compared.
    decodeUtf8(name, setting);
    bool taken = false;
    // The comparison is exact, unlike that of words: a decision tree takes maxNumLevels but not
    // MaxNumLevels. Once a key has matched, the || skips the remaining comparisons.
    for (const wchar_t* known : row->keys) taken = taken || setting == known;
    if (!taken) {
      // The message lists what the estimator does take, so a misspelt name can be corrected from
      // it. For CAT_REDUCER that is numCategories alone; for a row with no keys the list would be
      // blank, hence the other ending.
      throwBadModelInput("The estimator " + estimator + " takes no setting " + quoted(setting) +
                         (row->keys.size() == 0 ? "; it takes none."
                                                : "; it takes " + joinedQuoted(row->keys) + "."));
    }
    // Only a text given for an enumerated setting goes on to the word check. A number passes, so
    // prunedTreeType given as 7 is not refused here, and so does free text such as a successClass.
    if (!value.is_string() || !isEnumerated(setting)) continue;
    std::wstring text;
    decodeUtf8(value.as_string(), text);
    // Tests whether there is a value, not what it is. For prunedTreeType, L"Full_Grown" finds 0
    // and passes, L"best_pruned" finds 2 and passes, and L"pruned" finds nothing and is refused.
    if (!settingWord(setting, text)) {
      // The setting is known to be enumerated at this point, so settingWords has at least one word
      // to offer.
      throwBadModelInput("The setting " + quoted(setting) + " of the estimator " + estimator +
                         " takes " + settingWords(setting) + ", not " + quoted(text) + ".");
    }
  }
}

}  // namespace Vexaro::Kelvo
