#pragma once
// The objects of a data-science model as the engine keeps them: data
// sources, datasets, parent-stage results, the fitted model, the estimator
// descriptions and the actions. Each is made with std::make_shared and held
// only through std::shared_ptr; a new object has empty texts, tables, lists,
// frames and handles.

#include "kelvomod/engine/EntrySettings.h"
#include "kelvomod/engine/PropertyLookup.h"
#include "kelvomod/runtime/VariantCell.h"
#include "platform/pellum/DataFrame.h"
#include "platform/vexarosdk/Supervised.h"
#include "platform/vexarosdk/Unsupervised.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vexaro::Kelvo {

class Object {
 public:
  virtual ~Object() = default;

  // The look-up of PropertyLookup.h.
  const std::wstring& stringProperty(const std::wstring& key) const;
  // The same, lower-cased (A to Z) when lowerCase is set.
  std::wstring stringProperty(const std::wstring& key, bool lowerCase) const;
  double numberProperty(const std::wstring& key) const;

  std::wstring name;
  NumberPropertyTable numberProperties;  // numbers, integers and booleans (1, 0)
  TextPropertyTable stringProperties;
};

using TextColumns = std::vector<std::wstring>;

class DataSource : public Object {
 public:
  static std::shared_ptr<DataSource> create();

  DataFrame frame;               // the data once read
  std::wstring fittedModelText;  // a fitted model read from the source's first cell
  // For the data readers, in the model's order: a query's markers take
  // their values in this order.
  std::vector<std::pair<std::wstring, std::wstring>> parameters;
};

class Dataset : public Object {
 public:
  static std::shared_ptr<Dataset> create();

  DataFrame frame;
  DataFrame targetFrame;  // the target or strata column alone, once set up
  // The inline value as delivered; the cells belong to the run that
  // delivered them.
  kelvo::CellTable valueRows;
  TextColumns selectedColumns;
  TextColumns excludedColumns;
  TextColumns columnNames;
  TextColumns rowNames;
  TextColumns indexColumns;
};

class Parent : public Object {
 public:
  std::unordered_map<std::wstring, DataFrame> frames;           // by result name
  std::unordered_map<std::wstring, std::wstring> fittedModels;  // by result name
};

class Model : public Object {
 public:
  enum Format : int { PMML = 1, JSON = 2 };

  int format = PMML;
  std::wstring jsonText;
  std::wstring pmmlText;
  std::wstring simulationText;  // captured "simulation" member
};

class SupervisedEstimator : public Object {
 public:
  std::wstring parametersText;  // captured "parameters" member
  EntrySettings entrySettings;  // settings written as keys of the entry
  std::wstring learnersText;    // captured "learners" member
  std::wstring simulationText;  // captured "simulation" member
  std::shared_ptr<Supervised::Estimatable> estimator;
};

class UnsupervisedEstimator : public Object {
 public:
  std::wstring parametersText;
  EntrySettings entrySettings;  // settings written as keys of the entry
  std::shared_ptr<Unsupervised::Estimatable> estimator;
};

class ClusteringEstimator : public Object {
 public:
  std::wstring parametersText;
  EntrySettings entrySettings;  // settings written as keys of the entry
  std::shared_ptr<Unsupervised::Clustering::Estimatable> estimator;
};

class TimeSeriesEstimator : public Object {
 public:
  std::wstring parametersText;
  EntrySettings entrySettings;  // settings written as keys of the entry
  std::shared_ptr<TimeSeries::Estimatable> estimator;
};

class Action : public Object {
 public:
  std::wstring parametersText;   // captured "parameters" member
  std::wstring evaluationsText;  // captured "evaluations" member
  std::shared_ptr<Supervised::Modelable> supervisedModel;
  std::shared_ptr<Transformable> transformer;
  std::shared_ptr<Unsupervised::Clustering::Clusterable> clusterModel;
  std::shared_ptr<TimeSeries::Forecastable> forecaster;
  bool useForScoring = false;
};

}  // namespace Vexaro::Kelvo
