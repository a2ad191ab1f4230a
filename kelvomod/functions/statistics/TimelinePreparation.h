#pragma once
// The time series of the smoothing and linear forecast functions: values
// paired with their timeline points, the timeline sorted, its step
// detected, duplicate points aggregated and missing points completed.

#include "kelvomod/runtime/ErrorValueCode.h"

#include <cstdint>
#include <vector>

namespace kelvo {

class Value;

// How duplicate timeline points are combined: 0 mean, 1 sum, 2 and 3
// count, 4 minimum, 5 maximum, 6 median; any other code gives NaN.
double aggregateDuplicates(std::vector<double> values, std::int32_t code);

// Values and timeline of two arrays of the same cell count: for every
// position where both cells are numbers, the value cell goes to values and
// the timeline cell to timeline. #N/A for unequal counts or when only one
// is an array, #DIV/0! when neither is; 0 on success.
ErrorValueCode collectSeriesPairs(const Value& valueArg, const Value& timelineArg,
                                  std::vector<double>& values, std::vector<double>& timeline);

// The step of the timeline t[1..n] (1-based) ordered by index[1..n]: the
// smallest difference of consecutive points that recurs at least n / 2
// times among the sorted differences. False when none does.
bool detectTimelineStep(std::int32_t n, const double* t, const std::int32_t* index, double& step);

// Sorts the series by its timeline, aggregates duplicate points (by the
// aggregation code) and completes missing points (completion 1: linear
// interpolation, 0: zeros), rewriting both vectors. 0, or the error:
// #DIV/0! or #N/A for series too short or of different lengths, #NUM! when
// no step is found, the series cannot be sorted or resampled, or more
// than 30 percent of its points would be filled. The detected step goes to
// step when one is given.
ErrorValueCode prepareTimeline(std::vector<double>& values, std::vector<double>& timeline,
                               std::int32_t completion, std::int32_t aggregation,
                               double* step = nullptr);

}  // namespace kelvo
