/*
 * Loads a model, runs its simulations or optimizations and hands out their results. Load clears
 * the former model and fills at most one of model_, optimizationModels_ and program_; Simulate
 * needs the first, Optimize one of the others. Load also makes one result slot per optimization,
 * whose count tells Optimize how many to run. Both runs report through deliver and ask
 * evaluatorStops whether to go on. Getters read run_ and optimizations_ at the current simulation
 * and optimization index, which callers may set to any number, so the index is checked on reading.
 */
#include "brennix/problem/CDAGProblem.h"

#include "brennix/problem/OptimizationModelRuns.h"
#include "brennix/problem/ResultDocumentFile.h"
#include "brennix/problem/ResultDocumentXml.h"
#include "brennix/problem/SimulationErrors.h"
#include "brennix/problem/TrialSummary.h"
#include "brennix/problem/WorkbookInterface.h"
#include "brennix/problem/WorkbookFunctions.h"
#include "brennix/problem/WorkbookModel.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/StopRequest.h"
#include "platform/brennix/solvers/NotSupported.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/xlsx/ZipPackage.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>

namespace Corvane::DAG {
namespace {

// A workbook source: the file, and the sheet after a "!" that ends it
// when the whole source names no file.
std::pair<std::wstring, std::wstring> workbookAndSheet(const std::wstring& source) {
  // The overload with an error code keeps a failed check from throwing: it then counts as no such
  // file. The last "!" splits, so "a!b.xlsx!Plan" gives "a!b.xlsx" and "Plan".
  std::error_code error;
  const std::size_t bang = source.rfind(L'!');
  if (bang == std::wstring::npos || std::filesystem::exists(std::filesystem::path(Vexaro::pathBytes(source)), error))
    return {source, {}};
  return {source.substr(0, bang), source.substr(bang + 1)};
}

// A static vector, so that the reference returned stays good after the call.
const std::vector<ElementTrials>& noElements() {
  static const std::vector<ElementTrials> none;
  return none;
}

// The index comes by reference because the element keeps its address: passing a temporary would
// leave a dangling pointer. It also makes elements already handed out follow a later
// set_SimulationIndex.
CDAGElement elementAt(const std::vector<ElementTrials>& elements, std::int32_t type,
                      std::int32_t i, const SimulationRun* run,
                      const std::int32_t& simulationIndex) {
  if (type != Element_Type_Uncertain || i < 0 || i >= static_cast<std::int32_t>(elements.size()))
    throw CSolverException(kSolverErrorBadArgument, L"No such element.");
  return CDAGElement(elements[static_cast<std::size_t>(i)], run, &simulationIndex);
}

// The description of a circle with its chain of entries ("[a -> b -> a]")
// named by their cells ("[S!A1 -> S!B1 -> S!A1]").
std::wstring circleOfCells(const std::wstring& description,
                           const WorkbookPlaces& places) {
  const std::size_t open = description.rfind(L'[');
  const std::size_t close = description.find(L']', open == std::wstring::npos ? 0 : open);
  if (open == std::wstring::npos || close == std::wstring::npos) return description;
  static const std::wstring kArrow = L" -> ";
  std::wstring chain;
  // Takes one name per turn. For "[a -> b]" the bracket closes at 7: "a" is read at 1, the arrow
  // at 2 moves from to 6, "b" ends at the bracket, and from becomes 8, which ends the loop. A name
  // without a known cell stays as it is.
  for (std::size_t from = open + 1; from <= close;) {
    std::size_t to = description.find(kArrow, from);
    if (to == std::wstring::npos || to > close) to = close;
    const std::wstring name = description.substr(from, to - from);
    const std::optional<std::wstring> place = places.find(name);
    chain += (chain.empty() ? L"" : kArrow) + place.value_or(name);
    from = to + (to == close ? 1 : kArrow.size());
  }
  return description.substr(0, open + 1) + chain + description.substr(close);
}

// A calculation's or a simulation's model reads only the inputs' entries
// of the workbook's model: the formulas' entries, whose names and results
// are taken already, go before the cells are compiled.
WorkbookModel& dropFormulaEntries(WorkbookModel& workbook) {
  // An entry with neither a value nor a matrix is a formula's entry.
  std::erase_if(workbook.text.entries,
                [](const SimulationEntryText& e) { return !e.value && !e.matrix; });
  workbook.text.entries.shrink_to_fit();
  return workbook;
}

}  // namespace

std::wstring CDAGElement::get_DistInfo() const {
  if (!get_IsVariable()) return {};
  const std::wstring& formula = trials_->entry->formula;
  // Searching backwards from position 0 can match only at the very front, so this tests for a
  // leading "=": "=A+B" gives "A+B", and text without it comes back whole.
  return formula.rfind(L"=", 0) == 0 ? formula.substr(1) : formula;
}

std::span<const double> CDAGElement::get_CurrentTrials() const {
  if (!run_ || !simulationIndex_ || run_->simulations() <= 1) return get_AllTrials();
  // The index is read through the pointer at each call, so the same element can give other trials
  // after the problem's index has moved.
  const std::span<const double> trials = get_SimulationTrials(*simulationIndex_);
  return trials.empty() ? get_AllTrials() : trials;
}

const kelvo::CDist* CDAGElement::get_Distribution() const {
  return run_ ? run_->distributionOf(*trials_) : nullptr;
}

std::optional<CDAGElement> CDAGElement::get_Element(std::wstring_view name) const {
  const ElementTrials* other = run_ ? run_->elementNamed(name) : nullptr;
  if (!other) return std::nullopt;
  return CDAGElement(*other, run_, simulationIndex_);
}

std::vector<double> CDAGElement::get_Percentiles() const {
  std::vector<double> levels;
  // Level p sits at index p - 1, so the 5% level, 0.05, is at index 4. Dividing afresh each time
  // avoids the rounding error that repeated adding of 0.01 would gather.
  for (int p = 1; p <= 99; ++p) levels.push_back(p / 100.0);
  return summarizeTrials(trials_->trials(), levels).percentiles;
}

CDAGProblem::CDAGProblem() = default;
CDAGProblem::~CDAGProblem() = default;

ModelInputs CDAGProblem::modelInputs() {
  ModelInputs inputs = modelInputsOf(runtimeParams_, pairs_, inputParams_);
  const std::vector<SimulationEntryText> packets = packetEntries(packets_);
  inputs.boundData.insert(inputs.boundData.end(), packets.begin(), packets.end());
  return inputs;
}

void CDAGProblem::Load(const std::wstring& source, std::int32_t format, const std::wstring&) {
  // Everything of the former model goes before the new one is read, so a load that throws leaves
  // no old model or run behind. The run was built from the model and is dropped ahead of it. The
  // trial and seed overrides and the simulation index stay as they were.
  run_.reset();
  model_.reset();
  workbookInterface_ = nullptr;
  requestedResults_.clear();
  optimizationModels_.clear();
  program_.reset();
  optimizations_.clear();
  optimizationSeconds_.clear();
  optimizationParameters_.Clear();
  optimizationIndex_ = 0;
  status_ = Simulate_Status_NotRun;
  switch (format) {
    case Load_Format_Simulation:
      model_ = std::make_unique<SimulationModel>(
          source, ModelTextKind::simulation, modelInputs());
      break;
    case Load_Format_Optimization: {
      OptimizationModelRuns runs =
          loadOptimizationRuns(source, modelInputs());
      optimizationModels_ = std::move(runs.models);
      for (auto& [name, values] : runs.parameters) {
        // A parameter's values are listed per optimization, and the collection reads them at
        // optimizationIndex_.
        std::vector<CDFVariant> perRun;
        for (double v : values) perRun.push_back(CDFVariant::number(v));
        optimizationParameters_.Add(name, std::move(perRun));
      }
      break;
    }
    case Load_Format_File:
      // A file that starts as a zip archive is a workbook, whatever its name.
      if (Vexaro::Xlsx::fileStartsAsZipArchive(workbookAndSheet(source).first)) {
        loadWorkbook(source);
        break;
      }
      if (inputParams_.get_Count() > 0)
        throw CSolverException(kSolverErrorBadArgument,
                               L"A program file has no data entries for input values.");
      program_ = std::make_unique<NamedProgram>(readProgramFile(source));
      break;
    case Load_Format_Workbook:
      loadWorkbook(source);
      break;
    default:
      throw CSolverException(kSolverErrorBadArgument, L"Unknown model format.");
  }
  // Reached only when loading did not throw, so after a failed load optimizations_ stays empty and
  // Optimize refuses to run. Three optimization models give three slots with the status "loaded".
  OptimizationResult loaded;
  loaded.status = DAGOptimize_Status_Loaded;
  if (program_) optimizations_.assign(1, loaded);
  if (!optimizationModels_.empty()) optimizations_.assign(optimizationModels_.size(), loaded);
}

void CDAGProblem::loadWorkbook(const std::wstring& source) {
  const auto [path, sheet] = workbookAndSheet(source);
  WorkbookModel workbook = readWorkbookModel(path, sheet);
  // The three kinds are set before anything is compiled, so they can be read even when compiling
  // fails below.
  modelParams_[L"OptModel"].set_Value(workbook.optimization ? 1 : 0);
  modelParams_[L"SimModel"].set_Value(workbook.simulation ? 1 : 0);
  modelParams_[L"CalcModel"].set_Value(workbook.calculation ? 1 : 0);
  // The name is the file's stem plus the sheet, if one was given: "dir/book.xlsx!Plan" gives
  // "book!Plan".
  std::wstring invokeModel =
      Vexaro::pathText(std::filesystem::path(Vexaro::pathBytes(path)).stem().string());
  if (!sheet.empty()) invokeModel += L"!" + sheet;
  const WorkbookInterfaceHead head = workbookInterfaceHead(workbook, invokeModel);
  // Decides both whether a SimulationModel is compiled below and when the interface document is
  // made.
  const bool cellsCalculated = workbook.kind != ModelTextKind::optimization && workbook.calculation;
  // Without a SimulationModel to ask later, the text is made at once, while the workbook still has
  // its places and before applyModelInputs gets its entries. It is kept even if compiling an
  // optimization then fails.
  if (!cellsCalculated)
    workbookInterface_ = [text = workbookInterface(head, workbook)] { return text; };
  // Moved ahead of the compile step because the handler for circular references below reads the
  // places, as runNamingCells does later.
  workbookPlaces_ = std::move(workbook.places);
  // Must come before dropFormulaEntries, which removes the formulas' entries together with their
  // names and results. An entry "Profit" with the result "mean" gives "Profit.mean".
  for (const SimulationEntryText& e : workbook.text.entries)
    for (const std::wstring& result : e.results)
      requestedResults_.push_back(e.name + L"." + result);
  // The inputs have to be in the entries before the model is compiled from them.
  applyModelInputs(modelInputs(), workbook.text.entries);
  try {
    if (workbook.kind == ModelTextKind::optimization)
      optimizationModels_.emplace_back(workbook.text,
                                       std::make_shared<WorkbookFunctions>(workbook));
    else if (cellsCalculated)
      model_ = std::make_unique<SimulationModel>(dropFormulaEntries(workbook));
  } catch (const EntryError& e) {
    // The failure of a formula names its cell.
    if (e.place().empty()) throw;
    // Rethrowing from this handler leaves the whole try block, so an EntryError without a place
    // goes out unchanged and does not reach the handler below.
    throw CSolverException(e.get_ErrorCode(), e.place() + L": " + e.get_Description());
  } catch (const CSolverException& e) {
    // Only a circular reference gets its text rewritten; other errors pass through as they are.
    if (e.get_ErrorCode() != kelvo::kErrorCircularReference) throw;
    const std::wstring circle = circleOfCells(e.get_Description(), workbookPlaces_);
    // The error's text blames an iteration setting that is on.
    if (!workbook.iteration.iterate) throw CSolverException(e.get_ErrorCode(), circle);
    if (workbook.kind == ModelTextKind::calculation)
      throw CSolverException(e.get_ErrorCode(),
                             circle +
                                 L" The workbook calculates iteratively, but only cells are "
                                 L"iterated: defined names may not form a circle by themselves.");
    throw CSolverException(e.get_ErrorCode(),
                           circle +
                               L" The workbook calculates iteratively, but only the formulas "
                               L"of a calculation are iterated: those of a simulation or an "
                               L"optimization may not form a circle.");
  }
  // Set only after the model compiled. The document is made from the model's own entries at the
  // time of saving, so it needs model_ to be still loaded; the head is copied in because the
  // workbook is gone by then.
  if (cellsCalculated)
    workbookInterface_ = [this, head] {
      if (!model_)
        throw CSolverException(kSolverErrorBadArgument,
                               L"The workbook's model was let go of after its calculation: load "
                               L"it again to save its interface.");
      return workbookInterface(head, model_->entries());
    };
}

// The reference points into optimizations_, which Load and Optimize refill, so it must not be held
// across either.
const OptimizationResult& CDAGProblem::get_OptimizationResult() const {
  static const OptimizationResult notRun;
  if (optimizationIndex_ < 0 || optimizationIndex_ >= get_NumOptimizations()) return notRun;
  return optimizations_[static_cast<std::size_t>(optimizationIndex_)];
}

const OptimizationModel* CDAGProblem::get_OptimizationModel() const {
  if (optimizationModels_.empty()) return nullptr;
  // Unlike the result, which is "not run" for an index out of range, the model falls back to the
  // first one.
  const bool past = optimizationIndex_ < 0 ||
                    static_cast<std::size_t>(optimizationIndex_) >= optimizationModels_.size();
  return &optimizationModels_[past ? 0 : static_cast<std::size_t>(optimizationIndex_)];
}

void CDAGProblem::set_OptimizationIndex(std::int32_t index) {
  // The index is stored even when it is out of range; the statistic then keeps its former value.
  optimizationIndex_ = index;
  if (index >= 0 && static_cast<std::size_t>(index) < optimizationSeconds_.size())
    engineStats_.Set(L"OptTime", optimizationSeconds_[static_cast<std::size_t>(index)]);
}

std::int32_t CDAGProblem::get_SimulateStatus() const {
  // Without a run there are 0 simulations, yet index 0 must still show status_, which may hold the
  // error of a failed run; hence the minimum of 1. After a run of 3, the indexes 0 to 2 show
  // status_ and 3 does not.
  const bool inRun = simulationIndex_ >= 0 && simulationIndex_ < std::max(1, get_NumSimulations());
  return inRun ? status_ : DAGOptimize_Status_NotRun;
}

std::wstring CDAGProblem::get_SimulateStatusText() const {
  switch (get_SimulateStatus()) {
    case Simulate_Status_Finished: return L"Simulation finished.";
    case Simulate_Status_Stopped: return L"Stopped by request.";
    case Simulate_Status_NotRun:
    case DAGOptimize_Status_NotRun: return L"Not run.";
    // Other values are the error codes that Simulate stores when a run throws.
    default: return L"Simulation failed.";
  }
}

void CDAGProblem::set_SimulationIndex(std::int32_t index) {
  simulationIndex_ = index;
  if (index >= 0 && static_cast<std::size_t>(index) < simulationSeconds_.size())
    engineStats_.Set(L"SimTime", simulationSeconds_[static_cast<std::size_t>(index)]);
}

void CDAGProblem::set_Trials(std::int32_t trials) {
  overrides_.hasTrials = true;
  overrides_.trials = trials;
}

void CDAGProblem::set_Seed(std::int32_t seed) {
  overrides_.hasSeed = true;
  overrides_.seed = seed;
}

void CDAGProblem::Simulate(std::int32_t simulation) {
  // The former trials go first, so that a call that fails does not leave them to be taken for its
  // result.
  run_.reset();
  if (!model_) throw simulationError(kelvo::kErrorMissingModel);
  if (simulation != -1 && simulation != 0)
    throw CSolverException(kSolverErrorBadArgument, L"No such simulation.");
  simulationSeconds_.clear();
  try {
    // The run stays local until it is complete, so callbacks during it find run_ null and no
    // simulations counted.
    auto run = std::make_unique<SimulationRun>(*model_, overrides_);
    const std::int32_t planned = run->simulations();
    deliver(Message_Type_Started, L"Simulation started.", 0, planned);
    bool stopped = false;
    auto mark = std::chrono::steady_clock::now();
    const std::int32_t trials = run->trials();
    std::int32_t reportedPercent = 0;
    run->run(
        [&](std::int32_t s) {
          const auto now = std::chrono::steady_clock::now();
          // Each entry is the time since the simulation before it ended: ends at 2, 5 and 9
          // seconds give 2, 3 and 4.
          simulationSeconds_.push_back(std::chrono::duration<double>(now - mark).count());
          mark = now;
          reportedPercent = 0;
          deliver(Message_Type_Progress, L"Simulations ", s + 1, planned);
          stopped = evaluatorStops(Evaluation_Kind_Iteration);
          return stopped;
        },
        [&](std::int32_t done) {
          // A stop asked from outside the run ends it within the simulation:
          // the trials so far make no result.
          if (kelvo::stopRequested()) throw simulationError(kelvo::kErrorStoppedOnRequest);
          // Within a simulation, a progress message at each whole percent
          // of its trials.
          const auto percent = static_cast<std::int32_t>(std::int64_t{done} * 100 / trials);
          // The last block is left out, as the end of the simulation sends its own message.
          if (percent == reportedPercent || done == trials) return;
          reportedPercent = percent;
          deliver(Message_Type_Progress, L"Trials ", done, trials);
        });
    // The run is put in place before the last message goes out, so the callback can read the
    // results.
    run_ = std::move(run);
    status_ = stopped ? Simulate_Status_Stopped : Simulate_Status_Finished;
    // Setting the unchanged index again publishes "SimTime" from the times just measured.
    set_SimulationIndex(simulationIndex_);
    deliver(Message_Type_Finished, stopped ? L"Stopped by request." : L"Simulation finished.", 1,
            1);
  } catch (const CSolverException& e) {
    status_ = e.get_ErrorCode();
    throw;
  }
}

// A kind without an evaluator never stops a run. Of the actions returned, 2 and 3 ask to stop and
// others let it go on.
bool CDAGProblem::evaluatorStops(std::int32_t kind) {
  CEvaluator* slot = evaluators_.Find(kind);
  if (!slot) return false;
  const std::int32_t action = slot->Call();
  return action == 2 || action == 3;
}

void CDAGProblem::deliver(std::int32_t type, const std::wstring& text, double value,
                          double maximum) {
  if (messageCallback_) messageCallback_->Deliver(type, text, value, maximum);
}

void CDAGProblem::Optimize(std::int32_t solveType, std::int32_t) {
  if (model_) throwNotSupported(L"Optimizing a simulation model");
  if (optimizations_.empty())
    throw CSolverException(kSolverErrorBadArgument, L"No optimization model is loaded.");
  const std::size_t count = optimizations_.size();
  // The slots are reset to a default result before the first solve, so an optimization that throws
  // or is not reached shows no result of an earlier run.
  optimizations_.assign(count, OptimizationResult());
  optimizationSeconds_.assign(count, 0);
  // The "SolveMode" model parameter asks for the same as the solve type.
  const bool evaluateOnly =
      solveType == DAGSolve_Type_EvaluateOnly ||
      modelParams_[L"SolveMode"].get_Value() == static_cast<double>(DAGSolve_Type_EvaluateOnly);
  deliver(Message_Type_Started, L"Optimization started.", 0, 1);
  for (std::size_t i = 0; i < count; ++i) {
    // Moved before the solve, so that callbacks and the optimization parameters read the
    // optimization in progress. The index stays where the loop ends: a stop in the second of three
    // leaves it at 1.
    optimizationIndex_ = static_cast<std::int32_t>(i);
    const bool stopped = optimizeOne(i, evaluateOnly);
    deliver(Message_Type_Progress, L"", static_cast<double>(i + 1), static_cast<double>(count));
    if (stopped) break;
  }
  deliver(Message_Type_Finished, get_OptimizeStatusText(), 1, 1);
}

OptimizationResult CDAGProblem::runNamingCells(const OptimizationModel& model, bool evaluateOnly,
                                               const IterationCallback& onIteration) const {
  // A workbook's functions are its cells, which their failures name.
  if (model.cells()) return runOptimization(model, evaluateOnly, onIteration);
  try {
    return runOptimization(model, evaluateOnly, onIteration);
  } catch (const CSolverException& e) {
    // A function's failure names the function by its formula: a workbook's
    // names it by its cell.
    std::vector<const OptimizationFunction*> functions{&model.objective()};
    for (const OptimizationFunction& f : model.constraints()) functions.push_back(&f);
    const std::wstring& d = e.get_Description();
    for (const OptimizationFunction* f : functions) {
      const std::optional<std::wstring> place = workbookPlaces_.find(f->name);
      const std::wstring head = f->formula.rfind(L"=", 0) == 0 ? f->formula.substr(1) : f->formula;
      // An empty formula would be found at position 0 of any description, so it is passed over.
      if (!place || head.empty()) continue;
      const std::size_t at = d.find(head);
      if (at != std::wstring::npos)
        throw CSolverException(e.get_ErrorCode(),
                               d.substr(0, at) + *place + d.substr(at + head.size()));
    }
    // No function matched, so the original error goes on unchanged.
    throw;
  }
}

bool CDAGProblem::optimizeOne(std::size_t index, bool evaluateOnly) {
  engineStats_.Clear();
  objectiveFinalValue_.clear();
  const auto started = std::chrono::steady_clock::now();
  const auto elapsed = [started] {
    return static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - started)
                                         .count());
  };
  bool stopped = false;
  const auto onIteration = [&](std::int32_t iterations, double objective) {
    // The statistics and the objective are updated before the evaluator is called, so it sees the
    // values of this iteration.
    engineStats_.set_Iterations(iterations);
    objectiveFinalValue_ = {objective};
    engineStats_.set_Milliseconds(elapsed());
    // The evaluator stands first so that it is called at each iteration, whatever the other two
    // say. Adding the old value keeps a stop once asked for.
    stopped = evaluatorStops(Evaluation_Kind_Iteration) || kelvo::stopRequested() || stopped;
    return stopped;
  };
  OptimizationResult result =
      program_ ? runProgram(*program_, onIteration)
               : runNamingCells(optimizationModels_[index], evaluateOnly, onIteration);
  // An optimum that was reached stands, even when a stop was asked for along the way.
  if (stopped && result.status != DAGOptimize_Status_Optimal)
    result.status = DAGOptimize_Status_Stopped;
  OptimizationResult& optimization = optimizations_[index] = std::move(result);
  // The final figures replace those of the last iteration, which may lag behind the result.
  engineStats_.set_Milliseconds(elapsed());
  engineStats_.set_Iterations(optimization.iterations);
  engineStats_.set_Subproblems(optimization.subproblems);
  engineStats_.set_LocalSolutions(optimization.status == DAGOptimize_Status_Optimal ? 1 : 0);
  // Milliseconds to seconds: 1500 gives 1.5. set_OptimizationIndex reads this entry again later.
  optimizationSeconds_[index] = engineStats_.get_Milliseconds() / 1000.0;
  engineStats_.Set(L"OptTime", optimizationSeconds_[index]);
  engineStats_.Set(L"Iterations", optimization.iterations);
  if (optimization.isInteger) engineStats_.Set(L"Integer Gap", optimization.integerGap);
  objectiveFinalValue_ = {optimization.objective.finalValue};
  // The call stands left of the "or" so that it is made even when a stop is already pending.
  if (optimization.isInteger) stopped = evaluatorStops(Evaluation_Kind_Integer) || stopped;
  // One more call after the solve lets the evaluator see the final values; true makes Optimize
  // skip the optimizations that remain.
  return evaluatorStops(Evaluation_Kind_Iteration) || stopped;
}

