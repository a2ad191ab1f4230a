#pragma once
// The evaluator's value stack: 1,024 Values bound to the context, with one
// slot per Value. The Values are made as the stack first grows into them, so
// that a stack that holds a few entries costs no more than those.
// A slot normally points at its own Value; a push by
// reference points it at a Symbol's Value instead, so that arrays and
// ranges are not copied. A push onto a full stack records error 27 (runtime
// stack overflow) and pushes nothing; a pop of an empty stack records error
// 28 (runtime stack empty) and yields slot 0.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kelvo {

class Context;
class Value;
struct CallFrame;

class EvalStack {
 public:
  static constexpr std::int32_t kCapacity = 1024;
  struct Storage;  // room for the Values and the slots

  // An empty stack whose Values are bound to the context.
  explicit EvalStack(Context* context);
  ~EvalStack();
  EvalStack(const EvalStack&) = delete;
  EvalStack& operator=(const EvalStack&) = delete;

  // Empties the stack: every slot points at its own Value, top and the high
  // water mark are -1. The Values keep their contents until overwritten.
  void reset();
  // Brings the stack back to the state of a new stack of its context,
  // keeping its storage: emptied, every Value made so far released, nothing
  // popped and no call frames.
  void restart();

  // A copy of source, with a copy of its location (a source without one
  // clears the slot's old location).
  bool push(const Value& source);
  // push of a source that is not read afterwards (Value::take).
  bool pushTaken(Value& source);
  // The Value itself, by reference.
  bool pushRef(Value* source);
  // A copy of a computed result, without a location.
  bool pushResult(const Value& result);
  // A number or text built in the slot, without a location.
  bool pushNumber(double x);
  bool pushString(std::wstring_view text);

  // Takes the top slot's Value: the slot points back at its own Value and
  // top goes down. An empty stack yields slot 0 and records error 28, or
  // sets *underflow instead when the caller passes it.
  Value* pop(bool* underflow = nullptr);

  // The top n entries as n contiguous Values, deepest first, without
  // popping them: an entry pushed by reference is first copied into its
  // slot's own Value (with its location, linked Value and model binding), so
  // that the callee sees what the referenced Value holds. Null, with error
  // 28 recorded, when the stack holds fewer than n entries.
  Value* topValues(std::int32_t n);
  // topValues for a callee that only reads its arrays: an entry pushed by
  // reference that holds an array (and that no other of the n entries
  // references) lends the array itself to its slot's own Value instead of
  // a copy of its elements, until the LentArrays of the call ends. The
  // referenced Value holds the slot's former array meanwhile.
  Value* topValuesLendingArrays(std::int32_t n);
  // Pops n entries (error 28 for each that is missing).
  void drop(std::int32_t n);

  std::int32_t depth() const { return top + 1; }
  // Whether v is one of the stack's own Values (not one pushed by
  // reference).
  bool holdsOwn(const Value* v) const;

  // The arrays lent during a call: given back to the Values they came from
  // when this ends (also when the call throws).
  class LentArrays {
   public:
    explicit LentArrays(EvalStack& stack) : stack_(stack), mark_(stack.loans_.size()) {}
    ~LentArrays() { stack_.returnLentArrays(mark_); }
    LentArrays(const LentArrays&) = delete;
    LentArrays& operator=(const LentArrays&) = delete;

   private:
    EvalStack& stack_;
    std::size_t mark_;
  };

  Value* values = nullptr;  // kCapacity contiguous Values, made as claimed
  // Slot i normally points at values[i]; slots past the made Values are set
  // as their Values are made.
  Value** slots = nullptr;
  Value* popped = nullptr;      // the Value most recently popped
  std::int32_t top = -1;        // index of the top slot, -1 when empty
  std::int32_t highWater = -1;  // the greatest top since the last reset
  Context* context;             // where stack errors are recorded; not owned
  // The pending calls of the recursive loops running on this stack, last in
  // first out.
  std::vector<std::unique_ptr<CallFrame>> callFrames;

 private:
  // The next slot's own Value, made the top; null (error 27) when full.
  Value* claim();
  // Makes the Values up to index last, so that values[last] exists.
  void makeValuesThrough(std::int32_t last);

  // The slot's own Value is ready for the call, its array from the
  // referenced Value when lend is set.
  void copyReferenced(std::int32_t i, bool lend);
  // Gives back the arrays lent since the first mark loans.
  void returnLentArrays(std::size_t mark);

  // An array lent by owner to borrower (a slot's own Value).
  struct Loan {
    Value* owner;
    Value* borrower;
  };
  std::vector<Loan> loans_;
  std::unique_ptr<Storage> storage_;
  std::int32_t made_ = 0;  // values[0 .. made_ - 1] exist
};

}  // namespace kelvo
