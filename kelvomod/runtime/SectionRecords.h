#pragma once
// The records of the data-science sections that the model reader hands to
// the host: one kind per section, each starting with the ModelSection head.
// Cells of inline data point into the record's own value store.

#include "kelvomod/runtime/ModelSection.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/VariantCell.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kelvo {

using TextList = std::vector<std::wstring>;
using TextRows = std::vector<TextList>;
using NumberMap = std::map<std::wstring, double>;

class DataSourceRecord : public ModelSection {};

class FittedModelRecord : public ModelSection {};

class DatasetRecord : public ModelSection {
 public:
  std::uint8_t updateFlag = 0;  // set for an inputParameters entry of type "dataset"
  CellTable valueRows;          // texts point into values
  std::deque<Value> values;     // the listed values the cells were made from
  std::wstring valueText;
  TextList excludedCols, selectedCols, indexCols, colNames, rowNames;
};

class EstimatorRecord : public ModelSection {
 public:
  std::wstring parametersText, learnersText, simulationText;
  NumberMap priorProb, ratios, baseIndex;
  std::vector<std::int32_t> categories;
  std::vector<double> weights;
  TextList categoricalFeaturesNames, selectedVariables, groupingVariables, preprocessing,
      excludedCols, exclusionTerms, exclusiveInclusionTerms, stopwordsExtraTerms, partitionVariable;
  TextRows phraseReplacement;
  TextRows synonyms;
  // Every list the entry holds, by its name, as JSON text.
  std::vector<std::pair<std::wstring, std::wstring>> listTexts;
};

class ActionRecord : public ModelSection {
 public:
  std::wstring parametersText, evaluationsText;
  TextRows levels;
  TextList sortBy, sortOrder;
};

}  // namespace kelvo
