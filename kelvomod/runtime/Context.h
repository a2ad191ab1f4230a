#pragma once
// The interpreter context: the root object of one model run. It holds the
// run's error state, its options, the evaluation state of the calling thread
// and the run objects it owns. Every item of per-thread state exists once as
// a plain member (single-thread state, thread slot -1) and once per worker
// slot in threadSlots; the accessors pick the calling thread's one.

#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/ContextAttachments.h"
#include "kelvomod/runtime/DegreeLocation.h"
#include "kelvomod/runtime/DiagnosticsRecord.h"
#include "kelvomod/runtime/EngineSettings.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/IterationSettings.h"
#include "kelvomod/runtime/LayerOwned.h"
#include "kelvomod/runtime/MadeOnFirstUse.h"
#include "kelvomod/runtime/TrialInfo.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueKind.h"
#include "kelvomod/runtime/ValuePayload.h"
#include "platform/os/ThreadLocalSlot.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {

class CEvaluator;
class CFormulaCompiler;
class CFunObjCompiler;
class CFunctionTable;
class CJCodeObj;
class CModelReader;
class CVariateGenerator;
class CWorkbookLink;
class DimensionSet;
class RunResultStore;
class IndexSetRegistry;
class TableIndexRegistry;
class FormulaTable;
class IDMinerApi;
class MemoryGuard;
class ModelDocument;
class CModel;
class NamedColumnTable;
class ReferenceNamer;
struct RecordingNodeArrays;
struct AnalysisNodeBuffers;
template <class Payload, class Constant>
struct RecordingNodeOf;
class GradientValue;
class IntervalGradientValue;
class Interval;
struct SimulationRecord;
class Symbol;
class SymbolTable;
class TypeDefSet;
struct IndexSelection;
struct ReductionEntry;
template <class T>
class RangeList;

// The per-thread state of one worker slot, mirroring the plain members of
// the same names.
struct ThreadSlotState {
  std::int32_t errorCount = 0;
  std::int32_t errorCode = 0;
  std::int32_t errorLine = 0;
  CellLocation errorLocation;
  std::wstring errorText;
  bool reuseValues = true;
  std::int32_t evalMode = 0;
  std::int32_t formulaIndex = 0;
  void* currentObject = nullptr;
  Symbol* currentSymbol = nullptr;
  Symbol* callerSymbol = nullptr;
  Value scratchValue;
  std::int32_t operationCount = 0;
  bool sparseAnalysis = false;
  bool recordOperations = false;
  std::int32_t argumentBufferCount = 0;
  std::unique_ptr<Value[]> argumentBuffers;
  // The slot's own scratch payloads of the gradient kinds 7 and 11 (null
  // until the slot enters one of those modes).
  std::unique_ptr<ValuePayload> gradientScratch;
  std::unique_ptr<ValuePayload> intervalGradientScratch;
  // The slot's own recording nodes (null: none); the node counter is
  // operationCount.
  LayerOwned<RecordingNodeArrays> recordingNodes;

  ThreadSlotState();
  ~ThreadSlotState();
};

class Context {
 public:
  Context();
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // Deletes every owned run object in the fixed teardown order and nulls it.
  void releaseOwnedObjects();
  // Releases and frees every per-thread array.
  void freeThreadArrays();

