/*
 * Frees what a block owns, for the destructor or on an explicit call. Each step leaves its member
 * empty, so release may run again, as it does when the destructor follows an earlier call.
 */
#include "kelvomod/formula/CodeBlock.h"

#include "kelvomod/formula/CodeSegment.h"
#include "kelvomod/model/CallCounter.h"
#include "kelvomod/model/DataTableRecord.h"
#include "kelvomod/runtime/ValuePayload.h"

namespace kelvo {

CodeBlock::CodeBlock() = default;

CodeBlock::~CodeBlock() { release(); }

void CodeBlock::release() {
  formulaText.reset();
  code.reset();
  releaseNodes();
  if (dataTable) {
    dataTable->release();
    dataTable.reset();
  }
  boundRecords.reset();
  if (callCounter) {
    callCounter->release();
    callCounter.reset();
  }
  releaseThreadState();
  referenceTexts.clear();
  canonicalReferenceTexts.clear();
}

void CodeBlock::releaseNodes() {
  nodes.clear();
  nodeKind = 0;
}

}  // namespace kelvo
