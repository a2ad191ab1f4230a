// The value collectors: per-argument value lists, an array's elements, and
// the joined list.
#include "kelvomod/functions/arguments/ValueCollectors.h"

#include "kelvomod/functions/arguments/CollectorKinds.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

// Numbers, trial vectors, dimensioned arrays and the derivative, interval
// and analysis kinds: kept as one Value each.
bool isKeptValueKind(ValueKind k) { return k >= kind::integer && k <= kind::degreeMap; }

}  // namespace

// Element 0 of the list is a placeholder and the values start at 1, as in the number lists. An
// argument that is not an array is stored whole whatever its kind, so a caller that wants errors
// reported must test for them first.
Value* collectArrayValues(const Value& argument, ValueList& list, Context* ctx) {
  FunctionCall call(ctx);
  list.clear();
  list.emplace_back(argument.context);
  if (argument.kind == kind::array && argument.array) {
    const ValueArray& a = *argument.array;
    for (std::int32_t i = 0; i < a.rows; ++i)
      for (std::int32_t j = 0; j < a.columns; ++j) {
        const Value& element = a.at(i, j);
        if (element.kind == kind::error) {
          // The element belongs to the argument's array, not to the list, so it can still be
          // copied after the clearing.
          list.clear();
          return call.copyOf(element);
        }
        // Booleans, texts and empty cells inside an array are dropped silently in every mode; the
        // mode governs only values given directly.
        if (isKeptValueKind(element.kind)) list.emplace_back(argument.context).assign(element);
      }
  } else {
    list.emplace_back(argument.context).assign(argument);
  }
  call.scratch.setBoolean(1);
  return call.result();
}

Value* collectValuesPerArgument(std::int32_t count, const Value* args, CollectMode mode,
                                ValueLists& lists, Context* ctx) {
  FunctionCall call(ctx);
  lists.clear();
  lists.resize(static_cast<std::size_t>(count > 0 ? count : 0) + 1);
  const auto fail = [&](ErrorValueCode code) {
    lists.clear();
    return call.error(code);
  };
  for (std::int32_t a = 0; a < count; ++a) {
    const Value& argument = args[a];
    ValueList& list = lists[static_cast<std::size_t>(a) + 1];
    if (isKeptValueKind(argument.kind)) {
      // The first entry is the placeholder, the second the value itself.
      list.emplace_back(argument.context);
      list.emplace_back(argument.context).assign(argument);
    } else if (argument.kind == kind::empty) {
      // Leaves the list at size 0, without a placeholder; concatValueLists copes with both forms
      // because it reads from index 1.
      if (mode != 3) continue;
      list.emplace_back(argument.context);
      list.emplace_back(argument.context).setNumber(0);
    } else if (isBooleanOrText(argument)) {
      // In mode 2 the argument adds nothing and the loop goes on.
      if (mode != 2) return fail(forbiddenTextError(mode));
    } else if (argument.kind == kind::error) {
      call.copyOf(argument);
      lists.clear();
      return call.result();
    } else if (argument.kind == kind::array) {
      const Value* status = collectArrayValues(argument, list, ctx);
      if (status->kind == kind::error) {
        lists.clear();
        return call.copyOf(*status);
      }
    } else {
      return fail(errorvalue::value);
    }
  }
  call.scratch.setBoolean(1);
  return call.result();
}

// Copies the values and leaves the lists intact, unlike concatNumberLists. Placeholders are
// dropped and one new one put in front: {p, a, b}, {} and {p, c} give {p, a, b, c}.
void concatValueLists(const ValueLists& lists, ValueList& joined) {
  joined.clear();
  joined.emplace_back();
  for (std::size_t a = 1; a < lists.size(); ++a)
    for (std::size_t k = 1; k < lists[a].size(); ++k) {
      const Value& element = lists[a][k];
      // Each copy is created with its element's own context, since the lists may come from
      // arguments with different ones. The reference holds only until the next emplace_back, which
      // may move the storage.
      Value& copy = joined.emplace_back(element.context);
      copy.assign(element);
    }
}

}  // namespace kelvo
