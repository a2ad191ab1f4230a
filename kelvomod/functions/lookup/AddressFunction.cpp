// ADDRESS: the text of a cell reference, with an optional sheet prefix.
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/functions/lookup/ReferenceFunctions.h"
#include "kelvomod/model/workbook/A1Reference.h"
#include "kelvomod/runtime/NumberText.h"
#include "kelvomod/runtime/Value.h"

#include <string>

namespace kelvo {
namespace {

// The older sheet size that ADDRESS keeps to.
constexpr double kAddressLastRow = 65536;
constexpr double kAddressLastColumn = 256;
// A sheet text this long or longer contributes nothing but the "!".
constexpr std::size_t kLongestSheetText = 79;

bool isGiven(std::int32_t count, std::int32_t i) { return i < count; }

// The reference style: abs_num 2, 3 or 4 when given as an integer or a
// number, else 1.
std::int32_t addressStyle(std::int32_t count, const Value* args) {
  if (!isGiven(count, 2)) return 1;
  const Value& v = args[2];
  if (v.kind != kind::integer && v.kind != kind::number) return 1;
  const std::int32_t style = truncateToInt(v.number);
  return style >= 2 && style <= 4 ? style : 1;
}

// A1 style unless a1 is a boolean or number equal to 0.
bool addressA1(std::int32_t count, const Value* args) {
  if (!isGiven(count, 3)) return true;
  const Value& v = args[3];
  const bool numeric = v.kind == kind::boolean || v.kind == kind::integer || v.kind == kind::number;
  return !numeric || v.number != 0;
}

// The sheet prefix, ending with "!".
std::wstring sheetPrefix(const Value& sheet) {
  std::wstring prefix;
  switch (sheet.kind) {
    case kind::text:
      if (sheet.text.size() <= kLongestSheetText)
        prefix =
            sheet.text.find(L' ') == std::wstring::npos ? sheet.text : L"'" + sheet.text + L"'";
      break;
    case kind::integer:
      prefix = L"'" + std::to_wstring(truncateToInt(sheet.number)) + L"'";
      break;
    case kind::number: {
      std::wstring number;
      numberToShortText(sheet.number, number);
      prefix = L"'" + number + L"'";
      break;
    }
    case kind::boolean:
      prefix = sheet.number != 0 ? L"'TRUE'" : L"'FALSE'";
      break;
    default:
      break;
  }
  return prefix + L"!";
}

bool isInRange(const Value& v, double last) {
  return isScalarNumberKind(v.kind) && v.number >= 1 && v.number <= last;
}

}  // namespace

Value* fnADDRESS(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(count, args, true, L"ADDRESS")) return call.result();
  if (const Value* error = firstErrorArgument(count, args)) return call.copyOf(*error);
  if (count < 2 || !isInRange(args[0], kAddressLastRow) || !isInRange(args[1], kAddressLastColumn))
    return call.error(errorvalue::value);
  for (std::int32_t i = 2; i < count && i < 4; ++i)
    if (!isScalarNumberKind(args[i].kind)) return call.error(errorvalue::value);
  if (isGiven(count, 4) && !isScalarNumberKind(args[4].kind) && args[4].kind != kind::text)
    return call.error(errorvalue::value);
  std::wstring reference;
  if (!cellReferenceText(truncateToInt(args[0].number), truncateToInt(args[1].number),
                         addressStyle(count, args), addressA1(count, args), reference))
    return call.error(errorvalue::value);
  if (isGiven(count, 4)) reference.insert(0, sheetPrefix(args[4]));
  call.scratch.setString(reference);
  return call.result();
}

}  // namespace kelvo
