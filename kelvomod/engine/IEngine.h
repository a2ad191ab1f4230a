#pragma once
// The engine object of a modeler: the interpreter's host for a
// data-science run (IDMinerApi), holding the engine state, the caller's
// progress tracker and the evaluation records of each action.
//
// It takes in the model's entries, sets up the datasets, builds the
// estimators, prepares and runs the actions and collects their evaluation
// names; the action steps live in actions/.

#include "kelvomod/engine/ModelDescription.h"
#include "kelvomod/engine/ModelerEnums.h"
#include "kelvomod/engine/NamedTable.h"
#include "kelvomod/engine/actions/ActionData.h"
#include "kelvomod/runtime/IDMinerApi.h"
#include "platform/vexarosdk/Reporter.h"

#include <string>

namespace Vexaro::Kelvo {

class ProgressTracker;

class QORModelCallback : public kelvo::IDMinerApi, public ModelDescription {};

class IEngine : public QORModelCallback {
 public:
  void setParseError(std::int32_t errorCount, std::int32_t diagnosticCount, std::int32_t errorCode,
                     std::int32_t diagnosticType, const std::wstring& location,
                     const std::wstring& message) override;
  void addBoundData(std::int32_t, const wchar_t*, const std::vector<std::int32_t>&,
                    const std::vector<std::int32_t>&, const std::vector<double>&,
                    const kelvo::TextList&, const std::wstring&) override {}
  void setModelHeader(const std::wstring& modelName, const std::wstring& usingText,
                      const std::wstring& modelDescription, const std::wstring& outerName,
                      const std::wstring& modelRecency, double displayPrecision) override;
  void addDataSource(const kelvo::DataSourceRecord& record,
                     const kelvo::TextProperties& textProperties,
                     const kelvo::NumberProperties& numberProperties,
                     const kelvo::TextList& parameterNames,
                     const kelvo::TextList& parameterValues) override;
  void addDatasetText(const kelvo::DatasetRecord&, std::uint8_t, const kelvo::TextProperties&,
                      const kelvo::NumberProperties&, const std::wstring&, const kelvo::TextList&,
                      const kelvo::TextList&, const kelvo::TextList&, const kelvo::TextList&,
                      const kelvo::TextList&) override {}
  void addDataset(const kelvo::DatasetRecord& record, std::uint8_t update,
                  const kelvo::TextProperties& textProperties,
                  const kelvo::NumberProperties& numberProperties,
                  const kelvo::CellTable& valueRows, const kelvo::TextList& indexCols,
                  const kelvo::TextList& selectedCols, const kelvo::TextList& excludedCols,
                  const kelvo::TextList& colNames, const kelvo::TextList& rowNames) override;
  void addModel(const kelvo::FittedModelRecord& record, const kelvo::TextProperties& textProperties,
                const kelvo::NumberProperties& numberProperties,
                const std::wstring& simulationText) override;
  void addEstimator(const kelvo::EstimatorRecord& record,
                    const kelvo::TextProperties& textProperties,
                    const kelvo::NumberProperties& numberProperties,
                    const std::wstring& parametersText, const std::wstring& learnersText,
                    const std::wstring& simulationText) override;
  void addEstimatorTables(const kelvo::EstimatorRecord&, const kelvo::TextProperties&,
                          const kelvo::NumberProperties&, const kelvo::NumberMap&,
                          const kelvo::NumberMap&, const std::vector<std::int32_t>&,
                          const std::vector<double>&, const kelvo::TextList&,
                          const kelvo::TextList&, const kelvo::TextList&) override {}
  void addEstimatorTerms(const kelvo::EstimatorRecord&, const kelvo::NumberMap&,
                         const kelvo::TextList&, const kelvo::TextList&, const kelvo::TextList&,
                         const kelvo::TextList&, const kelvo::TextList&, const kelvo::TextList&,
                         const kelvo::TextRows&, const kelvo::TextRows&) override {}
  void addAction(const kelvo::ActionRecord& record, const kelvo::TextProperties& textProperties,
                 const kelvo::NumberProperties& numberProperties,
                 const std::wstring& parametersText, const kelvo::TextRows& levels,
                 const std::wstring& evaluationsText) override;
  void getDataFrame(const wchar_t* name, DataFrame*& frame) override;
  void addInlineData(const wchar_t* name, const wchar_t* declaredType,
                     const kelvo::CellTable& valueRows,
                     const kelvo::TextProperties& textProperties) override;
  void getParentData(const wchar_t* name, DataFrame*& frame) override;

  // Gives every dataset its frame (inline rows, a parent stage's result or
  // its bound source), names, target frame and column selection or time
  // series form, in the dataset table's order.
  void prepareDatasets();

  // Turns the estimator description of the model's family into a live,
  // named and configured estimator in its slot; a model of no family
  // passes only with a loaded scoring model (else NoEstimatorModel).
  void createEstimators();

  // The frames of the datasets the action names (UnableToRetrieveDataset
  // for a name that resolves to nothing).
  ActionData getActionData(const Action& action) const;
  // Replaces the action's evaluation records with those its evaluations
  // text lists.
  void prepareAction(const Action& action);

  // Empties the state a run fills (ModelDescription::startRun) and the
  // evaluation records; the settings and the tracker stay.
  void startRun();

  // Runs the actions in the mode and returns the result document.
  std::wstring runActions(RunMode mode);

  // The evaluation names in record order: action name, ".", evaluation
  // name, with the model name and "." in front when withPrefix is set and
  // the model has a name.
  StringVector collectEvaluations(bool withPrefix) const;

  ProgressTracker* tracker = nullptr;        // not owned
  NamedTable<ExportList> evaluationRecords;  // by action name
};

}  // namespace Vexaro::Kelvo
