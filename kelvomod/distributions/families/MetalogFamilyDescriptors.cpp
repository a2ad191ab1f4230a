/*
 * Holds the constant descriptions of three metalog classes, each tying a class name, a display
 * name and a help text to a parameter list. The lists differ in whether bounds are present and in
 * whether coefficients or a percentile triplet define the curve.
 */
#include "kelvomod/distributions/families/MetalogFamilyDescriptors.h"

#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {

namespace {

// Both bounds may be infinite, which is how an open end is expressed.
constexpr ParamDescriptor kMetalogParams[] = {
    {32, L"min", L"min", -kInf, kInf},
    {33, L"max", L"max", -kInf, kInf},
    {19, L"coef", L"coef", -kInf, kInf},
};

// No min or max rows: this variant takes coefficients alone.
constexpr ParamDescriptor kMetalog2Params[] = {
    {19, L"coef", L"coef", -kInf, kInf},
};

// The range of prob ends at 0.5 because it names the lower member of a symmetric triplet: 0.1 goes
// with 0.5 and 0.9.
constexpr ParamDescriptor kMetalogSptParams[] = {
    {32, L"min", L"min", -kInf, kInf},
    {33, L"max", L"max", -kInf, kInf},
    {19, L"qtl", L"qtl", -kInf, kInf},
    {42, L"prob", L"prob", 0.0, 0.5},
};

}  // namespace

// "coeficients" is the spelling the help texts have always had.
const DistDescriptor kMetalogDescriptor = {
    L"QorMetalog",
    L"Metalog",
    L"QorMetalog is a continuous custom distribution obtained by fitting historical cdf pairs "
    L"into a meta-logistic structure defined by 2 to 16 coeficients and optional bounds.",
    kMetalogParams,
};

const DistDescriptor kMetalog2Descriptor = {
    L"QorMetalog2",
    L"Metalog2",
    L"QorMetalog2 is a continuous custom distribution obtained by fitting historical cdf pairs "
    L"into a meta-logistic structure defined by 2 to 16 coeficients.",
    kMetalog2Params,
};

const DistDescriptor kMetalogSptDescriptor = {
    L"QorMetalogSPT",
    L"MetalogSPT",
    L"QorMetalogSPT is a continuous custom distribution obtained by fitting a symmetric "
    L"percentile triplet into a meta-logistic structure defined by the triplet and optional "
    L"bounds.",
    kMetalogSptParams,
};

}  // namespace kelvo
