#pragma once
// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.
// The DistKind code of every distribution class, in code order. The codes
// are not contiguous: 3, 11, 12, 23, 45, 46, 51, 53, 54, 57, 73, 74 and 75
// belong to no class.

#include <cstdint>

namespace kelvo {

using DistKind = std::int32_t;

namespace dist_kind {
inline constexpr DistKind bernoulli = 1;  // CBernoulliDist
inline constexpr DistKind beta = 2;  // CBetaDist
inline constexpr DistKind betaGeneral = 4;  // CBetaGeneralDist
inline constexpr DistKind betaSubj = 5;  // CBetaSubjDist
inline constexpr DistKind binomial = 6;  // CBinomialDist
inline constexpr DistKind cauchy = 7;  // CCauchyDist
inline constexpr DistKind chiSq = 8;  // CChiSqDist
inline constexpr DistKind cumul = 9;  // CCumulDist
inline constexpr DistKind cumulD = 10;  // CCumulDDist
inline constexpr DistKind discrete = 13;  // CDiscreteDist
inline constexpr DistKind dUniform = 14;  // CDUniformDist
inline constexpr DistKind erf = 15;  // CErfDist
inline constexpr DistKind erlang = 16;  // CErlangDist
inline constexpr DistKind expo = 17;  // CExpoDist
inline constexpr DistKind gamma = 18;  // CGammaDist
inline constexpr DistKind general = 19;  // CGeneralDist
inline constexpr DistKind geom = 20;  // CGeomDist
inline constexpr DistKind histogram = 21;  // CHistogramDist
inline constexpr DistKind hyperGeo = 22;  // CHyperGeoDist
inline constexpr DistKind intUniform = 24;  // CIntUniformDist
inline constexpr DistKind invGauss = 25;  // CInvGaussDist
inline constexpr DistKind laplace = 26;  // CLaplaceDist
inline constexpr DistKind logarithmic = 27;  // CLogarithmicDist
inline constexpr DistKind logistic = 28;  // CLogisticDist
inline constexpr DistKind logLogistic = 29;  // CLogLogisticDist
inline constexpr DistKind logNormal = 30;  // CLogNormalDist
inline constexpr DistKind logNorm2 = 31;  // CLogNorm2Dist
inline constexpr DistKind maxExtreme = 32;  // CMaxExtremeDist
inline constexpr DistKind minExtreme = 33;  // CMinExtremeDist
inline constexpr DistKind myerson = 34;  // CMyersonDist
inline constexpr DistKind negBinomial = 35;  // CNegBinomialDist
inline constexpr DistKind normal = 36;  // CNormalDist
inline constexpr DistKind pareto = 37;  // CParetoDist
inline constexpr DistKind pareto2 = 38;  // CPareto2Dist
inline constexpr DistKind pearson5 = 39;  // CPearson5Dist
inline constexpr DistKind pearson6 = 40;  // CPearson6Dist
inline constexpr DistKind pert = 41;  // CPertDist
inline constexpr DistKind poisson = 42;  // CPoissonDist
inline constexpr DistKind rayleigh = 43;  // CRayleighDist
inline constexpr DistKind resample = 44;  // CResampleDist
inline constexpr DistKind student = 47;  // CStudentDist
inline constexpr DistKind triang = 48;  // CTriangDist
inline constexpr DistKind triGen = 49;  // CTriGenDist
inline constexpr DistKind uniform = 50;  // CUniformDist
inline constexpr DistKind weibull = 52;  // CWeibullDist
inline constexpr DistKind sip = 55;  // CSipDist
inline constexpr DistKind step = 56;  // CStepDist
inline constexpr DistKind empirical = 58;  // CEmpiricalDist
inline constexpr DistKind metalog = 59;  // CMetalogDist
inline constexpr DistKind metalogSPT = 60;  // CMetalogSPTDist
inline constexpr DistKind burr = 61;  // CBurrDist
inline constexpr DistKind dagum = 62;  // CDagumDist
inline constexpr DistKind dblTriang = 63;  // CDblTriangDist
inline constexpr DistKind f = 64;  // CFDist
inline constexpr DistKind fatigue = 65;  // CFatigueDist
inline constexpr DistKind frechet = 66;  // CFrechetDist
inline constexpr DistKind hypSecant = 67;  // CHypSecantDist
inline constexpr DistKind johnsonSB = 68;  // CJohnsonSBDist
inline constexpr DistKind johnsonSU = 69;  // CJohnsonSUDist
inline constexpr DistKind kumaraswamy = 70;  // CKumaraswamyDist
inline constexpr DistKind levy = 71;  // CLevyDist
inline constexpr DistKind reciprocal = 72;  // CReciprocalDist
inline constexpr DistKind metalog2 = 76;  // CMetalog2Dist
}  // namespace dist_kind

}  // namespace kelvo
