// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.

#include "kelvomod/distributions/families/BoundedFamilyDescriptors.h"

#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {

namespace {

// The range of prob matches the test in drawDblTriang, which accepts both 0 and 1. The order min
// <= likely <= max is left to that test.
constexpr ParamDescriptor kDblTriangParams[] = {
    {13, L"min", L"mi", -kInf, kInf},
    {10, L"likely", L"ml", -kInf, kInf},
    {8, L"max", L"ma", -kInf, kInf},
    {9, L"prob", L"pr", 0.0, 1.0},
};

// Shapes come first and the ends last, as in the arguments of drawKumaraswamy.
constexpr ParamDescriptor kKumaraswamyParams[] = {
    {8, L"shape1", L"alpha1", 0.0, kInf},
    {9, L"shape2", L"alpha2", 0.0, kInf},
    {32, L"min", L"min", -kInf, kInf},
    {33, L"max", L"max", -kInf, kInf},
};

// Equal ends pass these ranges, but drawReciprocal needs min < max and gives NaN for them.
constexpr ParamDescriptor kReciprocalParams[] = {
    {32, L"min", L"min", -kInf, kInf},
    {33, L"max", L"max", -kInf, kInf},
};

}  // namespace

// The include of the header must stay: its extern declaration gives this const external linkage.
const DistDescriptor kDblTriangDescriptor = {
    L"QorDblTriang",
    L"DblTriang",
    L"QorDblTriang is a flexible distribution for modeling probabilities based on Bayesian "
    L"statistics. The pr is the probability between min and most likely ",
    kDblTriangParams,
};

// The array's size travels with it, so a row added above needs no count changed here.
const DistDescriptor kKumaraswamyDescriptor = {
    L"QorKumaraswamy",
    L"Kumaraswamy",
    L"QorKumaraswamy is a very flexible distribution that can be used as a mathematically simpler "
    L"replacement for the BetaGeneral distribution.",
    kKumaraswamyParams,
};

const DistDescriptor kReciprocalDescriptor = {
    L"QorReciprocal",
    L"Reciprocal",
    L"QorReciprocal distribution is commonly used in numerical analysis, Bayesian statistics, and "
    L"analysis of noise.",
    kReciprocalParams,
};

}  // namespace kelvo