  // --- Thread slot and per-thread state ---------------------------------
  // -1 when threadCount <= 0, else the calling thread's value of tlsIndex.
  std::int32_t threadIndex() const;
  // The per-thread state of a worker slot; null for slot -1 (the plain
  // members serve) and for a slot outside the allocated slots.
  ThreadSlotState* slotState(std::int32_t slot) const;
  void* currentObject() const;
  void setCurrentObject(void* object);
  Symbol* currentSymbol() const;
  void setCurrentSymbol(Symbol* symbol);
  // Hands out the thread's scratch result, current and calling symbol.
  std::int32_t threadScratch(Value** scratch, Symbol** current = nullptr,
                             Symbol** caller = nullptr);
  // Hands out the thread's cells so that the caller reads and writes them in
  // place.
  std::int32_t threadState(std::int32_t** evalModeCell, std::int32_t** formulaIndexCell,
                           bool** reuseValuesCell = nullptr,
                           std::int32_t** operationCountCell = nullptr,
                           std::int32_t** errorCountCell = nullptr,
                           std::int32_t** errorCodeCell = nullptr);
  // The calling thread's error count (0: no error pending).
  std::int32_t threadErrorCount() const {
    // Without worker slots the plain members serve (checked first: the
    // compilers ask after every step).
    return threadCount <= 0 ? errorCount : slotErrorCount();
  }
  // Has scratchMaker, when there is one, make the scratch payloads (the
  // scratch forms of the affine kernels are read directly, after this).
  void askScratchPayloads() const;
  // The calling thread's scratch payload of the derivative kind k (7, 9,
  // 10, 11, 13 or 14), where that kind's kernels build their results; null
  // for another kind and when no evaluator makes it. A worker slot holds
  // its own payloads of kinds 7 and 11 once prepareDerivativeScratch made
  // them, and none of the other kinds yet. The first ask has scratchMaker
  // make the scratch payloads; so do the three below.
  ValuePayload* derivativeScratch(ValueKind k) const;
  // Sizes the calling thread's scratch payload of kind k for n variables,
  // in the thread's storage mode, as the thread enters mode k; on a worker
  // slot the slot's payload of kind 7 or 11 is made first. False when the
  // thread has no scratch of that kind or the sizing fails (error 2).
  bool prepareDerivativeScratch(ValueKind k, std::int32_t n);
  // Variables of the slot's Hessian scratch payload; 0 when there is none.
  std::int32_t hessianScratchSize(std::int32_t slot) const;
  // Sizes the slot's Hessian scratch payload for n variables; false when it
  // is missing or the sizing fails.
  bool resizeHessianScratch(std::int32_t n, std::int32_t slot);
  // The calling thread's per-argument scratch Values: an array of at least
  // count contiguous Values bound to this context, which the dispatcher
  // fills when it lifts a call over trials. The array keeps its Values while
  // it is big enough and is made anew (empty) when it is not;
  // argumentBufferCount follows it. Null (error 2 recorded) for a negative
  // count or when no room can be had.
  Value* argumentArray(std::int32_t count);

  // --- Node arrays of the recording mode ---------------------------------
  // Gives the calling thread (the Context itself, or its worker slot) node
  // arrays of the gradient and the interval gradient kind that hold nodes
  // 1..limit (the model's node limit). False, with error 2 recorded, for a
  // limit below 1, when no room can be had and for a thread outside the
  // slots.
  bool prepareRecordingNodes(std::int32_t limit);
  // The next node of the calling thread's array of the kind: the thread's
  // node counter grows by one and names the node; past the limit error 2 is
  // recorded and the node at the limit is reused. Null, with error 2
  // recorded, when the thread has no node array.
  RecordingNodeOf<GradientValue, double>* nextRecordingNode();
  RecordingNodeOf<IntervalGradientValue, Interval>* nextIntervalRecordingNode();

  // The simulation trial being evaluated: a view of the trial-vector
  // dimension.
  TrialInfo trialInfo() const;

  // --- Moving analysis results between selections of variables ----------
  // map[i] (1-based, map[0] unused) becomes the ordinal within `to` of the
  // i-th position of `from`. Error 44 and false when a position of `from`
  // is not in `to`; error 2 when the map cannot be had.
  bool buildPositionMap(IndexSelection& from, IndexSelection& to, std::vector<std::int32_t>& map);
  // w becomes v, a degree map over `from`, expressed over `to` (scalars are
  // copied). Error 32 for a kind that cannot be mapped, error 44 when v's
  // variable count is not the count of `from`.
  bool mapAnalysisValue(IndexSelection& from, const Value& v, IndexSelection& to, Value& w);
  // The same for a gradient or Hessian in place.
  bool remapDerivatives(IndexSelection& from, Value& v, IndexSelection& to);

