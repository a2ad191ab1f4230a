#pragma once
// The fitted transformations, forecasters and cluster models read back
// from the documents they export. Cluster models come back as their
// centres; a forecaster's PMML is its method rerun over the series the
// document holds. Every fault of a document throws.

#include "platform/vexarosdk/Clustering/CentroidModel.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <memory>

namespace Vexaro {

std::shared_ptr<Transformable> transformerFromJSON(const WString& content);
std::shared_ptr<TimeSeries::Forecastable> forecasterFromJSON(const WString& content);
std::shared_ptr<TimeSeries::Forecastable> forecasterFromPMML(const WString& content);
// The transformations with a PMML form: association rules and text
// models (tf-idf, latent semantic analysis) as models, bins (a TransformationDictionary of the
// numeric columns only, so text columns that the fitted bins pass through are not part of it) and
// rescalings; colNames receives the columns (the items of association
// rules, the terms of a text model).
std::shared_ptr<Transformable> transformerFromPMML(const WString& content, StringVector& colNames);
std::shared_ptr<Clustering::CentroidModel> clusterModelFromJSON(const WString& content);
std::shared_ptr<Clustering::CentroidModel> clusterModelFromPMML(const WString& content);

}  // namespace Vexaro
