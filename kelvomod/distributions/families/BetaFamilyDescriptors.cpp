// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.

#include "kelvomod/distributions/families/BetaFamilyDescriptors.h"

#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {

namespace {

// The range starts at 0, but drawBeta needs both shapes strictly above 0 and gives NaN otherwise.
constexpr ParamDescriptor kBetaParams[] = {
    {8, L"shape1", L"alpha1", 0.0, kInf},
    {9, L"shape2", L"alpha2", 0.0, kInf},
};

// The rows follow the argument order of drawBetaGeneral: shapes first, then the ends. That min may
// not exceed max is a rule between two rows, so it is checked at the draw and not by these ranges.
constexpr ParamDescriptor kBetaGeneralParams[] = {
    {8, L"shape1", L"alpha1", 0.0, kInf},
    {9, L"shape2", L"alpha2", 0.0, kInf},
    {32, L"min", L"min", -kInf, kInf},
    {33, L"max", L"max", -kInf, kInf},
};

// There are no shape rows: this family is described by its ends and its most likely value alone.
constexpr ParamDescriptor kPertParams[] = {
    {32, L"min", L"min", -kInf, kInf},
    {34, L"likely", L"likely", -kInf, kInf},
    {33, L"max", L"max", -kInf, kInf},
};

// likely comes before mean, and max is last. Both are plain numbers with the same unlimited range,
// so swapped rows would not show up as a range error.
constexpr ParamDescriptor kBetaSubjParams[] = {
    {32, L"min", L"min", -kInf, kInf},
    {34, L"likely", L"likely", -kInf, kInf},
    {35, L"mean", L"mean", -kInf, kInf},
    {33, L"max", L"max", -kInf, kInf},
};

}  // namespace

// The header's extern declaration gives this const external linkage; without the include it would
// be local to this file.
const DistDescriptor kBetaDescriptor = {
    L"QorBeta",
    L"Beta",
    L"QorBeta is a flexible distribution for modeling probabilities based on Bayesian statistics. "
    L"The two parameters control its shape. ",
    kBetaParams,
};

const DistDescriptor kBetaGeneralDescriptor = {
    L"QorBetaGen",
    L"Beta Generalized",
    L"QorBetaGen is a flexible distribution with finite bounds, set by min and max. Its magnitude "
    L"at the bounds is controlled by parameters shape1 and shape2. ",
    kBetaGeneralParams,
};

const DistDescriptor kPertDescriptor = {
    L"QorPert",
    L"Pert (Beta)",
    L"QorPert is a form of the Beta distribution, often used to estimate project completion times "
    L"in the Program Evaluation and Review Technique. ",
    kPertParams,
};

const DistDescriptor kBetaSubjDescriptor = {
    L"QorBetaSubj",
    L"Beta Subjective",
    L"QorBetaSubj is a flexible distribution like QorBetaGen, but with parameters you choose for "
    L"the minimum, maximum, mean, and most likely values. ",
    kBetaSubjParams,
};

}  // namespace kelvo