  // --- Cell masks of SUBTOTAL and AGGREGATE -----------------------------
  // Fills, once for the life of the value's location, the mask that tells
  // the aggregates which rows are hidden and which cells hold a SUBTOTAL
  // call (with alsoAggregate, an AGGREGATE call too). True when the value
  // has no location or the mask is filled; false when it cannot be: no
  // memory (error 2), or no host to ask (error 71).
  bool prepareCellMask(Value& value, bool alsoAggregate);

  // --- Error state (first error wins) -----------------------------------
  // Each recorder counts the error; only the first since the last clear
  // stores its code and where it happened. A detail text is kept for the
  // first error that supplies one.
  void setError(ErrorCode code, const wchar_t* detail = nullptr, const CellRef* cell = nullptr);
  void setErrorAt(ErrorCode code, const wchar_t* detail, const CellLocation* range);
  void setErrorText(ErrorCode code, const wchar_t* detail, std::int32_t line,
                    const wchar_t* statementText);
  void setErrorString(ErrorCode code, const wchar_t* detail, std::int32_t line,
                      const std::wstring& statementText);
  void setErrorForSymbol(ErrorCode code, const wchar_t* detail, const Symbol* symbol);
  // Late locating of a pending error that has no location (or line) yet.
  void locatePendingError(const CellLocation* location);
  void noteErrorSymbol(const Symbol* symbol);
  // The same with a model-text line, for code that belongs to no symbol.
  void notePendingErrorLine(std::int32_t line);
  // Clears the error cells of the slot (-1: the plain members). The detail
  // and the diagnostics are kept.
  void clearError(std::int32_t slot);
  // Counts a diagnostic and keeps its first occurrence.
  void addDiagnostic(DiagnosticType type, const wchar_t* name, const Symbol* symbol);

  // --- Hand-over of a read data-science model to its host -----------------
  // Called after the first reading pass: the model header, the data sources
  // and the input parameters.
  void describeModelToHost(IDMinerApi& host);
  // Fills each data object from the host's frame of its name (with the
  // frame's column and row names as its index sets' elements), then binds
  // the input parameters. False at the first data object that cannot be
  // bound (error 126 for an unknown element type, 168 for index-set names
  // that cannot be set or published) or when binding the parameters fails.
  bool bindDataSourceFrames(IDMinerApi& host);
  // Each input parameter's symbol takes its parent frame's data; error 195
  // or 203 at the first that cannot be bound.
  bool bindInputParameters(IDMinerApi& host);
  // Every "get" entry's cells.
  void reportBoundData(IDMinerApi& host);
  // After evaluation: the bound data, datasets, fitted models, estimators
  // and actions.
  void deliverModelSections(IDMinerApi& host);

  // --- Error state --------------------------------------------------------
  std::int32_t errorCount = 0;                  // errors since the last clear
  ErrorCode errorCode = kNoError;               // code of the first error
  std::int32_t errorLine = 0;                   // its model-text line (<= 0: none)
  std::unique_ptr<CellLocation> errorLocation;  // its cell range
  std::wstring errorText;                       // its statement text
  std::unique_ptr<ErrorDetail> errorDetail;     // first detail text and circular chain
  std::unique_ptr<DiagnosticsRecord> diagnostics;

