// The dependency-set kernels of evaluation mode 21: the union of two
// operands' sets, the pass of one operand's set through an operation, and
// the opening operation of the worksheet functions over an argument list.
// Every result is built in the calling thread's scratch Value; the
// discontinuous operations (= and <> of dependent values, and the functions
// that say so) are counted in the formula table.
#include "kelvomod/derivatives/DependencySetValue.h"
#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/ScratchResult.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

const DependencySetValue* dependencySetOf(const Value& v) {
  return v.kind == kind::dependencySet && v.payload
             ? static_cast<const DependencySetValue*>(v.payload.get())
             : nullptr;
}

void countDiscontinuous(Context* context, bool discontinuous) {
  if (discontinuous && context && context->formulaTable)
    ++context->formulaTable->discontinuousOperations;
}

bool inDependencyMode(Context* context) {
  if (!context) return false;
  std::int32_t* mode = nullptr;
  context->threadState(&mode, nullptr);
  return *mode == kind::dependencySet;
}

// One operand merged into the scratch Value s: united with it when s holds
// a set already, else passed.
bool mergeOperand(Value& s, const Value& part) {
  return s.kind == kind::dependencySet ? s.unionDependencies(part, false)
                                       : part.passDependencies(false);
}

// Every set among x (x itself, or each element of an array x, row by row)
// merged into the scratch Value; false when a union could not be built.
bool mergeDependencySet(Value& s, const Value& x) {
  if (x.kind == kind::dependencySet) return mergeOperand(s, x);
  if (x.kind != kind::array || !x.array) return true;
  const ValueArray& a = *x.array;
  for (std::int32_t r = 0; r < a.rows; ++r)
    for (std::int32_t c = 0; c < a.columns; ++c)
      if (a.at(r, c).kind == kind::dependencySet && !mergeOperand(s, a.at(r, c))) return false;
  return true;
}

}  // namespace

bool Value::unionDependencies(const Value& y, bool count) const {
  Context* at = context ? context : y.context;
  Value& s = scratchResult(context ? *this : y);
  const DependencySetValue* p = dependencySetOf(*this);
  const DependencySetValue* q = dependencySetOf(y);
  if (!p && !q) return false;  // no set to unite
  const std::int32_t n = p ? p->variableCount : q->variableCount;
  // The operand that is the scratch Value itself is read in place: its
  // payload stays while the kind does.
  const std::int32_t pCount = p ? p->operationCount : 0;
  const std::int32_t qCount = q ? q->operationCount : 0;
  if (!s.setKindSized(kind::dependencySet, n) || !s.payload) {
    // A set whose flags were never written must not be read as one.
    s.setKind(kind::empty);
    return false;
  }
  auto& r = static_cast<DependencySetValue&>(*s.payload);
  if (p && q) {
    for (std::int32_t i = 1; i <= n; ++i)
      r.flags[static_cast<std::size_t>(i)] = p->dependsOn(i) || q->dependsOn(i) ? 1 : 0;
    r.operationCount = pCount + qCount + 1;
  } else {
    r.assign(p ? *p : *q);
    r.operationCount = pCount + qCount + 1;
  }
  countDiscontinuous(at, count);
  return true;
}

bool Value::passDependencies(bool count) const {
  Value& s = scratchResult(*this);
  s.assign(*this);
  if (s.kind == kind::dependencySet && s.payload)
    ++static_cast<DependencySetValue&>(*s.payload).operationCount;
  countDiscontinuous(context, count);
  return true;
}

bool unionDependenciesOfArgs(std::int32_t count, const Value* args, bool countFlag) {
  if (count <= 0 || !args || !inDependencyMode(args[0].context)) return false;
  Value& s = scratchResult(args[0]);
  s.setNumber(0);
  for (std::int32_t k = 0; k < count; ++k)
    if (!mergeDependencySet(s, args[k])) return false;
  countDiscontinuous(args[0].context, countFlag);
  return s.kind == kind::dependencySet;
}

}  // namespace kelvo
