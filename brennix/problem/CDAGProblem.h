#pragma once
// A problem of the optimisation and simulation engine as the workflow
// engine and the example host drive it: a model loaded from its text, then
// simulated; its uncertain variables and functions with their trials; the
// model parameters, parent results and callbacks a workflow stage wires in.
#include "brennix/problem/CDAGIdentity.h"
#include "brennix/problem/CDAGInputRuntimeParam.h"
#include "brennix/problem/CDAGStochasticInfoPacket.h"
#include "brennix/problem/CInputParameter.h"
#include "brennix/problem/CEngineStat.h"
#include "brennix/problem/CModelParam.h"
#include "brennix/problem/CParameterCollection.h"
#include "brennix/problem/CSolverMsgCallback.h"
#include "brennix/problem/Evaluators.h"
#include "brennix/problem/ModelInputs.h"
#include "brennix/problem/OptimizationModel.h"
#include "brennix/problem/OptimizationRun.h"
#include "brennix/problem/ParentDataLoader.h"
#include "brennix/problem/ResultDocumentFile.h"
#include "brennix/problem/SimulationModel.h"
#include "brennix/problem/SimulationRun.h"
#include "brennix/problem/WorkbookPlaces.h"
#include "platform/brennix/solvers/CSolverException.h"
#include "platform/pellum/StringVector.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Corvane::DAG {

// Formats of Load.
enum _Load_Format {
  Load_Format_File = 0,  // a workbook, or a program in an .lp or .mps file
  Load_Format_Workbook = 4,
  Load_Format_Optimization = 4146,
  Load_Format_Simulation = 8242,
};
// Solve types of Optimize: the whole solve, or only the functions' values
// at the variables' initial values.
enum _DAGSolve_Type { DAGSolve_Type_Default = -1, DAGSolve_Type_EvaluateOnly = 7 };
// Evaluation kinds at which Optimize calls the installed evaluators: after
// each engine iteration, and after each integer solution.
enum _Evaluation_Kind { Evaluation_Kind_Iteration = 0x200000, Evaluation_Kind_Integer = 2 };
// Message types that Optimize delivers to the message callback.
enum _Message_Type {
  Message_Type_Started = 8,
  Message_Type_Finished = 16,
  Message_Type_Progress = 64
};
// Element types of the counts and lookups: the uncertain ones.
enum _Element_Type { Element_Type_All = 0, Element_Type_Uncertain = 2 };
// Statuses of a simulation.
enum _Simulate_Status {
  Simulate_Status_NotRun = -1,
  Simulate_Status_Finished = 0,
  Simulate_Status_Stopped = 4,  // by the evaluator, after a simulation
};

// An uncertain variable or function of a simulated problem.
class CDAGElement {
 public:
  // An element of the run, read at the simulation index that the problem
  // holds, when it is given.
  explicit CDAGElement(const ElementTrials& trials, const SimulationRun* run = nullptr,
                       const std::int32_t* simulationIndex = nullptr)
      : trials_(&trials), run_(run), simulationIndex_(simulationIndex) {}

  const std::wstring& get_Name() const { return trials_->entry->name; }
  // The number of cells of the element: one per entry.
  std::int32_t get_Size() const { return 1; }
  // True for an uncertain variable, false for an uncertain function.
  bool get_IsVariable() const {
    return trials_->entry->section == SimulationSection::uncertainVariables;
  }
  // A variable's distribution: its formula without the leading "=" (empty
  // for a function).
  std::wstring get_DistInfo() const;
  // Every trial's value, trial j at j - 1 (NaN where the trial gave no
  // number), read where the run keeps it.
  std::span<const double> get_AllTrials() const { return trials_->trials(); }
  // The trials of simulation s (0-based) of the run; empty when there is
  // no such simulation.
  std::span<const double> get_SimulationTrials(std::int32_t s) const {
    return trials_->simulation(s);
  }
  // The percentiles 1 to 99 of the trials that gave a number.
  std::vector<double> get_Percentiles() const;
  // The trials of the simulation that the problem's index names
  // (set_SimulationIndex) in a run of several simulations; every trial in a
  // run of one, or when the index names no simulation of the run.
  std::span<const double> get_CurrentTrials() const;
  // The distribution an uncertain variable draws from (the one its first
  // distribution call keeps); null for a function.
  const kelvo::CDist* get_Distribution() const;
  // The uncertain variable or function of that name (letters A to Z
  // compared without regard to case) of the same run; none when it has none.
  std::optional<CDAGElement> get_Element(std::wstring_view name) const;

 private:
  const ElementTrials* trials_;
  const SimulationRun* run_;
  const std::int32_t* simulationIndex_;
};

// Formats of Save.
enum _Save_Format {
  Save_Format_XmlResults = -1,
  Save_Format_ResultDocument = 7,
  Save_Format_ModelText = 10
};

class CDAGProblem : public CDAGIdentity {
 public:
  CDAGProblem();
  virtual ~CDAGProblem();
  CDAGProblem(const CDAGProblem&) = delete;
  CDAGProblem& operator=(const CDAGProblem&) = delete;

