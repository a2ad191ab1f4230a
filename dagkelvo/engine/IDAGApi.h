#pragma once
// The callbacks through which the workflow model reader registers a parsed
// model with the workflow engine, or reports why it could not be read. The
// reader calls, per stage in model order: addStage, setStageModelInfo,
// addInputParameter per parameter, setInputParameterDetails per detail
// entry; then setFlowName once. A failed read calls reportModelError instead.

#include "platform/pellum/InlineVariant.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class IDAGApi {
 public:
  using TextList = std::vector<std::wstring>;
  using TextRows = std::vector<TextList>;
  using StringProperties = std::unordered_map<std::wstring, std::wstring>;
  using NumberProperties = std::unordered_map<std::wstring, double>;

  virtual ~IDAGApi() = default;

  // The reader's first error: counters, code, location text ("Line%d[...]",
  // "Line%d" or a cell location) and message text.
  virtual void reportModelError(std::int32_t errorCount, std::int32_t diagnosticCount,
                                std::int32_t errorCode, std::int32_t firstDiagnosticType,
                                const wchar_t* locationText, const wchar_t* message) = 0;

  // One stage. dataSources holds rows of seven texts (name, type,
  // connection, selection, content, direction, used); datasetBindings one
  // property map (with "name") per data source resolved into a binding to
  // another stage's result.
  virtual void addStage(const std::wstring& name, const std::wstring& declaredType,
                        const std::wstring& sectionType, const TextList& parents,
                        const TextRows& bindings, const TextRows& dataSources,
                        std::vector<StringProperties> datasetBindings,
                        const TextList& resultsForBindings, const TextList& allResults,
                        std::int32_t solutionIndex, std::int32_t extraValue1,
                        std::int32_t extraValue2) = 0;

  virtual void setStageModelInfo(const std::wstring& name, const std::wstring& invokeModel,
                                 const std::wstring& usingText, const std::wstring& modelName,
                                 const std::wstring& modelDescription, const std::wstring& recency,
                                 double displayPrecision) = 0;

  virtual void setFlowName(const std::wstring& flowName, const std::wstring& responseFormatText,
                           const std::wstring& headerText1, const std::wstring& headerText2) = 0;

  virtual void addInputParameter(const std::wstring& stageName, const std::wstring& parameterName,
                                 const std::wstring& entryText,
                                 const Vexaro::InlineRows& valueLists,
                                 const StringProperties& stringProperties) = 0;

  virtual void setInputParameterDetails(
      const std::wstring& stageName, const std::wstring& parameterName, bool apply,
      const StringProperties& stringProperties, const NumberProperties& numberProperties,
      const Vexaro::InlineRows& valueLists, const TextList& indexColumns,
      const TextList& selectedColumns, const TextList& excludedColumns, const TextList& columnNames,
      const TextList& rowNames) = 0;
};
