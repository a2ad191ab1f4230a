/*
 * Turns exported JSON or PMML text back into fitted transformations, forecasters and cluster
 * models. The JSON path parses the text, checks the document's type, picks a builder by the
 * algorithm word, and sets the names on the finished model. The PMML path recognises the kind of
 * document, reads it into a plain struct and moves that struct's parts into the same model
 * classes. Forecasters differ by format: JSON supplies stored fitted values and forecasts, while
 * PMML supplies a series and parameters from which they are computed again. The functions share no
 * state, and input they reject ends in a throw.
 */
#include "platform/vexarosdk/Scoring/UnsupervisedModelReader.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/Association.h"
#include "platform/vexarosdk/BigData.h"
#include "platform/vexarosdk/Binning.h"
#include "platform/vexarosdk/CanonicalVariate.h"
#include "platform/vexarosdk/CategoryReduction.h"
#include "platform/vexarosdk/Classification/FeatureSelection.h"
#include "platform/vexarosdk/Factor.h"
#include "platform/vexarosdk/FeatureSelection.h"
#include "platform/vexarosdk/Imputer.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/OneHotEncoder.h"
#include "platform/vexarosdk/Partitioner.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/PrincipalComponents.h"
#include "platform/vexarosdk/Regression/FeatureSelection.h"
#include "platform/vexarosdk/Sampling.h"
#include "platform/vexarosdk/Scaler.h"
#include "platform/vexarosdk/Scoring/Predictor.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/Smoothing/SeasonalArima.h"
#include "platform/vexarosdk/Smoothing/Smoothing.h"
#include "platform/vexarosdk/Summarizer.h"
#include "platform/vexarosdk/SyntheticDataGenerator.h"
#include "platform/vexarosdk/TextMining.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace Vexaro {
namespace {

using Kelvo::ModelAlgorithm;

// The document of the given model type, else a clear error.
web::json::value typedModelDocument(const WString& content, const WString& type, const char* kind) {
  web::json::value document = parsedModelDocument(content);
  // The type is compared before the callers read their own fields, so a cluster document handed to
  // the forecaster reader is reported by its kind and not by some absent field.
  if (documentText(document, "type") != type)
    throwBadModelInput(std::string("The model document holds no ") + kind + ".");
  return document;
}

// The document of a type of the transformation family, else a clear error.
web::json::value transformationDocument(const WString& content) {
  web::json::value document = parsedModelDocument(content);
  // The family check takes the raw text, not the parsed value, so this function needs both; the
  // caller likewise passes both on to the builders.
  if (!JSONModel::Importable::isTransformer(content))
    throwBadModelInput("The model document holds no transformation.");
  return document;
}

// The document's column names serve as the items, and the itemsets refer to them by position.
std::shared_ptr<Transformable> associationOfDocument(const web::json::value& document,
                                                     StringVector items) {
  std::vector<std::vector<std::size_t>> itemsets;
  // Positions are resolved against items.size() here, while items still holds its elements; the
  // move into the model has to stay below this loop.
  for (const std::vector<double>& itemset : documentNumberLists(document, "itemsets"))
    itemsets.push_back(documentPositions(itemset, items.size(), "itemsets"));
  const double transactions = documentNumber(document, "numTransactions");
  // JSON numbers arrive as doubles, so the count is checked before the cast: 1000 passes, while
  // 12.5 and -1 throw.
  if (transactions < 0 || transactions != std::floor(transactions))
    throwBadModelInput("The model document's \"numTransactions\" is no count.");
  auto model = std::make_shared<Association::Model>(std::move(items), std::move(itemsets),
                                                    documentNumbers(document, "supports"),
                                                    static_cast<std::size_t>(transactions));
  // The threshold is not a constructor argument, so it has to be set before the model is handed
  // out.
  model->setMinConfidence(documentNumber(document, "minConfidence"));
  return model;
}

std::shared_ptr<Transformable> univariateSelectionOfDocument(const web::json::value& document,
                                                             StringVector colNames,
                                                             const WString& content) {
  const double metric = documentNumber(document, "metric");
  // Comparing with the three known codes also rejects fractions such as 1.5, so the cast to the
  // enum below does not round a bad value into a valid one.
  if (metric != 0 && metric != 1 && metric != 2)
    throwBadModelInput("The model document's \"metric\" is unknown.");
  auto model = std::make_shared<FeatureSelection::Model>(
      std::move(colNames), static_cast<FeatureSelection::MetricType>(metric),
      documentNumbersWithGaps(document, "statistics"), documentNumbersWithGaps(document, "pValues"),
      CategoricalFeatures());
  // The document holds the selection's settings.
  model->fromKelvoString(content);
  return model;
}

// Shared by the linear and logistic selections, whose model classes take the same constructor
// arguments. The caller's algorithm word is stored in the model, and colNames is moved only after
// the sizes that depend on it have been checked.
template <typename SelectionModel>
std::shared_ptr<Transformable> subsetSelectionOfDocument(const web::json::value& document,
                                                         StringVector colNames,
                                                         const WString& algorithm) {
  SubsetSearchResult result;
  for (const std::vector<double>& subset : documentNumberLists(document, "bestSubsets"))
    result.bestSubsets.push_back(documentPositions(subset, colNames.size(), "bestSubsets"));
  // JSON has no literal for infinity, so a criterion that comes back as NaN is taken as plus
  // infinity. It still occupies its place, which keeps the criteria aligned with the subsets.
  for (double criterion : documentNumbersWithGaps(document, "bestCriteria"))
    result.bestCriteria.push_back(std::isnan(criterion) ? std::numeric_limits<double>::infinity()
                                                        : criterion);
  const double size = documentNumber(document, "numTopFeatures");
  // There must be one subset and one criterion more than there are columns, so that a final size
  // from 0 to the column count is a valid index into both lists. With 3 columns that means 4
  // subsets, 4 criteria and a size of 0, 1, 2 or 3; a size of 4 or 1.5 throws.
  if (result.bestSubsets.size() != colNames.size() + 1 ||
      result.bestCriteria.size() != result.bestSubsets.size() || size < 0 ||
      size > static_cast<double>(colNames.size()) || size != std::floor(size))
    throwBadModelInput("The feature selection's model document is inconsistent.");
  result.finalSize = static_cast<std::size_t>(size);
  auto model = std::make_shared<SelectionModel>(std::move(colNames), algorithm,
                                                documentText(document, "criterion").c_str(),
                                                std::move(result));
  // The same size is kept twice, in the search result as finalSize and in the model's own setting,
  // and the two must agree.
  model->setNumTopFeatures(static_cast<int>(size));
  return model;
}

// A big-data job configured by the settings its document holds.
template <typename Job>
std::shared_ptr<Transformable> jobOfDocument(const web::json::value& document) {
  // The presence test comes first because at() throws the JSON library's own exception for a
  // missing key, which would replace this message.
  if (!document.has_field("settings") || !document.at("settings").is_object())
    throwBadModelInput("The big-data model document lacks its settings.");
  auto job = std::make_shared<Job>();
  // The job reads its settings from text, so the nested object is serialized again; the fields
  // around it do not reach the job.
  job->fromKelvoString(serializedDocument(document.at("settings")));
  return job;
}

// Bins with their values: "binValues" and "ranks" (one per column) are
// left out by older documents, whose bins take their numbers.
std::shared_ptr<Transformable> binningOfDocument(const web::json::value& document,
                                                 StringVector colNames) {
  // The list stays empty when the document has no "intervals", and the model is then built with
  // that empty list.
  std::vector<Binning::IntervalType> intervals;
  if (document.has_field("intervals")) {
    // Code 1 means right-open; other numbers are read as left-open.
    for (double code : documentNumbers(document, "intervals"))
      intervals.push_back(code == 1 ? Binning::RightOpenInterval : Binning::LeftOpenInterval);
  }
  std::vector<std::vector<double>> breaks = documentNumberLists(document, "breaks");
  // Names and breaks are copied rather than moved, since the loop below still reads both.
  auto model = std::make_shared<Binning::Model>(colNames, breaks, std::move(intervals));
  if (!document.has_field("binValues")) return model;
  const std::vector<double> options = documentNumbers(document, "binValues");
  const std::vector<std::vector<double>> ranks = documentNumberLists(document, "ranks");
  if (options.size() != colNames.size() || ranks.size() != colNames.size())
    throwBadModelInput("The bins' values do not match their columns.");
  for (std::size_t col = 0; col < colNames.size(); ++col) {
    // A column without breaks has no bins, so its entries in "binValues" and "ranks" are neither
    // checked nor applied.
    if (breaks[col].empty()) continue;
    // The option must be a whole number from 0 up to the code of BinRankValue, and the rank must
    // be a pair even when the option is not the rank one. A pair of 10 and 5 means start 10 and
    // step 5, which numbers the bins 10, 15, 20.
    if (ranks[col].size() != 2 || options[col] != std::floor(options[col]) || options[col] < 0 ||
        options[col] > static_cast<int>(Binning::BinRankValue))
      throwBadModelInput("A column's bin values are unknown.");
    model->setBinValueOption(colNames[col],
                             static_cast<Binning::BinValueType>(static_cast<int>(options[col])));
    model->setRank(colNames[col], {ranks[col][0], ranks[col][1]});
  }
  return model;
}

// Per column an object of each category's code.
std::vector<std::map<WString, int>> categoryMappings(const web::json::value& document) {
  // The result keeps the order of the array, so the position of a mapping ties it to its column.
  // One bad entry rejects the whole list.
  if (!document.has_field("mappings") || !document.at("mappings").is_array())
    throwBadModelInput("The model document lacks a valid \"mappings\".");
  std::vector<std::map<WString, int>> mappings;
  for (const web::json::value& item : document.at("mappings").as_array()) {
    if (!item.is_object()) throwBadModelInput("The model document lacks a valid \"mappings\".");
    std::map<WString, int> mapping;
    for (const auto& [category, code] : item.as_object()) {
      // A code such as 1.5 or "1" is refused here, so as_integer() below does not meet a value of
      // another kind.
      if (!code.is_integer()) throwBadModelInput("The model document lacks a valid \"mappings\".");
      std::wstring wide;
      // The keys of the parsed JSON are UTF-8, while the model's categories are wide text. A key
      // that cannot be decoded throws, as a mangled category would no longer match the data.
      if (!decodeUtf8(category, wide))
        throwBadModelInput("The model document lacks a valid \"mappings\".");
      mapping[WString(std::move(wide))] = code.as_integer();
    }
    mappings.push_back(std::move(mapping));
  }
  return mappings;
}

// Models whose settings are their whole state read their document as
// settings.
template <typename Settled>
std::shared_ptr<Transformable> settledTransformer(const WString& content) {
  auto model = std::make_shared<Settled>();
  // The whole document is passed as the settings text, unlike the big-data jobs, which read a
  // nested object.
  model->fromKelvoString(content);
  return model;
}

// Older documents lack the strata and the method, which then stay unset.
std::shared_ptr<Transformable> stratifiedSamplerOfDocument(const web::json::value& document,
                                                           const WString& content) {
  auto sampler = std::make_shared<Sampling::StratifiedSampler>();
  // The general settings are read first and the stratification fields are then applied on top, so
  // the checked values below are the ones that stand.
  sampler->fromKelvoString(content);
  if (document.has_field("strata"))
    sampler->setStrata(DataFrameColumn(L"strata", documentTexts(document, "strata")));
  if (document.has_field("stratificationMethod")) {
    const double method = documentNumber(document, "stratificationMethod");
    // Only 0 and 1 name a stratification method; the comparison also refuses fractions before the
    // two casts.
    if (method != 0 && method != 1)
      throwBadModelInput("The model document's stratification method is unknown.");
    sampler->setStratificationMethod(
        static_cast<Sampling::StratificationType>(static_cast<int>(method)));
  }
  if (document.has_field("stratumSampleSize")) {
    const double size = documentNumber(document, "stratumSampleSize");
    // The upper bound matters because a double beyond the range of int has no defined conversion.
    // For example 50 and 0 pass, while 2.5, -1 and 3000000000 throw.
    if (size != std::floor(size) || size < 0 || size > std::numeric_limits<int>::max())
      throwBadModelInput("The model document's stratum sample size is no count.");
    sampler->setStratumSampleSize(static_cast<int>(size));
  }
  return sampler;
}

// Older documents lack the target and the test ratio, which then stay unset.
std::shared_ptr<Transformable> oversamplingOfDocument(const web::json::value& document,
                                                      const WString& content) {
  auto partitioner = std::make_shared<Oversampling::Partitioner>();
  partitioner->fromKelvoString(content);
  if (document.has_field("target")) {
    const StringVector target = documentTexts(document, "target");
    // An empty list is treated like an absent field, so the partitioner is not given a target
    // column of no rows.
    if (!target.empty()) partitioner->setTarget(DataFrameColumn(L"target", target));
  }
  if (document.has_field("testRatio"))
    partitioner->setTestRatioFromValidation(documentNumber(document, "testRatio"));
  return partitioner;
}

// Tests the algorithm word against one kind after another and returns from the first match, so
// colNames is moved at most once. The text travels along with the parsed document because several
// builders feed it to fromKelvoString or parse it themselves.
std::shared_ptr<Transformable> transformerOfDocument(const web::json::value& document,
                                                     const WString& content) {
  const WString algorithm = documentText(document, "algorithm");
  StringVector colNames = documentTexts(document, "colNames");
  // Big-data jobs share their algorithm words with the frame samplers and
  // summarizers.
  if (documentText(document, "type") == Kelvo::ModelType::BIG_DATA) {
    if (algorithm == ModelAlgorithm::BD_SAMPLING) return jobOfDocument<BigData::Sampler>(document);
    if (algorithm == ModelAlgorithm::BD_SUMMARIZATION)
      return jobOfDocument<BigData::Summarizer>(document);
    // This call must not return: control would fall into the frame branches below, which match the
    // same words and would build the wrong kind of object.
    throwUnsupportedAlgorithm(algorithm);
  }
  if (algorithm == ModelAlgorithm::RESCALING) {
    return std::make_shared<Scaler::Model>(std::move(colNames), documentText(document, "method"),
                                           documentNumbers(document, "centers"),
                                           documentNumbers(document, "scales"));
  }
  if (algorithm == ModelAlgorithm::ONE_HOT_ENCODING) {
    return std::make_shared<OneHotEncoder::Model>(std::move(colNames),
                                                  documentTextLists(document, "categories"));
  }
  if (algorithm == ModelAlgorithm::FACTORIZATION) {
    std::vector<int> bases;
    // The bases are optional and an absent list is passed on empty. The cast drops fractions, so
    // 1.0 becomes 1.
    if (document.has_field("bases")) {
      for (double base : documentNumbers(document, "bases"))
        bases.push_back(static_cast<int>(base));
    }
    return std::make_shared<Factor::Model>(std::move(colNames),
                                           documentTextLists(document, "levels"), std::move(bases));
  }
  if (algorithm == ModelAlgorithm::IMPUTATION) {
    std::vector<bool> deleteRows;
    // The flags are stored as numbers, where anything but 0 means true; without the field the list
    // is passed on empty.
    if (document.has_field("deleteRows")) {
      for (double flag : documentNumbers(document, "deleteRows")) deleteRows.push_back(flag != 0.0);
    }
    return std::make_shared<Imputer::Model>(
        std::move(colNames), documentNumbersWithGaps(document, "numberFills"),
        documentTexts(document, "textFills"), std::move(deleteRows));
  }
  if (algorithm == ModelAlgorithm::BINNING) return binningOfDocument(document, std::move(colNames));
  if (algorithm == ModelAlgorithm::CAT_REDUCER) {
    return std::make_shared<CategoryReduction::Model>(
        std::move(colNames), categoryMappings(document), documentTextLists(document, "kept"));
  }
  if (algorithm == ModelAlgorithm::CVA) {
    return std::make_shared<CanonicalVariate::Model>(
        std::move(colNames), documentNumbers(document, "means"),
        documentNumberLists(document, "coefficients"), documentNumbers(document, "eigenvalues"));
  }
  if (algorithm == ModelAlgorithm::PCA) {
    // The column count is needed to read the loadings, so it is taken before colNames is given up.
    const std::size_t cols = colNames.size();
    auto model = std::make_shared<PrincipalComponents::Model>(
        std::move(colNames), documentNumbers(document, "means"),
        documentNumberBlocks(document, "loadings", cols), documentNumbers(document, "variances"),
        document.has_field("scales") ? documentNumbers(document, "scales") : std::vector<double>());
    // The document holds the components in use as settings.
    model->fromKelvoString(content);
    return model;
  }
  // Nothing but the algorithm word is used to build a summarizer; the caller adds the names
  // afterwards.
  if (algorithm == ModelAlgorithm::SUMMARIZATION) return std::make_shared<Summarizer>();
  if (algorithm == ModelAlgorithm::SAMPLING)
    return settledTransformer<Sampling::SimpleRandomSampler>(content);
  if (algorithm == ModelAlgorithm::STRATIFIED_SAMPLING)
    return stratifiedSamplerOfDocument(document, content);
  if (algorithm == ModelAlgorithm::PARTITIONING) return settledTransformer<Partitioner>(content);
  if (algorithm == ModelAlgorithm::OVERSAMPLE_PARTITIONING)
    return oversamplingOfDocument(document, content);
  // The two text models read their own fields from the document, so colNames is not used for them.
  if (algorithm == ModelAlgorithm::TF_IDF)
    return std::make_shared<TextMining::TfIdf::Model>(
        TextMining::TfIdf::Model::ofDocument(document));
  if (algorithm == ModelAlgorithm::LSA) {
    return std::make_shared<TextMining::LatentSemanticAnalysis::Model>(
        TextMining::LatentSemanticAnalysis::Model::ofDocument(document));
  }
  if (algorithm == ModelAlgorithm::ASSOCIATION_RULES)
    return associationOfDocument(document, std::move(colNames));
  if (algorithm == ModelAlgorithm::FS_UNIVARIATE)
    return univariateSelectionOfDocument(document, std::move(colNames), content);
  if (algorithm == ModelAlgorithm::FS_LINEAR)
    return subsetSelectionOfDocument<Regression::FeatureSelection::Model>(
        document, std::move(colNames), algorithm);
  if (algorithm == ModelAlgorithm::FS_LOGISTIC) {
    return subsetSelectionOfDocument<Classification::FeatureSelection::Model>(
        document, std::move(colNames), algorithm);
  }
  // This reader takes the text and not the parsed document, unlike the text models above.
  if (algorithm == ModelAlgorithm::SDG_TRANSFORMER)
    return std::make_shared<SyntheticDataGenerator>(SyntheticDataGenerator::ofDocument(content));
  // The function ends here without a return value, so this call has to throw.
  throwUnsupportedAlgorithm(algorithm);
}

// Gives name and value pairs for the smoothing model. An empty object is valid and gives an empty
// list, while a single value that is not a number rejects the document.
Smoothing::SmoothingParameters smoothingParametersOf(const web::json::value& document) {
  if (!document.has_field("parameters") || !document.at("parameters").is_object()) {
    throwBadModelInput("The model document lacks valid \"parameters\".");
  }
  Smoothing::SmoothingParameters parameters;
  for (const auto& [name, value] : document.at("parameters").as_object()) {
    if (!value.is_number()) throwBadModelInput("The model document lacks valid \"parameters\".");
    parameters.emplace_back(name, value.as_double());
  }
  return parameters;
}

// The ARIMA of a PMML document run over its series: the fitted values and
// forecasts follow from the coefficients.
std::shared_ptr<Smoothing::Model> arimaOfPmml(const PmmlForecaster& pmml, int numForecasts) {
  if (pmml.algorithm != ModelAlgorithm::ARIMA)
    throwBadModelInput("The PMML ARIMA names another algorithm.");
  const PmmlArima& a = pmml.arima;
  const TimeSeries::ArimaOrders orders{a.p,         a.d,         a.q,     a.seasonalP,
                                       a.seasonalD, a.seasonalQ, a.period};
  // The sum is widened before the multiplication, so a long period cannot overflow int in the
  // product.
  const long long seasonalLags =
      static_cast<long long>(a.seasonalP + a.seasonalD + a.seasonalQ) * a.period;
  // The series must be longer than the summed orders. Orders (1,1,1) with seasonal (1,1,1) and
  // period 12 give 3 + 36 = 39, so 40 values are the fewest accepted. The size is cast to a signed
  // type to keep the comparison signed.
  if (a.p + a.d + a.q + seasonalLags >= static_cast<long long>(pmml.series.size()))
    throwBadModelInput("The PMML series is too short for its ARIMA orders.");
  // The mean starts at 0 and stays there unless the orders carry one. The last entry is the
  // squared RMSE, standing for the error variance.
  TimeSeries::ArimaCoefficients coefficients{a.ar,         a.ma, a.seasonalAr,
                                             a.seasonalMa, 0.0,  a.rmse * a.rmse};
  // The document gives the constant term but the run needs the mean. The intercept computed for a
  // mean of 1 is the factor between them; the moving-average parts are left empty because they
  // have no share in it.
  if (orders.withMean()) {
    // The constant term is mu phi(1) Phi(1).
    const double unitMean =
        TimeSeries::ArimaCoefficients{a.ar, {}, a.seasonalAr, {}, 1.0, 1.0}.intercept();
    if (unitMean == 0.0) throwBadModelInput("The PMML ARIMA has a unit root and a constant term.");
    // With an AR coefficient of 0.5 and a seasonal one of 0.2 the factor is 0.5 x 0.8 = 0.4, so a
    // constant term of 2 gives a mean of 5. A coefficient of 1 makes the factor 0, which the check
    // above stops before the division.
    coefficients.mean = a.constantTerm / unitMean;
  }
  TimeSeries::ArimaRun run =
      TimeSeries::runSeasonalArima(orders, coefficients, pmml.series, numForecasts);
  // The results are moved out of the run. The coefficients are not stored as parameters, so the
  // model's parameter list is empty.
  return std::make_shared<Smoothing::Model>(ModelAlgorithm::ARIMA, std::move(run.fitted),
                                            std::move(run.forecasts),
                                            Smoothing::SmoothingParameters{});
}

// The smoothing of a PMML document rerun over its series with its
// parameters.
std::shared_ptr<Smoothing::Model> smoothingOfPmml(const PmmlForecaster& pmml, int numForecasts) {
  const WString* const methods[] = {
      &ModelAlgorithm::EXPONENTIAL,      &ModelAlgorithm::DOUBLE_EXPONENTIAL,
      &ModelAlgorithm::MOVING_AVERAGE,   &ModelAlgorithm::ADD_HOLT_WINTERS,
      &ModelAlgorithm::MUL_HOLT_WINTERS, &ModelAlgorithm::NO_TREND_HOLT_WINTERS};
  // An unknown word is refused before the parameters are gathered and the series is run.
  if (std::none_of(std::begin(methods), std::end(methods),
                   [&](const WString* word) { return *word == pmml.algorithm; }))
    throwBadModelInput("The PMML exponential smoothing names no smoothing method.");
  const PmmlSmoothing& s = pmml.smoothing;
  Smoothing::SmoothingParameters parameters;
  if (s.hasAlpha) parameters.emplace_back("levelParam", s.alpha);
  // Here gamma is the trend weight and delta the seasonal one. Many texts on Holt-Winters use
  // gamma for the season, so the two are easily swapped.
  if (s.hasTrend) parameters.emplace_back("trendParam", s.gamma);
  if (s.seasonality) {
    parameters.emplace_back("seasonalityParam", s.delta);
    // The period is the number of seasonal values in the document, so 12 of them give period 12.
    // The values themselves are not used, since the rerun works from the series.
    parameters.emplace_back("period", static_cast<double>(s.seasons.size()));
  }
  if (s.movingAverageOrder > 0) parameters.emplace_back("movingAverageOrder", s.movingAverageOrder);
  // The run reads the parameters, so it must come before they are moved into the model below.
  Smoothing::SmoothedSeries smoothed =
      Smoothing::smoothedSeries(pmml.algorithm, parameters, pmml.series, numForecasts);
  return std::make_shared<Smoothing::Model>(pmml.algorithm, std::move(smoothed.fitted),
                                            std::move(smoothed.forecasts), std::move(parameters),
                                            pmml.series);
}

}  // namespace