  // --- Options of the compilers, the evaluator and the analysis modes -----
  bool firstDependencySwitch = false;  // constant or text operand as first dependency
  bool allowCircular = false;          // accept circular references
  bool modelCompileMode = false;       // a model is being compiled
  bool sparseAnalysis = false;         // derivative and kind-20 payloads keep only their maps
  bool reuseValues = true;             // incremental evaluation
  bool recordOperations = false;       // kind-7 kernels record instead of computing
  bool countingMode = false;           // structure analysis counts instead of diagnosing
  bool trialAnalysis = false;          // the structure analysis also runs over the trials
  bool compareAnalysisKinds = true;    // comparisons accept payload kinds 6 to 17
  bool symbolicText = false;           // kernels build derivative texts
  bool curvatureClasses = false;       // kind-11 kernels keep the curvature class
  // Workbook options of an attached host workbook.
  bool unresolvedNamesAsNameError = false;  // an unknown name gives the #NAME? symbol
  bool allowExternalWorkbooks = false;
  bool booksByIndex = false;             // known books are resolved by index, not as external ones
  bool activeSheetFormulasOnly = false;  // formulas are read only on the active sheet
  bool trimAllToUsedRange = false;       // every reference is cut to the used range
  // The host's cells are a workbook model's: nothing changes its constant
  // cells, and every pass calculates each formula cell and copies its value
  // into the ranges that hold it before anything reads them. Then a
  // reference to a cell holding a number or a boolean, standing as an
  // operator's operand, is compiled as that constant (the cell gets no
  // symbol); a formula cell without a value in the file stands as 0 in a
  // range held as numbers until its formula gives one; and a range holds an
  // integer as the number it is (a spreadsheet knows no integers), so that a
  // range of formula results stays packed.
  bool workbookModelCells = false;
  std::uint32_t formulaRewriteMode = 1;  // 2: structured references become A1 texts
  bool iterationActive = false;        // a call argument is evaluated repeatedly
  // How circles are calculated in a run without an attached workbook (an
  // attached workbook's own settings hold over these): refused unless a
  // workbook's calculation model is run with the workbook's settings.
  IterationSettings iteration;
  bool dataTableSeen = false;
  bool trackingSuspended = false;
  bool entryLocationFirst = true;      // analysis takes a formula entry's first location
  bool feelNullAsDefault = false;      // FEEL operations give false, 0 or "" instead of null
  bool trialRecording = true;          // results of simulation calls are kept per trial
  bool resultCopy = false;             // boxed definitions keep their result on every thread

  // --- Evaluation state of the calling thread ----------------------------
  std::int32_t sourceMode = 1;                // how references reached the compiler
  ValueKind evalMode = kind::empty;           // 0 scalars, 5 to 23 payload kinds
  std::int32_t formulaIndex = 0;              // formula-table index being evaluated
  std::int32_t operationCount = 0;            // operations and nodes taken
  Value* scratchValue = nullptr;              // scratch result; made by the evaluator
  std::int32_t argumentBufferCount = 0;       // entries of argumentBuffers
  std::unique_ptr<Value[]> argumentBuffers;   // per-argument scratch Values
  Symbol* callerSymbol = nullptr;             // borrowed
  // The recording mode's nodes (null: none); the node counter is
  // operationCount.
  LayerOwned<RecordingNodeArrays> recordingNodes;
  // The node buffers of the expression-node kinds (null: none); the node
  // counter is operationCount.
  LayerOwned<AnalysisNodeBuffers> analysisNodes;

  // --- Scratch payloads of the per-kind kernels (made by the evaluator) ---
  // The evaluator that makes them on their first ask (borrowed; null:
  // none), so that a context whose formulas use none pays nothing for them.
  ScratchPayloadMaker* scratchMaker = nullptr;
  ValuePayload* scratchVector = nullptr;
  ValuePayload* scratchDimArray = nullptr;
  ValuePayload* scratchGradient = nullptr;
  ValuePayload* scratchHessian = nullptr;
  ValuePayload* scratchMixedHessian = nullptr;
  ValuePayload* scratchIntervalGradient = nullptr;
  ValuePayload* scratchIntervalHessian = nullptr;
  ValuePayload* scratchIntervalMixedHessian = nullptr;
  ValuePayload* scratchAffine = nullptr;
  ValuePayload* scratchAffineAux = nullptr;
  std::array<ValuePayload*, 4> gradientTemps{};
  std::array<ValuePayload*, 4> intervalGradientTemps{};
  bool affineEnclosure = true;  // affine forms keep their interval enclosure
  // The radius of decision variable i's noise symbol in affine forms at
  // entry i (1-based; entry 0 unused); set by the caller of mode 17.
  std::vector<double> affineRadius;

