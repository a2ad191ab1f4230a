// Transcribed by a one-off script from the published tables of critical
// values for modified goodness-of-fit statistics; edit only to fix a
// transcription error. Columns: confidence 0.90, 0.95, 0.975, 0.99.

#include "kelvomod/distributions/fit/CriticalValueTables.h"

namespace kelvo {

// Kolmogorov-Smirnov, normal (36), log-normal (30)
const CriticalRow kKsNormalRow = {0.819, 0.895, 0.995, 1.035};
// Kolmogorov-Smirnov, exponential (17)
const CriticalRow kKsExponentialRow = {0.99, 1.094, 1.19, 1.308};
// Kolmogorov-Smirnov, Weibull (52), n <= 10
const CriticalRow kKsWeibullRow10 = {0.76, 0.819, 0.88, 0.944};
// Kolmogorov-Smirnov, Weibull (52), n = 20
const CriticalRow kKsWeibullRow20 = {0.779, 0.843, 0.907, 0.973};
// Kolmogorov-Smirnov, Weibull (52), n >= 50
const CriticalRow kKsWeibullRow50 = {0.79, 0.856, 0.922, 0.988};
// Kolmogorov-Smirnov, every other family
const CriticalRow kKsDefaultRow = {1.224, 1.358, 1.48, 1.628};
// Anderson-Darling, normal (36), log-normal (30)
const CriticalRow kAdNormalRow = {0.632, 0.751, 0.87, 1.029};
// Anderson-Darling, exponential (17)
const CriticalRow kAdExponentialRow = {1.07, 1.326, 1.587, 1.943};
// Anderson-Darling, Weibull (52)
const CriticalRow kAdWeibullRow = {0.637, 0.757, 0.877, 1.038};
// Anderson-Darling, every other family
const CriticalRow kAdDefaultRow = {1.933, 2.492, 3.07, 3.857};

}  // namespace kelvo
