#pragma once
// The function that the array-lambda functions (BYCOL, BYROW, MAKEARRAY,
// MAP, REDUCE, SCAN) and GROUPBY apply: a LAMBDA, which reaches them as the
// integer handle of its function object, or an aggregate given by its bare
// name as text (the eta-reduced form, such as SUM), or an array of names.

#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class CLmdObj;
class Context;
class FunctionCall;

// What a function argument of BYCOL, BYROW, REDUCE and SCAN holds: a LAMBDA
// handle (kinds up to 4), one name (a text) or an array of names; any other
// kind is refused.
enum class FunctionForm { lambda, name, names, refused };
FunctionForm functionFormOf(const Value& function);

// The handle that a function argument gives: its number for kinds up to 4,
// else 0, which names no LAMBDA.
double lambdaHandleOf(const Value& function);

class AppliedFunction {
 public:
  explicit AppliedFunction(Context* ctx) : context_(ctx) {}

  // Applies the LAMBDA registered under the handle (cut toward zero). 0
  // when there is one; #VALUE! when there is none, #CALC! when it was
  // written without an argument list (such a LAMBDA is never called).
  ErrorValueCode useLambda(double handle);
  // Applies the aggregate of that name, upper-cased (A to Z).
  void useName(std::wstring_view name);

  // The function applied to count arguments, its result copied into out
  // at once (the next call overwrites the thread's scratch Value). A LAMBDA
  // that gives no result gives #VALUE!.
  void apply(std::int32_t count, Value* args, Value& out) const;

  // Whether the function is the aggregate of that (upper-case) name.
  bool isName(std::wstring_view name) const { return !lambda_ && name_ == name; }

 private:
  Context* context_;
  CLmdObj* lambda_ = nullptr;
  std::wstring name_;
};

// The names of an array of names, upper-cased, row by row. False when an
// element is not a text.
bool readFunctionNames(const Value& names, Context* ctx, std::vector<AppliedFunction>& functions);

// The argument Values of the calls: one per parameter, bound to the context,
// refilled for every call and released with the set.
class CallArguments {
 public:
  CallArguments(Context* ctx, std::int32_t count);
  Value* data() { return values_.get(); }
  Value& operator[](std::int32_t i) { return values_[static_cast<std::size_t>(i)]; }

 private:
  std::unique_ptr<Value[]> values_;
};

// An array result assembled from the results of the calls, in a Value of
// its own while the calls run. A result that is an array itself nests
// arrays: the whole result becomes #CALC!.
class CallResultGrid {
 public:
  // made() is false when the array cannot be had (the call's result is
  // then set).
  CallResultGrid(FunctionCall& call, std::int64_t rows, std::int64_t columns);

  bool made() const { return made_; }
  // Element (i, j), 0-based, to be filled.
  Value& at(std::int32_t i, std::int32_t j);
  // Whether a filled element keeps the assembly going: false for an array.
  bool accepts(const Value& element);
  // The call's result: the assembled array, or #CALC! after a nested one.
  Value* finish();

 private:
  FunctionCall& call_;
  Value grid_;
  bool made_ = false;
  bool nested_ = false;
};

}  // namespace kelvo
