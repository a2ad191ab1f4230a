// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.

#include "kelvomod/distributions/families/DiscreteFamilyDescriptors.h"

#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {

namespace {

// A row holds a number, a long name, a short name and the two ends of the parameter's range.
constexpr ParamDescriptor kBernoulliParams[] = {
    {42, L"prob", L"p", 0.0, 1.0},
};

// Trials come before prob here, while drawBinomial and BinomialMath take prob first; values must
// be matched by meaning, not by position.
constexpr ParamDescriptor kBinomialParams[] = {
    {43, L"trials", L"n", 0.0, kInf},
    {42, L"prob", L"p", 0.0, 1.0},
};

// The ends 0 and 1 are listed as the range, but drawGeometric answers NaN at either of them.
constexpr ParamDescriptor kGeomParams[] = {
    {42, L"prob", L"p", 0.0, 1.0},
};

// The rows bound the parameters loosely: the draw also needs at least 1 success and a prob
// strictly between 0 and 1.
constexpr ParamDescriptor kNegBinomialParams[] = {
    {47, L"suc", L"s", 0.0, kInf},
    {42, L"prob", L"p", 0.0, 1.0},
};

// Same order as the fields of HyperGeoMath. Each row bounds one parameter alone; that trials and
// successes may not exceed the population is tested in drawHyperGeometric.
constexpr ParamDescriptor kHyperGeoParams[] = {
    {43, L"trials", L"n", 0.0, kInf},
    {47, L"suc", L"D", 0.0, kInf},
    {45, L"pop", L"M", 0.0, kInf},
};

// Theta must lie strictly inside these ends for a draw, since the log-series formulas divide by
// ln(1 - theta) and by 1 - theta.
constexpr ParamDescriptor kLogarithmicParams[] = {
    {16, L"shape", L"theta", 0.0, 1.0},
};

// A mean of 0 is drawable, an infinite one is not.
constexpr ParamDescriptor kPoissonParams[] = {
    {12, L"mean", L"lambda", 0.0, kInf},
};

// Weights have no upper end of 1, unlike the prob rows, so a weight above 1 is within the listed
// range.
constexpr ParamDescriptor kDiscreteParams[] = {
    {41, L"values", L"v", -kInf, kInf},
    {42, L"weights", L"p", 0.0, kInf},
};

// No weights row, because the values are equally likely.
constexpr ParamDescriptor kDUniformParams[] = {
    {41, L"values", L"v", -kInf, kInf},
};

// Holds the same row as the uniform, resample and empirical tables; a change here reaches only the
// descriptor that names this table.
constexpr ParamDescriptor kSipParams[] = {
    {41, L"values", L"v", -kInf, kInf},
};

constexpr ParamDescriptor kResampleParams[] = {
    {41, L"values", L"v", -kInf, kInf},
};

constexpr ParamDescriptor kEmpiricalParams[] = {
    {41, L"values", L"v", -kInf, kInf},
};

}  // namespace

// The header's extern declaration gives this const object external linkage; without that include
// it would be local to this source and other sources could not link to it.
const DistDescriptor kBernoulliDescriptor = {
    L"QorBernoulli",
    L"Bernoulli",
    L"QorBernoulli is a discrete distribution that takes value 1 with success probability prob and "
    L"value 0 with failure probability 1 - prob. ",
    kBernoulliParams,
};

// Adjacent literals are joined into one string, so the space closing a piece must stay or two
// words run together.
const DistDescriptor kBinomialDescriptor = {
    L"QorBinomial",
    L"Binomial",
    L"QorBinomial is a distribution that describes the number of successes in a given number of "
    L"trials, where each trial is successful with probability prob. ",
    kBinomialParams,
};

const DistDescriptor kGeomDescriptor = {
    L"QorGeometric",
    L"Geometric",
    L"QorGeometric is a discrete distribution with a lower bound of zero. It is a discrete analog "
    L"of the QorExponential distribution. ",
    kGeomParams,
};

// The text counts failures, not trials, in agreement with negBinomialDrawMoments, whose mean is
// successes * (1 - prob) / prob.
const DistDescriptor kNegBinomialDescriptor = {
    L"QorNegBinomial",
    L"Negative Binomial",
    L"QorNegBinomial is a distribution that describes the number of failures that will occur "
    L"before a given number of successes, where each trial is successful with probability prob. ",
    kNegBinomialParams,
};

const DistDescriptor kHyperGeoDescriptor = {
    L"QorHyperGeo",
    L"Hyper Geometric",
    L"QorHyperGeo is a discrete distribution with finite bounds. It is used to describe the number "
    L"of defects in a population. ",
    kHyperGeoParams,
};

// The lower bound of 1 in the text matches the least value that drawLogarithmic passes on.
const DistDescriptor kLogarithmicDescriptor = {
    L"QorLogarithmic",
    L"Logarithmic",
    L"QorLogarithmic is a discrete distribution with a lower bound of 1. It is used to describe "
    L"the diversity of a sample. ",
    kLogarithmicParams,
};

const DistDescriptor kPoissonDescriptor = {
    L"QorPoisson",
    L"Poisson",
    L"QorPoisson is a discrete distribution with a lower bound of 0, that describes the "
    L"probability of events occurring in a fixed time, if they occur at a known average rate. ",
    kPoissonParams,
};

// Pairs with the one table here that has two list rows, values and weights.
const DistDescriptor kDiscreteDescriptor = {
    L"QorDiscrete",
    L"Custom Discrete",
    L"QorDiscrete is a discrete custom distribution whose values and probabilities are taken from "
    L"the list of arguments you provide. ",
    kDiscreteParams,
};

const DistDescriptor kDUniformDescriptor = {
    L"QorDisUniform",
    L"Custom Discrete Uniform",
    L"QorDisUniform is a discrete custom distribution with equal probability at each value in the "
    L"list of arguments you provide. ",
    kDUniformParams,
};

const DistDescriptor kSipDescriptor = {
    L"QorSip",
    L"Custom Sip",
    L"QorSip stands for Stochastic Information Packet. ",
    kSipParams,
};

const DistDescriptor kResampleDescriptor = {
    L"QorResample",
    L"Resample",
    L"QorResample is a discrete distribution with equal probability at each value between its "
    L"lower and upper bounds. ",
    kResampleParams,
};

// Described as continuous, unlike its neighbours, though its table has the same single values row.
const DistDescriptor kEmpiricalDescriptor = {
    L"QorEmpirical",
    L"Empirical",
    L"QorEmpirical is a continuous distribution approximated by a table of historical data. ",
    kEmpiricalParams,
};

}  // namespace kelvo