  // Reads and compiles the model text (format 8242: simulation model text;
  // 4146: optimization model text), with the runtime parameters as data
  // (those bound to a parent result filled through the pairs' loader) and
  // the input values in place of the values of its data entries; format 0 reads the program of an
  // .lp or .mps file, or a workbook (a zip archive, whatever its name), as format 4 does: the model
  // its cells declare (see WorkbookModel.h; "book.xlsx!Sheet" takes the markers of that sheet
  // only), whose kinds set the model parameters "OptModel", "SimModel" and "CalcModel" (each 1 or
  // 0), loaded as an optimization, else a simulation, else a calculation (a workbook without
  // formulas loads nothing). Headers are not used. Throws CSolverException.
  void Load(const std::wstring& source, std::int32_t format, const std::wstring& headers);
  // Overrides of the model's trial count and seed for the next simulation.
  void set_Trials(std::int32_t trials);
  void set_Seed(std::int32_t seed);
  // Runs the simulation (-1: every simulation of the model). Message 8
  // starts it; within a simulation a progress message (64, "Trials ", the
  // trials done of the simulation's) goes out at each whole percent of its
  // trials; after each simulation a progress message (64) goes out and
  // the evaluator of kind 0x200000 is called, which may stop the run (2 or
  // 3: status 4, the simulations so far kept); message 16 ends it. A stop
  // request (kelvo::requestStop) ends it after a block of trials, as error
  // 1. Throws CSolverException; the status then holds its code and no
  // trials stay.
  void Simulate(std::int32_t simulation);
  // The status of the current simulation: -10 for an index past the run's
  // simulations once the model ran.
  std::int32_t get_SimulateStatus() const;
  std::wstring get_SimulateStatusText() const;
  std::int32_t get_SimulationIndex() const { return simulationIndex_; }
  // Also makes the statistic "SimTime" that of simulation index.
  void set_SimulationIndex(std::int32_t index);
  // Optimizes each optimization of the loaded optimization model, or the
  // program, in turn (solve type 7: only evaluates its functions at the
  // initial values). The evaluators of kinds 0x200000 (each iteration; 2
  // or 3 stops the run, as does a stop request, see kelvo::requestStop)
  // and 2 (each integer solution) are called, and messages 8 (start), 64
  // (progress) and 16 (end) go to the message callback. Throws
  // CSolverException for a model it cannot solve; that optimization's
  // status then stays "not run", as do the ones after a run stopped by
  // request.
  void Optimize(std::int32_t solveType, std::int32_t subType);
  // The optimizations of the loaded model ("engineSettings" "optimizations";
  // one for a program); the status of the current one (-10 for an index
  // past them).
  std::int32_t get_NumOptimizations() const {
    return static_cast<std::int32_t>(optimizations_.size());
  }
  std::int32_t get_OptimizationIndex() const { return optimizationIndex_; }
  // Also makes the statistic "OptTime" that of the optimization of index.
  void set_OptimizationIndex(std::int32_t index);
  std::int32_t get_OptimizeStatus() const { return get_OptimizationResult().status; }
  std::wstring get_OptimizeStatusText() const { return optimizeStatusText(get_OptimizeStatus()); }
  // The variables, constraints and objective of the current optimization
  // after the last run (nothing and "not run" for an index past them).
  const OptimizationResult& get_OptimizationResult() const;
  const std::wstring& get_EngineName() const { return get_OptimizationResult().engine; }
  const std::vector<std::wstring>& get_Warnings() const {
    return get_OptimizationResult().warnings;
  }

  // The number of simulations of the last run (0 before a run).
  std::int32_t get_NumSimulations() const { return run_ ? run_->simulations() : 0; }
  // Type 0: the variables and functions of the loaded optimization model
  // or program. Type 2: the uncertain ones of the last run, or of the
  // loaded model before a run. 0 otherwise.
  std::int32_t get_NumVariables(std::int32_t type) const;
  std::int32_t get_NumFunctions(std::int32_t type) const;
  // The i-th (0-based) uncertain variable or function; CSolverException
  // when there is none.
  CDAGElement get_Variable(std::int32_t type, std::int32_t i) const;
  CDAGElement get_Function(std::int32_t type, std::int32_t i) const;

  // The loaded model (null before Load), for the values of its formulas.
  SimulationModel* get_Model() const { return model_.get(); }
  // Lets go of the loaded calculation or simulation model once what was
  // asked of it is taken (a calculator's observations keep their own
  // names and values), so that the results of a large workbook are written
  // without its cells and formulas in memory beside them. Calculating,
  // simulating or saving the interface needs Load again.
  void ReleaseModel() { model_.reset(); }
  // The loaded optimization model of the current optimization (of the
  // first for an index past them; null for any other model).
  const OptimizationModel* get_OptimizationModel() const;
  // The program read from an .lp or .mps file; null for any other model.
  const NamedProgram* get_Program() const { return program_.get(); }

