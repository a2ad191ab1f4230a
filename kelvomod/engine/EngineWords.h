#pragma once
// The engine's own vocabulary: the property names and values it reads from
// model entries and the words of its frame documents (the keys of database
// connection strings are in platform/pellum/ConnectionString.cpp).
// Comparisons with them are exact unless the caller says otherwise. The
// data-mining library's words are Keyword, ModelType and ModelAlgorithm
// (platform/vexarosdk/KelvoWords.h).

#include "kelvomod/model/DataSourceWords.h"

#include <string>

namespace Vexaro::Kelvo {

// The keys of a dataset entry that the engine reads by name when it sets
// the dataset up (IEngine::prepareDatasets): the data source it reads, the
// target column taken out of its frame (or the strata column a sampler
// groups by) and the column of a time series' labels. Word's dataset keys
// are picked from this table, and docs/model-language.md lists it.
inline constexpr const wchar_t* kDatasetKeys[] = {L"binding", L"targetCol", L"strataCol",
                                                  L"timeVariable"};

struct Word {
  // Action kinds and the property that names them.
  static const std::wstring ACTION;
  static const std::wstring FIT;
  static const std::wstring PREDICT;
  static const std::wstring TRANSFORM;
  static const std::wstring FORECAST;
  // Action properties naming datasets.
  static const std::wstring DATA;
  static const std::wstring TRAIN_DATA;
  static const std::wstring VALID_DATA;
  static const std::wstring SIMULATION_DATA;
  // Properties every entry or workflow input parameter may carry.
  static const std::wstring SECTION;
  static const std::wstring NAME;
  static const std::wstring VALUE;
  static const std::wstring BINDING;
  // Data-source properties and their values.
  static const std::wstring CONNECTION;
  static const std::wstring SELECTION;
  static const std::wstring CONTENT;
  static const std::wstring DIRECTION;
  static const std::wstring EXPORT;
  static const std::wstring HEADER_EXISTS;
  static const std::wstring CORPUS;
  static const std::wstring ITEMSET;
  static const std::wstring JSON_MODEL;
  static const std::wstring PMML_MODEL;
  static const std::wstring TIME_SERIES;
  // Dataset properties.
  static const std::wstring TARGET_COL;
  static const std::wstring STRATA_COL;
  static const std::wstring TIME_VARIABLE;
  // Fitted-model export formats.
  static const std::wstring JSON;
  static const std::wstring PMML;
  // Frame documents: the member naming the kind, and the kinds.
  static const std::wstring OBJECT_TYPE;
  static const std::wstring DATA_FRAME;
  static const std::wstring DATA_FRAME_VECTOR;
  static const std::wstring FITTED_MODEL;
  static const std::wstring UNKNOWN;
};

}  // namespace Vexaro::Kelvo