std::shared_ptr<Transformable> transformerFromJSON(const WString& content) {
  const web::json::value document = transformationDocument(content);
  std::shared_ptr<Transformable> model = transformerOfDocument(document, content);
  // The names are set here for whichever builder ran, so a new branch in transformerOfDocument
  // need not read them.
  model->setName(documentText(document, "name"));
  model->setModelName(documentText(document, "modelName"));
  return model;
}

std::shared_ptr<TimeSeries::Forecastable> forecasterFromJSON(const WString& content) {
  const web::json::value document =
      typedModelDocument(content, Kelvo::ModelType::TIME_SERIES, "forecaster");
  // This class also holds ARIMA results, as arimaOfPmml shows, so one construction serves whatever
  // algorithm word the document gives.
  auto model = std::make_shared<Smoothing::Model>(
      documentText(document, "algorithm"), documentNumbers(document, "fittedValues"),
      documentNumbers(document, "forecasts"), smoothingParametersOf(document));
  model->setName(documentText(document, "name"));
  model->setModelName(documentText(document, "modelName"));
  return model;
}

std::shared_ptr<TimeSeries::Forecastable> forecasterFromPMML(const WString& content) {
  const PmmlForecaster pmml = readTimeSeriesPmml(content);
  // At least one forecast is computed, even when the document asks for 0. The template argument is
  // spelled out because the literal 1 is an int and would not match the unsigned count.
  const int numForecasts = static_cast<int>(std::max<std::size_t>(1, pmml.numForecasts));
  std::shared_ptr<Smoothing::Model> model =
      pmml.isArima ? arimaOfPmml(pmml, numForecasts) : smoothingOfPmml(pmml, numForecasts);
  model->setModelName(pmml.modelName);
  return model;
}

