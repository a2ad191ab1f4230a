#pragma once
// The order statistics behind PERCENTILE.EXC, PERCENTRANK, QUARTILE, RANK,
// FREQUENCY and MODE.MULT over an array of values: values[1..n] (the
// functions without a zeroBased flag), or values[0..n-1] when zeroBased is
// set. Too few values, no array, arguments outside their intervals and
// failed sorts or copies give NaN (FREQUENCY: false; MODE.MULT: 0 modes).

#include <cstdint>
#include <memory>

namespace kelvo {

class Context;

// The exclusive percentile at rank h = (n + 1) p, p strictly inside
// (0, 1): v_(i) + (v_(i+1) - v_(i)) f with i = trunc(h) and f its
// fraction, between order statistics (ties included); NaN for h below 1
// or above n.
double trialPercentileExc(Context* context, std::int32_t n, const double* values, double p);
// The inclusive percent rank of x (0 at the least value, (B - 1) / (n - 1)
// with B the values below x plus one when x is among them, interpolated
// between neighbours; a repeated greatest value ranks below 1), truncated
// toward zero to digits decimals; NaN for x outside the values; 1 for a
// single value.
double trialPercentRank(Context* context, std::int32_t n, const double* values, double x,
                        double digits);
// The exclusive percent rank of x: rank / (n + 1), interpolated between the
// neighbouring values when x is not one of them; truncated as above.
double trialPercentRankExc(Context* context, std::int32_t n, const double* values, double x,
                           double digits);
// Type 0 the least value, 4 the greatest, 1 to 3 trialPercentile at 0.25,
// 0.5 and 0.75; other types give NaN. The exclusive form takes types 1 to
// 3 only (trialPercentileExc); 0, 4 and the others give NaN.
double trialQuartile(Context* context, std::int32_t n, const double* values, std::int32_t type,
                     bool zeroBased);
double trialQuartileExc(Context* context, std::int32_t n, const double* values, std::int32_t type);
// The rank of x among the values, ascending or descending; among J equal
// values tie rule 0 gives the average rank, 1 the last and any other the
// first. NaN when x is not among the values.
double trialRank(Context* context, std::int32_t n, const double* values, double x, bool ascending,
                 std::uint8_t tieRule, bool zeroBased);
// Fills the nb counts (numbered like the values) for the nb - 1 bounds:
// mode 0 the values in (previous bound, bound] and last those above every
// bound; mode 1 the values at or below each bound and last n; any other
// mode n at the least bound's position and, one position after each bound,
// the values above it. NaN values are never counted. False for n <= 0,
// nb <= 0, missing arrays or a failed sort.
bool trialFrequency(Context* context, std::int32_t n, const double* values, std::int32_t mode,
                    std::int32_t nb, const double* bounds, std::int32_t* counts, bool zeroBased);
// The values that occur most often (at least twice), in the order of their
// first occurrence, into a new array (1-based, or 0-based when zeroBased is
// set); returns their number. 0 (and no array) when no value repeats or an
// array or sort cannot be had; NaN for n <= 0 or no values.
double trialModes(Context* context, std::int32_t n, const double* values,
                  std::unique_ptr<double[]>& modes, bool zeroBased);

}  // namespace kelvo
