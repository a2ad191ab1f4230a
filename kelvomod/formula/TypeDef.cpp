/*
 * Tests values against a declared type, choosing the rule by comparing baseName with the built-in
 * names. checkScalar covers the boolean, number, text and temporal bases and reports through
 * handled whether it knew the base. checkCollection applies that scalar check to the elements of
 * an array, column by column. Limits are optional throughout: an empty list of ranges or texts
 * accepts everything.
 */
#include "kelvomod/formula/TypeDef.h"

#include "kelvomod/runtime/IsoTemporalText.h"
#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/runtime/ValueKind.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelvo {
namespace {

// The temporal types: the FEEL kinds that stand for them, and the reader of
// their ISO text.
struct TemporalType {
  const wchar_t* baseName;
  ValueKind feelKind;
  ValueKind otherFeelKind;  // the second duration kind; 0 when none
  double (*parse)(std::wstring_view text);
};

// Gives parseIsoDuration the signature the table needs. Which of the two duration kinds was read
// is dropped, so ranges compare the bare number.
double parseDuration(std::wstring_view text) {
  bool yearsMonths = false;
  return parseIsoDuration(text, yearsMonths);
}

constexpr TemporalType kTemporalTypes[] = {
    {L"date", kind::feelDate, 0, parseIsoDate},
    {L"datetime", kind::feelDateTime, 0, parseIsoDateTime},
    {L"time", kind::feelTime, 0, parseIsoTime},
    {L"duration", kind::feelYearsMonths, kind::feelDaysTime, parseDuration},
};

const TemporalType* temporalType(std::wstring_view baseName) {
  for (const TemporalType& t : kTemporalTypes)
    if (equalsFoldedAtoZ(baseName, t.baseName)) return &t;
  return nullptr;
}

bool checkTemporal(const TypeDef& type, const TemporalType& temporal, const Value& value) {
  const bool feelKind = value.kind == temporal.feelKind ||
                        (temporal.otherFeelKind != 0 && value.kind == temporal.otherFeelKind);
  if (!feelKind && value.kind != kind::text) return false;
  // The text is parsed only for the range test, so without ranges a text passes whatever it says.
  if (type.allowedRanges.empty()) return true;
  // A text that is not a valid ISO text gives NaN, which no range holds.
  return type.inAllowedRanges(feelKind ? value.number : temporal.parse(value.text));
}

}  // namespace

bool NumberRange::holds(double x) const {
  // With low 0 open and high 10 closed, 0 fails and 10 passes.
  const bool aboveLow = lowOpen ? x > low : x >= low;
  const bool belowHigh = highOpen ? x < high : x <= high;
  return aboveLow && belowHigh;
}

TypeDef::TypeDef(std::wstring typeName) : name(std::move(typeName)) {
  // Reads the member name, because the parameter has already been moved from. A custom type starts
  // with an empty baseName, which checkScalar reports as not handled until a base is set.
  if (!isCustomTypeName(name)) baseName = foldAtoZ(name);
}

bool TypeDef::inAllowedRanges(double x) const {
  return allowedRanges.empty() || std::any_of(allowedRanges.begin(), allowedRanges.end(),
                                              [x](const NumberRange& r) { return r.holds(x); });
}

bool TypeDef::inAllowedTexts(std::wstring_view text) const {
  return allowedTexts.empty() ||
         std::any_of(allowedTexts.begin(), allowedTexts.end(),
                     [text](const std::wstring& t) { return equalsFoldedAtoZ(t, text); });
}

bool TypeDef::checkScalar(const Value& value, bool& handled) const {
  handled = true;
  const ValueKind k = value.kind;
  if (equalsFoldedAtoZ(baseName, L"boolean")) return k == kind::boolean;
  if (equalsFoldedAtoZ(baseName, L"number")) {
    // The kind range includes booleans and empty values, so these pass as numbers too, subject to
    // the ranges.
    if (k >= kind::empty && k <= kind::number) return inAllowedRanges(value.number);
    // Values of these kinds pass on their kind alone; the allowed ranges are not applied to them.
    return k >= kind::trialVector && k <= kind::symbolicText;
  }
  if (equalsFoldedAtoZ(baseName, L"string") || equalsFoldedAtoZ(baseName, L"text"))
    return k == kind::text && inAllowedTexts(value.text);
  if (const TemporalType* temporal = temporalType(baseName))
    return checkTemporal(*this, *temporal, value);
  if (equalsFoldedAtoZ(baseName, L"any")) return true;
  // The true returned here is no verdict: a caller has to look at handled before relying on it.
  handled = false;
  return true;
}

bool TypeDef::checkCollection(const Value& value) const {
  if (value.kind != kind::array || !value.array) return false;
  const ValueArray& a = *value.array;
  // handled is dropped here, so a column whose base is not scalar accepts any element.
  auto passes = [](const TypeDef& column, const Value& element) {
    bool handled = false;
    return column.checkScalar(element, handled);
  };
  if (!components.empty()) {
    // Two components demand exactly two columns, while the number of rows is free and may be 0.
    if (a.columns != static_cast<std::int32_t>(components.size())) return false;
    for (std::int32_t r = 0; r < a.rows; ++r)
      for (std::int32_t c = 0; c < a.columns; ++c)
        if (!passes(*components[static_cast<std::size_t>(c)], a.at(r, c))) return false;
    return true;
  }
  // Without components the elements are checked against this type's own base and limits.
  if (a.columns != 1) return false;
  for (std::int32_t r = 0; r < a.rows; ++r)
    if (!passes(*this, a.at(r, 0))) return false;
  return true;
}

bool isCustomTypeName(std::wstring_view typeName) {
  return std::none_of(kBuiltinTypeNames.begin(), kBuiltinTypeNames.end(),
                      [typeName](const wchar_t* n) { return equalsFoldedAtoZ(typeName, n); });
}

}  // namespace kelvo
