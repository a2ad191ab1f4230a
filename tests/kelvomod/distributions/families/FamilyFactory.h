#pragma once
// Builds a distribution of this task's families from its name and
// parameters (in parameter order), for table-driven tests.

#include <memory>
#include <string>

#include "kelvomod/distributions/families/CIntUniformDist.h"
#include "kelvomod/distributions/families/CNormalDist.h"
#include "kelvomod/distributions/families/CTriGenDist.h"
#include "kelvomod/distributions/families/CTriangDist.h"
#include "kelvomod/distributions/families/CUniformDist.h"

namespace kelvo::test {

inline std::unique_ptr<CDist> makeFamily(const std::string& family, const double* p) {
  if (family == "normal") return std::make_unique<CNormalDist>(p[0], p[1]);
  if (family == "uniform") return std::make_unique<CUniformDist>(p[0], p[1]);
  if (family == "intUniform") return std::make_unique<CIntUniformDist>(p[0], p[1]);
  if (family == "triang") return std::make_unique<CTriangDist>(p[0], p[1], p[2]);
  if (family == "triGen") return std::make_unique<CTriGenDist>(p[0], p[1], p[2], p[3], p[4]);
  return nullptr;
}

}  // namespace kelvo::test
