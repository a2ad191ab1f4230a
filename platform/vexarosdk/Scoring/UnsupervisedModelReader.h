#pragma once
// The fitted transformations, forecasters and cluster models read back
// from the documents they export. Cluster models come back as their
// centres; a forecaster's PMML is its method rerun over the series the
// document holds. Every fault of a document throws.

#include "platform/vexarosdk/Association.h"
#include "platform/vexarosdk/Clustering/CentroidModel.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <memory>

namespace Vexaro {

std::shared_ptr<Transformable> transformerFromJSON(const WString& content);
std::shared_ptr<TimeSeries::Forecastable> forecasterFromJSON(const WString& content);
std::shared_ptr<TimeSeries::Forecastable> forecasterFromPMML(const WString& content);
// Association rules are the one transformation whose PMML is a model.
std::shared_ptr<Association::Model> associationFromPMML(const WString& content);
std::shared_ptr<Clustering::CentroidModel> clusterModelFromJSON(const WString& content);
std::shared_ptr<Clustering::CentroidModel> clusterModelFromPMML(const WString& content);

}  // namespace Vexaro
