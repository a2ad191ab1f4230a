// The alternate-parameter entries: for every function id, the entry's name,
// the kind it registers, its pairs, the count of its given-only quantities,
// the family whose class and draws it takes, its solver, and its accepted
// names and their aliases with the quantity slot each writes (the given-only
// quantities first, then the natural parameters in the order of the
// family's class). Transcribed by a one-off script from the written table;
// edit only to fix a transcription error, to add a solver or to give an
// entry draws of its own.

#include "kelvomod/uncertainty/alt/AltEntryTable.h"
#include "kelvomod/uncertainty/alt/AltSolverHooks.h"
#include "kelvomod/uncertainty/alt/BetaGeneralSolvers.h"
#include "kelvomod/uncertainty/alt/CauchyChiSquareErfExponentialSolvers.h"
#include "kelvomod/uncertainty/alt/ExtremeValueSolvers.h"
#include "kelvomod/uncertainty/alt/FatigueLifeSolvers.h"
#include "kelvomod/uncertainty/alt/FrechetSolvers.h"
#include "kelvomod/uncertainty/alt/GammaSolvers.h"
#include "kelvomod/uncertainty/alt/InverseGaussianSolvers.h"
#include "kelvomod/uncertainty/alt/LocationScaleSolvers.h"
#include "kelvomod/uncertainty/alt/LogLogisticSolvers.h"
#include "kelvomod/uncertainty/alt/NormalLogNormalSolvers.h"
#include "kelvomod/uncertainty/alt/ParetoSolvers.h"
#include "kelvomod/uncertainty/alt/PearsonSolvers.h"
#include "kelvomod/uncertainty/alt/PertSolvers.h"
#include "kelvomod/uncertainty/alt/RayleighStudentUniformWeibullSolvers.h"
#include "kelvomod/uncertainty/alt/StudentAltMember.h"
#include "kelvomod/uncertainty/alt/TriangularSolvers.h"
#include "kelvomod/uncertainty/continuous/ContinuousMembers.h"

