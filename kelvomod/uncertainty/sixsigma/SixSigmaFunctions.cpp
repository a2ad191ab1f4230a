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
constexpr std::int32_t kSixSigmaParameters = 5;

// The first N arguments after the output into x, a and b: each a scalar
// (an empty or left-out one holds 0); any other kind, an error value
// included, is #VALUE!. The values are not range-checked.
template <std::int32_t N>
ParameterVerdict sixSigmaParameters(std::int32_t argc, const Value* args,
                                    StatisticParameters& out) {
  double* targets[] = {&out.x, &out.a, &out.b};
  for (std::int32_t i = 1; i <= N; ++i) {
    if (i >= argc) continue;
    if (args[i].kind > kind::number) return ParameterVerdict::refuse(errorvalue::value);
    *targets[i - 1] = args[i].number;
  }
  return {};
}

constexpr StatisticMember sixSigmaMember(const wchar_t* name, TrialStatistic code,
                                         StatisticMember::ReadFn read) {
  StatisticMember m;
  m.name = name;
  m.statistic = code;
  m.analysis = StatisticMember::Analysis::smooth;
  m.read = read;
  return m;
}

const StatisticMember kSigmaCPMember = sixSigmaMember(L"qor_sigma_cp", 39, sixSigmaParameters<2>);
const StatisticMember kSigmaCPKMember = sixSigmaMember(L"qor_sigma_cpk", 40, sixSigmaParameters<2>);
const StatisticMember kSigmaCPKLowerMember =
    sixSigmaMember(L"qor_sigma_cpklower", 41, sixSigmaParameters<1>);
const StatisticMember kSigmaCPKUpperMember =
    sixSigmaMember(L"qor_sigma_cpkupper", 42, sixSigmaParameters<1>);
const StatisticMember kSigmaCPMMember = sixSigmaMember(L"qor_sigma_cpm", 43, sixSigmaParameters<3>);
const StatisticMember kSigmaDefectPPMMember =
    sixSigmaMember(L"qor_sigma_defectppm", 44, sixSigmaParameters<2>);
const StatisticMember kSigmaDefectShiftPPMMember =
    sixSigmaMember(L"qor_sigma_defectshiftppm", 45, sixSigmaParameters<3>);
const StatisticMember kSigmaDefectShiftPPMLowerMember =
    sixSigmaMember(L"qor_sigma_defectshiftppmlower", 46, sixSigmaParameters<2>);
const StatisticMember kSigmaDefectShiftPPMUpperMember =
    sixSigmaMember(L"qor_sigma_defectshiftppmupper", 47, sixSigmaParameters<2>);
const StatisticMember kSigmaKMember = sixSigmaMember(L"qor_sigma_k", 48, sixSigmaParameters<2>);
const StatisticMember kSigmaLowerBoundMember =
    sixSigmaMember(L"qor_sigma_lowerbound", 49, sixSigmaParameters<1>);
const StatisticMember kSigmaProbDefectShiftMember =
    sixSigmaMember(L"qor_sigma_probdefectshift", 50, sixSigmaParameters<3>);
const StatisticMember kSigmaProbDefectShiftLowerMember =
    sixSigmaMember(L"qor_sigma_probdefectshiftlower", 51, sixSigmaParameters<2>);
const StatisticMember kSigmaProbDefectShiftUpperMember =
    sixSigmaMember(L"qor_sigma_probdefectshiftupper", 52, sixSigmaParameters<2>);
const StatisticMember kSigmaSigmaLevelMember =
    sixSigmaMember(L"qor_sigma_sigmalevel", 53, sixSigmaParameters<3>);
const StatisticMember kSigmaUpperBoundMember =
    sixSigmaMember(L"qor_sigma_upperbound", 54, sixSigmaParameters<1>);
const StatisticMember kSigmaYieldMember =
    sixSigmaMember(L"qor_sigma_yield", 55, sixSigmaParameters<3>);
const StatisticMember kSigmaZLowerMember =
    sixSigmaMember(L"qor_sigma_zlower", 56, sixSigmaParameters<1>);
const StatisticMember kSigmaZMinMember =
    sixSigmaMember(L"qor_sigma_zmin", 57, sixSigmaParameters<2>);
const StatisticMember kSigmaZUpperMember =
    sixSigmaMember(L"qor_sigma_zupper", 58, sixSigmaParameters<1>);

}  // namespace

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

Value* QorSixSigma(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* done = propertyAnalysisResult(call, count, args, L"QorSixSigma")) return done;
  for (std::int32_t i = 0; i < count; ++i) {
    if (args[i].kind == kind::error) return call.copyOf(args[i]);
    if (args[i].kind > kind::number) return call.error(errorvalue::num);
  }
  if (count != kSixSigmaParameters) return call.error(errorvalue::value);
  ValueArray* a = buildPropertyArray(call, kSixSigmaCode, kSixSigmaParameters);
  if (!a) return call.result();
  for (std::int32_t i = 0; i < kSixSigmaParameters; ++i) a->at(0, i + 1).assign(args[i]);
  return call.result();
}

}  // namespace kelvo
