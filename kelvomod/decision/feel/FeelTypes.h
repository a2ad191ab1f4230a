#pragma once
// FEEL type names: the codes that declared types are stored as, the value
// kinds they stand for, and the element test of list<T> and range<T>.

#include "kelvomod/runtime/ValueKind.h"

#include <cstdint>
#include <string_view>

namespace kelvo {

// The same numbers as the result codes of parseTemporalText.
using FeelTypeCode = std::int32_t;

namespace feeltype {
inline constexpr FeelTypeCode unknown = 0;
inline constexpr FeelTypeCode boolean = 1;
inline constexpr FeelTypeCode number = 2;
inline constexpr FeelTypeCode text = 3;
inline constexpr FeelTypeCode date = 4;
inline constexpr FeelTypeCode time = 5;
inline constexpr FeelTypeCode dateTime = 6;
inline constexpr FeelTypeCode yearMonthDuration = 7;
inline constexpr FeelTypeCode dayTimeDuration = 8;
}  // namespace feeltype

// Type names of parts longer than this are refused.
inline constexpr std::size_t kFeelTypeNameLimit = 255;

// The code of a type name (case-insensitive); 0 for an unknown name.
FeelTypeCode feelTypeCode(std::wstring_view name);
// Stores the kind of the code; FEEL null (39) and false for codes 0, 1 and
// codes outside 2 to 8.
bool feelTypeToKind(FeelTypeCode code, ValueKind& k);
// Whether the element or endpoint type name accepts values of kind k: the
// ordered types only (number, text, temporal kinds).
bool typeNameMatchesKind(std::wstring_view name, ValueKind k);
// Whether the plain type name (no '<') accepts a value of kind k: the
// built-in names, "any" and, for ranges, "range" and "interval".
bool plainTypeNameAccepts(std::wstring_view name, ValueKind k);

}  // namespace kelvo
