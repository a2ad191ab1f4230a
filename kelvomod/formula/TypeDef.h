#pragma once
// Declared types that assignments into a Value must satisfy. A model symbol
// names its type and its Value keeps a pointer to the TypeDef; the checks
// below tell whether a value conforms. Every check works on `baseName`, the
// built-in type a declared type stands on.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

class Value;

// The built-in type names, in the order of the context's type set.
inline constexpr std::array<const wchar_t*, 15> kBuiltinTypeNames = {
    L"boolean",       L"number",       L"string",       L"text",     L"array",
    L"array/boolean", L"array/number", L"array/string", L"dataset",  L"fittedModel",
    L"date",          L"time",         L"dateTime",     L"duration", L"any"};

// A number range of a declared type: x > low (>= when lowOpen is 0) and
// x < high (<= when highOpen is 0).
struct NumberRange {
  bool holds(double x) const;

  std::uint8_t lowOpen = 0;
  std::uint8_t highOpen = 0;
  double low = 0;
  double high = 0;
};

class TypeDef {
 public:
  // A type of that name with no language, no limits and no components. Its
  // baseName is the lower-cased name when the name is a built-in type name
  // (ignoring case), and empty otherwise.
  explicit TypeDef(std::wstring name);
  TypeDef(const TypeDef&) = delete;
  TypeDef& operator=(const TypeDef&) = delete;

  // True when there are no allowed ranges or one of them holds x.
  bool inAllowedRanges(double x) const;
  // True when there are no allowed texts or one equals text ignoring case.
  bool inAllowedTexts(std::wstring_view text) const;

  // The check of the scalar meaning of the type. handled becomes false, and
  // the result true, for a base that is no scalar type (arrays, data sets,
  // fitted models, records).
  bool checkScalar(const Value& value, bool& handled) const;
  // The check of a collection type: an array whose columns are the
  // components (or a single column of the type itself when it has none).
  bool checkCollection(const Value& value) const;

  std::wstring name;      // as written
  std::wstring language;  // empty for the built-in types; "feel" marks FEEL values
  std::wstring baseName;  // the built-in type the checks apply
  std::vector<std::wstring> allowedTexts;
  std::vector<NumberRange> allowedRanges;
  // The named parts of a record type or the columns of a collection type,
  // in order; each part is a type of its own, owned here.
  std::vector<std::unique_ptr<TypeDef>> components;
  bool isCollection = false;  // a list: a table whose rows are the items
};

// True when name is none of the built-in type names (ignoring case).
bool isCustomTypeName(std::wstring_view name);

}  // namespace kelvo
