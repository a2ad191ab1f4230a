// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.

#include "kelvomod/distributions/families/PearsonFamilyDescriptors.h"

#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {

namespace {

// The entries stand in the order in which drawPearson5 takes its parameters. The limit 0.0 is not
// itself a usable value there, as the draw needs both above 0.
constexpr ParamDescriptor kPearson5Params[] = {
    {7, L"shape", L"alpha", 0.0, kInf},
    {10, L"scale", L"beta", 0.0, kInf},
};

constexpr ParamDescriptor kPearson6Params[] = {
    {7, L"shape1", L"alpha1", 0.0, kInf},
    {7, L"shape2", L"alpha2", 0.0, kInf},
    {10, L"scale", L"beta", 0.0, kInf},
};

// Both start at 1, the least value that drawF accepts.
constexpr ParamDescriptor kFParams[] = {
    {39, L"df1", L"nu1", 1.0, kInf},
    {39, L"df2", L"nu2", 1.0, kInf},
};

// Only df is a parameter; the location and scale of StudentMath are not offered.
constexpr ParamDescriptor kStudentParams[] = {
    {39, L"df", L"nu", 1.0, kInf},
};

}  // namespace

// A const object at namespace scope has internal linkage by default. The extern declarations in
// the included header make these four visible to other files, so that include must stay. The
// parameter arrays have static storage and last as long as the descriptors.
const DistDescriptor kPearson5Descriptor = {
    L"QorPearson5",
    L"Pearson V",
    L"QorPearson5 is a distribution with a finite lower bound, sometimes called the Inverse Gamma. "
    L"It is used for modeling time delays where the maximum time is unbounded. ",
    kPearson5Params,
};

const DistDescriptor kPearson6Descriptor = {
    L"QorPearson6",
    L"Pearson VI",
    L"QorPearson6 is a distribution with a finite lower bound, with its peak just beyond the lower "
    L"bound. It is sometimes called the Beta distribution of the second kind. ",
    kPearson6Params,
};

const DistDescriptor kFDescriptor = {
    L"QorFdist",
    L"Fdist",
    L"QorFdist arises frequently as the null distribution of a test statistic, especially in "
    L"likelihood-ratio tests, perhaps most notably in the analysis of variance.",
    kFParams,
};

const DistDescriptor kStudentDescriptor = {
    L"QorStudent",
    L"Student",
    L"QorStudent is an unbounded distribution that arises in the problem of estimating the mean of "
    L"a normally distributed population when the sample size is small. ",
    kStudentParams,
};

}  // namespace kelvo
