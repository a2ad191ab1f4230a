/*
 * Maps FEEL type names to type codes and value kinds and decides whether a value is an instance of
 * a named type. instanceOf tries the name in stages: first as a plain name, then against the
 * value's declared type, and last as an outer name with an inner one in angle brackets. The later
 * stages run only while nothing has accepted the value. Names are compared without regard to ASCII
 * case throughout.
 */
#include "kelvomod/decision/feel/FeelTypes.h"

#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/FeelRange.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <initializer_list>

namespace kelvo {

namespace {

bool isOneOfNames(std::wstring_view name, std::initializer_list<std::wstring_view> names) {
  for (std::wstring_view n : names)
    if (equalsIgnoringAsciiCase(name, n)) return true;
  return false;
}

// list<T>: every element of one kind that T accepts; T "any" accepts every
// list, of mixed kinds or not.
bool listElementsAccepted(const ValueArray& list, std::wstring_view elementType) {
  if (isOneOfNames(elementType, {L"any"})) return true;
  // An empty list has no element whose kind could be tested, so only "any" accepts it.
  if (list.rows < 1 || list.columns < 1) return false;
  // The kinds must be identical, not merely share a type name: kind::integer and kind::number both
  // match "number", but a list that mixes them is refused.
  const ValueKind first = list.at(0, 0).kind;
  for (std::int32_t r = 0; r < list.rows; ++r)
    for (std::int32_t c = 0; c < list.columns; ++c)
      if (list.at(r, c).kind != first) return false;
  return typeNameMatchesKind(elementType, first);
}

}  // namespace

// Gives one code per name, so "duration" has to settle on dayTimeDuration here, whereas
// typeNameMatchesKind accepts it for both duration kinds. The names written with spaces are not
// known here and give unknown.
FeelTypeCode feelTypeCode(std::wstring_view name) {
  if (isOneOfNames(name, {L"boolean"})) return feeltype::boolean;
  if (isOneOfNames(name, {L"number"})) return feeltype::number;
  if (isOneOfNames(name, {L"text", L"string"})) return feeltype::text;
  if (isOneOfNames(name, {L"date"})) return feeltype::date;
  if (isOneOfNames(name, {L"time"})) return feeltype::time;
  if (isOneOfNames(name, {L"dateTime"})) return feeltype::dateTime;
  if (isOneOfNames(name, {L"yearMonthDuration"})) return feeltype::yearMonthDuration;
  if (isOneOfNames(name, {L"dayTimeDuration", L"duration"})) return feeltype::dayTimeDuration;
  return feeltype::unknown;
}

// Writes k on every path. Codes without a case of their own, boolean among them, set it to
// kind::feelNull and return false, so callers must test the result before they use k as a type.
bool feelTypeToKind(FeelTypeCode code, ValueKind& k) {
  switch (code) {
    case feeltype::number:
      k = kind::number;
      return true;
    case feeltype::text:
      k = kind::text;
      return true;
    case feeltype::date:
      k = kind::feelDate;
      return true;
    case feeltype::time:
      k = kind::feelTime;
      return true;
    case feeltype::dateTime:
      k = kind::feelDateTime;
      return true;
    case feeltype::yearMonthDuration:
      k = kind::feelYearsMonths;
      return true;
    case feeltype::dayTimeDuration:
      k = kind::feelDaysTime;
      return true;
    default:
      k = kind::feelNull;
      return false;
  }
}

// Covers the numeric, text and temporal kinds, and serves for range endpoints and list elements as
// well as for whole values. plainTypeNameAccepts adds the kinds that are left to the default here.
bool typeNameMatchesKind(std::wstring_view name, ValueKind k) {
  switch (k) {
    case kind::integer:
    case kind::number:
      return isOneOfNames(name, {L"number"});
    case kind::text:
      return isOneOfNames(name, {L"text", L"string"});
    case kind::feelDate:
      return isOneOfNames(name, {L"date"});
    case kind::feelTime:
      return isOneOfNames(name, {L"time"});
    case kind::feelDateTime:
      return isOneOfNames(name, {L"dateTime", L"date and time"});
    case kind::feelYearsMonths:
      return isOneOfNames(name, {L"duration", L"yearMonthDuration", L"years and months duration"});
    case kind::feelDaysTime:
      return isOneOfNames(name, {L"duration", L"dayTimeDuration", L"days and time duration"});
    default:
      return false;
  }
}

bool plainTypeNameAccepts(std::wstring_view name, ValueKind k) {
  if (isOneOfNames(name, {L"any"})) return true;
  switch (k) {
    case kind::boolean:
      return isOneOfNames(name, {L"boolean"});
    case kind::feelNull:
      return isOneOfNames(name, {L"null"});
    case kind::feelRange:
      return isOneOfNames(name, {L"range", L"interval"});
    case kind::array:
      return isOneOfNames(name, {L"list"});
    default:
      return typeNameMatchesKind(name, k);
  }
}

// The return value tells whether typeName was a text at all; the answer itself is the boolean in
// result. Since result is released before the other two are read, it must not be the same object
// as value or typeName.
bool FeelRuntime::instanceOf(const Value& value, const Value& typeName, Value& result) const {
  result.release();
  result.setBoolean(0);
  if (typeName.kind != kind::text) return false;
  const std::wstring_view name = typeName.text;
  bool accepted = plainTypeNameAccepts(name, value.kind);

  // A value that carries a declared type also answers to that type's own name, and to "context" if
  // the type is a collection.
  if (!accepted && value.declaredType)
    accepted = (value.declaredType->isCollection && isOneOfNames(name, {L"context"})) ||
               equalsIgnoringAsciiCase(name, value.declaredType->name);

  const std::size_t open = name.find(L'<');
  const std::size_t close = open == std::wstring_view::npos ? open : name.find(L'>', open);
  // A name with '<' but no '>' after it, or with an over-long part, names
  // no type.
  if (!accepted && close != std::wstring_view::npos) {
    const std::wstring_view outer = name.substr(0, open);
    // For "list<number>", open is 4 and close is 11, so outer is the first 4 characters, "list",
    // and inner the 11 - 4 - 1 = 6 characters from 5, "number".
    const std::wstring_view inner = name.substr(open + 1, close - open - 1);
    if (outer.size() <= kFeelTypeNameLimit && inner.size() <= kFeelTypeNameLimit) {
      if (value.kind == kind::feelRange && isOneOfNames(outer, {L"range", L"interval"}) &&
          value.payload) {
        // The cast is unchecked, so the tests for the kind and for a payload must come before it.
        const auto& range = static_cast<const FeelRange&>(*value.payload);
        accepted = typeNameMatchesKind(inner, range.endpointKind);
      } else if (value.kind == kind::array && value.array && isOneOfNames(outer, {L"list"})) {
        accepted = listElementsAccepted(*value.array, inner);
      }
    }
  }
  result.setBoolean(accepted ? 1 : 0);
  return true;
}

}  // namespace kelvo
