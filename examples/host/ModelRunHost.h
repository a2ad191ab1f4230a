#pragma once
// The host side of `kelvo run`: it serves no data frame and prints, per host
// call in call order, the values the interpreter hands over (an input
// parameter, bound data laid over its cells, a dataset) as "NAME = VALUE",
// then "NAME.KEY = NUMBER" for each number property of a data source,
// dataset, fitted model, estimator or action, keys in code-point order.
// Text properties are never printed: they may hold secrets.

#include "kelvomod/runtime/IDMinerApi.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace kelvo::host {

class ModelRunHost : public IDMinerApi {
 public:
  explicit ModelRunHost(std::ostream& out) : out_(out) {}

  // The reported error as "error N: message [detail]" with " at LOCATION"
  // for a non-empty location; empty when no error was reported.
  const std::wstring& errorLine() const { return errorLine_; }

  void setParseError(std::int32_t errorCount, std::int32_t diagnosticCount, std::int32_t errorCode,
                     std::int32_t diagnosticType, const std::wstring& location,
                     const std::wstring& message) override;
  void addBoundData(std::int32_t kind, const wchar_t* name,
                    const std::vector<std::int32_t>& firstCell,
                    const std::vector<std::int32_t>& lastCell, const std::vector<double>& values,
                    const TextList& optionNames, const std::wstring& binding) override;
  void setModelHeader(const std::wstring& modelName, const std::wstring& usingText,
                      const std::wstring& modelDescription, const std::wstring& outerName,
                      const std::wstring& modelRecency, double displayPrecision) override;
  void addDataSource(const DataSourceRecord& record, const TextProperties& textProperties,
                     const NumberProperties& numberProperties, const TextList& parameterNames,
                     const TextList& parameterValues) override;
  void addDatasetText(const DatasetRecord& record, std::uint8_t update,
                      const TextProperties& textProperties,
                      const NumberProperties& numberProperties, const std::wstring& valueText,
                      const TextList& indexCols, const TextList& selectedCols,
                      const TextList& excludedCols, const TextList& colNames,
                      const TextList& rowNames) override;
  void addDataset(const DatasetRecord& record, std::uint8_t update,
                  const TextProperties& textProperties, const NumberProperties& numberProperties,
                  const CellTable& valueRows, const TextList& indexCols,
                  const TextList& selectedCols, const TextList& excludedCols,
                  const TextList& colNames, const TextList& rowNames) override;
  void addModel(const FittedModelRecord& record, const TextProperties& textProperties,
                const NumberProperties& numberProperties,
                const std::wstring& simulationText) override;
  void addEstimator(const EstimatorRecord& record, const TextProperties& textProperties,
                    const NumberProperties& numberProperties, const std::wstring& parametersText,
                    const std::wstring& learnersText, const std::wstring& simulationText) override;
  void addEstimatorTables(const EstimatorRecord& record, const TextProperties& textProperties,
                          const NumberProperties& numberProperties, const NumberMap& priorProb,
                          const NumberMap& ratios, const std::vector<std::int32_t>& categories,
                          const std::vector<double>& weights,
                          const TextList& categoricalFeaturesNames,
                          const TextList& selectedVariables,
                          const TextList& groupingVariables) override;
  void addEstimatorTerms(const EstimatorRecord& record, const NumberMap& baseIndex,
                         const TextList& preprocessing, const TextList& excludedCols,
                         const TextList& exclusionTerms, const TextList& exclusiveInclusionTerms,
                         const TextList& stopwordsExtraTerms, const TextList& partitionVariable,
                         const TextRows& phraseReplacement, const TextRows& synonyms) override;
  void addAction(const ActionRecord& record, const TextProperties& textProperties,
                 const NumberProperties& numberProperties, const std::wstring& parametersText,
                 const TextRows& levels, const std::wstring& evaluationsText) override;
  void getDataFrame(const wchar_t* name, Vexaro::DataFrame*& frame) override;
  void addInlineData(const wchar_t* name, const wchar_t* declaredType, const CellTable& valueRows,
                     const TextProperties& textProperties) override;
  void getParentData(const wchar_t* name, Vexaro::DataFrame*& frame) override;

 private:
  void printLine(const std::wstring& line);
  void printCells(const std::wstring& name, const CellTable& rows);
  void printNumbers(const std::wstring& name, const NumberProperties& numbers);

  std::ostream& out_;
  std::wstring errorLine_;
};

// Runs a model, from the file at path or else from text, printing what
// reaches the host and, when the run fails, the reported error line (or
// "error: the model run failed" when none was reported); true on success.
bool runModel(const char* path, const wchar_t* text, std::ostream& out);

}  // namespace kelvo::host
