#pragma once
// What the workflow reader collects from a model text: the flow header and,
// per stage, its kind, links to other stages, data sources, inputs and the
// results it publishes.

#include "dagkelvo/engine/IDAGApi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// One cell of an inline value: kind 0 empty, 2 boolean, 3 integer, 4
// number, 6 text.
struct RowCell {
  std::uint8_t kind = 0;
  double number = 0;
  std::wstring text;
};

// The rows of a value, each with as many cells as the value has columns.
using ValueRows = std::vector<std::vector<RowCell>>;

// The rows as the engine takes them; their texts point into rows, which must
// outlive the result.
Vexaro::InlineRows inlineRowsOf(const ValueRows& rows);

struct InputItem {
  std::wstring name;
  std::wstring type;
  std::wstring comment;
  IDAGApi::StringProperties textProperties;
  ValueRows rows;
};

struct DatasetParameter {
  std::wstring name;
  IDAGApi::NumberProperties numberProperties;
  IDAGApi::StringProperties textProperties;
  ValueRows rows;
  IDAGApi::TextList excludedColumns;
  IDAGApi::TextList selectedColumns;
  IDAGApi::TextList indexColumns;
  IDAGApi::TextList columnNames;
  IDAGApi::TextList rowNames;
};

// A result entry as the interface document lists it.
struct ResultItem {
  std::wstring name;
  std::wstring valueType;
  std::wstring entryKind;
  IDAGApi::TextList resultNames;
};

// Items in the order they were added, each name once (exact comparison).
template <class Item>
class UniqueItemTable {
 public:
  // False when an item of that name is held already.
  bool add(Item item) {
    if (!index_.emplace(item.name, items_.size()).second) return false;
    items_.push_back(std::move(item));
    return true;
  }
  bool contains(const std::wstring& name) const { return index_.count(name) != 0; }
  const std::vector<Item>& items() const { return items_; }

 private:
  std::vector<Item> items_;
  std::unordered_map<std::wstring, std::size_t> index_;
};

// Texts in the order first met, each once (exact comparison).
class UniqueTextList {
 public:
  void add(const std::wstring& text) {
    if (seen_.insert(text).second) texts_.push_back(text);
  }
  const IDAGApi::TextList& texts() const { return texts_; }

 private:
  IDAGApi::TextList texts_;
  std::unordered_set<std::wstring> seen_;
};

struct StageRecord {
  std::wstring name;       // empty for a single model
  std::wstring stageType;  // "datamining", "optimization", ... or empty
  std::wstring modelType;  // as the model declares it
  std::wstring modelDescription;
  std::wstring modelName;
  std::wstring invokeModel;
  std::wstring usingText;
  std::wstring modelRecency;
  std::wstring stageText;  // the text the stage was read from
  double displayPrecision = -1.0;
  std::int32_t firstLine = 0;
  std::int32_t lastLine = 0;
  std::int32_t solutionIndex = 0;
  bool hasStageInputs = false;
  bool visiting = false;  // set while its pipeline is walked
  UniqueTextList parents;
  IDAGApi::TextRows bindings;     // [input, parent stage, parent result]
  IDAGApi::TextRows dataSources;  // [name, type, connection, selection, content, direction, bound]
  UniqueTextList resultsForChildren;
  std::vector<std::wstring> outputResults;  // entry "." result
  std::vector<std::wstring> bindingNames;
  std::vector<IDAGApi::StringProperties> bindingProperties;
  UniqueItemTable<InputItem> inputs;
  std::vector<DatasetParameter> datasetParameters;

  // The first dataset parameter of that name, ignoring case; null if none.
  const DatasetParameter* findDatasetParameter(const std::wstring& name) const;
};

struct FlowRecord {
  std::wstring flowName;
  std::wstring responseFormat;
  std::wstring comment;
  std::wstring description;
  std::vector<std::unique_ptr<StageRecord>> stages;  // in text order
};
