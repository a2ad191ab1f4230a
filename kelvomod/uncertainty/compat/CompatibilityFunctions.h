#pragma once
// The compatibility functions under cb_ names: generators of named
// distributions with optional bounds, one number or one per trial as a
// trial vector, and statistics over a set of numbers. variableIndex names
// the uncertain variable that the formula defines (0: none).

#include <cstdint>

namespace kelvo {

class Context;
class Value;

#define KELVO_COMPAT_GENERATOR(name)                                                     \
  Value* name(Value* result, std::int32_t variableIndex, std::int32_t argc, Value* args, \
              Context* context);
KELVO_COMPAT_GENERATOR(fnCB_BETA)
KELVO_COMPAT_GENERATOR(fnCB_BETA2)
KELVO_COMPAT_GENERATOR(fnCB_BINOMIAL)
KELVO_COMPAT_GENERATOR(fnCB_CUSTOM)
KELVO_COMPAT_GENERATOR(fnCB_CUSTOMCUMUL)
KELVO_COMPAT_GENERATOR(fnCB_DISCRETEUNIFORM)
KELVO_COMPAT_GENERATOR(fnCB_EXPONENTIAL)
KELVO_COMPAT_GENERATOR(fnCB_EXTREMEVALUE)
KELVO_COMPAT_GENERATOR(fnCB_EXTREMEVALUE2)
KELVO_COMPAT_GENERATOR(fnCB_GAMMA)
KELVO_COMPAT_GENERATOR(fnCB_GEOMETRIC)
KELVO_COMPAT_GENERATOR(fnCB_HYPERGEOMETRIC)
KELVO_COMPAT_GENERATOR(fnCB_HYPERGEOMETRIC2)
KELVO_COMPAT_GENERATOR(fnCB_LOGISTIC)
KELVO_COMPAT_GENERATOR(fnCB_LOGNORMAL)
KELVO_COMPAT_GENERATOR(fnCB_LOGNORMAL2)
KELVO_COMPAT_GENERATOR(fnCB_MAXEXTREME)
KELVO_COMPAT_GENERATOR(fnCB_MINEXTREME)
KELVO_COMPAT_GENERATOR(fnCB_NEGBINOMIAL)
KELVO_COMPAT_GENERATOR(fnCB_NORMAL)
KELVO_COMPAT_GENERATOR(fnCB_PARETO)
KELVO_COMPAT_GENERATOR(fnCB_POISSON)
KELVO_COMPAT_GENERATOR(fnCB_STUDENTT)
KELVO_COMPAT_GENERATOR(fnCB_TRIANGULAR)
KELVO_COMPAT_GENERATOR(fnCB_UNIFORM)
KELVO_COMPAT_GENERATOR(fnCB_WEIBULL)
KELVO_COMPAT_GENERATOR(fnCB_YESNO)
KELVO_COMPAT_GENERATOR(fnCB_BETAPERT)
#undef KELVO_COMPAT_GENERATOR

// The statistics over the numbers of the first argument: the percentile at
// a fraction, the percent rank of a target, a statistic by its index; and
// the run-setting queries, which the system does not answer.
Value* fnCB_GETASSUMPERCENTFN(Value* result, std::int32_t argc, Value* args, Context* context);
Value* fnCB_GETCERTAINTYFN(Value* result, std::int32_t argc, Value* args, Context* context);
Value* fnCB_GETFOREPERCENTFN(Value* result, std::int32_t argc, Value* args, Context* context);
Value* fnCB_GETFORESTATFN(Value* result, std::int32_t argc, Value* args, Context* context);
Value* fnCB_GETRUNPREFSFN(Value* result, std::int32_t argc, Value* args, Context* context);
Value* fnCB_ITERATIONSFN(Value* result, std::int32_t argc, Value* args, Context* context);

}  // namespace kelvo
