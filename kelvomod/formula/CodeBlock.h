#pragma once
// The compiled-code record of a symbol that has a formula: the formula text,
// its code, the flags the compilers and the reader set, and the companions
// that hang off it. The symbol owns its code block; the block is created on
// first need and every member starts empty.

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

// Marks a run of the block: one marker for the single-thread state and one
// per worker slot; a run resets its slot's marker to 0.
struct RunMarker {
  std::int32_t single = 0;
  std::vector<std::int32_t> slots;
};

class CodeBlock {
 public:
  CodeBlock();
  ~CodeBlock();  // releases the block
  CodeBlock(const CodeBlock&) = delete;
  CodeBlock& operator=(const CodeBlock&) = delete;

  // Frees what the block owns, in this order: the formula text, the code,
  // the node array, the data-table record, the bound records, the call
  // counter, the run markers of the worker slots, and the two reference-text
  // lists. Absent parts are passed over; the flags, lines and counts stay.
  void release();
  // Frees the node array (its nodes are freed as the kind they are) and
  // sets the node kind to 0.
  void releaseNodes();
  // Frees the run markers of the worker slots.
  void releaseThreadState() { runMarker.slots.clear(); }

  std::optional<std::wstring> formulaText;  // none when the symbol has no formula
  std::unique_ptr<CodeSegment> code;        // none until the formula is compiled

  // Flag bytes (0 or the value the setter gave).
  std::uint8_t dynamicArray = 0;  // the evaluator lifts and broadcasts arrays, results spill
  std::uint8_t isVolatile = 0;    // recomputed in every pass
  std::uint8_t indirect = 0;      // the formula calls INDIRECT or OFFSET
  std::uint8_t feelFormula = 0;   // its FEEL results are not turned into text
  std::uint8_t compound = 0;      // the formula repeats a call argument
  std::uint8_t arrayFormula = 0;  // one formula gives the whole array value

  std::int32_t modelLine = 0;  // model-text line of the statement, 0 when none
  std::int32_t loopCount = 0;
  std::unique_ptr<DataTableRecord> dataTable;   // only for a what-if data table
  CJCodeObj* statement = nullptr;  // not owned
  // Uncertain-function records that the compilers take one by one; the
  // records belong to the model, the list nodes to the block.
  std::unique_ptr<RangeList<UncertainVar>> boundRecords;
  RunMarker runMarker;

  // Recording nodes of the adjoint kinds (8, or 12 for intervals); 0 when
  // there are none.
  std::int32_t nodeKind = 0;
  std::vector<std::unique_ptr<ValuePayload>> nodes;

  std::unique_ptr<CallCounter> callCounter;  // made by the first single-thread step

  // Reference texts as written and in canonical form, pairwise.
  std::vector<std::wstring> referenceTexts;
  std::vector<std::wstring> canonicalReferenceTexts;
};

}  // namespace kelvo
