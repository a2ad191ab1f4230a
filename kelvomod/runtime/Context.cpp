/*
 * Sets up and tears down the root object of a run and routes per-thread state to the right
 * storage. The accessors take the calling thread's slot number from threadIndex and pass it to
 * slotState; a null answer sends most of them to the plain members, so one code path serves runs
 * with and without worker slots. Derivative scratch payloads are stricter and are not shared with
 * a thread that has a slot number. Two registered hooks let other code equip a new Context and
 * release per-thread model state without being named here.
 */
#include "kelvomod/runtime/Context.h"

#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/ModelDocument.h"
#include "kelvomod/runtime/NamedColumnTable.h"
#include "kelvomod/runtime/PayloadFactory.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "kelvomod/runtime/RunResultStore.h"
#include "kelvomod/runtime/SimulationRecord.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/TryAllocate.h"

namespace kelvo {
namespace {

// Holding the pointer in a function-local static makes it usable during static initialisation,
// whatever order the translation units are initialised in.
ContextEquipment& contextEquipment() {
  static ContextEquipment equip = nullptr;
  return equip;
}

ModelThreadRelease& modelThreadRelease() {
  static ModelThreadRelease release = nullptr;
  return release;
}

}  // namespace

// A later registration replaces the earlier one, and Contexts already built are not equipped
// again. The constant true lets a variable's initializer make the call.
bool registerContextEquipment(ContextEquipment equip) {
  contextEquipment() = equip;
  return true;
}

bool registerModelThreadRelease(ModelThreadRelease release) {
  modelThreadRelease() = release;
  return true;
}

ThreadSlotState::ThreadSlotState() = default;
ThreadSlotState::~ThreadSlotState() = default;

Context::Context()
    : errorLocation(std::make_unique<CellLocation>()),
      errorDetail(std::make_unique<ErrorDetail>()),
      diagnostics(std::make_unique<DiagnosticsRecord>()),
      model(*this),
      runResults(std::make_unique<RunResultStore>(this)) {
  // Runs in the body, after the member initializers, so the hook receives a Context whose members
  // are all constructed.
  if (ContextEquipment equip = contextEquipment()) equip(*this);
}

// Owned objects go first, while the thread slots still exist; the arrays follow.
Context::~Context() {
  releaseOwnedObjects();
  freeThreadArrays();
  // The evaluator frees the argument buffers after a run; a context torn
  // down without one frees them here, while its flags are still alive.
  argumentBuffers.reset();
  argumentBufferCount = 0;
}

// The order matters, because some objects refer to others released further down. Members are left
// null or empty and the plain pointers are tested before use.
void Context::releaseOwnedObjects() {
  // The engine record lets go of the writer, which may refer to the reading.
  engineRecord.reset();
  writer.reset();
  workflow.reset();
  errorText.clear();
  if (errorLocation) {
    errorLocation->dropMask();
    errorLocation.reset();
  }
  if (errorDetail) {
    errorDetail->chain.clear();
    errorDetail->start.dropMask();
    errorDetail.reset();
  }
  diagnostics.reset();
  variateGenerator.reset();
  // Asks made() first so that a table nobody used is not created just to be cleared.
  if (columnTable.made()) columnTable->clear();
  columnTable.reset();
  formulaTable.reset();
  functionTable.reset();
  engineSettings.reset();
  formulaCompiler.reset();
  // The FEEL objects hold scopes numbered from the symbol table.
  decisionObjects.reset();
  symbolTable.reset();  // clears the table first
  model.reset();
  runResults.reset();
  workbook.reset();     // with its linked model
  evaluator.reset();
  funObjCompiler.reset();
  referenceNamer.reset();
  if (modelDocument) modelDocument->destroy();
  modelDocument.reset();
  typeDefs.reset();
  statements.clear();
  indexSets.reset();
  dimensions.reset();
  functionObjects.reset();
}

// Once threadSlots is null, slotState answers null for every slot, so the accessors use the plain
// members even if threadCount is still above 0.
void Context::freeThreadArrays() {
  threadSlots.reset();
  recordingNodes.reset();
  analysisNodes.reset();
  // In the destructor this comes after releaseOwnedObjects, so the hook then gets a Context whose
  // model is already reset, and the two object checks below find null. Those calls take effect
  // only when the arrays are freed while the run objects still live.
  if (ModelThreadRelease release = modelThreadRelease()) release(*this);
  if (functionObjects) functionObjects->releaseThreadState();
  if (decisionObjects) decisionObjects->releaseThreadState();
}

std::int32_t Context::threadIndex() const {
  if (threadCount <= 0) return -1;
  return static_cast<std::int32_t>(platform::os::tlsGetValue(tlsIndex));
}

// With threadCount 4, slots 0 to 3 give an entry, while -1 and 4 give null.
ThreadSlotState* Context::slotState(std::int32_t slot) const {
  // The slot comes from the thread-local slot; one outside the allocated
  // slots falls back to the plain members instead of reaching past them.
  if (slot < 0 || slot >= threadCount || !threadSlots) return nullptr;
  return &threadSlots[static_cast<std::size_t>(slot)];
}

void* Context::currentObject() const {
  const ThreadSlotState* s = slotState(threadIndex());
  return s ? s->currentObject : currentObject_;
}

void Context::setCurrentObject(void* object) {
  ThreadSlotState* s = slotState(threadIndex());
  (s ? s->currentObject : currentObject_) = object;
}

Symbol* Context::currentSymbol() const {
  const ThreadSlotState* s = slotState(threadIndex());
  return s ? s->currentSymbol : currentSymbol_;
}

void Context::setCurrentSymbol(Symbol* symbol) {
  ThreadSlotState* s = slotState(threadIndex());
  (s ? s->currentSymbol : currentSymbol_) = symbol;
}

// Each output pointer may be null when the caller does not want that item. A slot's scratch Value
// is part of the slot, so its address exists at once; the plain scratchValue stays null until it
// has been made.
std::int32_t Context::threadScratch(Value** scratch, Symbol** current, Symbol** caller) {
  const std::int32_t slot = threadIndex();
  ThreadSlotState* s = slotState(slot);
  if (scratch) *scratch = s ? &s->scratchValue : scratchValue;
  if (current) *current = s ? s->currentSymbol : currentSymbol_;
  if (caller) *caller = s ? s->callerSymbol : callerSymbol;
  return slot;
}

// The cells are addresses inside the slot or the Context, so they must not be used after
// freeThreadArrays has dropped the slots.
std::int32_t Context::threadState(std::int32_t** evalModeCell, std::int32_t** formulaIndexCell,
                                  bool** reuseValuesCell, std::int32_t** operationCountCell,
                                  std::int32_t** errorCountCell, std::int32_t** errorCodeCell) {
  const std::int32_t slot = threadIndex();
  ThreadSlotState* s = slotState(slot);
  if (evalModeCell) *evalModeCell = s ? &s->evalMode : &evalMode;
  if (formulaIndexCell) *formulaIndexCell = s ? &s->formulaIndex : &formulaIndex;
  if (reuseValuesCell) *reuseValuesCell = s ? &s->reuseValues : &reuseValues;
  if (operationCountCell) *operationCountCell = s ? &s->operationCount : &operationCount;
  if (errorCountCell) *errorCountCell = s ? &s->errorCount : &errorCount;
  if (errorCodeCell) *errorCodeCell = s ? &s->errorCode : &errorCode;
  return slot;
}

std::int32_t Context::slotErrorCount() const {
  const ThreadSlotState* s = slotState(threadIndex());
  return s ? s->errorCount : errorCount;
}

void Context::askScratchPayloads() const {
  if (scratchMaker) scratchMaker->makeScratchPayloads();
}

namespace {

// The worker slot's own scratch payload of kind k; null for the kinds a
// slot holds none of.
std::unique_ptr<ValuePayload>* slotScratchOf(ThreadSlotState& slot, ValueKind k) {
  if (k == kind::gradient) return &slot.gradientScratch;
  if (k == kind::intervalGradient) return &slot.intervalGradientScratch;
  return nullptr;
}

}  // namespace

// On a worker slot, null means either a kind the slot never holds or one that
// prepareDerivativeScratch has not made yet.
ValuePayload* Context::derivativeScratch(ValueKind k) const {
  if (ThreadSlotState* slot = slotState(threadIndex())) {
    std::unique_ptr<ValuePayload>* own = slotScratchOf(*slot, k);
    return own ? own->get() : nullptr;
  }
  // A thread numbered outside the slots gets null here instead of the plain payloads, which belong
  // to single-thread state and would otherwise be written by two threads.
  if (threadIndex() >= 0) return nullptr;
  askScratchPayloads();
  switch (k) {
    case kind::gradient:
      return scratchGradient;
    case kind::hessian:
      return scratchHessian;
    case kind::intervalGradient:
      return scratchIntervalGradient;
    case kind::intervalHessian:
      return scratchIntervalHessian;
    case kind::mixedHessian:
      return scratchMixedHessian;
    case kind::intervalMixedHessian:
      return scratchIntervalMixedHessian;
    default:
      return nullptr;
  }
}

bool Context::prepareDerivativeScratch(ValueKind k, std::int32_t n) {
  if (ThreadSlotState* slot = slotState(threadIndex())) {
    std::unique_ptr<ValuePayload>* own = slotScratchOf(*slot, k);
    // Made only once; later calls keep the payload and just resize it. If creation gives null, the
    // lookup below finds nothing and the result is false.
    if (own && !*own) *own = createPayload(k, this);
  }
  ValuePayload* scratch = derivativeScratch(k);
  return scratch && scratch->resize(n, this);
}

std::int32_t Context::hessianScratchSize(std::int32_t slot) const {
  // Worker slots hold no Hessian scratch payload of their own yet.
  if (slot >= 0) return 0;
  askScratchPayloads();
  return scratchHessian ? scratchHessian->size() : 0;
}

bool Context::resizeHessianScratch(std::int32_t n, std::int32_t slot) {
  if (slot >= 0) return false;
  askScratchPayloads();
  return scratchHessian && scratchHessian->resize(n, this);
}

Value* Context::argumentArray(std::int32_t count) {
  ThreadSlotState* s = slotState(threadIndex());
  // Binding references to the buffer and its size together keeps the pair from the same owner,
  // slot or Context, through the rest of the method.
  std::unique_ptr<Value[]>& buffers = s ? s->argumentBuffers : argumentBuffers;
  std::int32_t& size = s ? s->argumentBufferCount : argumentBufferCount;
  if (count < 0) {
    setError(kErrorNotEnoughMemory);
    return nullptr;
  }
  // With 3 entries held, a request for 2 returns the same array with its old Values, while a
  // request for 5 replaces it and invalidates pointers handed out earlier.
  if (buffers && count <= size) return buffers.get();
  // A count of 0 still allocates one entry, so null is left to mean failure.
  const std::int32_t n = count > 0 ? count : 1;
  buffers = tryAllocateArray<Value>(static_cast<std::size_t>(n));
  if (!buffers) {
    // The failed assignment has already dropped the old array, so the size must fall to 0 with it.
    size = 0;
    setError(kErrorNotEnoughMemory);
    return nullptr;
  }
  for (std::int32_t i = 0; i < n; ++i) buffers[i].setContext(this);
  size = n;
  return buffers.get();
}

// Every formula evaluation makes a context; up to 1,024 bytes it comes from
// the allocator's per-thread cache, past that each one takes the slow path.
// New state goes behind a pointer made on first use instead.
static_assert(sizeof(Context) <= 1024, "Context outgrew the allocator's per-thread cache");

}  // namespace kelvo
