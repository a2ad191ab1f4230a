/*
 * Defines the shared words as WString constants, most of them picked from the reader's keyword
 * lists while compiling. A constant goes through VEXARO_LISTED with the list it must belong to,
 * and listedWord searches that list for the exact spelling. The few constants written as plain
 * literals have no such check, so a change of their text has to be matched by hand wherever the
 * text is read. The constants hold text alone: the list a word came from is not kept at run time.
 */
#include "platform/vexarosdk/KelvoWords.h"

#include "platform/vexarosdk/KelvoVocabulary.h"

namespace Vexaro::Kelvo {

// Takes the bare name of a list and adds its namespace. listedWord is consteval, so word must be a
// constant expression, and a word that is not found reaches its throw, which cannot be evaluated
// while compiling and stops the build. The match is case-sensitive: "kMeans" passes only if the
// list spells it with that capital M. The WString is built from the list's own member, not from
// the literal given here.
#define VEXARO_LISTED(list, word) \
  WString(kelvo::keywordtables::listedWord(kelvo::keywordtables::list, word))

// The key of a fitted model is checked against the data type names, not against the parameter
// names used for the next two.
const WString Keyword::MODEL = VEXARO_LISTED(kDataTypeNames, L"fittedModel");
const WString Keyword::ESTIMATOR = VEXARO_LISTED(kTextParameterNames, L"estimator");
const WString Keyword::TRANSFORMER = VEXARO_LISTED(kTextParameterNames, L"transformer");
// Keys of the entries themselves, which the reader matches as fixed texts.
const WString Keyword::PARAMETERS = L"parameters";
// A plain literal like the one above, so a typing error here would still compile.
const WString Keyword::LEARNERS = L"learners";
const WString Keyword::WEAK_LEARNER = VEXARO_LISTED(kTextParameterNames, L"weakLearner");
// Also unchecked by the compiler, unlike the header flag beside it.
const WString Keyword::EVALUATION_DATAFRAME = L"dataframe";
// Looked up among the boolean parameters, so the build fails if the list of that kind no longer
// holds "header".
const WString Keyword::EVALUATION_HEADER = VEXARO_LISTED(kBooleanParameterNames, L"header");
// Holds the same text as MODEL_TYPE below. Which of the two is meant depends on the entry the key
// stands in, not on the key itself.
const WString Keyword::DATA_TYPE = VEXARO_LISTED(kTextParameterNames, L"type");
// From here to DATA_TYPE_STAGE the constants are values that go with the DATA_TYPE key, not keys.
const WString Keyword::DATA_TYPE_CSV = VEXARO_LISTED(kDataSourceTypes, L"csv");
const WString Keyword::DATA_TYPE_JSON = VEXARO_LISTED(kDataSourceTypes, L"json");
const WString Keyword::DATA_TYPE_XML = VEXARO_LISTED(kDataSourceTypes, L"xml");
const WString Keyword::DATA_TYPE_EXCEL = VEXARO_LISTED(kDataSourceTypes, L"excel");
const WString Keyword::DATA_TYPE_ODBC = VEXARO_LISTED(kDataSourceTypes, L"odbc");
// "access" and "msaccess" are two separate words, so code that tests for one does not match the
// other.
const WString Keyword::DATA_TYPE_ACCESS = VEXARO_LISTED(kDataSourceTypes, L"access");
const WString Keyword::DATA_TYPE_MSACCESS = VEXARO_LISTED(kDataSourceTypes, L"msaccess");
const WString Keyword::DATA_TYPE_MSSQL = VEXARO_LISTED(kDataSourceTypes, L"mssql");
const WString Keyword::DATA_TYPE_ORACLE = VEXARO_LISTED(kDataSourceTypes, L"oracle");
const WString Keyword::DATA_TYPE_ODATA = VEXARO_LISTED(kDataSourceTypes, L"odata");
const WString Keyword::DATA_TYPE_STAGE = VEXARO_LISTED(kDataSourceTypes, L"stage");
const WString Keyword::MODEL_TYPE = VEXARO_LISTED(kTextParameterNames, L"type");
const WString Keyword::MODEL_ALGORITHM = VEXARO_LISTED(kTextParameterNames, L"algorithm");

// The families come from one list. An algorithm name is checked against the list of its own family
// further down.
const WString ModelType::CLASSIFICATION = VEXARO_LISTED(kEstimatorFamilies, L"classification");
const WString ModelType::REGRESSION = VEXARO_LISTED(kEstimatorFamilies, L"regression");
const WString ModelType::CLUSTERING = VEXARO_LISTED(kEstimatorFamilies, L"clustering");
const WString ModelType::TIME_SERIES = VEXARO_LISTED(kEstimatorFamilies, L"timeSeries");
const WString ModelType::TRANSFORMATION = VEXARO_LISTED(kEstimatorFamilies, L"transformation");
const WString ModelType::FEATURE_SELECTION = VEXARO_LISTED(kEstimatorFamilies, L"featureSelection");
const WString ModelType::TEXT_MINING = VEXARO_LISTED(kEstimatorFamilies, L"textMining");
const WString ModelType::BIG_DATA = VEXARO_LISTED(kEstimatorFamilies, L"bigData");
// The text is "affinityAnalysis", longer than the constant's name suggests.
const WString ModelType::AFFINITY = VEXARO_LISTED(kEstimatorFamilies, L"affinityAnalysis");
// A model that only scores a loaded fitted model; no estimator family.
const WString ModelType::SCORING = L"scoring";

// The names from here to RANDOM_TREES are checked against the classification list only; the build
// proves nothing about their being in another family's list.
const WString ModelAlgorithm::FIND_BEST_MODEL =
    VEXARO_LISTED(kClassificationAlgorithms, L"findBestModel");
const WString ModelAlgorithm::BAGGING = VEXARO_LISTED(kClassificationAlgorithms, L"bagging");
const WString ModelAlgorithm::BOOSTING = VEXARO_LISTED(kClassificationAlgorithms, L"boosting");
const WString ModelAlgorithm::DECISION_TREE =
    VEXARO_LISTED(kClassificationAlgorithms, L"decisionTree");
const WString ModelAlgorithm::NEAREST_NEIGHBORS =
    VEXARO_LISTED(kClassificationAlgorithms, L"nearestNeighbors");
const WString ModelAlgorithm::DISCRIMINANT_ANALYSIS =
    VEXARO_LISTED(kClassificationAlgorithms, L"discriminantAnalysis");
const WString ModelAlgorithm::LOGISTIC_REGRESSION =
    VEXARO_LISTED(kClassificationAlgorithms, L"logisticRegression");
const WString ModelAlgorithm::NAIVE_BAYES = VEXARO_LISTED(kClassificationAlgorithms, L"naiveBayes");
const WString ModelAlgorithm::NEURAL_NETWORK =
    VEXARO_LISTED(kClassificationAlgorithms, L"neuralNetwork");
const WString ModelAlgorithm::RANDOM_TREES =
    VEXARO_LISTED(kClassificationAlgorithms, L"randomTrees");
// The one name here that is checked against the regression list.
const WString ModelAlgorithm::LINEAR_REGRESSION =
    VEXARO_LISTED(kRegressionAlgorithms, L"linearRegression");
const WString ModelAlgorithm::HIERARCHICAL = VEXARO_LISTED(kClusteringAlgorithms, L"hierarchical");
const WString ModelAlgorithm::KMEANS = VEXARO_LISTED(kClusteringAlgorithms, L"kMeans");
const WString ModelAlgorithm::ADD_HOLT_WINTERS =
    VEXARO_LISTED(kTimeSeriesAlgorithms, L"addHoltWinters");
const WString ModelAlgorithm::MUL_HOLT_WINTERS =
    VEXARO_LISTED(kTimeSeriesAlgorithms, L"mulHoltWinters");
const WString ModelAlgorithm::NO_TREND_HOLT_WINTERS =
    VEXARO_LISTED(kTimeSeriesAlgorithms, L"noTrendHoltWinters");
const WString ModelAlgorithm::EXPONENTIAL = VEXARO_LISTED(kTimeSeriesAlgorithms, L"exponential");
const WString ModelAlgorithm::DOUBLE_EXPONENTIAL =
    VEXARO_LISTED(kTimeSeriesAlgorithms, L"doubleExponential");
const WString ModelAlgorithm::MOVING_AVERAGE =
    VEXARO_LISTED(kTimeSeriesAlgorithms, L"movingAverage");
const WString ModelAlgorithm::ARIMA = VEXARO_LISTED(kTimeSeriesAlgorithms, L"arima");
const WString ModelAlgorithm::LAG_ANALYSIS = VEXARO_LISTED(kTimeSeriesAlgorithms, L"lagAnalysis");
const WString ModelAlgorithm::ONE_HOT_ENCODING =
    VEXARO_LISTED(kTransformationAlgorithms, L"oneHotEncoding");
// Checked against the affinity list, although it stands among the transformations.
const WString ModelAlgorithm::ASSOCIATION_RULES =
    VEXARO_LISTED(kAffinityAlgorithms, L"associationRules");
const WString ModelAlgorithm::FACTORIZATION =
    VEXARO_LISTED(kTransformationAlgorithms, L"factorization");
// Equal in text to BD_SAMPLING, as SUMMARIZATION is to BD_SUMMARIZATION. Code that has to tell
// such a pair apart must compare the model type as well.
const WString ModelAlgorithm::SAMPLING = VEXARO_LISTED(kTransformationAlgorithms, L"sampling");
const WString ModelAlgorithm::STRATIFIED_SAMPLING =
    VEXARO_LISTED(kTransformationAlgorithms, L"stratifiedSampling");
const WString ModelAlgorithm::PARTITIONING =
    VEXARO_LISTED(kTransformationAlgorithms, L"partitioning");
const WString ModelAlgorithm::OVERSAMPLE_PARTITIONING =
    VEXARO_LISTED(kTransformationAlgorithms, L"oversamplePartitioning");
// The short constant names and the model's words differ here: documents carry
// "canonicalVariateAnalysis", and likewise "categoryReduction" and "principalComponentAnalysis"
// below.
const WString ModelAlgorithm::CVA =
    VEXARO_LISTED(kTransformationAlgorithms, L"canonicalVariateAnalysis");
const WString ModelAlgorithm::IMPUTATION = VEXARO_LISTED(kTransformationAlgorithms, L"imputation");
const WString ModelAlgorithm::RESCALING = VEXARO_LISTED(kTransformationAlgorithms, L"rescaling");
const WString ModelAlgorithm::CAT_REDUCER =
    VEXARO_LISTED(kTransformationAlgorithms, L"categoryReduction");
const WString ModelAlgorithm::PCA =
    VEXARO_LISTED(kTransformationAlgorithms, L"principalComponentAnalysis");
const WString ModelAlgorithm::BINNING = VEXARO_LISTED(kTransformationAlgorithms, L"binning");
const WString ModelAlgorithm::SUMMARIZATION =
    VEXARO_LISTED(kTransformationAlgorithms, L"summarization");
const WString ModelAlgorithm::SDG_TRANSFORMER =
    VEXARO_LISTED(kTransformationAlgorithms, L"syntheticDataGenerator");
const WString ModelAlgorithm::SQL_TRANSFORMER = VEXARO_LISTED(kTransformationAlgorithms, L"sql");
// The three feature selection words have no prefix in the text; FS_ is only part of the constant's
// name.
const WString ModelAlgorithm::FS_UNIVARIATE =
    VEXARO_LISTED(kFeatureSelectionAlgorithms, L"univariate");
const WString ModelAlgorithm::FS_LINEAR =
    VEXARO_LISTED(kFeatureSelectionAlgorithms, L"linearWrapping");
const WString ModelAlgorithm::FS_LOGISTIC =
    VEXARO_LISTED(kFeatureSelectionAlgorithms, L"logisticWrapping");
const WString ModelAlgorithm::TF_IDF = VEXARO_LISTED(kTextMiningAlgorithms, L"tfIdf");
const WString ModelAlgorithm::LSA = VEXARO_LISTED(kTextMiningAlgorithms, L"latentSemanticAnalysis");
// Checked against the big data list, so this word and its twin among the transformations can be
// changed in one list without the other, and the build then fails at the constant left behind.
const WString ModelAlgorithm::BD_SAMPLING = VEXARO_LISTED(kBigDataAlgorithms, L"sampling");
const WString ModelAlgorithm::BD_SUMMARIZATION =
    VEXARO_LISTED(kBigDataAlgorithms, L"summarization");

#undef VEXARO_LISTED

}  // namespace Vexaro::Kelvo
