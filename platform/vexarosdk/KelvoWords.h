/*
 * Declares three structs that serve only as scopes for static WString constants, so nothing needs
 * to create one. The texts are defined in KelvoWords.cpp, which keeps the keyword lists out of the
 * files that include this header. KelvoSettings uses a key from here to find its parameters, and
 * MarginChainModel labels its document with a type and an algorithm.
 */
#pragma once
// The words the library shares with the model reader: keys of the model
// text, the model types (estimator families) and the algorithm names. Each
// text is taken from the reader's keyword lists, so the two cannot drift
// apart.

#include "platform/pellum/WString.h"

namespace Vexaro::Kelvo {

// Holds both keys and, in the DATA_TYPE_ group, values of a key. A new constant needs a definition
// in KelvoWords.cpp too, or its first use fails to link.
struct Keyword {
  static const WString MODEL;
  static const WString ESTIMATOR;
  static const WString TRANSFORMER;
  // The KelvoSettings constructor looks for this member to decide which object the parameters are
  // read from.
  static const WString PARAMETERS;
  static const WString LEARNERS;
  static const WString WEAK_LEARNER;
  static const WString EVALUATION_DATAFRAME;
  static const WString EVALUATION_HEADER;
  static const WString DATA_TYPE;
  static const WString DATA_TYPE_CSV;
  static const WString DATA_TYPE_JSON;
  static const WString DATA_TYPE_XML;
  static const WString DATA_TYPE_EXCEL;
  static const WString DATA_TYPE_ODBC;
  static const WString DATA_TYPE_ACCESS;
  static const WString DATA_TYPE_MSACCESS;
  static const WString DATA_TYPE_MSSQL;
  static const WString DATA_TYPE_ORACLE;
  static const WString DATA_TYPE_ODATA;
  static const WString DATA_TYPE_STAGE;
  // The estimator entry's family and algorithm.
  static const WString MODEL_TYPE;
  static const WString MODEL_ALGORITHM;
};

// All constants are plain WStrings, so the compiler does not notice a type and an algorithm passed
// in the wrong order.
struct ModelType {
  static const WString CLASSIFICATION;
  static const WString REGRESSION;
  static const WString CLUSTERING;
  static const WString TIME_SERIES;
  static const WString TRANSFORMATION;
  static const WString FEATURE_SELECTION;
  static const WString TEXT_MINING;
  static const WString BIG_DATA;
  static const WString AFFINITY;
  // Not from the family list, so a lookup among the estimator families should not be expected to
  // find it.
  static const WString SCORING;
};

// The names are not unique across families, so an algorithm identifies an estimator only together
// with its ModelType.
struct ModelAlgorithm {
  static const WString FIND_BEST_MODEL;
  static const WString BAGGING;
  static const WString BOOSTING;
  static const WString DECISION_TREE;
  static const WString NEAREST_NEIGHBORS;
  static const WString DISCRIMINANT_ANALYSIS;
  static const WString LOGISTIC_REGRESSION;
  static const WString NAIVE_BAYES;
  static const WString NEURAL_NETWORK;
  static const WString RANDOM_TREES;
  static const WString LINEAR_REGRESSION;
  static const WString HIERARCHICAL;
  static const WString KMEANS;
  static const WString ADD_HOLT_WINTERS;
  static const WString MUL_HOLT_WINTERS;
  static const WString NO_TREND_HOLT_WINTERS;
  static const WString EXPONENTIAL;
  static const WString DOUBLE_EXPONENTIAL;
  static const WString MOVING_AVERAGE;
  static const WString ARIMA;
  static const WString LAG_ANALYSIS;
  static const WString ONE_HOT_ENCODING;
  static const WString ASSOCIATION_RULES;
  static const WString FACTORIZATION;
  static const WString SAMPLING;
  static const WString STRATIFIED_SAMPLING;
  static const WString PARTITIONING;
  static const WString OVERSAMPLE_PARTITIONING;
  static const WString CVA;
  static const WString IMPUTATION;
  static const WString RESCALING;
  static const WString CAT_REDUCER;
  static const WString PCA;
  static const WString BINNING;
  static const WString SUMMARIZATION;
  static const WString SDG_TRANSFORMER;
  static const WString SQL_TRANSFORMER;
  static const WString FS_UNIVARIATE;
  static const WString FS_LINEAR;
  static const WString FS_LOGISTIC;
  static const WString TF_IDF;
  static const WString LSA;
  // Same text as SAMPLING; the BD_ prefix exists only in the code.
  static const WString BD_SAMPLING;
  static const WString BD_SUMMARIZATION;
};

}  // namespace Vexaro::Kelvo
