// CONCATENATE, CONCAT and TEXTJOIN: values joined one by one through the &
// operator, which passes errors on and refuses texts that grow too long.
#include "kelvomod/functions/text/TextArguments.h"
#include "kelvomod/functions/text/TextFunctions.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <string>
#include <vector>

namespace kelvo {
namespace {

// The text joined so far, starting empty.
class JoinedText {
 public:
  explicit JoinedText(Context* ctx) : joined_(ctx) { joined_.setString(std::wstring()); }
  void join(const Value& v) { joined_.assign(concatValues(joined_, v)); }
  const Value& value() const { return joined_; }

 private:
  Value joined_;
};

// The Values an argument stands for: an array's elements row by row, any
// other Value itself.
std::vector<const Value*> elementsOf(const Value& v) {
  std::vector<const Value*> elements;
  if (v.kind == kind::array && v.array) {
    for (std::int32_t r = 0; r < v.array->rows; ++r)
      for (std::int32_t c = 0; c < v.array->columns; ++c) elements.push_back(&v.array->at(r, c));
  } else {
    elements.push_back(&v);
  }
  return elements;
}

Value* joinArguments(std::int32_t n, const Value* args, Context* ctx, bool walkArrays) {
  FunctionCall call(ctx);
  JoinedText joined(ctx);
  for (std::int32_t i = 0; i < n; ++i) {
    if (!walkArrays) {
      joined.join(args[i]);
      continue;
    }
    for (const Value* element : elementsOf(args[i])) joined.join(*element);
  }
  return call.copyOf(joined.value());
}

// TEXTJOIN's ignore-empty argument: true unless it is a number-like Value
// (kinds 0 to 4, not missing) whose number is 0.
bool ignoresEmpty(const Value& v) {
  if (v.kind == kind::missing || !isScalarNumberKind(v.kind)) return true;
  return v.number != 0;
}

}  // namespace

Value* fnCONCATENATE(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  return joinArguments(n, args, ctx, false);
}

Value* fnCONCAT(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  return joinArguments(n, args, ctx, true);
}

Value* fnTEXTJOIN(Value* /*result*/, std::int32_t n, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (n < 3) return call.error(errorvalue::na);
  if (Value* r = openTextList(call, n, args, L"TEXTJOIN", false)) return r;
  const bool ignoreEmpty = ignoresEmpty(args[1]);
  const std::vector<const Value*> delimiters = elementsOf(args[0]);
  JoinedText joined(ctx);
  std::size_t joinedCount = 0;
  for (std::int32_t i = 2; i < n; ++i) {
    for (const Value* element : elementsOf(args[i])) {
      if (ignoreEmpty && element->kind == kind::empty) continue;
      if (joinedCount > 0) joined.join(*delimiters[(joinedCount - 1) % delimiters.size()]);
      joined.join(*element);
      ++joinedCount;
    }
  }
  return call.copyOf(joined.value());
}

}  // namespace kelvo
