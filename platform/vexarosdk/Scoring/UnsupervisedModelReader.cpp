#include "platform/vexarosdk/Scoring/UnsupervisedModelReader.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/Binning.h"
#include "platform/vexarosdk/CanonicalVariate.h"
#include "platform/vexarosdk/CategoryReduction.h"
#include "platform/vexarosdk/Factor.h"
#include "platform/vexarosdk/Imputer.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/OneHotEncoder.h"
#include "platform/vexarosdk/Partitioner.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/PrincipalComponents.h"
#include "platform/vexarosdk/Sampling.h"
#include "platform/vexarosdk/Scaler.h"
#include "platform/vexarosdk/SdkErrors.h"
#include "platform/vexarosdk/Smoothing/Smoothing.h"
#include "platform/vexarosdk/Summarizer.h"

#include <cmath>
#include <map>

namespace Vexaro {
namespace {

using Kelvo::ModelAlgorithm;

// The document of the given model type, else a clear error.
web::json::value typedModelDocument(const WString& content, const WString& type, const char* kind) {
  web::json::value document = parsedModelDocument(content);
  if (documentText(document, "type") != type)
    throwBadModelInput(std::string("The model document holds no ") + kind + ".");
  return document;
}

// Per column an object of each category's code.
std::vector<std::map<WString, int>> categoryMappings(const web::json::value& document) {
  if (!document.has_field("mappings") || !document.at("mappings").is_array())
    throwBadModelInput("The model document lacks a valid \"mappings\".");
  std::vector<std::map<WString, int>> mappings;
  for (const web::json::value& item : document.at("mappings").as_array()) {
    if (!item.is_object()) throwBadModelInput("The model document lacks a valid \"mappings\".");
    std::map<WString, int> mapping;
    for (const auto& [category, code] : item.as_object()) {
      if (!code.is_integer()) throwBadModelInput("The model document lacks a valid \"mappings\".");
      std::wstring wide;
      if (!decodeUtf8(category, wide)) throwBadModelInput("The model document lacks a valid \"mappings\".");
      mapping[WString(std::move(wide))] = code.as_integer();
    }
    mappings.push_back(std::move(mapping));
  }
  return mappings;
}

std::vector<double> imputerNumberFills(const web::json::value& document) {
  if (!document.has_field("numberFills") || !document.at("numberFills").is_array()) {
    throwBadModelInput("The model document lacks a valid \"numberFills\".");
  }
  std::vector<double> fills;
  for (const web::json::value& item : document.at("numberFills").as_array()) {
    if (!item.is_null() && !item.is_number())
      throwBadModelInput("The model document lacks a valid \"numberFills\".");
    fills.push_back(item.is_null() ? std::nan("") : item.as_double());
  }
  return fills;
}

// Models whose settings are their whole state read their document as
// settings.
template <typename Settled>
std::shared_ptr<Transformable> settledTransformer(const WString& content) {
  auto model = std::make_shared<Settled>();
  model->fromKelvoString(content);
  return model;
}

std::shared_ptr<Transformable> transformerOfDocument(const web::json::value& document,
                                                     const WString& content) {
  const WString algorithm = documentText(document, "algorithm");
  StringVector colNames = documentTexts(document, "colNames");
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
    if (document.has_field("bases")) {
      for (double base : documentNumbers(document, "bases")) bases.push_back(static_cast<int>(base));
    }
    return std::make_shared<Factor::Model>(std::move(colNames), documentTextLists(document, "levels"),
                                           std::move(bases));
  }
  if (algorithm == ModelAlgorithm::IMPUTATION) {
    std::vector<bool> deleteRows;
    if (document.has_field("deleteRows")) {
      for (double flag : documentNumbers(document, "deleteRows")) deleteRows.push_back(flag != 0.0);
    }
    return std::make_shared<Imputer::Model>(std::move(colNames), imputerNumberFills(document),
                                            documentTexts(document, "textFills"), std::move(deleteRows));
  }
  if (algorithm == ModelAlgorithm::BINNING) {
    std::vector<Binning::IntervalType> intervals;
    if (document.has_field("intervals")) {
      for (double code : documentNumbers(document, "intervals"))
        intervals.push_back(code == 1 ? Binning::RightOpenInterval : Binning::LeftOpenInterval);
    }
    return std::make_shared<Binning::Model>(std::move(colNames), documentNumberLists(document, "breaks"),
                                            std::move(intervals));
  }
  if (algorithm == ModelAlgorithm::CAT_REDUCER) {
    return std::make_shared<CategoryReduction::Model>(std::move(colNames), categoryMappings(document),
                                                      documentTextLists(document, "kept"));
  }
  if (algorithm == ModelAlgorithm::CVA) {
    return std::make_shared<CanonicalVariate::Model>(std::move(colNames), documentNumbers(document, "means"),
                                                     documentNumberLists(document, "coefficients"),
                                                     documentNumbers(document, "eigenvalues"));
  }
  if (algorithm == ModelAlgorithm::PCA) {
    const std::size_t cols = colNames.size();
    auto model = std::make_shared<PrincipalComponents::Model>(
        std::move(colNames), documentNumbers(document, "means"), documentNumberBlocks(document, "loadings", cols),
        documentNumbers(document, "variances"),
        document.has_field("scales") ? documentNumbers(document, "scales") : std::vector<double>());
    // The document holds the components in use as settings.
    model->fromKelvoString(content);
    return model;
  }
  if (algorithm == ModelAlgorithm::SUMMARIZATION) return std::make_shared<Summarizer>();
  if (algorithm == ModelAlgorithm::SAMPLING)
    return settledTransformer<Sampling::SimpleRandomSampler>(content);
  if (algorithm == ModelAlgorithm::STRATIFIED_SAMPLING)
    return settledTransformer<Sampling::StratifiedSampler>(content);
  if (algorithm == ModelAlgorithm::PARTITIONING) return settledTransformer<Partitioner>(content);
  if (algorithm == ModelAlgorithm::OVERSAMPLE_PARTITIONING) {
    return settledTransformer<Oversampling::Partitioner>(content);
  }
  throwUnsupportedAlgorithm(algorithm);
}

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

}  // namespace

std::shared_ptr<Transformable> transformerFromJSON(const WString& content) {
  const web::json::value document =
      typedModelDocument(content, Kelvo::ModelType::TRANSFORMATION, "transformation");
  std::shared_ptr<Transformable> model = transformerOfDocument(document, content);
  model->setName(documentText(document, "name"));
  model->setModelName(documentText(document, "modelName"));
  return model;
}

std::shared_ptr<TimeSeries::Forecastable> forecasterFromJSON(const WString& content) {
  const web::json::value document =
      typedModelDocument(content, Kelvo::ModelType::TIME_SERIES, "forecaster");
  auto model = std::make_shared<Smoothing::Model>(
      documentText(document, "algorithm"), documentNumbers(document, "fittedValues"),
      documentNumbers(document, "forecasts"), smoothingParametersOf(document));
  model->setName(documentText(document, "name"));
  model->setModelName(documentText(document, "modelName"));
  return model;
}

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
  auto model = std::make_shared<Clustering::CentroidModel>(
      ModelAlgorithm::KMEANS, std::move(clustering.colNames), std::move(clustering.centres));
  model->setModelName(clustering.modelName);
  return model;
}

}  // namespace Vexaro
