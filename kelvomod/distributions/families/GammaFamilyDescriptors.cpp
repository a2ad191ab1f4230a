// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.

#include "kelvomod/distributions/families/GammaFamilyDescriptors.h"

#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {

namespace {

// The rows follow the order in which drawGamma takes its parameters, shape before scale.
constexpr ParamDescriptor kGammaParams[] = {
    {7, L"shape", L"alpha", 0.0, kInf},
    {10, L"scale", L"beta", 0.0, kInf},
};

// The range listed for m is wider than what can be drawn: drawErlang returns NaN for m below 1.
constexpr ParamDescriptor kErlangParams[] = {
    {21, L"shape", L"m", 0.0, kInf},
    {10, L"scale", L"beta", 0.0, kInf},
};

// The only parameter is df; the scale of 2 is fixed inside drawChiSquare.
constexpr ParamDescriptor kChiSqParams[] = {
    {39, L"df", L"nu", 0.0, kInf},
};

// Beta is labelled as the mean here, yet it is also the scale that sumExponential hands to
// drawGamma.
constexpr ParamDescriptor kExpoParams[] = {
    {10, L"mean", L"beta", 0.0, kInf},
};

}  // namespace

// A const object at namespace scope is local to its source unit by default; the extern declaration
// in the included header is what lets other units link to this one and the three below.
const DistDescriptor kGammaDescriptor = {
    L"QorGamma",
    L"Gamma",
    L"QorGamma is a flexible distribution with a finite lower bound.  The QorChiSquare, "
    L"QorExponential, and QorErlang distributions are special cases of QorGamma. ",
    kGammaParams,
};

const DistDescriptor kErlangDescriptor = {
    L"QorErlang",
    L"Erlang",
    L"QorErlang is a distribution with a finite lower bound, a special case of the Gamma "
    L"distribution.  It is used in reliability and queuing models. ",
    kErlangParams,
};

const DistDescriptor kChiSqDescriptor = {
    L"QorChiSquare",
    L"Chi-Square",
    L"ChiSquare is a distribution with a finite lower bound and an infinite upper bound. It is a "
    L"special case of the Gamma distribution. ",
    kChiSqParams,
};

const DistDescriptor kExpoDescriptor = {
    L"QorExponential",
    L"Exponential",
    L"QorExponential is a distribution with a finite lower bound, and decreasing values. It is "
    L"often used to represent time between random occurrences. ",
    kExpoParams,
};

}  // namespace kelvo