  CModelParamCollection& get_ModelParams() { return modelParams_; }
  // The results a loaded workbook asks of its elements, "name.result" each
  // (see WorkbookModel.h); empty for any other model.
  const Vexaro::StringVector& get_RequestedResults() const { return requestedResults_; }
  // The parameters of the optimizations and of the simulations, read at the
  // current optimization or simulation index.
  CParameterCollection& get_OptimizationParameters() { return optimizationParameters_; }
  CParameterCollection& get_SimulationParameters() { return simulationParameters_; }
  CDAGProblemPairs& get_Pairs() { return pairs_; }
  CDAGInputRuntimeParamCollection& get_RuntimeParams() { return runtimeParams_; }
  CInputParameterCollection& get_InputParams() { return inputParams_; }
  CDAGStochasticInfoPacketCollection& get_StochasticInfoPackets() { return packets_; }
  CEvaluatorCollection& get_Evaluators() { return evaluators_; }
  // Statistics of the run in progress or of the last run.
  CEngineStat& get_EngineStats() { return engineStats_; }
  // The final values of the objective function block, one per cell; empty
  // while no objective value is known.
  const std::vector<double>& get_ObjectiveFinalValue() const { return objectiveFinalValue_; }
  void set_ObjectiveFinalValue(std::vector<double> values) {
    objectiveFinalValue_ = std::move(values);
  }
  // The installed message callback (see CSolverMsgCallback), not owned.
  CSolverMsgCallback* get_MessageCallback() const { return messageCallback_; }
  void set_MessageCallback(CSolverMsgCallback* callback) { messageCallback_ = callback; }

  // Format 7: writes the result document that the installed maker makes;
  // format -1 that result document as XML (see ResultDocumentXml.h), of any
  // problem, also one that failed to load (the document then carries the
  // failure); of a loaded workbook, format 10 its interface document (see
  // WorkbookInterface.h); other formats are not written by this engine.
  // Throws CSolverException: not supported (also without a maker), or a
  // file that cannot be written.
  void Save(const std::wstring& path, std::int32_t format);
  void set_ResultDocumentMaker(ResultDocumentMaker make) { resultDocument_ = std::move(make); }
  // Models of this engine have no links to outside workbooks, so there are
  // no external results to save; later stages read a stage's results from
  // its result document or the result database.
  void SaveExternalResults() {}

 private:
  CModelParamCollection modelParams_;
  CDAGProblemPairs pairs_;
  CDAGInputRuntimeParamCollection runtimeParams_;
  CInputParameterCollection inputParams_;
  CDAGStochasticInfoPacketCollection packets_;
  CEvaluatorCollection evaluators_{*this};
  CSolverMsgCallback* messageCallback_ = nullptr;
  CEngineStat engineStats_;
  std::vector<double> objectiveFinalValue_;
  ResultDocumentMaker resultDocument_;

  void loadWorkbook(const std::wstring& source);
  // Makes the interface document of a loaded workbook, as UTF-8 text.
  std::function<std::string()> workbookInterface_;
  // The cells of a loaded workbook's entries ("Plan!B2"), by entry name.
  WorkbookPlaces workbookPlaces_;
  Vexaro::StringVector requestedResults_;
  // What a loaded model gets ahead of its own entries: the runtime
  // parameters, the packets and the input values.
  ModelInputs modelInputs();
  // Calls the evaluator of that kind; true when it asks to stop.
  bool evaluatorStops(std::int32_t kind);
  std::int32_t countModelEntries(SimulationSection section) const;
  void deliver(std::int32_t type, const std::wstring& text, double value, double maximum);
  std::unique_ptr<SimulationModel> model_;
  std::vector<OptimizationModel> optimizationModels_;  // one per optimization
  std::unique_ptr<NamedProgram> program_;  // read from an .lp or .mps file
  std::vector<OptimizationResult> optimizations_;  // one per optimization
  // The seconds each optimization of the last run took.
  std::vector<double> optimizationSeconds_;
  // Runs optimization index of the model or the program; true when the
  // evaluator asked to stop.
  bool optimizeOne(std::size_t index, bool evaluateOnly);
  // runOptimization, a failure of a function naming the cell it came from
  // ("Plan!B2: #VALUE!") where it names a formula of the model's text (a
  // workbook's functions, calculated over its cells, name their cells).
  OptimizationResult runNamingCells(const OptimizationModel& model, bool evaluateOnly,
                                    const IterationCallback& onIteration) const;
  std::unique_ptr<SimulationRun> run_;
  SimulationRun::Overrides overrides_;
  std::int32_t status_ = Simulate_Status_NotRun;
  std::int32_t simulationIndex_ = 0;
  // The seconds each simulation of the last run took.
  std::vector<double> simulationSeconds_;
  std::int32_t optimizationIndex_ = 0;
  CParameterCollection optimizationParameters_{optimizationIndex_};
  CParameterCollection simulationParameters_{simulationIndex_};
};

}  // namespace Corvane::DAG
