#pragma once
// The gen_ generator functions: samples of a named distribution, or random
// picks from a table, straight from their arguments, one per trial in
// array mode. variableIndex names the uncertain variable that the formula
// defines (0: none).

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnGEN_BINOMIAL(Value* result, std::int32_t variableIndex, std::int32_t argc, Value* args,
                      Context* context);
Value* fnGEN_CUMULATIVE(Value* result, std::int32_t variableIndex, std::int32_t argc, Value* args,
                        Context* context);
Value* fnGEN_DISCRETE(Value* result, std::int32_t variableIndex, std::int32_t argc, Value* args,
                      Context* context);
Value* fnGEN_EXPONENTIAL(Value* result, std::int32_t variableIndex, Value* argument,
                         Context* context);
Value* fnGEN_INTEGER(Value* result, std::int32_t variableIndex, std::int32_t argc, Value* args,
                     Context* context);
Value* fnGEN_LOGNORMAL(Value* result, std::int32_t variableIndex, std::int32_t argc, Value* args,
                       Context* context);
Value* fnGEN_MYERSON(Value* result, std::int32_t variableIndex, std::int32_t argc, Value* args,
                     Context* context);
Value* fnGEN_NORMAL(Value* result, std::int32_t variableIndex, std::int32_t argc, Value* args,
                    Context* context);
Value* fnGEN_POISSON(Value* result, std::int32_t variableIndex, Value* argument, Context* context);
Value* fnGEN_TRIANG(Value* result, std::int32_t variableIndex, std::int32_t argc, Value* args,
                    Context* context);
Value* fnGEN_UNIFORM(Value* result, std::int32_t variableIndex, std::int32_t argc, Value* args,
                     Context* context);
Value* fnGEN_UNIT_UNIFORM(Value* result, std::int32_t variableIndex, Context* context);
Value* fnGEN_MVLOGNORMAL(Value* result, std::int32_t variableIndex, Value* means, Value* covariance,
                         Context* context);
Value* fnGEN_MVNORMAL(Value* result, std::int32_t variableIndex, Value* means, Value* covariance,
                      Context* context);
Value* fnGEN_RESAMPLE(Value* result, std::int32_t variableIndex, Value* table, Context* context);
Value* fnGEN_SHUFFLE(Value* result, std::int32_t variableIndex, Value* table, Context* context);
// The element of an array that belongs to the current trial (no name calls
// it): row t / c and column t mod c of an r x c array for trial t + 1,
// #N/A past the last row; any other argument is passed on.
Value* selectTrialElement(Value* result, Value* argument, Context* context);
Value* fnGEN_WEIBULL(Value* result, std::int32_t variableIndex, std::int32_t argc, Value* args,
                     Context* context);

}  // namespace kelvo