  // --- Model and analysis -------------------------------------------------
  std::int32_t modelKind = 0;
  double languageVersion = 16.0;
  bool modelTextMode = false;               // errors located by line, not by cell
  // Properties of the model that a structural analysis relies on; each is
  // cleared by an operation whose effect the analysis cannot follow (the
  // second by a call of a name that nothing is known to serve).
  std::array<std::uint8_t, 3> modelPropertyFlags = {1, 1, 1};
  IndexSelection* variableSelection = nullptr;  // borrowed
  // On while the model is evaluated to find which decision variables each
  // formula depends on; the number of decision variables sizes the flag
  // buffers of that analysis.
  bool dependencyAnalysis = false;
  std::int32_t decisionVariableCount = 0;
  // Degree analysis: per decision variable (entry i - 1 for variable i) the
  // highest class reached and where; empty when nothing is recorded.
  std::vector<DegreeLocation> degreeLocations;
  // Counting analysis: 1 at entry i - 1 for every variable that was read.
  std::vector<std::uint8_t> variableUsage;
  // Model-structure diagnosis, set by the engine that runs it: whether
  // diagnostics of elements the analysis does not support are collected,
  // whether the formulas run as compiled functions, how many evaluations of
  // the current evaluation record came before this one, and the current
  // formula's diagnosis marks.
  bool structureDiagnosis = false;
  bool compiledFunctions = false;
  std::int32_t recordEvaluationCount = 0;
  std::array<std::uint8_t, 3> formulaDiagnosisMarks{};
  double liveAnalysisPayloads = 0;          // counting variant of the analysis
  double peakAnalysisPayloads = 0;
  // The reductions that the structure evaluation met, each once; the
  // formula table owns the list and its entries.
  RangeList<ReductionEntry>* reductionRanges = nullptr;  // borrowed

  // --- Simulation passes of the uncertainty functions --------------------
  // Set by the run driver and the simulation set-up; read by the
  // distribution functions.
  bool registrationPass = false;          // register uncertain variables instead of sampling
  bool recordVariableCells = false;       // registration also files the variable under its cell
  bool ignoreFixedValues = false;         // registration leaves fixed values unread
  bool fillFixedValues = false;           // registration fills missing fixed values
  bool suppressFirstDrawCapture = false;  // no first draw becomes a fixed value
  bool ignorePreparedUniforms = false;    // sampling draws from the generator only
  bool ignoreLocks = false;               // locked values are not applied
  std::int32_t runKind = 0;               // 10: capture the first draw on every evaluation
  // Statistics over stored derivative trials are re-indexed from the
  // output's decision variables to those of the reading formula.
  bool reindexDerivatives = false;

