#pragma once
// The elements of a QORCALCPARAM list: a parameter that steps through the
// elements of an array, one per calculation point, counted row by row and
// wrapped around the array's length.

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

class Value;

// The element type of a list, from its first element.
namespace calcparamtype {
inline constexpr std::int32_t number = 1;  // a kind up to 4 other than boolean
inline constexpr std::int32_t text = 2;
inline constexpr std::int32_t boolean = 3;
}  // namespace calcparamtype

// The type of the list's first element: text, boolean, else number.
std::int32_t calcParamListType(const Value& list);
// The smallest and largest element of a kind up to 4; both 0 when there is
// none. Nothing is written for a non-array.
void calcParamBounds(const Value& list, double& lower, double& upper);
// The element at the 1-based position, wrapped around the list's length,
// written as number, text or boolean by the type. False for a non-array
// and for an element that is not of the type.
bool calcParamElementAt(const Value& list, std::int64_t position, double& number,
                        std::wstring& text, bool& boolean, std::int32_t type);
// The number of the element at the 1-based position, wrapped; NaN for a
// non-array and for an element that is no number (text, boolean, error).
double calcParamNumberAt(const Value& list, std::int64_t position);
// The elements at points 1..count (wrapped), into the list of the first
// element's type: texts ("" for a non-text), booleans (false for a
// non-boolean) or numbers (NaN for a kind above 4); the three lists are
// cleared first.
void calcParamPoints(const Value& list, std::int32_t count, std::vector<double>& numbers,
                     std::vector<std::wstring>& texts, std::vector<std::uint8_t>& booleans);

}  // namespace kelvo
