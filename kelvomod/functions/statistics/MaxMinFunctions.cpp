// MAX, MIN, MAXA and MINA.
#include "kelvomod/functions/statistics/MaxMinFunctions.h"

#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/statistics/RunningExtreme.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"


namespace kelvo {
namespace {

// Kinds that MAX takes: the missing argument (as 0), integers, numbers,
// the payload kinds and errors; booleans typed into the formula.
bool takenByMax(const Value& v) {
  // The range test relies on the order of the kind enumerators, so a kind inserted between integer
  // and error would be taken too. A boolean is told apart by location: one with a location is left
  // out.
  return v.kind == kind::missing || (v.kind >= kind::integer && v.kind <= kind::error) ||
         (v.kind == kind::boolean && !v.location);
}

// Scans scalars and array cells in argument order and hands each accepted Value to RunningExtreme,
// which decides what to keep. Unlike extremeOfValuesA, it does not stop at an error.
Value* extremeOfArguments(const Extreme& e, std::int32_t count, const Value* args, Context* ctx,
                          AggregateSkipFlags skip) {
  FunctionCall call(ctx);
  RunningExtreme m(call.context, e);
  for (std::int32_t a = 0; a < count; ++a) {
    const Value& arg = args[a];
    if (arg.kind != kind::array) {
      if (takenByMax(arg) && !skipsScalar(arg, skip)) m.take(arg);
      continue;
    }
    if (!arg.array) continue;
    for (std::int32_t i = 0; i < arg.array->rows; ++i) {
      if (skipsRow(arg, skip, i)) continue;
      for (std::int32_t j = 0; j < arg.array->columns; ++j) {
        const Value& x = arg.array->at(i, j);
        // Booleans and missing cells in an array fail this test, although takenByMax accepts the
        // same kinds as direct arguments.
        if (x.kind >= kind::integer && x.kind <= kind::error && !skipsCell(arg, x, skip, i, j))
          m.take(x);
      }
    }
  }
  if (!m.tookAny()) return call.number(0);
  return call.copyOf(m.value());
}

// The number that MAXA reads from a value, or the error that ends it.
enum class Reading { skipped, number, error, refused };

// Sorts a Value into one of four outcomes and sets x only for Reading::number, so callers must not
// use x after any other outcome.
Reading readForA(const Value& v, bool inArray, double& x) {
  switch (v.kind) {
    case kind::empty:
      return Reading::skipped;
    case kind::missing:
      if (inArray) return Reading::refused;
      // A missing direct argument goes on to the number branch and is read through its number
      // field. The same kind inside an array has already been refused, which ends the call with
      // #VALUE!.
      [[fallthrough]];
    case kind::boolean:
    case kind::integer:
    case kind::number:
      x = v.number;
      return Reading::number;
    case kind::text:
      // A text takes part as a real 0, so MAXA over -3 and a text gives 0, not -3.
      x = 0;
      return Reading::number;
    case kind::error:
      return Reading::error;
    default:
      return Reading::refused;
  }
}

// Reads arguments left to right and arrays row by row through the read lambda. A non-null pointer
// from read is the finished result and must be returned at once, so nothing after the first error
// or refused kind is looked at.
Value* extremeOfValuesA(const Extreme& e, std::int32_t count, const Value* args, Context* ctx,
                        const wchar_t* name) {
  FunctionCall call(ctx);
  if (openArgumentList(count, args, true, name)) return call.result();
  double m = e.start();
  bool took = false;
  // Reads one value; the result when it ends the call, else null.
  const auto read = [&](const Value& v, bool inArray) -> Value* {
    double x = 0;
    switch (readForA(v, inArray, x)) {
      case Reading::skipped:
        return nullptr;
      case Reading::number:
        // The first number replaces the start value without a comparison. For MAXA(-5, -2), m
        // becomes -5 and then -2, whatever e.start() was.
        if (!took || e.beyond(x, m)) m = x;
        took = true;
        return nullptr;
      case Reading::error:
        return call.copyOf(v);
      case Reading::refused:
        return call.error(errorvalue::value);
    }
    return nullptr;
  };
  for (std::int32_t a = 0; a < count; ++a) {
    const Value& arg = args[a];
    if (arg.kind != kind::array) {
      if (Value* done = read(arg, false)) return done;
      continue;
    }
    if (!arg.array) continue;
    for (std::int32_t i = 0; i < arg.array->rows; ++i)
      for (std::int32_t j = 0; j < arg.array->columns; ++j)
        if (Value* done = read(arg.array->at(i, j), true)) return done;
  }
  // Without took, a call that met only empty cells would return the start value of the extreme
  // instead of 0.
  return call.number(took ? m : 0);
}

}  // namespace

Value* fnMAX(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
             AggregateSkipFlags skip) {
  return extremeOfArguments(kMaximum, count, args, ctx, skip);
}

Value* fnMIN(Value* /*result*/, std::int32_t count, Value* args, Context* ctx,
             AggregateSkipFlags skip) {
  return extremeOfArguments(kMinimum, count, args, ctx, skip);
}

Value* fnMAXA(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return extremeOfValuesA(kMaximum, count, args, ctx, L"MAXA");
}

Value* fnMINA(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return extremeOfValuesA(kMinimum, count, args, ctx, L"MINA");
}

}  // namespace kelvo