  // --- Owned run objects --------------------------------------------------
  // The objects of the layers above the runtime are each deleted with the
  // deleter of the layer that made them (LayerOwned, MadeOnFirstUse), so
  // that the context need not know their classes.
  // Random draws of RAND, RANDBETWEEN, RANDARRAY and the uncertainty
  // functions; set up as every distribution sets up its own.
  // Made on the first draw: most contexts never draw.
  MadeOnFirstUse<CVariateGenerator> variateGenerator;
  MadeOnFirstUse<EngineSettings> engineSettings;  // the engine named by the run
  MadeOnFirstUse<NamedColumnTable> columnTable;  // values by row and column name
  LayerOwned<MemoryGuard> memoryGuard;            // checked by the compilers
  std::unique_ptr<FormulaTable> formulaTable;
  LayerOwned<CEvaluator> evaluator;  // made by the run driver
  // The compiler of workbook-style formulas; the function objects compile
  // with it, and with the model compiler when the context has none.
  LayerOwned<CFormulaCompiler> formulaCompiler;
  LayerOwned<CFunObjCompiler> funObjCompiler;
  LayerOwned<CFunctionTable> functionTable;  // built-in and user-defined function names
  std::unique_ptr<SymbolTable> symbolTable;
  LayerOwned<CWorkbookLink> workbook;             // null: no host workbook
  std::unique_ptr<ReferenceNamer> referenceNamer;  // also holds the model text
  std::unique_ptr<ModelDocument> modelDocument;
  CModelReader* modelReader = nullptr;  // borrowed: the reader of the run's model
  // The symbols of the preprocessor section's formulas, which the
  // evaluation computes first, in this order; the reader appends them.
  std::vector<Symbol*> preprocessorFormulas;
  LayerOwned<TypeDefSet> typeDefs;  // declared types; made by the model compiler
  std::vector<LayerOwned<CJCodeObj>> statements;  // statement objects of the model
  // The built-in and model dimensions; the first built-in one is the trial
  // position. Made on first use: a formula without dimensions never asks.
  MadeOnFirstUse<DimensionSet> dimensions;
  // The model variable table with its simulation registry. Made on first
  // use: a formula that draws nothing and reads no model never asks.
  MadeOnFirstUse<CModel, Context> model;
  // The trial count and completed trials of the last simulation; null
  // until a simulation attaches one.
  std::unique_ptr<SimulationRecord> simulation;
  // Dimensioned evaluation: the solve kind of the current run, and whether
  // the structural dimensions (else the parametric ones) are the active
  // kind.
  std::int32_t runType = 0;
  bool structuralDimensionsActive = false;
  // The dimension-setup evaluation, in which the dimension functions
  // rebuild their dimensions and the cube functions register theirs, and
  // the evaluator's cube flag of that evaluation, under which a reduction
  // hands its cube on unreduced. Both start off; no pass of the system
  // turns them on yet.
  bool dimensionSetup = false;
  bool cubeCollection = false;
  LayerOwned<IndexSetRegistry> indexSets;  // made by the model reader
  LayerOwned<TableIndexRegistry> tableIndexes;  // made by the model reader
  // The LET and LAMBDA objects of the run's formulas (null: none yet); made
  // by the formula layer (functionObjects), which knows their classes.
  std::unique_ptr<LayerRunObjects> functionObjects;
  // The FEEL runtime, the filter expressions, FEEL contexts, decision
  // tables, boxed functions and box iterators of the run (null: none yet);
  // made by the decision layer (decisionObjects), which knows their classes.
  std::unique_ptr<LayerRunObjects> decisionObjects;
  // How deeply decision-object evaluations are nested in one another
  // (bounded, so that a definition that reaches itself by name ends with
  // an error).
  std::int32_t decisionNesting = 0;
  // The output names that the decision table evaluated last under the
  // dimension-setup flag selected with headers.
  std::vector<std::wstring> selectedOutputNames;
  // The values of cells stored per calculation run, read by QorCalcValue.
  std::unique_ptr<RunResultStore> runResults;
  // The workflow library's pieces: its model reading, the current model
  // writer and the engine record that writes through it (null: none).
  std::unique_ptr<AttachedWorkflow> workflow;
  std::unique_ptr<AttachedWriter> writer;
  std::unique_ptr<AttachedEngineRecord> engineRecord;

  // --- Worker threads (none are created: threadCount stays 0) -------------
  std::int32_t threadCount = 0;
  platform::os::TlsIndex tlsIndex = 0;
  std::unique_ptr<ThreadSlotState[]> threadSlots;  // threadCount entries

 private:
  // The calling thread's error count when worker slots exist.
  std::int32_t slotErrorCount() const;

  // The calling thread's current object and symbol in single-thread state
  // (borrowed); read and set through currentObject and currentSymbol.
  void* currentObject_ = nullptr;
  Symbol* currentSymbol_ = nullptr;
};

}  // namespace kelvo
