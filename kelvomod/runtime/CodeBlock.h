#pragma once
// The compiled-code record of a symbol that has a formula: the formula text,
// its code, the flags the compilers and the reader set, and the companions
// that hang off it. The symbol owns its code block; the block is created on
// first need and every member starts empty.
//
// A model may hold a block for each of a great many formulas, so the block
// keeps inline only what every formula uses; the companions that few
// formulas have (a data table, bound records, the run markers of worker
// slots, recording nodes, a call counter, reference texts) live together in
// the block's extras, made on first need. The readers of the companions give
// none (or 0) while there are no extras and never make them. Blocks made
// with new come from the pool of formula records (FormulaRecordPool).

#include "kelvomod/runtime/RangeList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class CodeSegment;
class CJCodeObj;
class ValuePayload;
struct CallCounter;
struct DataTableRecord;
struct UncertainVar;

class CodeBlock {
 public:
  // The companions few formulas have; every member starts empty.
  struct Extras {
    Extras();
    ~Extras();
    Extras(const Extras&) = delete;
    Extras& operator=(const Extras&) = delete;

    std::unique_ptr<DataTableRecord> dataTable;  // only for a what-if data table
    // Uncertain-function records that the compilers take one by one; the
    // records belong to the model, the list nodes to the block.
    std::unique_ptr<RangeList<UncertainVar>> boundRecords;
    // The run marker of each worker slot (see runMarker).
    std::vector<std::int32_t> slotRunMarkers;
    // Recording nodes of the adjoint kinds (8, or 12 for intervals); 0 when
    // there are none.
    std::int32_t nodeKind = 0;
    std::vector<std::unique_ptr<ValuePayload>> nodes;
    std::unique_ptr<CallCounter> callCounter;  // made by the first single-thread step
    // Reference texts as written and in canonical form, pairwise.
    std::vector<std::wstring> referenceTexts;
    std::vector<std::wstring> canonicalReferenceTexts;
  };

  CodeBlock();
  ~CodeBlock();  // releases the block
  CodeBlock(const CodeBlock&) = delete;
  CodeBlock& operator=(const CodeBlock&) = delete;
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size);

  // Frees what the block owns, in this order: the formula text, the code,
  // the node array, the data-table record, the bound records, the call
  // counter, the run markers of the worker slots, and the two reference-text
  // lists (with them the extras). Absent parts are passed over; the flags,
  // lines and counts stay.
  void release();
  // Frees the node array (its nodes are freed as the kind they are) and
  // sets the node kind to 0.
  void releaseNodes();
  // Frees the run markers of the worker slots.
  void releaseThreadState();

  // The extras, made on first need.
  Extras& extras();
  // The extras when they have been made, else null.
  const Extras* extrasIfMade() const { return extras_.get(); }
  Extras* extrasIfMade() { return extras_.get(); }

  // Readers of the companions: none (or 0) while there are no extras.
  DataTableRecord* dataTable() const { return extras_ ? extras_->dataTable.get() : nullptr; }
  RangeList<UncertainVar>* boundRecords() const {
    return extras_ ? extras_->boundRecords.get() : nullptr;
  }
  CallCounter* callCounter() const { return extras_ ? extras_->callCounter.get() : nullptr; }
  std::int32_t nodeKind() const { return extras_ ? extras_->nodeKind : 0; }
  // Sets the run marker of a worker slot the block keeps one for; any
  // other slot is passed over.
  void setSlotRunMarker(std::int32_t slot, std::int32_t value) {
    if (extras_ && slot >= 0 && static_cast<std::size_t>(slot) < extras_->slotRunMarkers.size())
      extras_->slotRunMarkers[static_cast<std::size_t>(slot)] = value;
  }

  std::optional<std::wstring> formulaText;  // none when the symbol has no formula
  std::unique_ptr<CodeSegment> code;        // none until the formula is compiled
  CJCodeObj* statement = nullptr;           // not owned

  std::int32_t modelLine = 0;  // model-text line of the statement, 0 when none
  std::int32_t loopCount = 0;
  // Marks a run of the block on the single thread (the worker slots have
  // theirs in the extras); a run resets its marker to 0.
  std::int32_t runMarker = 0;

  // Flag bytes (0 or the value the setter gave).
  std::uint8_t dynamicArray = 0;  // the evaluator lifts and broadcasts arrays, results spill
  std::uint8_t isVolatile = 0;    // recomputed in every pass
  std::uint8_t indirect = 0;      // the formula calls INDIRECT or OFFSET
  std::uint8_t feelFormula = 0;   // its FEEL results are not turned into text
  std::uint8_t compound = 0;      // the formula repeats a call argument
  std::uint8_t arrayFormula = 0;  // one formula gives the whole array value

 private:
  std::unique_ptr<Extras> extras_;
};

}  // namespace kelvo
