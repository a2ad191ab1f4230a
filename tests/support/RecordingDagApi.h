/*
 * Keeps what the model reader reports through IDAGApi so that tests can inspect it afterwards.
 * Each operation appends a short entry to calls and a full record to the list for its kind. The
 * lists hold their records in arrival order, while calls alone shows how operations of different
 * kinds were interleaved. Nothing is checked, merged or replaced: a stage added twice gives two
 * records.
 */
#pragma once
// A workflow engine stand-in for the model reader's tests: it records every
// IDAGApi call in order, with copies of its arguments.

#include "dagkelvo/engine/IDAGApi.h"

#include <cstdint>
#include <string>
#include <vector>

class RecordingDagApi : public IDAGApi {
 public:
  struct ModelError {
    std::int32_t errorCount, diagnosticCount, code, firstDiagnosticType;
    std::wstring location, message;
  };
  // The records are filled by position from braces, so the fields must keep the order of the
  // pushing call. Many neighbours share a type, and swapping two of them would still compile while
  // the values land in the wrong fields.
  struct Stage {
    std::wstring name, declaredType, sectionType;
    TextList parents;
    TextRows bindings, dataSources;
    std::vector<StringProperties> datasetBindings;
    TextList resultsForBindings, allResults;
    std::int32_t solutionIndex, firstLine, lastLine;
  };
  struct ModelInfo {
    std::wstring name, invokeModel, usingText, modelName, modelDescription, recency;
    double displayPrecision;
  };
  struct FlowName {
    std::wstring flowName, responseFormat, description, comment;
  };
  // One inline cell with its text copied.
  struct Cell {
    // The reader's cell holds only a pointer to its text; the copy here stays valid after the call
    // returns.
    std::uint8_t type;
    double number;
    std::wstring text;
  };
  using Rows = std::vector<std::vector<Cell>>;
  struct InputParameter {
    std::wstring stageName, parameterName, type;
    Rows rows;
    StringProperties properties;
  };
  struct ParameterDetails {
    std::wstring stageName, parameterName;
    bool apply;
    StringProperties strings;
    NumberProperties numbers;
    Rows rows;
    TextList indexColumns, selectedColumns, excludedColumns, columnNames, rowNames;
  };

  void reportModelError(std::int32_t errorCount, std::int32_t diagnosticCount,
                        std::int32_t errorCode, std::int32_t firstDiagnosticType,
                        const wchar_t* locationText, const wchar_t* message) override {
    calls.push_back(L"reportModelError");
    // Both texts may be null, and a wide string must not be built from a null pointer, so null is
    // recorded as an empty text. Tests cannot tell the two apart.
    errors.push_back({errorCount, diagnosticCount, errorCode, firstDiagnosticType,
                      locationText ? locationText : L"", message ? message : L""});
  }
  void addStage(const std::wstring& name, const std::wstring& declaredType,
                const std::wstring& sectionType, const TextList& parents, const TextRows& bindings,
                const TextRows& dataSources, std::vector<StringProperties> datasetBindings,
                const TextList& resultsForBindings, const TextList& allResults,
                std::int32_t solutionIndex, std::int32_t firstLine,
                std::int32_t lastLine) override {
    calls.push_back(L"addStage " + name);
    // datasetBindings arrives by value and can be moved; the other arguments are references to the
    // caller's data and are copied.
    stages.push_back({name, declaredType, sectionType, parents, bindings, dataSources,
                      std::move(datasetBindings), resultsForBindings, allResults, solutionIndex,
                      firstLine, lastLine});
  }
  void setStageModelInfo(const std::wstring& name, const std::wstring& invokeModel,
                         const std::wstring& usingText, const std::wstring& modelName,
                         const std::wstring& modelDescription, const std::wstring& recency,
                         double displayPrecision) override {
    calls.push_back(L"setStageModelInfo " + name);
    modelInfos.push_back(
        {name, invokeModel, usingText, modelName, modelDescription, recency, displayPrecision});
  }
  void setFlowName(const std::wstring& flowName, const std::wstring& responseFormat,
                   const std::wstring& description, const std::wstring& comment) override {
    calls.push_back(L"setFlowName " + flowName);
    flowNames.push_back({flowName, responseFormat, description, comment});
  }
  void addInputParameter(const std::wstring& stageName, const std::wstring& parameterName,
                         const std::wstring& type, const Vexaro::InlineRows& rows,
                         const StringProperties& properties) override {
    // The entry names the parameter, not its stage; for parameters of the same name in two stages,
    // look at stageName in inputs.
    calls.push_back(L"addInputParameter " + parameterName);
    inputs.push_back({stageName, parameterName, type, copyRows(rows), properties});
  }
  void setInputParameterDetails(const std::wstring& stageName, const std::wstring& parameterName,
                                bool apply, const StringProperties& strings,
                                const NumberProperties& numbers, const Vexaro::InlineRows& rows,
                                const TextList& indexColumns, const TextList& selectedColumns,
                                const TextList& excludedColumns, const TextList& columnNames,
                                const TextList& rowNames) override {
    // Logged under the parameter's name too, and kept apart from inputs, so a test has to match
    // the two lists by stage and parameter name.
    calls.push_back(L"setInputParameterDetails " + parameterName);
    details.push_back({stageName, parameterName, apply, strings, numbers, copyRows(rows),
                       indexColumns, selectedColumns, excludedColumns, columnNames, rowNames});
  }

  std::vector<std::wstring> calls;  // operation and name, in call order
  std::vector<ModelError> errors;
  std::vector<Stage> stages;
  std::vector<ModelInfo> modelInfos;
  std::vector<FlowName> flowNames;
  std::vector<InputParameter> inputs;
  std::vector<ParameterDetails> details;

 private:
  // Keeps the shape of the rows as it is: rows of 2, 0 and 1 cells give three rows of those
  // lengths, and an empty row is not dropped.
  static Rows copyRows(const Vexaro::InlineRows& rows) {
    Rows copy;
    for (const auto& row : rows) {
      // The reference holds only until copy grows again, which happens at the start of the next
      // round, after this row is complete.
      auto& cells = copy.emplace_back();
      for (const Vexaro::InlineCell& cell : row)
        cells.push_back({cell.type, cell.number, cell.text ? cell.text : L""});
    }
    return copy;
  }
};
