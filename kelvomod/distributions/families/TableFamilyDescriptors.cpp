/*
 * Holds the constant data behind five table-defined continuous kinds: the parameters each takes,
 * its names and description, and the table it starts from when no arrays are given. Each
 * descriptor refers to one of the parameter lists, and the two cumulative kinds share theirs. The
 * defaults combine two end values with functions of the entry number, so they do not fix how many
 * entries a table has.
 */
#include "kelvomod/distributions/families/TableFamilyDescriptors.h"

#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {

namespace {

// An id keeps its role across the lists: 32 is min, 33 max and 41 values wherever they occur,
// while 42 is called probs here and weights in the other lists.
constexpr ParamDescriptor kCumulativeTableParams[] = {
    {32, L"min", L"min", -kInf, kInf},
    {33, L"max", L"max", -kInf, kInf},
    {41, L"values", L"v", -kInf, kInf},
    {42, L"probs", L"p", -kInf, kInf},
};

constexpr ParamDescriptor kGeneralTableParams[] = {
    {32, L"min", L"min", -kInf, kInf},
    {33, L"max", L"max", -kInf, kInf},
    {41, L"values", L"v", -kInf, kInf},
    {42, L"weights", L"p", -kInf, kInf},
};

// There is no values column: a histogram is given by its two ends and its weights alone.
constexpr ParamDescriptor kHistogramTableParams[] = {
    {32, L"min", L"min", -kInf, kInf},
    {33, L"max", L"max", -kInf, kInf},
    {42, L"weights", L"p", -kInf, kInf},
};

constexpr ParamDescriptor kStepTableParams[] = {
    {32, L"min", L"min", -kInf, kInf},
    {41, L"values", L"v", -kInf, kInf},
    {42, L"weights", L"p", -kInf, kInf},
};

double entryNumber(std::int32_t i) { return i; }
double fifthOfEntryNumber(std::int32_t i) { return 0.2 * i; }
// The division is between integers and drops the half before the result becomes a double, so
// entries 1 to 4 give 1, 2, 2 and 3.
double halfEntryNumberPlusOne(std::int32_t i) { return i / 2 + 1; }

}  // namespace

const TableColumns::Defaults kCumulativeTableDefaults = {0.0, 5.0, entryNumber, fifthOfEntryNumber};
const TableColumns::Defaults kGeneralTableDefaults = {0.0, 5.0, entryNumber,
                                                      halfEntryNumberPlusOne};
// The null function marks the values column that this kind does not have.
const TableColumns::Defaults kHistogramTableDefaults = {0.0, 4.0, nullptr, entryNumber};
// The step parameters include no max, so NaN fills its place.
const TableColumns::Defaults kStepTableDefaults = {0.0, kNaN, entryNumber, entryNumber};

const DistDescriptor kCumulDescriptor = {
    L"QorCumul",
    L"Custom Cumulative",
    L"QorCumul is a continuous custom distribution whose values and "
    L"probabilities are taken from the list of arguments you provide. ",
    kCumulativeTableParams,
};

const DistDescriptor kCumulDDescriptor = {
    L"QorCumulD",
    L"Custom Cumulative Descending",
    L"QorCumulD is a continuous custom distribution whose probabilities are "
    L"entered in descending order. ",
    kCumulativeTableParams,
};

const DistDescriptor kGeneralDescriptor = {
    L"QorGeneral",
    L"Custom General",
    L"QorGeneral is a flexible, bounded custom distribution whose values and "
    L"probabilities are taken from the list of arguments you provide. ",
    kGeneralTableParams,
};

const DistDescriptor kHistogramDescriptor = {
    L"QorHistogram",
    L"Custom Histogram",
    L"QorHistogram is a bounded custom distribution whose values and "
    L"probabilities are taken from the list of arguments you provide. ",
    kHistogramTableParams,
};

const DistDescriptor kStepDescriptor = {
    L"QorStep",
    L"Custom Step",
    L"QorStep is a bounded custom distribution whose values and probabilities "
    L"are taken from the list of arguments you provide. ",
    kStepTableParams,
};

}  // namespace kelvo
