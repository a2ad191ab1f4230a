// The generators of a named distribution whose parameters are plain
// arguments: each draws the family's inverse cumulative function at the
// trial's uniform number, without bounds or shift.
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/generators/GeneratorFunctions.h"
#include "kelvomod/uncertainty/generators/GeneratorTrials.h"

#include <algorithm>
#include <limits>

namespace kelvo {
namespace {

// Passed as the lower and upper bound of a draw to leave that side open.
constexpr double kGeneratorInf = std::numeric_limits<double>::infinity();
// The kind that gen_unit_uniform registers (no distribution class has it).
constexpr DistKind kUnitUniformKind = 51;

using ParameterDraw = double (*)(CVariateGenerator& g, const double* p, double u);

// Reads what follows the checked parameters; null when it passed, else the
// call's result.
using TrailingArguments = Value* (*)(FunctionCall& call, std::int32_t argc, const Value* args,
                                     GeneratorParameters& parameters);

// One row per generator: the kind to register, how many leading arguments are parameters, and the
// draw that maps them, in argument order as p[0], p[1] and so on, to the family's own parameter
// order. A generator with optional arguments after its parameters also sets trailing.
struct ParametricGenerator {
  DistKind distKind;
  std::int32_t parameterCount;  // checked and read from the arguments
  ParameterDraw draw;
  TrailingArguments trailing = nullptr;
};

// The call with the parameters args[0 .. parameterCount - 1] (with trailing
// arguments, every argument is checked in order and they are read after).
Value* runParametricGenerator(const ParametricGenerator& member, std::int32_t variableIndex,
                              std::int32_t argc, const Value* args, Context* context,
                              bool oneArgument) {
  FunctionCall call(context);
  if (!context) return call.error(errorvalue::value);
  Context& c = *context;
  const TrialSlot trial = currentTrialSlot(c, false);
  // Runs before any argument is checked, so a registration pass or an analysis that settles the
  // call returns here without drawing, even if the arguments would fail the checks below.
  if (generatorCallSettled(call, c, trial, member.distKind, variableIndex, argc, args, oneArgument))
    return call.result();
  const GeneratorTrials trials(c, trial, variableIndex);
  GeneratorParameters parameters;
  // Parameters beyond the arguments given are 0.
  const std::int32_t checked = member.trailing ? argc : std::min(argc, member.parameterCount);
  // The count is the one draw() loops over, so a trial vector accepted here has an element for
  // each j that at() will ask for. With trailing set, all argc arguments pass through, and more
  // than kMax of them give #NUM!.
  if (Value* failed = parameters.read(call, checked, args, trials.count())) return failed;
  // Comes after read because it overwrites slots that read has filled; error values among the
  // trailing arguments have already been passed on by then.
  if (member.trailing)
    if (Value* failed = member.trailing(call, argc, args, parameters)) return failed;
  CVariateGenerator& generator = *c.variateGenerator;
  // Called once per trial, with j from 1, or once with j = 1 for a single number. All kMax slots
  // are copied, so a draw may index any p[i] below kMax and finds 0 where no argument was given: a
  // normal called with one argument has p[1] = 0.
  return trials.draw(call, [&](std::int32_t j, double u) {
    double p[GeneratorParameters::kMax] = {};
    for (std::int32_t i = 0; i < GeneratorParameters::kMax; ++i) p[i] = parameters.at(i, j);
    return member.draw(generator, p, u);
  });
}

// The two parameters change places here: the call's first argument, p[0], is passed second and
// p[1] first.
const ParametricGenerator kBinomialGenerator = {
    dist_kind::binomial, 2, [](CVariateGenerator& g, const double* p, double u) {
      return g.drawBinomial(p[1], p[0], -kGeneratorInf, kGeneratorInf, 0, u, false);
    }};
const ParametricGenerator kExponentialGenerator = {
    dist_kind::expo, 1, [](CVariateGenerator& g, const double* p, double u) {
      return g.drawExponential(p[0], -kGeneratorInf, kGeneratorInf, 0, u, false);
    }};
// Shares drawUniform with the continuous generator below; the true flag is the only difference
// between the two draws.
const ParametricGenerator kIntegerGenerator = {dist_kind::intUniform, 2,
                                               [](CVariateGenerator& g, const double* p, double u) {
                                                 return g.drawUniform(p[0], p[1], true, u, 0);
                                               }};
const ParametricGenerator kLogNormalGenerator = {
    dist_kind::logNormal, 2, [](CVariateGenerator& g, const double* p, double u) {
      return g.drawLogNormal(p[0], p[1], -kGeneratorInf, kGeneratorInf, 0, u, false);
    }};
// gen_myerson's tail share (default 0.5) and bounds (default none): plain
// numbers each, a trial vector or any other kind above 4 gives #NUM!; an
// omitted bound is none.
Value* readMyersonTail(FunctionCall& call, std::int32_t argc, const Value* args,
                       GeneratorParameters& parameters) {
  // Indexed by i - 3: the tail share for parameter 3, then the lower and upper bound for
  // parameters 4 and 5.
  const double defaults[] = {0.5, -kGeneratorInf, kGeneratorInf};
  for (std::int32_t i = 3; i < 6; ++i) {
    // With four arguments, i = 3 reads args[3], while i = 4 and 5 lie past argc and take the
    // infinities. An empty fourth argument still counts as given, so its own number is used and
    // not 0.5; only the bounds treat empty as omitted.
    const bool given = i < argc && (i == 3 || args[i].kind != kind::missing);
    if (i < argc && args[i].kind > kind::number) return call.error(errorvalue::num);
    // set() also drops any per-trial vector that read stored for this slot, so the value is the
    // same in every trial.
    parameters.set(i, given ? args[i].number : defaults[i - 3]);
  }
  return nullptr;
}

// Three parameters come from the arguments and p[3] to p[5] from readMyersonTail, which is why the
// bounds here are p[4] and p[5] instead of the infinities the other families pass.
const ParametricGenerator kMyersonGenerator = {dist_kind::myerson, 3,
                                               [](CVariateGenerator& g, const double* p, double u) {
                                                 return g.drawMyerson(p[0], p[1], p[2], p[3], p[4],
                                                                      p[5], 0, u, false);
                                               },
                                               readMyersonTail};
const ParametricGenerator kNormalGenerator = {
    dist_kind::normal, 2, [](CVariateGenerator& g, const double* p, double u) {
      return g.drawNormal(p[0], p[1], -kGeneratorInf, kGeneratorInf, 0, u, false);
    }};
const ParametricGenerator kPoissonGenerator = {
    dist_kind::poisson, 1, [](CVariateGenerator& g, const double* p, double u) {
      return g.drawPoisson(p[0], -kGeneratorInf, kGeneratorInf, 0, u, false);
    }};
const ParametricGenerator kTriangularGenerator = {
    dist_kind::triang, 3, [](CVariateGenerator& g, const double* p, double u) {
      return g.drawTriangular(p[0], p[1], p[2], -kGeneratorInf, kGeneratorInf, 0, u, false);
    }};
const ParametricGenerator kUniformGenerator = {dist_kind::uniform, 2,
                                               [](CVariateGenerator& g, const double* p, double u) {
                                                 return g.drawUniform(p[0], p[1], false, u, 0);
                                               }};
// Needs no arguments: the range 0 to 1 is fixed in the draw, and p is ignored.
const ParametricGenerator kUnitUniformGenerator = {
    kUnitUniformKind, 0,
    [](CVariateGenerator& g, const double*, double u) { return g.drawUniform(0, 1, false, u, 0); }};
const ParametricGenerator kWeibullGenerator = {
    dist_kind::weibull, 2, [](CVariateGenerator& g, const double* p, double u) {
      return g.drawWeibull(p[0], p[1], -kGeneratorInf, kGeneratorInf, 0, u, false);
    }};

}  // namespace

Value* fnGEN_BINOMIAL(Value*, std::int32_t variableIndex, std::int32_t argc, Value* args,
                      Context* context) {
  return runParametricGenerator(kBinomialGenerator, variableIndex, argc, args, context, false);
}
// A single Value stands in for an argument array of length 1. The final true makes the analysis
// without trials look at that one argument directly instead of going through the argument list.
Value* fnGEN_EXPONENTIAL(Value*, std::int32_t variableIndex, Value* argument, Context* context) {
  return runParametricGenerator(kExponentialGenerator, variableIndex, 1, argument, context, true);
}
Value* fnGEN_INTEGER(Value*, std::int32_t variableIndex, std::int32_t argc, Value* args,
                     Context* context) {
  return runParametricGenerator(kIntegerGenerator, variableIndex, argc, args, context, false);
}
Value* fnGEN_LOGNORMAL(Value*, std::int32_t variableIndex, std::int32_t argc, Value* args,
                       Context* context) {
  return runParametricGenerator(kLogNormalGenerator, variableIndex, argc, args, context, false);
}
Value* fnGEN_MYERSON(Value*, std::int32_t variableIndex, std::int32_t argc, Value* args,
                     Context* context) {
  return runParametricGenerator(kMyersonGenerator, variableIndex, argc, args, context, false);
}
Value* fnGEN_NORMAL(Value*, std::int32_t variableIndex, std::int32_t argc, Value* args,
                    Context* context) {
  return runParametricGenerator(kNormalGenerator, variableIndex, argc, args, context, false);
}
Value* fnGEN_POISSON(Value*, std::int32_t variableIndex, Value* argument, Context* context) {
  return runParametricGenerator(kPoissonGenerator, variableIndex, 1, argument, context, true);
}
Value* fnGEN_TRIANG(Value*, std::int32_t variableIndex, std::int32_t argc, Value* args,
                    Context* context) {
  return runParametricGenerator(kTriangularGenerator, variableIndex, argc, args, context, false);
}
Value* fnGEN_UNIFORM(Value*, std::int32_t variableIndex, std::int32_t argc, Value* args,
                     Context* context) {
  return runParametricGenerator(kUniformGenerator, variableIndex, argc, args, context, false);
}
// The null args is never dereferenced: with argc 0 the analysis is skipped, and the loops over
// arguments do not run.
Value* fnGEN_UNIT_UNIFORM(Value*, std::int32_t variableIndex, Context* context) {
  return runParametricGenerator(kUnitUniformGenerator, variableIndex, 0, nullptr, context, false);
}
Value* fnGEN_WEIBULL(Value*, std::int32_t variableIndex, std::int32_t argc, Value* args,
                     Context* context) {
  return runParametricGenerator(kWeibullGenerator, variableIndex, argc, args, context, false);
}

}  // namespace kelvo
