// Path properties of FEEL code: value.name.
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/functions/date/FeelTemporal.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DateSerial.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>
#include <optional>

namespace kelvo {

namespace {

// An empty result means that the name is no date part, which lets the date-time case go on to the
// time parts.
std::optional<int> datePart(std::wstring_view name, double serial) {
  // floor, not truncation, keeps days before the serial origin right: -1.25 belongs to day -2 with
  // 0.75 of that day passed.
  const double day = std::floor(serial);
  if (equalsIgnoringAsciiCase(name, L"year")) return yearOfSerial(day);
  if (equalsIgnoringAsciiCase(name, L"month")) return monthOfSerial(day);
  if (equalsIgnoringAsciiCase(name, L"day")) return dayOfSerial(day);
  if (equalsIgnoringAsciiCase(name, L"weekday")) return isoWeekdayOfSerial(day);
  return std::nullopt;
}

std::optional<int> timePart(std::wstring_view name, double fraction) {
  if (equalsIgnoringAsciiCase(name, L"hour")) return hourOfTime(fraction);
  if (equalsIgnoringAsciiCase(name, L"minute")) return minuteOfTime(fraction);
  if (equalsIgnoringAsciiCase(name, L"second")) return secondOfTime(fraction);
  return std::nullopt;
}

// Each temporal kind has its own names: a date knows no hour, and a duration uses the plural
// forms, so "year" on a years-months duration finds nothing.
std::optional<int> temporalProperty(const Value& v, std::wstring_view name) {
  switch (v.kind) {
    case kind::feelDate:
      return datePart(name, v.number);
    case kind::feelTime:
      return timePart(name, v.number);
    case kind::feelDateTime: {
      if (auto part = datePart(name, v.number)) return part;
      // The time functions take only the fraction of the day, so 45000.75 is passed as 0.75.
      return timePart(name, v.number - std::floor(v.number));
    }
    case kind::feelYearsMonths:
      if (equalsIgnoringAsciiCase(name, L"years")) return durationYears(v.number);
      if (equalsIgnoringAsciiCase(name, L"months")) return durationMonths(v.number);
      return std::nullopt;
    case kind::feelDaysTime:
      if (equalsIgnoringAsciiCase(name, L"days")) return durationDays(v.number);
      if (equalsIgnoringAsciiCase(name, L"hours")) return durationHours(v.number);
      if (equalsIgnoringAsciiCase(name, L"minutes")) return durationMinutes(v.number);
      if (equalsIgnoringAsciiCase(name, L"seconds")) return durationSeconds(v.number);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// A component of a context or a table: false when the value has none of
// that name.
bool componentProperty(const Value& v, std::wstring_view name, Value& result) {
  const TypeDef* type = v.declaredType;
  if (!type || type->components.empty() || v.kind != kind::array || !v.array) return false;
  const std::int32_t c = CEvaluator::lookupTableColumn(*type, name);
  const ValueArray& list = *v.array;
  // In a table the component number is a column and must lie inside it. A one-column list is
  // checked against its rows further down.
  if (c < 0 || (list.columns > 1 && c >= list.columns)) return false;
  if (type->isCollection && list.rows > 1) {
    // True even though the array could not be made: the name was found, so the caller must not
    // report a misused path.
    if (!result.makeArray(list.rows, 1)) return true;
    // A collection yields the component of every item, as a column with one row per item.
    for (std::int32_t r = 0; r < list.rows; ++r) result.array->at(r, 0).assign(list.at(r, c));
  } else if (list.columns == 1) {
    // A context holds its components as rows, so component 2 is read from row 2, and a list too
    // short for it has no such property.
    if (c >= list.rows) return false;
    result.assign(list.at(c, 0));
  } else {
    result.assign(list.at(0, c));
  }
  return true;
}

}  // namespace

void FeelRuntime::pathProperty(EvalStack& s, const FeelExpression& expression,
                               const FunctionFrame* scope, Value& result) {
  // The name was pushed after the value, so it is popped first.
  const Value& name = *s.pop();
  const Value& v = *s.pop();
  result.release();
  if (name.kind == kind::text) {
    // A property of null is null and raises no error, whatever the name.
    if (v.kind == kind::feelNull) return setFeelNull(result);
    // Temporal parts are tried before components; a value that offers neither falls through to the
    // error.
    if (auto part = temporalProperty(v, name.text)) return result.setInteger(*part);
    if (componentProperty(v, name.text, result)) return;
  }
  result.release();
  // Reached for a name that is not a text, and for a name that the value does not have.
  context_->setError(kErrorFeelPathMisused,
                     feelDetail({L"expression '", expression.sourceText, L"' in '",
                                 feelScopeName(scope), L"' scope"})
                         .c_str());
}

}  // namespace kelvo
