#pragma once
// The host's side of a data-science run: the interpreter reports its first
// error, describes the read model, asks for the host's data frames and
// delivers the evaluated sections through these operations, in this order
// of declaration. Records, lists and texts passed stay owned by the
// interpreter; frames handed out stay owned by the host.

#include "kelvomod/runtime/SectionRecords.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vexaro {
class DataFrame;
}

namespace kelvo {

using NumberProperties = std::unordered_map<std::wstring, double>;
using TextProperties = std::unordered_map<std::wstring, std::wstring>;

class IDMinerApi {
 public:
  virtual ~IDMinerApi() = default;

  // Receives the first error of a run: the error count, the diagnostic count,
  // the ErrorCode, the first DiagnosticType, the location text and the
  // message (decoration included).
  virtual void setParseError(std::int32_t errorCount, std::int32_t diagnosticCount,
                             std::int32_t errorCode, std::int32_t diagnosticType,
                             const std::wstring& location, const std::wstring& message) = 0;
  // A "get" entry's cells: first and last cell as (row, column), the values
  // row by row.
  virtual void addBoundData(std::int32_t kind, const wchar_t* name,
                            const std::vector<std::int32_t>& firstCell,
                            const std::vector<std::int32_t>& lastCell,
                            const std::vector<double>& values, const TextList& optionNames,
                            const std::wstring& binding) = 0;
  virtual void setModelHeader(const std::wstring& modelName, const std::wstring& usingText,
                              const std::wstring& modelDescription, const std::wstring& outerName,
                              const std::wstring& modelRecency, double displayPrecision) = 0;
  virtual void addDataSource(const DataSourceRecord& record, const TextProperties& textProperties,
                             const NumberProperties& numberProperties,
                             const TextList& parameterNames, const TextList& parameterValues) = 0;
  virtual void addDatasetText(const DatasetRecord& record, std::uint8_t update,
                              const TextProperties& textProperties,
                              const NumberProperties& numberProperties,
                              const std::wstring& valueText, const TextList& indexCols,
                              const TextList& selectedCols, const TextList& excludedCols,
                              const TextList& colNames, const TextList& rowNames) = 0;
  virtual void addDataset(const DatasetRecord& record, std::uint8_t update,
                          const TextProperties& textProperties,
                          const NumberProperties& numberProperties, const CellTable& valueRows,
                          const TextList& indexCols, const TextList& selectedCols,
                          const TextList& excludedCols, const TextList& colNames,
                          const TextList& rowNames) = 0;
  virtual void addModel(const FittedModelRecord& record, const TextProperties& textProperties,
                        const NumberProperties& numberProperties,
                        const std::wstring& simulationText) = 0;
  virtual void addEstimator(const EstimatorRecord& record, const TextProperties& textProperties,
                            const NumberProperties& numberProperties,
                            const std::wstring& parametersText, const std::wstring& learnersText,
                            const std::wstring& simulationText) = 0;
  virtual void addEstimatorTables(
      const EstimatorRecord& record, const TextProperties& textProperties,
      const NumberProperties& numberProperties, const NumberMap& priorProb, const NumberMap& ratios,
      const std::vector<std::int32_t>& categories, const std::vector<double>& weights,
      const TextList& categoricalFeaturesNames, const TextList& selectedVariables,
      const TextList& groupingVariables) = 0;
  virtual void addEstimatorTerms(const EstimatorRecord& record, const NumberMap& baseIndex,
                                 const TextList& preprocessing, const TextList& excludedCols,
                                 const TextList& exclusionTerms,
                                 const TextList& exclusiveInclusionTerms,
                                 const TextList& stopwordsExtraTerms,
                                 const TextList& partitionVariable,
                                 const TextRows& phraseReplacement, const TextRows& synonyms) = 0;
  virtual void addAction(const ActionRecord& record, const TextProperties& textProperties,
                         const NumberProperties& numberProperties,
                         const std::wstring& parametersText, const TextRows& levels,
                         const std::wstring& evaluationsText) = 0;
  // Sets frame to the host's frame of the data source, or leaves it null.
  virtual void getDataFrame(const wchar_t* name, Vexaro::DataFrame*& frame) = 0;
  virtual void addInlineData(const wchar_t* name, const wchar_t* declaredType,
                             const CellTable& valueRows, const TextProperties& textProperties) = 0;
  // Sets frame to the parent stage's frame bound to the input parameter, or
  // leaves it null.
  virtual void getParentData(const wchar_t* name, Vexaro::DataFrame*& frame) = 0;
};

}  // namespace kelvo
