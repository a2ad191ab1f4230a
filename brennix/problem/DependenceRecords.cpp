/*
 * Reads the registry's correlation records and then its copulas, and turns each into a copula over
 * variable indices. Correlation matrices and the Gauss and Student copulas pass through
 * addElliptical, which repairs the matrix and cuts it to the held positions, while groups build
 * their matrix from coefficients. Every path that yields a record ends in add, which refuses a
 * variable that is already bound. The reader gathers its state over one read, so each call of
 * dependenceRecords makes a new one.
 */
#include "brennix/problem/DependenceRecords.h"

#include "brennix/problem/SimulationErrors.h"
#include "kelvomod/model/variables/UncertainVarTable.h"
#include "kelvomod/numeric/linalg/CorrelationRepair.h"
#include "kelvomod/numeric/linalg/DoubleMatrix.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>

namespace Corvane::DAG {
namespace {

// The copula kinds that the uncertainty functions register.
constexpr std::int32_t kKindClayton = 1;
constexpr std::int32_t kKindFrank = 2;
constexpr std::int32_t kKindGumbel = 3;
constexpr std::int32_t kKindGauss = 4;
constexpr std::int32_t kKindStudent = 5;

// Each char becomes one wide character without decoding, which suits ASCII texts.
std::wstring widened(const char* text) {
  return std::wstring(text, text + std::char_traits<char>::length(text));
}

// A record without a name is told by its id, as in "copula 3".
std::wstring recordLabel(const wchar_t* what, const std::wstring& name, std::int32_t id) {
  return std::wstring(what) + L" " + (name.empty() ? std::to_wstring(id) : name);
}

// The 1-based n x n matrix repaired to a positive definite one, 0-based,
// its diagonal exactly 1.
kelvo::CopulaMatrix repaired(const std::vector<std::vector<double>>& given, int n,
                             const std::wstring& label) {
  // Row and column 0 are unused, so n = 3 needs at least 4 rows of at least 4 entries; shorter
  // input is refused before it is indexed.
  if (given.size() <= static_cast<std::size_t>(n))
    throw simulationError(kelvo::kErrorInvalidCorrelation, label);
  for (int i = 1; i <= n; ++i)
    if (given[i].size() <= static_cast<std::size_t>(n))
      throw simulationError(kelvo::kErrorInvalidCorrelation, label);
  kelvo::DoubleMatrixOwner in(n, n), out(n, n);
  if (!in || !out) throw simulationError(kelvo::kErrorNotEnoughMemory);
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) in[i][j] = given[i][j];
  int status = 0;
  // A status of 0 or 1 is accepted; a greater one is refused just like a failed repair.
  if (!kelvo::repairCorrelationMatrix(n, in.get(), out.get(), status) || status > 1)
    throw simulationError(kelvo::kErrorInvalidCorrelation, label);
  kelvo::CopulaMatrix matrix(n, std::vector<double>(n));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) matrix[i][j] = i == j ? 1 : out[i + 1][j + 1];
  return matrix;
}

class RecordReader {
 public:
  RecordReader(const kelvo::UncertainVarTable& registry, const VariableNamer& nameOf)
      : registry_(registry), nameOf_(nameOf) {}

  std::vector<DependenceRecord> read() {
    // Ids count up from 1 and the first null ends the loop, so a record behind a gap in the ids
    // would not be read.
    for (std::int32_t id = 1; const kelvo::CorrelationMatrix* m = registry_.correlationById(id);
         ++id) {
      // Both kinds of record share one table: two or more positions make a matrix, otherwise an
      // owner or a dependent makes a group. A record with none of these is passed over.
      if (m->memberCount >= 2)
        readMatrix(*m);
      else if (m->ownerVariable > 0 || !m->memberVariables.empty())
        readGroup(*m);
    }
    for (std::int32_t id = 1; const kelvo::CopulaEntry* c = registry_.copulaById(id); ++id)
      readCopula(*c);
    // Moves the records out, so read can serve only once per reader.
    return std::move(records_);
  }

