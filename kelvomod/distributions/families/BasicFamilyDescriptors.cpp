// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.

#include "kelvomod/distributions/families/BasicFamilyDescriptors.h"

#include "kelvomod/numeric/NonFinite.h"

#include <limits>

namespace kelvo {

namespace {

// The last two values of a row are the parameter's range, so stdev starts at 0 while mean is
// unlimited.
constexpr ParamDescriptor kNormalParams[] = {
    {13, L"mean", L"mu", -kInf, kInf},
    {15, L"stdev", L"sigma", 0.0, kInf},
};

// A row limits one parameter by itself. The order of the two bounds is checked at the draw, where
// drawUniform gives NaN for a > b.
constexpr ParamDescriptor kUniformParams[] = {
    {26, L"lower", L"a", -kInf, kInf},
    {27, L"upper", L"b", -kInf, kInf},
};

// The bounds need not be whole numbers: intUniformFromU turns 1.5 and 4.7 into the integers 2 to
// 4, and u = 0.5 then gives 2 + trunc(1.5) = 3.
constexpr ParamDescriptor kIntUniformParams[] = {
    {26, L"lower", L"a", -kInf, kInf},
    {27, L"upper", L"b", -kInf, kInf},
};

constexpr ParamDescriptor kTriangParams[] = {
    {26, L"min", L"a", -kInf, kInf},
    {34, L"likely", L"c", -kInf, kInf},
    {27, L"max", L"b", -kInf, kInf},
};

// bottom and top are percentiles, placed by botperc and topperc, so they need not be the ends of
// the support.
constexpr ParamDescriptor kTriGenParams[] = {
    {28, L"bottom", L"b", -kInf, kInf},
    {34, L"likely", L"m", -kInf, kInf},
    {29, L"top", L"t", -kInf, kInf},
    {30, L"botperc", L"bp", -kInf, kInf},
    {31, L"topperc", L"tp", -kInf, kInf},
};

}  // namespace

// A const at namespace scope is local to its source file by default. The extern declaration in the
// included header is what makes these descriptors visible to other files, so that include must
// stay.
const DistDescriptor kNormalDescriptor = {
    L"QorNormal",
    L"Normal",
    L"QorNormal is an unbounded distribution, the familiar Gaussian distribution or bell curve. "
    L"The sum of independent random variables of any shape tends to the Normal distribution. ",
    kNormalParams,
};

// Adjacent literals join with nothing between them, so the space before a closing quote keeps the
// words apart.
const DistDescriptor kUniformDescriptor = {
    L"QorUniform",
    L"Uniform",
    L"QorUniform is a flat distribution bounded on both sides. It is used to represent a random "
    L"variable with constant likelihood of being in any interval from lower to upper. ",
    kUniformParams,
};

const DistDescriptor kIntUniformDescriptor = {
    L"QorIntUniform",
    L"Integer Uniform",
    L"QorIntUniform is a discrete distribution with equal probability at each integer value "
    L"between its lower and upper bounds. ",
    kIntUniformParams,
};

const DistDescriptor kTriangDescriptor = {
    L"QorTriangular",
    L"Triangular",
    L"QorTriangular is a distribution bounded on both sides. It is rarely an accurate "
    L"representation of a data set, but may be used when little or no data is available. ",
    kTriangParams,
};

const DistDescriptor kTriGenDescriptor = {
    L"QorTriangGen",
    L"Triangular Generalized",
    L"QorTriangGen is a Triangular distribution where the bounds are specified as percentiles "
    L"rather than fixed values. It may be used when little or no data is available. ",
    kTriGenParams,
};

}  // namespace kelvo
