/*
 * Copies the engine's diagnostics exceptions into a JSON array, one object each. The chosen key
 * set decides only the member names; the values and their order are the same for both.
 */
#include "dagkelvo/results/ExceptionTable.h"

#include "platform/pellum/Utf8.h"

#include <cpprest/json.h>

namespace DAG::Kelvo {
namespace {

struct Keys {
  const char* formula;
  const char* name;
  const char* rhs;
  const char* uncertain;
  const char* occurrences;
  const char* variables;
};

// The strings fill the fields of Keys by position, so both sets must keep the field order or
// values come out under the wrong key.
constexpr Keys kShortKeys{"ConstraintFormula", "ConstraintName", "ConstraintRHS",
                          "Uncertain",         "OccurAddress",   "VarAddress"};
constexpr Keys kVerboseKeys{"Constraint Formula", "Constraint Name",
                            "Constraint Right-Hand Side", "Is Uncertain",
                            "Occurence Addresses", "Variable Addresses"};

web::json::value text(const std::wstring& value) {
  return web::json::value::string(Vexaro::toUtf8(value));
}

}  // namespace

web::json::value makeExceptionTable(const Corvane::CDiagnosticsExceptionCollection& exceptions,
                                    bool verbose) {
  const Keys& keys = verbose ? kVerboseKeys : kShortKeys;
  // Sized up front, as entries are assigned by index; no exceptions give an empty array.
  auto table = web::json::value::array(static_cast<std::size_t>(exceptions.get_Count()));
  for (std::int32_t i = 0; i < exceptions.get_Count(); ++i) {
    const Corvane::CDiagnosticsException& exception = exceptions[i];
    // true keeps the members in the order they are added instead of sorting them by key.
    auto entry = web::json::value::object(true);
    entry[keys.formula] = text(exception.get_ConstraintFormula());
    entry[keys.name] = text(exception.get_ConstraintName());
    entry[keys.rhs] = text(exception.get_ConstraintRHS());
    entry[keys.uncertain] = web::json::value::boolean(exception.get_Uncertain());
    // Both arrays get this length, and item j of one belongs to item j of the other.
    const auto count = static_cast<std::size_t>(exception.get_NumExceptions());
    auto occurrences = web::json::value::array(count);
    auto variables = web::json::value::array(count);
    for (std::int32_t j = 0; j < exception.get_NumExceptions(); ++j) {
      occurrences[static_cast<std::size_t>(j)] = text(exception.get_OccurAddress(j));
      variables[static_cast<std::size_t>(j)] = text(exception.get_VarAddress(j));
    }
    entry[keys.occurrences] = std::move(occurrences);
    entry[keys.variables] = std::move(variables);
    table[static_cast<std::size_t>(i)] = std::move(entry);
  }
  return table;
}

}  // namespace DAG::Kelvo
