#pragma once
// One entry of a model section as the workflow reader collects it, until
// the entry's closing brace decides what it becomes.

#include "dagkelvo/model/CDAGModelReader.h"

struct CDAGModelReader::Entry {
  std::wstring name;     // from its key or its "name" property
  std::wstring binding;  // its "binding" property
  std::wstring type;     // its "type" property (inputs)
  std::wstring fittedModelName;
  IDAGApi::StringProperties textProperties;
  IDAGApi::NumberProperties numberProperties;
  ValueRows rows;  // an array "value"
  bool hasArray = false;
  RowCell single;  // a scalar "value"
  bool hasSingle = false;
  IDAGApi::TextList indexColumns;
  IDAGApi::TextList selectedColumns;
  IDAGApi::TextList excludedColumns;
  IDAGApi::TextList columnNames;
  IDAGApi::TextList rowNames;
  std::vector<std::wstring> requests;  // result names requested, without the entry name

  // The value as rows: the array, or one row of the single value (an empty
  // cell when there is none).
  ValueRows valueRows() const {
    if (hasArray) return rows;
    return ValueRows{{hasSingle ? single : RowCell{}}};
  }
  std::wstring text(const wchar_t* key) const {
    auto found = textProperties.find(key);
    return found == textProperties.end() ? std::wstring() : found->second;
  }
};
