// The six-sigma measures as statistics functions: each asks its measure of
// the output with its limits, target, shift or number of sigmas as the
// statistic's parameters, in argument order; a trailing argument past
// those takes part only in the dependency and analysis steps. And
// QorSixSigma, the property [9457, p1, ..., p5].
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/uncertainty/properties/PropertyBuilding.h"
#include "kelvomod/uncertainty/sixsigma/SixSigmaFunctions.h"
#include "kelvomod/uncertainty/statistics/StatisticFunction.h"

namespace kelvo {
namespace {

constexpr std::int32_t kSixSigmaCode = 9457;
// The six-sigma reader in OutputProperty.cpp expects five numbers as well; the two counts have to
// change together.
constexpr std::int32_t kSixSigmaParameters = 5;

// The first N arguments after the output into x, a and b: each a scalar
// (an empty or left-out one holds 0); any other kind, an error value
// included, is #VALUE!. The values are not range-checked.
template <std::int32_t N>
ParameterVerdict sixSigmaParameters(std::int32_t argc, const Value* args,
                                    StatisticParameters& out) {
  // N may be at most 3, the number of targets here; a larger one would index past the array.
  double* targets[] = {&out.x, &out.a, &out.b};
  for (std::int32_t i = 1; i <= N; ++i) {
    // A left-out argument leaves its field as the caller set it up. With N = 3 and the arguments
    // (output, 2, 8), x becomes 2, a becomes 8 and b is not written.
    if (i >= argc) continue;
    // Fields filled before a refused argument keep their new numbers, so the verdict has to be
    // looked at before out is used.
    if (args[i].kind > kind::number) return ParameterVerdict::refuse(errorvalue::value);
    *targets[i - 1] = args[i].number;
  }
  return {};
}

// Fills in the four fields that the measures below need and leaves the others at their defaults.
// The analysis is the same for all of them, so it is set here and not passed in.
constexpr StatisticMember sixSigmaMember(const wchar_t* name, TrialStatistic code,
                                         StatisticMember::ReadFn read) {
  StatisticMember m;
  m.name = name;
  m.statistic = code;
  m.analysis = StatisticMember::Analysis::smooth;
  m.read = read;
  return m;
}

// The members carry consecutive codes from 39 to 58. Several share a reader, so the name and the
// code are what tell them apart. The N of the reader has to match the count of numbers that the
// measure takes: too small a value would silently ignore an argument.
const StatisticMember kSigmaCPMember = sixSigmaMember(L"QorSigmaCP", 39, sixSigmaParameters<2>);
const StatisticMember kSigmaCPKMember = sixSigmaMember(L"QorSigmaCPK", 40, sixSigmaParameters<2>);
// With N = 1 the number after the output goes to x. The upper counterpart does the same, so the
// code alone says which side the limit is on.
const StatisticMember kSigmaCPKLowerMember =
    sixSigmaMember(L"QorSigmaCPKLower", 41, sixSigmaParameters<1>);
const StatisticMember kSigmaCPKUpperMember =
    sixSigmaMember(L"QorSigmaCPKUpper", 42, sixSigmaParameters<1>);
// Three numbers fill x, a and b, in that order.
const StatisticMember kSigmaCPMMember = sixSigmaMember(L"QorSigmaCPM", 43, sixSigmaParameters<3>);
const StatisticMember kSigmaDefectPPMMember =
    sixSigmaMember(L"QorSigmaDefectPPM", 44, sixSigmaParameters<2>);
const StatisticMember kSigmaDefectShiftPPMMember =
    sixSigmaMember(L"QorSigmaDefectShiftPPM", 45, sixSigmaParameters<3>);
// With two numbers instead of three, the last one lands in a, whereas the three-number
// QorSigmaDefectShiftPPM has it in b.
const StatisticMember kSigmaDefectShiftPPMLowerMember =
    sixSigmaMember(L"QorSigmaDefectShiftPPMLower", 46, sixSigmaParameters<2>);
const StatisticMember kSigmaDefectShiftPPMUpperMember =
    sixSigmaMember(L"QorSigmaDefectShiftPPMUpper", 47, sixSigmaParameters<2>);
const StatisticMember kSigmaKMember = sixSigmaMember(L"QorSigmaK", 48, sixSigmaParameters<2>);
const StatisticMember kSigmaLowerBoundMember =
    sixSigmaMember(L"QorSigmaLowerBound", 49, sixSigmaParameters<1>);
const StatisticMember kSigmaProbDefectShiftMember =
    sixSigmaMember(L"QorSigmaProbDefectShift", 50, sixSigmaParameters<3>);
// The same move as for the one-sided PPM members: the second number is in a, not in b.
const StatisticMember kSigmaProbDefectShiftLowerMember =
    sixSigmaMember(L"QorSigmaProbDefectShiftLower", 51, sixSigmaParameters<2>);
const StatisticMember kSigmaProbDefectShiftUpperMember =
    sixSigmaMember(L"QorSigmaProbDefectShiftUpper", 52, sixSigmaParameters<2>);
const StatisticMember kSigmaSigmaLevelMember =
    sixSigmaMember(L"QorSigmaSigmaLevel", 53, sixSigmaParameters<3>);
const StatisticMember kSigmaUpperBoundMember =
    sixSigmaMember(L"QorSigmaUpperBound", 54, sixSigmaParameters<1>);
const StatisticMember kSigmaYieldMember =
    sixSigmaMember(L"QorSigmaYield", 55, sixSigmaParameters<3>);
const StatisticMember kSigmaZLowerMember =
    sixSigmaMember(L"QorSigmaZLower", 56, sixSigmaParameters<1>);
const StatisticMember kSigmaZMinMember = sixSigmaMember(L"QorSigmaZMin", 57, sixSigmaParameters<2>);
const StatisticMember kSigmaZUpperMember =
    sixSigmaMember(L"QorSigmaZUpper", 58, sixSigmaParameters<1>);

}  // namespace

// This and the functions down to QorSigmaZUpper only pair an entry point with its member; the
// checks and the evaluation happen in runStatisticFunction, which calls the member's reader. A new
// measure needs a member above and a function of this form.
Value* QorSigmaCP(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSigmaCPMember, count, args, ctx);
}
Value* QorSigmaCPK(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSigmaCPKMember, count, args, ctx);
}
Value* QorSigmaCPKLower(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSigmaCPKLowerMember, count, args, ctx);
}
Value* QorSigmaCPKUpper(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSigmaCPKUpperMember, count, args, ctx);
}
Value* QorSigmaCPM(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSigmaCPMMember, count, args, ctx);
}
Value* QorSigmaDefectPPM(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSigmaDefectPPMMember, count, args, ctx);
}
Value* QorSigmaDefectShiftPPM(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSigmaDefectShiftPPMMember, count, args, ctx);
}
Value* QorSigmaDefectShiftPPMLower(Value* /*result*/, std::int32_t count, Value* args,
                                   Context* ctx) {
  return runStatisticFunction(kSigmaDefectShiftPPMLowerMember, count, args, ctx);
}
Value* QorSigmaDefectShiftPPMUpper(Value* /*result*/, std::int32_t count, Value* args,
                                   Context* ctx) {
  return runStatisticFunction(kSigmaDefectShiftPPMUpperMember, count, args, ctx);
}
Value* QorSigmaK(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSigmaKMember, count, args, ctx);
}
Value* QorSigmaLowerBound(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSigmaLowerBoundMember, count, args, ctx);
}
Value* QorSigmaProbDefectShift(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSigmaProbDefectShiftMember, count, args, ctx);
}
Value* QorSigmaProbDefectShiftLower(Value* /*result*/, std::int32_t count, Value* args,
                                    Context* ctx) {
  return runStatisticFunction(kSigmaProbDefectShiftLowerMember, count, args, ctx);
}
Value* QorSigmaProbDefectShiftUpper(Value* /*result*/, std::int32_t count, Value* args,
                                    Context* ctx) {
  return runStatisticFunction(kSigmaProbDefectShiftUpperMember, count, args, ctx);
}
Value* QorSigmaSigmaLevel(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSigmaSigmaLevelMember, count, args, ctx);
}
Value* QorSigmaUpperBound(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSigmaUpperBoundMember, count, args, ctx);
}
Value* QorSigmaYield(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSigmaYieldMember, count, args, ctx);
}
Value* QorSigmaZLower(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSigmaZLowerMember, count, args, ctx);
}
Value* QorSigmaZMin(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSigmaZMinMember, count, args, ctx);
}
Value* QorSigmaZUpper(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return runStatisticFunction(kSigmaZUpperMember, count, args, ctx);
}

// Builds its array in every pass, unlike QorConvergence, which gives 0 outside registration. The
// analysis step goes first and, when it has a result, the arguments are not checked here.
Value* QorSixSigma(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* done = propertyAnalysisResult(call, count, args, L"QorSixSigma")) return done;
  for (std::int32_t i = 0; i < count; ++i) {
    // The first offending argument decides: #N/A followed by a text returns #N/A, a text followed
    // by #N/A returns #NUM!.
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
    // A wrong kind is #NUM! here, while the measures above answer #VALUE! for it.
    if (args[i].kind > kind::number) return call.error(errorvalue::num);
  }
  // The count is tested after the kinds, so six arguments with a text among them give #NUM! and
  // six numbers give #VALUE!. There are no defaults for a shorter list.
  if (count != kSixSigmaParameters) return call.error(errorvalue::value);
  ValueArray* a = buildPropertyArray(call, kSixSigmaCode, kSixSigmaParameters);
  if (!a) return call.result();
  // The code takes column 0, so the parameters go to columns 1 to 5.
  for (std::int32_t i = 0; i < kSixSigmaParameters; ++i) a->at(0, i + 1).assign(args[i]);
  return call.result();
}

}  // namespace kelvo
