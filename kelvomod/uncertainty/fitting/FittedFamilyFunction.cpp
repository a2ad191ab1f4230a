/*
 * Turns the kind of a fitted distribution into the worksheet function that evaluates it. The
 * fitting functions call the returned entry with the fitted parameters first and their own
 * property arguments after them, so each function listed must accept its family's parameters in
 * the order in which the fitted object reports them.
 */
#include "kelvomod/uncertainty/fitting/FittedFamilyFunction.h"

#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"
#include "kelvomod/uncertainty/metalog/MetalogFunctions.h"

namespace kelvo {
namespace {

// QorExtremeValue takes an extra flag that DistributionEntry has no place for. This wrapper and
// the next fix it, false for the maximum and true for the minimum, and pass the rest on unchanged.
Value* fittedMaxExtreme(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                        Context* ctx) {
  return QorExtremeValue(result, false, variableIndex, count, args, ctx);
}

Value* fittedMinExtreme(Value* result, std::int32_t variableIndex, std::int32_t count, Value* args,
                        Context* ctx) {
  return QorExtremeValue(result, true, variableIndex, count, args, ctx);
}

}  // namespace

DistributionEntry fittedFamilyFunction(DistKind kind) {
  switch (kind) {
    case dist_kind::beta:
      return QorBeta;
    case dist_kind::betaGeneral:
      return QorBetaGen;
    case dist_kind::cauchy:
      return QorCauchy;
    case dist_kind::chiSq:
      return QorChiSquare;
    case dist_kind::erf:
      return QorErf;
    case dist_kind::erlang:
      return QorErlang;
    case dist_kind::expo:
      return QorExponential;
    case dist_kind::gamma:
      return QorGamma;
    case dist_kind::invGauss:
      return QorInvNormal;
    case dist_kind::laplace:
      return QorLaplace;
    case dist_kind::logistic:
      return QorLogistic;
    case dist_kind::logLogistic:
      return QorLogLogistic;
    case dist_kind::logNormal:
      return QorLogNormal;
    case dist_kind::maxExtreme:
      return fittedMaxExtreme;
    case dist_kind::minExtreme:
      return fittedMinExtreme;
    case dist_kind::normal:
      return QorNormal;
    case dist_kind::pareto:
      return QorPareto;
    case dist_kind::pearson5:
      return QorPearson5;
    case dist_kind::rayleigh:
      return QorRayleigh;
    case dist_kind::student:
      return QorStudent;
    case dist_kind::uniform:
      return QorUniform;
    case dist_kind::weibull:
      return QorWeibull;
    // The metalog's coefficients arrive as one column argument after its two bounds, not as
    // separate numbers.
    case dist_kind::metalog:
      return QorMetalog;
    // Callers must test for null before calling; QorFit and QorMomentFit turn it into #N/A.
    default:
      return nullptr;
  }
}

}  // namespace kelvo
