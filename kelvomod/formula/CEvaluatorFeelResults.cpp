// FEEL results handed to spreadsheet formulas: dates, times and durations
// become their ISO texts.
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/NumberText.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <string>

namespace kelvo {
namespace {

// A temporal value as its text, anything else copied; false when a
// temporal value has no text.
bool convertFeelElement(const Value& input, Value& output) {
  if (!isFeelTemporalKind(input.kind)) {
    output.assign(input);
    return true;
  }
  std::wstring text;
  if (!formatByPrefix(input.kind, input.number, text)) {
    output.assign(input);
    return false;
  }
  output.release();
  output.setString(text);
  return true;
}

}  // namespace

bool CEvaluator::convertFeelResult(const wchar_t* symbolText, const Value& input, Value& output) {
  bool converted = true;
  if (input.kind == kind::array && input.array && input.array->hasStorage()) {
    const ValueArray& from = *input.array;
    output.release();
    if (!output.makeArray(from.rows, from.columns)) return false;
    for (std::int32_t r = 0; r < from.rows; ++r)
      for (std::int32_t c = 0; c < from.columns; ++c)
        converted &= convertFeelElement(from.at(r, c), output.array->at(r, c));
  } else {
    converted = convertFeelElement(input, output);
  }
  output.declaredType = input.declaredType;
  if (!converted) context->setError(kErrorBoxResultType, symbolText);
  return converted;
}

}  // namespace kelvo
