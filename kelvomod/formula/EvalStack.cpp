#include "kelvomod/formula/EvalStack.h"

#include "kelvomod/formula/CallFrame.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace kelvo {
namespace {

// The target's location becomes a copy of the source's, or none.
void copyLocation(Value& target, const Value& source) {
  if (!source.location) {
    target.location.reset();
    return;
  }
  if (!target.location) target.location = std::make_unique<CellLocation>();
  target.location->assign(*source.location);
}

// Values made at once when the stack grows into storage that holds none
// yet; the first batch includes slot 0, which an empty pop yields. Most
// formulas stay within a few entries, and every Value made is also
// destroyed with the stack.
constexpr std::int32_t kValuesMadeAtOnce = 4;

// A stack comes and goes with its context, and a host that makes a context
// per formula would otherwise allocate and free this large block for each;
// so the thread keeps the storage of its last stack for its next one.
struct SpareStorage {
  std::unique_ptr<EvalStack::Storage> storage;
};
thread_local SpareStorage spare;

std::unique_ptr<EvalStack::Storage> takeStorage() {
  if (spare.storage) return std::move(spare.storage);
  return std::make_unique_for_overwrite<EvalStack::Storage>();
}

}  // namespace

// Room for the Values and the slots, made and set as the stack grows.
struct EvalStack::Storage {
  alignas(Value) std::byte values[kCapacity * sizeof(Value)];
  Value* slots[kCapacity];
};

EvalStack::EvalStack(Context* c) : context(c), storage_(takeStorage()) {
  values = reinterpret_cast<Value*>(storage_->values);
  slots = storage_->slots;
  makeValuesThrough(0);
}

EvalStack::~EvalStack() {
  returnLentArrays(0);
  std::destroy_n(values, made_);
  if (!spare.storage) spare.storage = std::move(storage_);
}

void EvalStack::makeValuesThrough(std::int32_t last) {
  const std::int32_t end = std::min(kCapacity, std::max(last + 1, made_ + kValuesMadeAtOnce));
  for (; made_ < end; ++made_) {
    new (&values[made_]) Value(context);
    slots[made_] = &values[made_];
  }
}

void EvalStack::reset() {
  returnLentArrays(0);
  // Popping points a slot back at its own Value, so only the slots up to
  // the top can still point elsewhere.
  for (std::int32_t i = 0; i <= top; ++i) slots[i] = &values[i];
  top = highWater = -1;
}

void EvalStack::restart() {
  reset();
  for (std::int32_t i = 0; i < made_; ++i) {
    values[i].release();
    slots[i] = &values[i];
  }
  popped = nullptr;
  callFrames.clear();
}

Value* EvalStack::claim() {
  if (top >= kCapacity - 1) {
    context->setError(kErrorRuntimeStackOverflow);
    return nullptr;
  }
  ++top;
  if (top >= made_) makeValuesThrough(top);
  highWater = std::max(highWater, top);
  slots[top] = &values[top];
  Value* v = slots[top];
  v->binding = nullptr;
  v->linked.reset();
  return v;
}

bool EvalStack::push(const Value& source) {
  Value* v = claim();
  if (!v) return false;
  v->assign(source);
  copyLocation(*v, source);
  return true;
}

bool EvalStack::holdsOwn(const Value* v) const {
  const std::less<const Value*> before;
  return values && !before(v, values) && before(v, values + kCapacity);
}

bool EvalStack::pushTaken(Value& source) {
  Value* v = claim();
  if (!v) return false;
  v->take(source);
  copyLocation(*v, source);
  return true;
}

bool EvalStack::pushRef(Value* source) {
  if (!claim()) return false;
  slots[top] = source;
  return true;
}

bool EvalStack::pushResult(const Value& result) {
  Value* v = claim();
  if (!v) return false;
  v->assign(result);
  v->location.reset();
  return true;
}

bool EvalStack::pushNumber(double x) {
  Value* v = claim();
  if (!v) return false;
  v->setNumber(x);
  v->location.reset();
  return true;
}

bool EvalStack::pushString(std::wstring_view text) {
  Value* v = claim();
  if (!v) return false;
  v->setString(std::wstring(text));
  v->location.reset();
  return true;
}

Value* EvalStack::pop(bool* underflow) {
  if (top < 0) {
    if (underflow)
      *underflow = true;
    else
      context->setError(kErrorRuntimeStackEmpty);
    popped = slots[0];
    return popped;
  }
  popped = slots[top];
  slots[top] = &values[top];
  --top;
  return popped;
}

void EvalStack::copyReferenced(std::int32_t i, bool lend) {
  Value* own = &values[i];
  Value* referenced = slots[i];
  if (lend) {
    own->setKind(kind::array);
    own->declaredType = referenced->declaredType;
    own->array.swap(referenced->array);
    loans_.push_back({referenced, own});
  } else {
    own->assign(*referenced);
  }
  copyLocation(*own, *referenced);
  own->linked.reset();
  if (referenced->linked) {
    own->linked = std::make_unique<Value>(context);
    own->linked->assign(*referenced->linked);
    copyLocation(*own->linked, *referenced->linked);
  }
  own->binding = referenced->binding;
  slots[i] = own;
}

Value* EvalStack::topValues(std::int32_t n) {
  if (n > depth()) {
    context->setError(kErrorRuntimeStackEmpty);
    return nullptr;
  }
  const std::int32_t first = top - n + 1;
  for (std::int32_t i = first; i <= top; ++i)
    if (slots[i] != &values[i]) copyReferenced(i, false);
  return &values[first];
}

Value* EvalStack::topValuesLendingArrays(std::int32_t n) {
  if (n > depth()) {
    context->setError(kErrorRuntimeStackEmpty);
    return nullptr;
  }
  const std::int32_t first = top - n + 1;
  for (std::int32_t i = first; i <= top; ++i) {
    const Value* referenced = slots[i];
    if (referenced == &values[i]) continue;
    bool shared = false;
    for (std::int32_t j = first; j <= top; ++j)
      shared = shared || (j != i && slots[j] == referenced);
    copyReferenced(i, !shared && referenced->kind == kind::array && referenced->array);
  }
  return &values[first];
}

void EvalStack::returnLentArrays(std::size_t mark) {
  while (loans_.size() > mark) {
    const Loan loan = loans_.back();
    loans_.pop_back();
    loan.owner->array.swap(loan.borrower->array);
    loan.borrower->setKind(kind::empty);
  }
}

void EvalStack::drop(std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) pop();
}

}  // namespace kelvo
