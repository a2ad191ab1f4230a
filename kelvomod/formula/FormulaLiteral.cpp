#include "kelvomod/formula/FormulaLiteral.h"

#include "kelvomod/runtime/ErrorValueCode.h"
#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>

namespace kelvo {

const std::array<std::wstring_view, 12> formulaLiteralNames = {
    L"false", L"true",  L"#null!", L"#div/0!", L"#value!", L"#ref!",
    L"#name?", L"#num!", L"#n/a",  L"#calc!",  L"#field!", L"#spill!",
};

namespace {

// The error value of each error literal, in the order of the names.
constexpr std::array<ErrorValueCode, 10> kLiteralErrors = {
    errorvalue::null, errorvalue::div0, errorvalue::value, errorvalue::ref,   errorvalue::name,
    errorvalue::num,  errorvalue::na,   errorvalue::calc,  errorvalue::field, errorvalue::spill,
};

}  // namespace

bool containsName(std::wstring_view text, std::span<const std::wstring_view> list) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

bool literalValue(std::wstring_view name, Value& value, bool ignoreCase) {
  // The names are lower case and start with f, t or #; most names met are
  // cell references, which differ from every literal in their first
  // character already.
  if (name.empty()) return false;
  const wchar_t first = ignoreCase ? foldAtoZ(name.front()) : name.front();
  if (first != L'f' && first != L't' && first != L'#') return false;
  auto found = std::find_if(formulaLiteralNames.begin(), formulaLiteralNames.end(),
                            [&](std::wstring_view literal) {
                              if (literal.front() != first) return false;
                              return ignoreCase ? equalsFoldedAtoZ(name, literal) : name == literal;
                            });
  if (found == formulaLiteralNames.end()) return false;
  std::size_t position = static_cast<std::size_t>(found - formulaLiteralNames.begin());
  if (position < 2)
    value.setBoolean(static_cast<std::uint8_t>(position));
  else
    value.setError(kLiteralErrors[position - 2]);
  return true;
}

bool isErrorLiteralPrefix(std::wstring_view text) {
  return equalsFoldedAtoZ(text, L"#div") || equalsFoldedAtoZ(text, L"#n");
}

}  // namespace kelvo
