/*
 * Turns a short family name into a heap-allocated distribution through a chain of string
 * comparisons, so that a test can hold its cases as rows of plain names and numbers and reach the
 * classes through the CDist interface alone, with the returned unique_ptr as owner.
 */
#pragma once
// Builds a distribution of the gamma, beta, Pearson, F, Student and bounded
// families from its name and parameters (in parameter order), for
// table-driven tests.

#include <memory>
#include <string>

#include "kelvomod/distributions/families/CBetaDist.h"
#include "kelvomod/distributions/families/CBetaGeneralDist.h"
#include "kelvomod/distributions/families/CBetaSubjDist.h"
#include "kelvomod/distributions/families/CChiSqDist.h"
#include "kelvomod/distributions/families/CDblTriangDist.h"
#include "kelvomod/distributions/families/CErlangDist.h"
#include "kelvomod/distributions/families/CExpoDist.h"
#include "kelvomod/distributions/families/CFDist.h"
#include "kelvomod/distributions/families/CGammaDist.h"
#include "kelvomod/distributions/families/CKumaraswamyDist.h"
#include "kelvomod/distributions/families/CPearson5Dist.h"
#include "kelvomod/distributions/families/CPearson6Dist.h"
#include "kelvomod/distributions/families/CPertDist.h"
#include "kelvomod/distributions/families/CReciprocalDist.h"
#include "kelvomod/distributions/families/CStudentDist.h"

namespace kelvo::test {

// The length of p is neither passed nor checked. A branch reads as many elements as its
// constructor takes, from one for expo to four for betaGeneral, so a shorter row must still belong
// to a family that needs no more than it holds. The names are matched exactly, case included.
inline std::unique_ptr<CDist> makeGammaBetaFamily(const std::string& family, const double* p) {
  if (family == "gamma") return std::make_unique<CGammaDist>(p[0], p[1]);
  if (family == "erlang") return std::make_unique<CErlangDist>(p[0], p[1]);
  if (family == "chiSq") return std::make_unique<CChiSqDist>(p[0]);
  if (family == "expo") return std::make_unique<CExpoDist>(p[0]);
  if (family == "beta") return std::make_unique<CBetaDist>(p[0], p[1]);
  if (family == "betaGeneral") return std::make_unique<CBetaGeneralDist>(p[0], p[1], p[2], p[3]);
  if (family == "pert") return std::make_unique<CPertDist>(p[0], p[1], p[2]);
  if (family == "betaSubj") return std::make_unique<CBetaSubjDist>(p[0], p[1], p[2], p[3]);
  if (family == "pearson5") return std::make_unique<CPearson5Dist>(p[0], p[1]);
  if (family == "pearson6") return std::make_unique<CPearson6Dist>(p[0], p[1], p[2]);
  if (family == "f") return std::make_unique<CFDist>(p[0], p[1]);
  if (family == "student") return std::make_unique<CStudentDist>(p[0]);
  if (family == "dblTriang") return std::make_unique<CDblTriangDist>(p[0], p[1], p[2], p[3]);
  if (family == "kumaraswamy") return std::make_unique<CKumaraswamyDist>(p[0], p[1], p[2], p[3]);
  if (family == "reciprocal") return std::make_unique<CReciprocalDist>(p[0], p[1]);
  // A name that matched no branch, "Gamma" with a capital for instance, ends as a null pointer; a
  // caller that dereferences the result has to test it first.
  return nullptr;
}

}  // namespace kelvo::test
