/*
 * Turns the gradients that analyseStructure gives into text cells, all within the constructor; the
 * report is only read afterwards. A function with an empty gradient adds no cell.
 */
#include "brennix/problem/CSignificanceReport.h"

#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/ModelStructure.h"

#include <cmath>
#include <sstream>

namespace Corvane::DAG {
namespace {

constexpr double kLargest = 1e6;
constexpr double kSmallest = 1e-6;

bool badlyScaled(double d) {
  const double size = std::abs(d);
  // Zero is left out, as it means no dependence rather than a small coefficient. The limits
  // themselves pass: 1e6 is in scale, 2e6 is not.
  return size > kLargest || (size > 0 && size < kSmallest);
}

}  // namespace

CSignificanceReport::CSignificanceReport(CDAGProblem& problem) {
  const ModelStructure structure = analyseStructure(problem);
  for (const FunctionStructure& f : structure.functions) {
    std::wostringstream details;
    details.imbue(std::locale::classic());
    std::int32_t count = 0;
    for (std::size_t i = 0; i < f.gradient.size(); ++i) {
      if (!badlyScaled(f.gradient[i])) continue;
      details << (count++ ? L", " : L"Coefficients out of scale: ") << structure.variables[i]
              << L" " << f.gradient[i];
    }
    if (count == 0) continue;
    sigLength_ += count;
    cells_.push_back({f.name, details.str()});
  }
}

}  // namespace Corvane::DAG
