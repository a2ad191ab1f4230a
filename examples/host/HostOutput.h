#pragma once
// How the example host prints the outcome of a formula: one line per
// formula, stable so that other spreadsheet engines can be compared with it.

#include "kelvomod/runtime/ErrorCode.h"

#include <string>

namespace kelvo {
class FormulaEvaluation;
class Value;
}  // namespace kelvo

namespace kelvo::host {

// A result as one line: numbers with up to 15 significant digits (inf,
// -inf and nan for those that are not finite), TRUE or
// FALSE, error values by their text (#DIV/0!, #N/A, ...), text as it
// stands, nothing for an empty value, arrays as {a,b;c,d} with their texts
// in double quotes (a double quote inside doubled), an interval as
// [lo, hi], a gradient or interval gradient as "value | d1, ..., dn" (the
// interval gradient with " | curvature C" when its context keeps curvature
// classes) and a
// Hessian or interval Hessian with " | H row 1; ...; H row n" after that,
// a mixed Hessian or interval mixed Hessian as "value | g1, ..., gn | h1,
// ..., hn | M row 1; ...; M row n" and an affine form as "centre, error |
// c1, ..., cn | [enclosure]" (payload numbers as payloadNumberText writes
// them).
std::wstring valueText(const Value& value);

// A text in double quotes, a double quote inside doubled.
std::wstring quotedText(const std::wstring& text);

// A number of a derivative or interval payload in the shortest form that
// reads back; -0 as 0, and inf, -inf and nan.
std::wstring payloadNumberText(double x);

// The line of an evaluated formula: its result, or "error N: message"
// (with " [detail]" when the error has one) when an error was recorded
// while it compiled or ran.
std::wstring outcomeLine(const FormulaEvaluation& evaluation);

// Whether the formula recorded an error (and so printed an error line).
bool failed(const FormulaEvaluation& evaluation);

}  // namespace kelvo::host
