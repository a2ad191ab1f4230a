#pragma once
// The dependence that a simulation registry asks for, each record read as a
// copula over its bound variables:
// - a correlation matrix (QorCorrMatrix): a Gauss copula over the
//   (repaired) matrix of its bound positions; a position left free drops
//   out, as the marginal of a Gauss copula over the others is the Gauss
//   copula of their sub-matrix; a second variable claiming a held position
//   is error 43 naming it;
// - a dependency group (QorCorrIndep, QorCorrDepen): a Gauss copula in which
//   each dependent has its coefficient with the independent variable and
//   the dependents are independent given it (their correlation is the
//   product of their coefficients); dependents without an independent
//   variable are error 43 naming the group;
// - a copula (QorCopula: Clayton, Frank or Gumbel over its variables in the
//   order they bound, its integer parameter a lookup key only;
//   QorCopulaGauss, QorCopulaStudent: over the repaired matrix of the slots
//   taken, free slots dropping out as for a correlation matrix); a
//   parameter out of range is error 43 naming the copula.
// Records binding fewer than two variables draw nothing. A variable bound by
// two records is error 320 naming it.

#include "kelvomod/numeric/copula/Copula.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvo {
class UncertainVarTable;
}

namespace Corvane::DAG {

struct DependenceRecord {
  std::vector<std::int32_t> variables;  // registry indices, in the copula's order
  kelvo::Copula copula;
};

// The name that error texts give the registry's variable i.
using VariableNamer = std::function<std::wstring(std::int32_t)>;

// Throws CSolverException as described above.
std::vector<DependenceRecord> dependenceRecords(const kelvo::UncertainVarTable& registry,
                                                const VariableNamer& nameOf);

}  // namespace Corvane::DAG
