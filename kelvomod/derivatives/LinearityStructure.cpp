/*
 * Builds linearity nodes in the calling thread's scratch Value, either directly over one or two
 * operands or by folding many parts into a chain. A LinearityMerge is constructed first, fed
 * through add and closed by finish or finishSpread; outside mode 19 it stays inactive and these
 * calls leave the scratch Value alone. Each node stored replaces the scratch content, so a caller
 * has to take a result before the next such operation on the thread.
 */
#include "kelvomod/derivatives/LinearityStructure.h"

#include "kelvomod/derivatives/LinearityNodeKernels.h"
#include "kelvomod/derivatives/NodeBuffers.h"
#include "kelvomod/derivatives/NodeOperands.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DegreeMapValue.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>

namespace kelvo {
namespace {

// Serves as test and access in one: null, another kind or a missing payload all give null, so
// callers can pass optional operands unchecked.
const LinearityNodeValue* linearityPart(const Value* v) {
  return v && v->kind == kind::linearityNode && v->payload ? &nodeOf<LinearityNodeValue>(*v)
                                                           : nullptr;
}

// Takes a node, writes its classes and operands and makes the scratch
// Value a kind-19 Value holding it.
bool storeStructureNode(Context& c, const LinearityNodeValue* first, std::int32_t firstClass,
                        const LinearityNodeValue* second, std::int32_t secondClass) {
  Value* scratch = nullptr;
  c.threadScratch(&scratch);
  LinearityNodeValue* node = nextLinearityNode(c);
  if (!node || !scratch) return false;
  node->operandClasses = {firstClass, secondClass};
  recordOperands(*node, first, second);
  node->copyInto(*scratch);
  return scratch->kind == kind::linearityNode;
}

void recordStructureDiagnostic(Context& c, DiagnosticType type, const wchar_t* name) {
  if (name) c.addDiagnostic(type, name, c.currentSymbol());
}

// Calls visit for v, or for every element of an array v within the first
// rows x columns (below 0: all), row by row.
template <class Visit>
void forEachLinearityPart(const Value& v, std::int32_t rows, std::int32_t columns, Visit visit) {
  if (v.kind != kind::array) {
    visit(v);
    return;
  }
  if (!v.array) return;
  const ValueArray& a = *v.array;
  // Limits are clamped to the array: 5 rows asked of a 3-row array visit 3, and a limit of 0
  // visits nothing. A Value that is not an array is visited once whatever the limits.
  const std::int32_t lastRow = rows < 0 ? a.rows : std::min(rows, a.rows);
  const std::int32_t lastColumn =
      columns < 0 ? a.columns : std::min<std::int32_t>(columns, a.columns);
  for (std::int32_t r = 0; r < lastRow; ++r)
    for (std::int32_t col = 0; col < lastColumn; ++col) visit(a.at(r, col));
}

}  // namespace

bool inLinearityMode(Context* context) {
  if (!context) return false;
  std::int32_t* mode = nullptr;
  context->threadState(&mode, nullptr);
  return *mode == kind::linearityNode;
}

bool linearityStructureNode(const Value& x, const Value* y, std::int32_t k, DiagnosticType type,
                            const wchar_t* name) {
  const LinearityNodeValue* a = linearityPart(&x);
  const LinearityNodeValue* b = linearityPart(y);
  // The context comes from whichever operand is a node, x first. With no node among them the
  // answer is false and the scratch Value is untouched; the evaluation mode is not tested here.
  Context* c =
      a ? nodeContext<LinearityNodeValue>(x) : (b ? nodeContext<LinearityNodeValue>(*y) : nullptr);
  if (!c) return false;
  if (!storeStructureNode(*c, a, a ? k : degree::none, b, b ? k : degree::none)) return false;
  recordStructureDiagnostic(*c, type, name);
  return true;
}

LinearityMerge::LinearityMerge(Context* context, std::int32_t k) : class_(k) {
  if (!inLinearityMode(context)) return;
  context->threadScratch(&scratch_);
  if (!scratch_) return;
  context_ = context;
  // Clears a node left by an earlier operation, which join would otherwise take as the start of
  // this chain. A Value to be merged must therefore not be the scratch Value itself.
  scratch_->setNumber(0);
}

void LinearityMerge::add(const Value& v, std::int32_t rows, std::int32_t columns) {
  if (!active()) return;
  forEachLinearityPart(v, rows, columns, [this](const Value& part) { join(part); });
}

// Parts p, q and r give a node over p alone, then one over that node and q, then one over the
// second node and r; the last stays in the scratch Value.
void LinearityMerge::join(const Value& part) {
  const LinearityNodeValue* element = linearityPart(&part);
  if (!element) return;
  if (const LinearityNodeValue* merged = linearityPart(scratch_)) {
    // The node records the scratch node's reference before it replaces it.
    storeStructureNode(*context_, merged, class_, element, class_);
  } else {
    storeStructureNode(*context_, element, class_, nullptr, degree::none);
  }
}

// If no part was a node, the scratch Value still holds the number 0, so the answer is false and
// nothing is logged.
bool LinearityMerge::finish(DiagnosticType type, const wchar_t* name) {
  if (!linearityPart(scratch_)) return false;
  recordStructureDiagnostic(*context_, type, name);
  return true;
}

bool LinearityMerge::finishSpread(const Value& v, const wchar_t* name) {
  if (!finish(structurediagnostic::nonSmooth, name)) return false;
  if (v.kind != kind::array || !v.array) return true;
  // The array is built apart because its elements are copied from the scratch Value, which may be
  // overwritten only afterwards. If it cannot be made, the single node remains as the result.
  Value spread(context_);
  if (!spread.makeArray(v.array->rows, v.array->columns)) return true;
  for (std::int32_t r = 0; r < spread.array->rows; ++r)
    for (std::int32_t col = 0; col < spread.array->columns; ++col)
      spread.array->at(r, col).assign(*scratch_);
  scratch_->assign(spread);
  return true;
}

bool linearityUnknownFunction(std::int32_t count, const Value* args, Context& context) {
  if (!inLinearityMode(&context) || count <= 0 || !args) return false;
  Value* scratch = nullptr;
  context.threadScratch(&scratch);
  if (!scratch) return false;
  scratch->setNumber(0);
  bool any = false;
  for (std::int32_t k = 0; k < count; ++k)
    forEachLinearityPart(args[k], -1, -1, [&](const Value& part) {
      // The store stands left of || so that it runs for every node; the other way round, the first
      // success would skip the rest. For arguments p and q the final node refers to q only.
      if (const LinearityNodeValue* element = linearityPart(&part))
        any = storeStructureNode(context, element, degree::unknown, nullptr, degree::none) || any;
    });
  if (!any || scratch->kind != kind::linearityNode) return false;
  context.addDiagnostic(structurediagnostic::unknownFunction, nullptr, context.currentSymbol());
  return true;
}

}  // namespace kelvo
