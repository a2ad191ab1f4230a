/*
 * Makes and takes apart a code block's storage. extras() creates the companions on first need, and
 * release() resets them part by part before dropping the extras; it also serves as the
 * destructor's body and may be called again on an emptied block.
 */
#include "kelvomod/runtime/CodeBlock.h"

#include "kelvomod/numeric/memory/RecordPool.h"
#include "kelvomod/runtime/CallCounter.h"
#include "kelvomod/runtime/CodeSegment.h"
#include "kelvomod/runtime/DataTableRecord.h"
#include "kelvomod/runtime/FormulaRecordPool.h"
#include "kelvomod/runtime/ValuePayload.h"

namespace kelvo {

void* CodeBlock::operator new(std::size_t size) { return formulaRecordPool().take(size); }

void CodeBlock::operator delete(void* block, std::size_t size) {
  formulaRecordPool().give(block, size);
}

// Defined here, where the companion records are complete types, because unique_ptr needs that to
// delete them.
CodeBlock::Extras::Extras() = default;

CodeBlock::Extras::~Extras() = default;

CodeBlock::CodeBlock() = default;

CodeBlock::~CodeBlock() { release(); }

CodeBlock::Extras& CodeBlock::extras() {
  if (!extras_) extras_ = std::make_unique<Extras>();
  return *extras_;
}

void CodeBlock::release() {
  formulaText.reset();
  code.reset();
  if (!extras_) return;
  releaseNodes();
  if (extras_->dataTable) {
    extras_->dataTable->release();
    extras_->dataTable.reset();
  }
  extras_->boundRecords.reset();
  if (extras_->callCounter) {
    extras_->callCounter->release();
    extras_->callCounter.reset();
  }
  releaseThreadState();
  extras_.reset();
}

void CodeBlock::releaseNodes() {
  if (!extras_) return;
  extras_->nodes.clear();
  extras_->nodeKind = 0;
}

void CodeBlock::releaseThreadState() {
  if (extras_) extras_->slotRunMarkers.clear();
}

}  // namespace kelvo