namespace {

// A column's bin values as PMML gives them: its bin numbers (integer
// values), the middles of its bins, or ranks start + (number - 1) x step
// (up to rounding, as step is their difference).
void readPmmlBinValues(Binning::Model& model, const PmmlDiscretization& column) {
  const std::vector<double>& values = column.binValues;
  const std::vector<double>& breaks = column.breaks;
  // Tests a condition bin by bin and stops at the first failure. It holds for a column without
  // values, so such a column returns at the middles test and values.front() is not reached.
  const auto all = [&](auto holds) {
    for (std::size_t bin = 0; bin < values.size(); ++bin)
      if (!holds(bin)) return false;
    return true;
  };
  if (column.integerValues) {
    // Bins count from 1, so three bins must read 1, 2, 3. The option is left as the model was
    // built, as no setter is called on this path.
    if (!all([&](std::size_t bin) { return values[bin] == static_cast<double>(bin + 1); }))
      throwBadModelInput("The PMML bins' integer values are not their numbers.");
    return;
  }
  // The middles must be tested before the ranks. Breaks 0, 10, 20, 30 have the middles 5, 15, 25,
  // which would also pass as ranks with start 5 and step 10, and the column would come back with
  // the wrong option. Bin i lies between breaks i and i + 1, so there is one break more than there
  // are values.
  if (all([&](std::size_t bin) { return values[bin] == (breaks[bin] + breaks[bin + 1]) / 2; })) {
    model.setBinValueOption(column.colName, Binning::BinMidValue);
    return;
  }
  // Start and step come from the first two values, and a single bin gets step 0. Values 10, 15, 20
  // give start 10 and step 5; the check below then expects 20 for the third bin, so 10, 15, 21
  // would throw.
  const Binning::RankParam rank{values.front(), values.size() > 1 ? values[1] - values[0] : 0.0};
  if (!all([&](std::size_t bin) {
        const double expected = rank.start + static_cast<double>(bin) * rank.step;
        // The tolerance is absolute up to a size of 1 and relative beyond it: an expected value of
        // 1000 may be off by 1e-9.
        return std::fabs(values[bin] - expected) <= 1e-12 * std::max(1.0, std::fabs(expected));
      }))
    throwBadModelInput("The PMML bins' values are neither their numbers, their middles nor ranks.");
  model.setRank(column.colName, rank);
  model.setBinValueOption(column.colName, Binning::BinRankValue);
}

// The bins of the numeric fields; the string fields of the data dictionary
// pass through, in the dictionary's order.
std::shared_ptr<Transformable> binningOfPmml(const WString& content, StringVector& colNames) {
  // The text is read twice, once for the bins and once for the data dictionary, because the
  // dictionary decides the column order and names the text fields.
  const std::vector<PmmlDiscretization> columns = readDiscretizationPmml(content);
  const PmmlSummary summary = readPmmlSummary(content);
  colNames.clear();
  std::vector<std::vector<double>> breaks;
  std::vector<Binning::IntervalType> intervals;
  for (std::size_t field = 0; field < summary.fieldNames.size(); ++field) {
    const WString& name = summary.fieldNames[field];
    const auto column =
        std::find_if(columns.begin(), columns.end(),
                     [&](const PmmlDiscretization& binned) { return binned.colName == name; });
    // A field without bins is kept if it is a string and dropped if it is of another type.
    if (column == columns.end() && summary.fieldTypes[field] != L"string") continue;
    colNames.push_back(name);
    // The three lists grow together, so index i means the same column in each. A passed-through
    // field gets empty breaks and a left-open interval as a placeholder; testing for end() first
    // keeps the iterator from being dereferenced for it.
    breaks.push_back(column == columns.end() ? std::vector<double>() : column->breaks);
    intervals.push_back(column == columns.end() || column->leftOpen ? Binning::LeftOpenInterval
                                                                    : Binning::RightOpenInterval);
  }
  if (colNames.size() < columns.size())
    throwBadModelInput("The PMML bins name fields its data dictionary lacks.");
  auto model = std::make_shared<Binning::Model>(colNames, std::move(breaks), std::move(intervals));
  // Bin values are assigned by column name, so the model has to exist with its columns first.
  // Passed-through fields have no entry in this list and keep the model's initial option.
  for (const PmmlDiscretization& column : columns) readPmmlBinValues(*model, column);
  return model;
}

std::shared_ptr<Transformable> associationOfPmml(const WString& content, StringVector& colNames) {
  PmmlAssociation association = readAssociationPmml(content);
  // The items are copied for the caller before they are moved into the model; in the other order
  // the caller would get a moved-from list.
  colNames = association.items;
  auto model = std::make_shared<Association::Model>(
      std::move(association.items), std::move(association.itemsets),
      std::move(association.supports), association.numTransactions);
  model->setMinConfidence(association.minConfidence);
  // The model name is set here because transformerFromPMML returns the model without adding one.
  model->setModelName(association.modelName);
  return model;
}

// A tf-idf (over a text field) or a latent semantic analysis (over term
// columns) by the algorithm its TextModel names.
std::shared_ptr<Transformable> textModelOfPmml(const WString& content, StringVector& colNames) {
  // The struct stays const and is read as a whole by either model, so its terms are still there to
  // copy into colNames at the end.
  const PmmlTextModel pmml = readTextModelPmml(content);
  std::shared_ptr<Transformable> model;
  if (pmml.algorithm == ModelAlgorithm::TF_IDF) {
    model = std::make_shared<TextMining::TfIdf::Model>(TextMining::TfIdf::Model::ofPmml(pmml));
  } else {
    model = std::make_shared<TextMining::LatentSemanticAnalysis::Model>(
        TextMining::LatentSemanticAnalysis::Model::ofPmml(pmml));
  }
  colNames = pmml.terms;
  return model;
}

}  // namespace

