#pragma once
// The compiled-code record of a Symbol (the symbol's definition): its
// formula text, its compiled code and what the reader and the compilers
// attach to it. Only the members that the symbol table reads are here; the
// bytecode layer completes the record.

#include "kelvomod/runtime/RangeList.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kelvo {

class CJCodeObj;
struct UncertainVar;

class CodeBlock {
 public:
  // Whether the formula has been compiled. Formulas are not compiled yet,
  // so no block holds code.
  bool hasCode() const { return false; }
  // Frees the per-slot run markers.
  void releaseThreadState() { slotRunMarkers.reset(); }

  std::wstring formulaText;        // empty when the symbol has none
  std::uint8_t dynamicArray = 0;   // first flag: a dynamic-array formula
  CJCodeObj* statementNode = nullptr;  // not owned
  // Uncertain-function records that the compilers take one by one; the
  // records belong to the model.
  std::unique_ptr<RangeList<UncertainVar>> boundRecords;
  std::int32_t runMarker = 0;
  std::unique_ptr<std::int32_t[]> slotRunMarkers;  // one per worker-thread slot
};

}  // namespace kelvo