 private:
  // The Gauss or Student copula over the held positions of a 1-based
  // matrix (slot p - 1 holds position p's variable; 0 when free).
  void addElliptical(kelvo::CopulaFamily family, const std::vector<std::vector<double>>& matrix,
                     int n, const std::vector<std::int32_t>& slots, double degreesOfFreedom,
                     const std::wstring& label) {
    // The repair works on the whole matrix before free positions are cut, so coefficients of free
    // positions still influence it, and a bad matrix is an error even when too few variables are
    // held.
    kelvo::CopulaMatrix full = repaired(matrix, n, label);
    std::vector<int> held;
    for (int p = 0; p < n; ++p)
      if (slots[p] > 0) held.push_back(p);
    std::vector<std::int32_t> variables;
    for (int p : held) variables.push_back(slots[p]);
    // The matrix of the held positions: the whole matrix when every
    // position is held.
    kelvo::CopulaMatrix sub;
    if (held.size() == static_cast<std::size_t>(n)) {
      sub = std::move(full);
    } else {
      // With slots {5, 0, 7} the held positions are 0 and 2, so sub is 2 x 2 and sub[0][1] is
      // full[0][2]. Variables 5 and 7 keep that same order, which ties each row to its variable.
      sub.assign(held.size(), std::vector<double>(held.size()));
      for (std::size_t i = 0; i < held.size(); ++i)
        for (std::size_t j = 0; j < held.size(); ++j) sub[i][j] = full[held[i]][held[j]];
    }
    // Written as a negation so that a NaN is refused too. The test comes before the return below,
    // so it holds even for a copula with fewer than two variables.
    if (family == kelvo::CopulaFamily::student && !(degreesOfFreedom > 0))
      throw simulationError(kelvo::kErrorInvalidCorrelation,
                            label + L": the degrees of freedom must be above 0");
    // Leaves before a copula is built, as the sub-matrix has fewer than two rows here.
    if (variables.size() < 2) return;
    add(std::move(variables), label,
        [&] { return kelvo::Copula::elliptical(family, std::move(sub), degreesOfFreedom); });
  }

  void readMatrix(const kelvo::CorrelationMatrix& m) {
    const std::wstring label = recordLabel(L"correlation matrix", m.name, m.id);
    const int n = m.memberCount;
    std::vector<std::int32_t> slots(n);
    for (int p = 1; p <= n; ++p) {
      slots[p - 1] = m.variableAt[p];
      if (!m.positionVariables[p].empty())
        throw simulationError(kelvo::kErrorInvalidCorrelation,
                              label + L": position " + std::to_wstring(p) + L" is held by " +
                                  nameOf_(m.variableAt[p]) + L" and claimed by " +
                                  nameOf_(m.positionVariables[p].front()));
    }
    // The 0 degrees of freedom are not tested for the Gauss family.
    addElliptical(kelvo::CopulaFamily::gauss, m.coefficients, n, slots, 0, label);
  }

  void readGroup(const kelvo::CorrelationMatrix& g) {
    const std::wstring label = recordLabel(L"dependency group", g.name, g.id);
    // An independent variable without dependents binds nothing and is no error, so this test must
    // precede the one for a missing owner.
    if (g.memberVariables.empty()) return;
    if (g.ownerVariable <= 0)
      throw simulationError(kelvo::kErrorInvalidCorrelation,
                            label + L": no independent variable (QorCorrIndep)");
    // The independent variable comes first, so row and column 0 of the matrix hold the
    // coefficients themselves.
    std::vector<std::int32_t> variables{g.ownerVariable};
    std::vector<double> rho{1};
    for (std::size_t k = 0; k < g.memberVariables.size(); ++k) {
      const double r = g.memberCoefficients[k];
      // A coefficient of 1 or -1 would make the matrix singular; the negated test also refuses a
      // NaN.
      if (!(std::fabs(r) < 1))
        throw simulationError(kelvo::kErrorInvalidCorrelation, label + L": the coefficient of " +
                                                                   nameOf_(g.memberVariables[k]) +
                                                                   L" must lie within (-1, 1)");
      variables.push_back(g.memberVariables[k]);
      rho.push_back(r);
    }
    // Dependent j and k meet through the independent variable only.
    kelvo::CopulaMatrix matrix(rho.size(), std::vector<double>(rho.size()));
    // Coefficients 0.8 and 0.5 give the two dependents a correlation of 0.8 * 0.5 = 0.4. With each
    // coefficient inside (-1, 1) the matrix is positive definite by construction, so it needs no
    // repair.
    for (std::size_t i = 0; i < rho.size(); ++i)
      for (std::size_t j = 0; j < rho.size(); ++j)
        matrix[i][j] = i == j ? 1 : i == 0 ? rho[j] : j == 0 ? rho[i] : rho[i] * rho[j];
    add(std::move(variables), label,
        [&] { return kelvo::Copula::elliptical(kelvo::CopulaFamily::gauss, std::move(matrix)); });
  }