// Tries the recognisable kinds in turn and hands whatever is left to the association reader, so a
// new kind needs its own test above that last line. colNames is filled on each path that returns a
// model.
std::shared_ptr<Transformable> transformerFromPMML(const WString& content, StringVector& colNames) {
  if (isDiscretizationPmml(content)) return binningOfPmml(content, colNames);
  if (isTextModelPmml(content)) return textModelOfPmml(content, colNames);
  if (isNormalizationPmml(content)) {
    PmmlNormalization normalization = readNormalizationPmml(content);
    // Copied before the move below, for the caller needs the names as well as the scaler.
    colNames = normalization.colNames;
    return std::make_shared<Scaler::Model>(
        std::move(normalization.colNames), std::move(normalization.method),
        std::move(normalization.centers), std::move(normalization.scales));
  }
  return associationOfPmml(content, colNames);
}

// The centres, column names and algorithm word are what is restored, so the model can be used with
// its centres but carries no details of the fit.
std::shared_ptr<Clustering::CentroidModel> clusterModelFromJSON(const WString& content) {
  const web::json::value document =
      typedModelDocument(content, Kelvo::ModelType::CLUSTERING, "cluster model");
  auto model = std::make_shared<Clustering::CentroidModel>(
      documentText(document, "algorithm"), documentTexts(document, "colNames"),
      documentNumberLists(document, "centers"));
  model->setName(documentText(document, "name"));
  model->setModelName(documentText(document, "modelName"));
  return model;
}

std::shared_ptr<Clustering::CentroidModel> clusterModelFromPMML(const WString& content) {
  PmmlClustering clustering = readClusteringPmml(content);
  // The algorithm is fixed to k-means here, whereas the JSON form names its own. The model name is
  // not among the moved members, so it can still be read afterwards.
  auto model = std::make_shared<Clustering::CentroidModel>(
      ModelAlgorithm::KMEANS, std::move(clustering.colNames), std::move(clustering.centres));
  model->setModelName(clustering.modelName);
  return model;
}

}  // namespace Vexaro