// A format whose source is not there, such as model text without a loaded workbook, falls through
// to the "not supported" error.
void CDAGProblem::Save(const std::wstring& path, std::int32_t format) {
  if (format == Save_Format_ModelText && workbookInterface_)
    return saveResultDocument(workbookInterface_, path, L"Saving a workbook's interface");
  if (format == Save_Format_XmlResults && resultDocument_)
    return saveResultDocument([this] { return resultDocumentXml(resultDocument_()); }, path,
                              L"Saving XML results");
  if (format != Save_Format_ResultDocument) throwNotSupported(L"Saving a problem in this format");
  saveResultDocument(resultDocument_, path, L"Saving a problem without a result document");
}

// The loaded model's entries of a section; 0 without a simulation model
// and after a simulation that failed.
std::int32_t CDAGProblem::countModelEntries(SimulationSection section) const {
  if (!model_ || status_ != Simulate_Status_NotRun) return 0;
  return static_cast<std::int32_t>(
      std::count_if(model_->entries().begin(), model_->entries().end(),
                    [section](const SimulationModelEntry& e) { return e.section == section; }));
}

// Type 0 without an optimization or a program falls through to the check of the type and gives 0.
std::int32_t CDAGProblem::get_NumVariables(std::int32_t type) const {
  if (type == Element_Type_All) {
    if (const OptimizationModel* model = get_OptimizationModel())
      return static_cast<std::int32_t>(model->variables().size());
    if (program_) return static_cast<std::int32_t>(program_->variableNames.size());
  }
  if (type != Element_Type_Uncertain) return 0;
  return run_ ? static_cast<std::int32_t>(run_->variables().size())
              : countModelEntries(SimulationSection::uncertainVariables);
}

std::int32_t CDAGProblem::get_NumFunctions(std::int32_t type) const {
  // An optimization's functions: its constraints and its objective.
  if (type == Element_Type_All) {
    if (const OptimizationModel* model = get_OptimizationModel())
      return static_cast<std::int32_t>(model->constraints().size()) + 1;
    if (program_) return static_cast<std::int32_t>(program_->rowNames.size()) + 1;
  }
  if (type != Element_Type_Uncertain) return 0;
  return run_ ? static_cast<std::int32_t>(run_->outputs().size())
              : countModelEntries(SimulationSection::uncertainFunctions);
}

// Elements exist only after a run: before it get_NumVariables may count 4 in the model, but the
// empty list makes any index throw here.
CDAGElement CDAGProblem::get_Variable(std::int32_t type, std::int32_t i) const {
  return elementAt(run_ ? run_->variables() : noElements(), type, i, run_.get(), simulationIndex_);
}

CDAGElement CDAGProblem::get_Function(std::int32_t type, std::int32_t i) const {
  return elementAt(run_ ? run_->outputs() : noElements(), type, i, run_.get(), simulationIndex_);
}

}  // namespace Corvane::DAG
