#pragma once
// PMML 4.4 documents over libxml2: regression models (a linear equation, or
// a binary logistic one with one table per class) and center-based
// clustering models, written and read back. Documents are read without
// network access, DTD loading or entity substitution; a document with a
// document type declaration counts as no PMML document.

#include "platform/pellum/StringVector.h"
#include "platform/vexarosdk/ModelData.h"

#include <vector>

namespace Vexaro {

// A product of two of the table's columns (the same one twice: a square).
struct PmmlPredictorTerm {
  std::size_t first = 0;
  std::size_t second = 0;
  double coefficient = 0.0;
};
struct PmmlRegressionTable {
  WString targetCategory;  // empty for a regression
  double intercept = 0.0;
  StringVector colNames;
  std::vector<double> slopes;
  std::vector<PmmlPredictorTerm> products;
};
struct PmmlRegression {
  WString modelName;
  WString functionName;         // "regression" or "classification"
  WString normalizationMethod;  // "none" or "logit"
  std::vector<PmmlRegressionTable> tables;
};

struct PmmlClustering {
  WString modelName;
  StringVector colNames;
  std::vector<std::vector<double>> centres;
};

// A binary tree of threshold splits: a node with a field (a column index)
// sends values at or below its threshold to left and the others to right;
// a leaf (field -1) answers its score. Node 0 is the root.
struct PmmlTreeNode {
  int field = -1;
  double threshold = 0.0;
  int left = -1;
  int right = -1;
  WString score;
  // A classification leaf's class probabilities in the classes' order,
  // written as its ScoreDistribution; none: its score alone.
  std::vector<double> shares;
};

struct PmmlTree {
  WString modelName;
  WString functionName;  // "classification" or "regression"
  StringVector colNames;
  StringVector classes;  // the target's values of a classification
  std::vector<PmmlTreeNode> nodes;
};

// A PMML document holding one RegressionModel; the first table's columns
// are the model's fields.
WString regressionPmml(const PmmlRegression& model);
// The regression model of a PMML text (products of two of a table's
// columns among its terms); anything else throws.
PmmlRegression readRegressionPmml(const WString& text);
// A PMML document holding one center-based ClusteringModel with squared
// Euclidean distances.
WString clusteringPmml(const WString& modelName, const StringVector& colNames,
                       const std::vector<std::vector<double>>& centres);
PmmlClustering readClusteringPmml(const WString& text);
// A PMML document holding one TreeModel with binary splits.
WString treePmml(const PmmlTree& tree);
// A TreeModel of binary splits on one numeric field ("lessOrEqual" and
// "greaterThan" at the same value); any other tree throws.
PmmlTree readTreePmml(const WString& text);
// Naive Bayes over categorical columns. Each column's pair counts divided
// by the class counts give the probability of each category within each
// class; the class counts give the priors.
struct PmmlNaiveBayes {
  WString modelName;
  StringVector colNames;
  StringVector classes;
  std::vector<double> classCounts;
  std::vector<StringVector> categories;                      // per column
  std::vector<std::vector<std::vector<double>>> pairCounts;  // [column][category][class]
};

// Nearest neighbours by Euclidean distance over stored training rows: the
// majority vote of the k nearest rows' classes, or the mean of their
// targets (each weighted by the inverse distance when weighted).
struct PmmlNearestNeighbors {
  WString modelName;
  WString functionName;  // "classification" or "regression"
  StringVector colNames;
  StringVector classes;  // of a classification
  NumericRows training;
  std::vector<int> labels;      // of a classification: per training row, its class
  std::vector<double> targets;  // of a regression: per training row, its target
  int k = 1;
  bool weighted = false;
};

// An ensemble: each segment is a model's own PMML document, every segment
// applies, and their answers combine by majority vote (classification) or
// average (regression); with weights, by weighted majority vote or the
// weighted sum.
struct PmmlEnsemble {
  WString modelName;
  WString functionName;  // "classification" or "regression"
  StringVector colNames;
  StringVector classes;  // of a classification
  std::vector<WString> segments;
  std::vector<double> weights;  // per segment; none: equal
  // A classification's margins chained into the link of the last segment
  // (marginChainPmml); read, not written, by the ensemble's functions.
  bool chain = false;
};

// A feed-forward network: each input rescaled (x * scale + shift), then
// layers whose neurons apply their activation ("tanh", "identity",
// "rectifier", ...) to the weighted sum of the previous layer's values
// plus a bias. The last layer has one neuron per class (the largest wins)
// or one for the regression's prediction.
struct PmmlNeuralLayer {
  const char* activation = "identity";
  std::vector<std::vector<double>> neurons;  // per neuron: the weights, then the bias
  const char* normalization = nullptr;       // e.g. "softmax" over the layer's values
};

struct PmmlNeuralNetwork {
  WString modelName;
  WString functionName;  // "classification" or "regression"
  StringVector colNames;
  StringVector classes;  // of a classification
  std::vector<double> inputScales, inputShifts;
  std::vector<PmmlNeuralLayer> layers;
};

// A PMML document holding one NaiveBayesModel.
WString naiveBayesPmml(const PmmlNaiveBayes& model);
// A PMML document holding one NearestNeighborModel.
WString nearestNeighborPmml(const PmmlNearestNeighbors& model);
// The models as those writers write them, read back (a classification's
// classes in order of first appearance: among the target counts, among the
// training rows); a document of another form throws.
PmmlNaiveBayes readNaiveBayesPmml(const WString& text);
PmmlNearestNeighbors readNearestNeighborPmml(const WString& text);
// An ensemble's fields, classes (the target's values), segments, each
// segment as a PMML document of its own (with the ensemble's data
// dictionary), and their weights when weighted, or whether the segments
// chain margins (marginChainPmml). Other methods throw.
PmmlEnsemble readEnsemblePmml(const WString& text);
// A PMML document holding one NeuralNetwork.
WString neuralNetworkPmml(const PmmlNeuralNetwork& model);
// A NeuralNetwork read back: inputs rescaled by a line of two points, each
// layer's activation (its own, else the model's) among "identity", "tanh",
// "Gauss", "rectifier" and "logistic" and its normalization none or
// "softmax", each neuron connected to the previous layer only, and the
// outputs the last layer's neurons in order (a classification's classes
// their values). A document of another form throws.
PmmlNeuralNetwork readNeuralNetworkPmml(const WString& text);
// A PMML document holding one MiningModel of the segments' models.
WString ensemblePmml(const PmmlEnsemble& model);
// A classification by margins: each margin a regression model of the
// columns (its PMML text); two classes take the logistic link of the one
// margin (the second class's probability), more classes the soft-max over
// one margin per class (two classes too, when given two margins). A
// MiningModel chains the margins' models and the link's regression model.
struct PmmlMarginChain {
  WString modelName;
  StringVector colNames;
  StringVector classes;
  std::vector<WString> margins;
};
WString marginChainPmml(const PmmlMarginChain& chain);

// A forecasting model: one TimeSeriesModel (functionName "timeSeries")
// over the field "series", holding the series as its "original" TimeSeries
// and then either its ARIMA or its exponential smoothing.
struct PmmlArima {
  double constantTerm = 0.0;
  double rmse = 0.0;
  int p = 0, d = 0, q = 0;
  int seasonalP = 0, seasonalD = 0, seasonalQ = 0, period = 0;
  // phi_1.., Phi_1..; theta_1.., Theta_1.. of 1 + theta_1 L + ..., written
  // in PMML's Box-Jenkins sign (1 - theta_1 B - ...), so negated.
  std::vector<double> ar, ma, seasonalAr, seasonalMa;
  // The last one-step errors of the series, oldest first: q of them for
  // the MA terms, Q s for the seasonal ones.
  std::vector<double> residuals, seasonalResiduals;
};

// The final states of the smoothing recursions: the level (its alpha
// omitted when the method has none), an additive trend, and the seasonal
// indices that the next season's periods take, in order.
struct PmmlSmoothing {
  double rmse = 0.0;
  // The window of a moving average (0 for the other methods), written as
  // the Extension "movingAverageOrder".
  int movingAverageOrder = 0;
  bool hasAlpha = true;
  double alpha = 0.0;
  double level = 0.0;
  bool hasTrend = false;
  double gamma = 0.0;
  double trend = 0.0;
  const char* seasonality = nullptr;  // "additive", "multiplicative" or none
  double delta = 0.0;
  std::vector<double> seasons;
};

struct PmmlTimeSeries {
  WString modelName;
  WString algorithm;
  std::vector<double> series;
  const PmmlArima* arima = nullptr;
  const PmmlSmoothing* smoothing = nullptr;
  // The model's forecasts, written as the "prediction" TimeSeries.
  std::vector<double> forecasts;
};

WString timeSeriesPmml(const PmmlTimeSeries& model);

// A TimeSeriesModel as timeSeriesPmml writes it, read back: its ARIMA or
// its exponential smoothing, and the number of forecasts it holds. A
// document of another form throws.
struct PmmlForecaster {
  WString modelName;
  WString algorithm;
  std::vector<double> series;
  std::size_t numForecasts = 0;
  bool isArima = false;
  PmmlArima arima;
  PmmlSmoothing smoothing;
};

PmmlForecaster readTimeSeriesPmml(const WString& text);

// Association rules: an AssociationModel over the fields "transaction"
// (the group) and "item"; each rule names the itemsets of its antecedent
// and its consequent, which must be among the itemsets.
struct PmmlAssociationRule {
  std::size_t antecedent = 0;  // itemset positions
  std::size_t consequent = 0;
  double support = 0.0, confidence = 0.0, lift = 0.0;
};

struct PmmlAssociation {
  WString modelName;
  std::size_t numTransactions = 0;
  double minSupport = 0.0, minConfidence = 0.0;
  StringVector items;
  std::vector<std::vector<std::size_t>> itemsets;  // item positions
  std::vector<double> supports;
  std::vector<PmmlAssociationRule> rules;
};

WString associationPmml(const PmmlAssociation& model);
// The AssociationModel of the text (its rules are not read: the itemsets
// give them again); a document of another form throws.
PmmlAssociation readAssociationPmml(const WString& text);

// Binned numeric columns: a document with no model, only a
// TransformationDictionary of one DerivedField "binned(NAME)" per column,
// a Discretize of the column over bins between the breaks (the first bin
// open below, the last open above; each bin left-open or right-open) whose
// values are the bins' values.
struct PmmlDiscretization {
  WString colName;
  std::vector<double> breaks;  // numBins + 1
  bool leftOpen = true;
  std::vector<double> binValues;  // numBins
  bool integerValues = true;
};

// The first and last breaks, which bound no bin, are the Extensions
// "lowestBreak" and "highestBreak" of each Discretize. The DataDictionary
// holds colNames, every column of the model in its order: those without
// bins are string fields, passed through as they are.
WString discretizationPmml(const std::vector<PmmlDiscretization>& columns,
                           const StringVector& colNames);
// Whether the text is a PMML document of bins (no model, Discretize
// fields); the bins read back, a document of another form throws.
bool isDiscretizationPmml(const WString& text);
std::vector<PmmlDiscretization> readDiscretizationPmml(const WString& text);

// Linear rescalings of model fields: (value - center) / scale.
struct PmmlNormalization {
  StringVector colNames;
  std::vector<double> centers;
  std::vector<double> scales;
  WString method;  // the rescaling's name, written by normalizationPmml
};

// The rescalings alone: a document with no model, only a
// TransformationDictionary of the fields normalizedPmml adds and the
// Extension "method"; read back (a document of another form throws).
WString normalizationPmml(const PmmlNormalization& normalization);
bool isNormalizationPmml(const WString& text);
PmmlNormalization readNormalizationPmml(const WString& text);

// The model's PMML text with the rescalings first: the model element's
// LocalTransformations gains one NormContinuous field per rescaled column
// ("normalized(NAME)"), which the model's predictors and predicates then
// read in place of the raw column.
WString normalizedPmml(const WString& modelPmml, const PmmlNormalization& normalization);

// A text model: one TextModel (functionName "mixed") whose TextDictionary
// holds the vocabulary and whose TextModelNormalization names the local
// term weights ("termFrequency", "binary", "logarithmic",
// "augmentedNormalizedTermFrequency"), the global ones
// ("inverseDocumentFrequency", "none", "GFIDF", "normal",
// "probabilisticInverse") and the document normalization
// ("cosine", "none"). The document holds no corpus: its TextCorpus is
// empty and its DocumentTermMatrix has no rows. What the standard elements
// cannot say exactly is in the model's Extensions (see textModelPmml).
struct PmmlTextModel {
  WString modelName;
  WString algorithm;  // the algorithmName
  // The fields: one text field "document" (a tf-idf), else one numeric
  // field per term (a term-document table's columns).
  bool documentField = true;
  StringVector terms;
  std::size_t numDocuments = 0;
  const char* localTermWeights = "termFrequency";
  const char* globalTermWeights = "none";
  const char* documentNormalization = "none";
  // Extensions, each written when not empty: per term, its document
  // frequency ("documentFrequencies") and exact idf weight ("idf"); the
  // tokenizer's settings as Kelvo text ("termRules"); per term, its totals
  // over the fitted documents ("termTotals", a Matrix of one row per term:
  // the sums of the term's counts, of their squares and of count times ln
  // count); the singular values ("singularValues") and, per term, its
  // loadings on the concepts ("termConceptMatrix", a Matrix of one row per
  // term).
  std::vector<double> documentFrequencies;
  std::vector<double> idf;
  std::vector<std::vector<double>> termTotals;
  WString termRules;
  std::vector<double> singularValues;
  std::vector<std::vector<double>> termConcepts;
};

WString textModelPmml(const PmmlTextModel& model);
bool isTextModelPmml(const WString& text);
// The TextModel as textModelPmml writes it, read back (the Extensions'
// sizes checked against the vocabulary); a document of another form throws.
PmmlTextModel readTextModelPmml(const WString& text);

// The element name of the PMML text's first model ("RegressionModel",
// "TreeModel", ...), or empty when the text is no PMML document.
WString pmmlModelKind(const WString& text);
// The functionName of the PMML text's first model element, or empty when the
// text is no PMML document.
WString pmmlFunctionName(const WString& text);

// What a PMML text's first model element tells of the model: its element
// name, modelName, algorithmName (else the element name) and functionName,
// its active mining fields with their DataDictionary dataType, and its
// target field. A document of bins or rescalings alone (no model element)
// gives the element name "TransformationDictionary", the functionName
// "transformation", the algorithm "binning" or "rescaling" and the fields of
// its DataDictionary. Any other text throws.
struct PmmlSummary {
  WString modelKind;
  WString modelName;
  WString algorithm;
  WString functionName;
  StringVector fieldNames;
  StringVector fieldTypes;
  WString targetName;
};
PmmlSummary readPmmlSummary(const WString& text);

}  // namespace Vexaro