  void readCopula(const kelvo::CopulaEntry& c) {
    const std::wstring label = recordLabel(L"copula", c.name, c.id);
    switch (c.kind) {
      case kKindClayton:
      case kKindFrank:
      case kKindGumbel: {
        const auto family = c.kind == kKindClayton ? kelvo::CopulaFamily::clayton
                            : c.kind == kKindFrank ? kelvo::CopulaFamily::frank
                                                   : kelvo::CopulaFamily::gumbel;
        // The parameter is checked even before a second variable binds.
        const std::size_t dimension = std::max<std::size_t>(c.members.size(), 2);
        add(c.members, label,
            [&] { return kelvo::Copula::archimedean(family, dimension, c.firstParameter); });
        return;
      }
      case kKindGauss:
      case kKindStudent: {
        const int n = static_cast<int>(c.members.size());
        // The members serve as the slots here, with a 0 marking a free one, so n counts slots
        // rather than bound variables.
        addElliptical(
            c.kind == kKindGauss ? kelvo::CopulaFamily::gauss : kelvo::CopulaFamily::student,
            c.matrix, n, c.members, c.secondParameter, label);
        return;
      }
      default:
        throw simulationError(kelvo::kErrorInvalidCorrelation, label + L": unknown kind");
    }
  }

  // Adds the record made by make (whose refusal is error 43 with the
  // label) when it binds two variables or more.
  template <typename Make>
  void add(std::vector<std::int32_t> variables, const std::wstring& label, Make make) {
    try {
      // Made before the count is tested, so that a bad parameter is reported even when the record
      // binds too few variables and is then dropped.
      kelvo::Copula copula = make();
      if (variables.size() < 2) return;
      for (std::int32_t v : variables)
        if (v < 1 || v > registry_.uncertainVarCount())
          throw simulationError(kelvo::kErrorPartiallySupported,
                                label + L": a member is not an uncertain variable");
      // The map spans all records of the read, so the clash names the earlier record. A variable
      // listed twice in one record fails here as well, with the same label on both sides.
      for (std::int32_t v : variables)
        if (!bound_.emplace(v, label).second)
          throw simulationError(
              kelvo::kErrorPartiallySupported,
              L"variable " + nameOf_(v) + L" is bound by " + bound_[v] + L" and by " + label);
      records_.push_back({std::move(variables), std::move(copula)});
    } catch (const std::invalid_argument& e) {
      throw simulationError(kelvo::kErrorInvalidCorrelation, label + L": " + widened(e.what()));
    }
  }

  const kelvo::UncertainVarTable& registry_;
  const VariableNamer& nameOf_;
  std::map<std::int32_t, std::wstring> bound_;  // variable, the record that binds it
  std::vector<DependenceRecord> records_;
};

}  // namespace

std::vector<DependenceRecord> dependenceRecords(const kelvo::UncertainVarTable& registry,
                                                const VariableNamer& nameOf) {
  return RecordReader(registry, nameOf).read();
}

}  // namespace Corvane::DAG