namespace kelvo {
namespace {

// clang-format off
constexpr AltEntry kAltEntries[] = {
    // slots: shape1, shape2, min, max
    {L"QorBetaGenAlt", 9321, 4, 4, 0, continuous_member::betaGeneral,
     alt_hooks::solveWith<solveBetaGenAlt, 4, 0>,
     {{{L"shape1", 0}, {L"shape2", 1}, {L"min", 2}, {L"max", 3}}},
     {{{L"alpha1", 0}, {L"alpha2", 1}}}},
    // slots: mu, lambda
    {L"QorCauchyAlt", 9327, 7, 2, 0, continuous_member::cauchy,
     alt_hooks::solveWith<solveCauchyAlt, 2, 0>,
     {{{L"mu", 0}, {L"lambda", 1}}},
     {{{L"gamma", 0}, {L"beta", 1}}}},
    // slots: stdev, df
    {L"QorChiSquareAlt", 9328, 8, 1, 1, continuous_member::chiSquare,
     alt_hooks::solveWith<solveChiSquareAlt, 1, 1>,
     {{{L"df", 1}, {L"stdev", 0}}},
     {{}}},
    // slots: stdev, scale
    {L"QorErfAlt", 9329, 15, 1, 1, continuous_member::erf,
     alt_hooks::solveWith<solveErfAlt, 1, 1>,
     {{{L"scale", 1}, {L"stdev", 0}}},
     {{}}},
    // slots: stdev, mean
    {L"QorExponentialAlt", 9322, 17, 1, 1, continuous_member::exponential,
     alt_hooks::solveWith<solveExponentialAlt, 1, 1>,
     {{{L"mean", 1}, {L"stdev", 0}}},
     {{{L"beta", 1}}}},
    // slots: mean, stdev, mode, scale
    {L"QorExtValueAlt", 9334, 32, 2, 2, continuous_member::maxExtreme,
     alt_hooks::solveWith<solveMaxExtremeAlt, 2, 2>,
     {{{L"mean", 0}, {L"stdev", 1}, {L"mode", 2}, {L"scale", 3}}},
     {{{L"alpha", 0}, {L"beta", 3}}}},
    // slots: mean, stdev, mode, scale
    {L"QorExtValueAlt", 9335, 33, 2, 2, continuous_member::minExtreme,
     alt_hooks::solveWith<solveMinExtremeAlt, 2, 2>,
     {{{L"mean", 0}, {L"stdev", 1}, {L"mode", 2}, {L"scale", 3}}},
     {{{L"alpha", 0}, {L"beta", 3}}}},
    // slots: loc, scale, shape
    {L"QorFatigueLifeAlt", 9416, 65, 3, 0, continuous_member::fatigueLife,
     alt_hooks::solveWith<solveFatigueLifeAlt, 3, 0>,
     {{{L"loc", 0}, {L"scale", 1}, {L"shape", 2}}},
     {{{L"gamma", 0}, {L"beta", 1}, {L"alpha", 2}}}},
    // slots: loc, scale, shape
    {L"QorFrechetAlt", 9417, 66, 3, 0, continuous_member::frechet,
     alt_hooks::solveWith<solveFrechetAlt, 3, 0>,
     {{{L"loc", 0}, {L"scale", 1}, {L"shape", 2}}},
     {{{L"gamma", 0}, {L"beta", 1}, {L"alpha", 2}}}},
    // slots: mean, stdev, shape, scale
    {L"QorGammaAlt", 9323, 18, 2, 2, continuous_member::gamma,
     alt_hooks::solveWith<solveGammaAlt, 2, 2>,
     {{{L"mean", 0}, {L"stdev", 1}, {L"shape", 2}, {L"scale", 3}}},
     {{{L"loc", 0}, {L"alpha", 2}, {L"beta", 3}}}},
    // slots: loc, scale
    {L"QorHypSecantAlt", 9342, 67, 2, 0, continuous_member::hypSecant,
     alt_hooks::solveWith<solveHypSecantAlt, 2, 0>,
     {{{L"loc", 0}, {L"scale", 1}}},
     {{}}},
    // slots: stdev, mean, scale
    {L"QorInvNormalAlt", 9330, 25, 2, 1, continuous_member::invNormal,
     alt_hooks::solveWith<solveInvNormalAlt, 2, 1>,
     {{{L"mean", 1}, {L"stdev", 0}, {L"scale", 2}}},
     {{{L"mu", 1}, {L"lambda", 2}}}},
    // slots: stdev, mean, scale
    {L"QorLaplaceAlt", 9331, 26, 2, 1, continuous_member::laplace,
     alt_hooks::solveWith<solveLaplaceAlt, 2, 1>,
     {{{L"stdev", 0}, {L"mean", 1}, {L"scale", 2}}},
     {{{L"mu", 1}, {L"sigma", 2}}}},
    // slots: loc, scale
    {L"QorLevyAlt", 9343, 71, 2, 0, continuous_member::levy,
     alt_hooks::solveWith<solveLevyAlt, 2, 0>,
     {{{L"loc", 0}, {L"scale", 1}}},
     {{{L"a", 0}, {L"c", 1}}}},
    // slots: stdev, mean, scale
    {L"QorLogisticAlt", 9332, 28, 2, 1, continuous_member::logistic,
     alt_hooks::solveWith<solveLogisticAlt, 2, 1>,
     {{{L"mean", 1}, {L"stdev", 0}, {L"scale", 2}}},
     {{{L"alpha", 1}, {L"beta", 2}}}},
    // slots: loc, scale, shape
    {L"QorLogLogisticAlt", 9333, 29, 3, 0, continuous_member::logLogistic,
     alt_hooks::solveWith<solveLogLogisticAlt, 3, 0>,
     {{{L"loc", 0}, {L"scale", 1}, {L"shape", 2}}},
     {{{L"gamma", 0}, {L"beta", 1}, {L"alpha", 2}}}},
    // slots: mean, stdev
    {L"QorLogNormalAlt", 9324, 30, 2, 0, continuous_member::logNormal,
     alt_hooks::solveWith<solveLogNormalAlt, 2, 0>,
     {{{L"mean", 0}, {L"stdev", 1}}},
     {{{L"mu", 0}, {L"sigma", 1}}}},
    // slots: mean, stdev
    {L"QorNormalAlt", 9325, 36, 2, 0, continuous_member::normal,
     alt_hooks::solveWith<solveNormalAlt, 2, 0>,
     {{{L"mean", 0}, {L"stdev", 1}}},
     {{{L"mu", 0}, {L"sigma", 1}}}},
    // slots: scale, shape
    {L"QorPareto2Alt", 9337, 38, 2, 0, continuous_member::pareto2,
     alt_hooks::solveWith<solvePareto2Alt, 2, 0>,
     {{{L"scale", 0}, {L"shape", 1}}},
     {{{L"b", 0}, {L"q", 1}}}},
    // slots: shape, scale
    {L"QorParetoAlt", 9336, 37, 2, 0, continuous_member::pareto,
     alt_hooks::solveWith<solveParetoAlt, 2, 0>,
     {{{L"shape", 0}, {L"scale", 1}}},
     {{{L"theta", 0}, {L"alpha", 1}}}},
    // slots: shape, scale
    {L"QorPearson5Alt", 9338, 39, 2, 0, continuous_member::pearson5,
     alt_hooks::solveWith<solvePearson5Alt, 2, 0>,
     {{{L"shape", 0}, {L"scale", 1}}},
     {{{L"alpha", 0}, {L"beta", 1}}}},
    // slots: shape1, shape2, scale
    {L"QorPearson6Alt", 9339, 40, 3, 0, continuous_member::pearson6,
     alt_hooks::solveWith<solvePearson6Alt, 3, 0>,
     {{{L"shape1", 0}, {L"shape2", 1}, {L"scale", 2}}},
     {{}}},
    // slots: mean, stdev, min, likely, max
    {L"QorPertAlt", 9326, 41, 3, 2, continuous_member::pert,
     alt_hooks::solveWith<solvePertAlt, 3, 2>,
     {{{L"mean", 0}, {L"stdev", 1}, {L"min", 2}, {L"likely", 3}, {L"max", 4}}},
     {{{L"m.likely", 3}}}},
    // slots: mean, stdev, scale
    {L"QorRayleighAlt", 9340, 43, 1, 2, continuous_member::rayleigh,
     alt_hooks::solveWith<solveRayleighAlt, 1, 2>,
     {{{L"mean", 0}, {L"stdev", 1}, {L"scale", 2}}},
     {{{L"loc", 0}, {L"beta", 2}}}},
    // slots: df (drawn as the nearby whole number when the solved df is one)
    {L"QorStudentAlt", 9346, 47, 1, 0, studentAltMember,
     alt_hooks::solveWith<solveStudentAlt, 1, 0>,
     {{{L"df", 0}}},
     {{}}},
    // slots: min, likely, max
    {L"QorTriangularAlt", 9345, 48, 3, 0, continuous_member::triangular,
     alt_hooks::solveWith<solveTriangularAlt, 3, 0>,
     {{{L"min", 0}, {L"likely", 1}, {L"max", 2}}},
     {{{L"m.likely", 1}}}},
    // slots: lower, upper
    {L"QorUniformAlt", 9344, 50, 2, 0, continuous_member::uniform,
     alt_hooks::solveWith<solveUniformAlt, 2, 0>,
     {{{L"lower", 0}, {L"upper", 1}}},
     {{{L"min", 0}, {L"max", 1}}}},
    // slots: mean, stdev, shape, scale
    {L"QorWeibullAlt", 9341, 52, 2, 2, continuous_member::weibull,
     alt_hooks::solveWith<solveWeibullAlt, 2, 2>,
     {{{L"mean", 0}, {L"stdev", 1}, {L"shape", 2}, {L"scale", 3}}},
     {{{L"loc", 0}, {L"alpha", 2}, {L"beta", 3}}}},
};
// clang-format on

}  // namespace

std::span<const AltEntry> altEntries() { return kAltEntries; }

const AltEntry* findAltEntry(std::int32_t id) {
  for (const AltEntry& e : kAltEntries)
    if (e.id == id) return &e;
  return nullptr;
}

}  // namespace kelvo
