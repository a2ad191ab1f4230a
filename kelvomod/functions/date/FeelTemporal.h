#pragma once
// FEEL temporal arithmetic: durations added to dates, date-times and times,
// differences between them, and the parts of durations. Dates and
// date-times are 1900 date serials, times day fractions, years-months
// durations whole months and days-time durations whole seconds; every
// duration is truncated toward zero before use. NaN marks an invalid input
// or result.

#include "kelvomod/runtime/ValueKind.h"

namespace kelvo {

double feelAddDuration(double date, double duration, bool yearsMonths);
double feelAddDurationToDateTime(double dateTime, double duration, bool yearsMonths);
// Whole months from a to b, negative when a is the later date.
double feelMonthsBetween(double a, double b);
double feelSecondsBetween(double a, double b);
double timeAddSeconds(double time, double seconds);
double timeDiffSeconds(double a, double b);

// Parts in truncating arithmetic (a negative duration has negative parts).
int durationYears(double months);
int durationMonths(double months);
int durationDays(double seconds);
int durationHours(double seconds);
int durationMinutes(double seconds);
int durationSeconds(double seconds);

// Numbers, texts and the FEEL temporal kinds.
bool isOrderedKind(ValueKind k);
// Both the same FEEL temporal kind.
bool isSameTemporalKind(ValueKind a, ValueKind b);

}  // namespace kelvo
