/*
 * Checks the functions that record copulas, correlation matrices and named dependencies during a
 * registration pass, and the one that repairs a correlation matrix. A test fills argument values,
 * sends them through the fixture's call helper and reads back a one-row array; for copulas and
 * matrix groups that row carries a fixed number, the record's id and, for the matrix kinds, the
 * member's position. The id then leads to the stored record in the context's registry. Records
 * pile up within a test, so an expected id depends on the calls accepted before it.
 */
#include "kelvomod/uncertainty/correlation/CorrelationFamily.h"

#include "kelvomod/model/variables/UncertainVarTable.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/ErrorCode.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kelvo {
namespace {

using test::UncertaintyContext;
using RegisteringFn = Value* (*)(Value*, std::int32_t, Value*, Context*);

// Equals 1 - 2^-26, about 1.49e-8 below one. The tests expect an off-diagonal coefficient of 1, or
// a hair above, to be stored as this value, and -1 as its negative.
constexpr double kNearOne = 0.9999999850988388;

// GoogleTest builds a new fixture for each test, so the registry starts over and the first
// accepted record gets id 1 again.
class CorrelationRegistrationTest : public ::testing::Test {
 protected:
  // Outside a registration pass the functions give 0, so the pass has to be open before a test
  // body makes its first call.
  void SetUp() override { u.registrationPass(); }

  // The vector's length becomes the argument count, so the size asked of u.arguments decides which
  // optional arguments are present. Clearing the error first ties a later look at errorCode to
  // this call alone.
  const Value& call(RegisteringFn f, std::vector<Value>& args) {
    u.context.clearError(-1);
    return *f(nullptr, static_cast<std::int32_t>(args.size()), args.data(), &u.context);
  }
  // A rows x columns array of numbers (row-major), at A1 of sheet 1 when
  // `cells` is set.
  static void matrix(Value& v, std::int32_t rows, const std::vector<double>& numbers, bool cells) {
    // The size must be a multiple of the row count, since the division drops any remainder: 9
    // numbers in 3 rows give 3 columns.
    const auto columns = static_cast<std::int32_t>(numbers.size()) / rows;
    // A failed ASSERT leaves only this helper, not the calling test, and it compiles only in a
    // function returning void, so the result goes out through v.
    ASSERT_TRUE(v.makeArray(rows, columns));
    for (std::int32_t i = 0; i < rows * columns; ++i)
      v.array->at(i / columns, i % columns).setNumber(numbers[static_cast<std::size_t>(i)]);
    if (!cells) return;
    v.location = std::make_unique<CellLocation>();
    v.location->set(1, 1, 1, rows, columns, 0);
  }
  // Copies the numbers of the first row. An error or a scalar gives an empty vector, so a refused
  // call fails the comparison instead of reading an array that is not there.
  static std::vector<double> elements(const Value& v) {
    std::vector<double> out;
    if (v.kind != kind::array) return out;
    for (std::int32_t c = 0; c < v.array->columns; ++c) out.push_back(v.array->at(0, c).number);
    return out;
  }
  static ErrorValueCode errorOf(const Value& v) {
    return v.kind == kind::error ? errorValueFromNumber(v.number) : 0;
  }

  UncertaintyContext u;
};

// The same kind, parameter and key must lead back to the same id, whatever the letter case of the
// name; a change in either key argument makes a new record.
TEST_F(CorrelationRegistrationTest, CopulaRecordsAreFoundAgainByKindParametersAndKey) {
  std::vector<Value>& args = u.arguments(2);
  args[0].setString(L"clayton");
  args[1].setNumber(2);
  EXPECT_EQ(elements(call(QorCopula, args)), (std::vector<double>{9381, 1}));
  EXPECT_EQ(elements(call(QorCopula, args)), (std::vector<double>{9381, 1}));
  args[0].setString(L"CLAYTON");
  EXPECT_EQ(elements(call(QorCopula, args)), (std::vector<double>{9381, 1}));
  CopulaEntry* entry = u.registry().copulaById(1);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->kind, 1);
  EXPECT_EQ(entry->firstParameter, 2);

  std::vector<Value>& named = u.arguments(4);
  named[0].setString(L"clayton");
  named[1].setNumber(2);
  named[2].setNumber(0);
  // Kind and parameter match record 1, so it is the added key that forces id 2.
  named[3].setString(L"b");
  EXPECT_EQ(elements(call(QorCopula, named)), (std::vector<double>{9381, 2}));
  // The numeric key is cut to a whole number: 3.7 is stored as 3, which differs from the earlier 0
  // and so gives id 3.
  named[2].setNumber(3.7);
  EXPECT_EQ(elements(call(QorCopula, named)), (std::vector<double>{9381, 3}));
  EXPECT_EQ(u.registry().copulaById(3)->secondKey, 3);
}

TEST_F(CorrelationRegistrationTest, CopulaRefusals) {
  std::vector<Value>& args = u.arguments(2);
  // The plain copula function does not take this kind by name; the matrix copulas have functions
  // of their own, tested below.
  args[0].setString(L"gauss");
  args[1].setNumber(0.5);
  EXPECT_EQ(errorOf(call(QorCopula, args)), errorvalue::na);
  EXPECT_EQ(u.context.errorCode, kErrorCorrelationDependsOnVariable);
  matrix(args[0], 1, {1, 2}, false);
  args[1].setNumber(2);
  EXPECT_EQ(errorOf(call(QorCopula, args)), errorvalue::value);
  args[0].setString(L"frank");
  // Text that looks like a number is not converted, whereas an error value in the same place comes
  // back unchanged.
  args[1].setString(L"2");
  EXPECT_EQ(errorOf(call(QorCopula, args)), errorvalue::value);
  args[1].setError(errorvalue::div0);
  EXPECT_EQ(errorOf(call(QorCopula, args)), errorvalue::div0);
  // Id 1 is still free, so none of the refused calls left a record behind.
  EXPECT_EQ(u.registry().copulaById(1), nullptr);
}

TEST_F(CorrelationRegistrationTest, MatrixCopulasKeepTheirMatrixAndPosition) {
  std::vector<Value>& args = u.arguments(2);
  // A plain number stands for a 2 x 2 matrix with that coefficient off the diagonal. The stored
  // matrix is indexed from 1, so [1][2] holds the 0.5.
  args[0].setNumber(0.5);
  args[1].setNumber(2);
  EXPECT_EQ(elements(call(QorCopulaGauss, args)), (std::vector<double>{9382, 1, 2}));
  const CopulaEntry& gauss = *u.registry().copulaById(1);
  EXPECT_EQ(gauss.kind, 4);
  EXPECT_EQ(gauss.members, (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(gauss.matrix[1][2], 0.5);
  EXPECT_EQ(gauss.matrix[2][2], 1.0);
  // Position 3 does not exist in a 2 x 2 matrix. The refusal uses up no id: the next accepted call
  // gets 2.
  args[1].setNumber(3);
  EXPECT_EQ(errorOf(call(QorCopulaGauss, args)), errorvalue::num);
  EXPECT_EQ(u.context.errorCode, kErrorInvalidCorrelation);
  args[0].setNumber(1);
  args[1].setNumber(1);
  EXPECT_EQ(elements(call(QorCopulaGauss, args)), (std::vector<double>{9382, 2, 1}));
  EXPECT_EQ(u.registry().copulaById(2)->matrix[2][1], kNearOne);

  std::vector<Value>& student = u.arguments(3);
  // Gauss and Student copulas draw ids from one sequence, so this one is 3. In the 1-based matrix,
  // [3][2] is the eighth number listed, 0.4.
  matrix(student[0], 3, {1, 0.2, 0.3, 0.2, 1, 0.4, 0.3, 0.4, 1}, true);
  student[1].setNumber(2);
  student[2].setNumber(5);
  EXPECT_EQ(elements(call(QorCopulaStudent, student)), (std::vector<double>{9383, 3, 2}));
  const CopulaEntry& t = *u.registry().copulaById(3);
  EXPECT_EQ(t.kind, 5);
  EXPECT_EQ(t.secondParameter, 5);
  EXPECT_EQ(t.location.lastRow, 3);
  EXPECT_EQ(t.matrix[3][2], 0.4);
  // The same cells and parameter with another position find record 3 again; only the position in
  // the result changes.
  student[1].setNumber(1);
  EXPECT_EQ(elements(call(QorCopulaStudent, student)), (std::vector<double>{9383, 3, 1}));
  student[1].setNumber(4);
  EXPECT_EQ(errorOf(call(QorCopulaStudent, student)), errorvalue::num);
  EXPECT_EQ(u.context.errorCode, kErrorInvalidCorrelation);
}

// Runs each matrix twice, once as ordinary elements and once packed, and expects the same verdict
// and the same stored coefficients from both.
TEST_F(CorrelationRegistrationTest, MatrixAcceptanceAndFill) {
  struct Case {
    std::vector<double> matrix;  // 2 x 2
    bool accepted;
    double diagonal;
    double offDiagonal;
  };
  // A diagonal 1e-8 above one passes and is kept as given, while 1e-4 above is refused. Off the
  // diagonal, 1.00000001 is pulled down to kNearOne, but 1.1 and NaN are refused.
  const Case cases[] = {
      {{1.00000001, 0.3, 0.3, 1}, true, 1.00000001, 0.3},
      {{1.0001, 0.3, 0.3, 1}, false, 0, 0},
      {{1, 1.00000001, 1.00000001, 1}, true, 1, kNearOne},
      {{1, -1, -1, 1}, true, 1, -kNearOne},
      {{1, 1.1, 1.1, 1}, false, 0, 0},
      {{1, std::nan(""), 0, 1}, false, 0, 0},
  };
  // Matrices without cells are told apart by their instance only. An array
  // of packed numbers is read in place and stays packed.
  std::int32_t instance = 0;
  for (const bool packed : {false, true})
    for (const Case& c : cases) {
      std::vector<Value>& args = u.arguments(3);
      matrix(args[0], 2, c.matrix, false);
      if (packed) {
        ASSERT_TRUE(args[0].array->packIfPlainNumbers());
      }
      args[1].setNumber(1);
      // The counter also advances for refused cases, so the twelve calls use instances 1 to 12 and
      // no accepted matrix is matched to an earlier record.
      args[2].setNumber(++instance);
      const Value& v = call(QorCopulaGauss, args);
      EXPECT_EQ(args[0].array->isPacked(), packed);
      if (!c.accepted) {
        EXPECT_EQ(errorOf(v), errorvalue::num) << c.matrix[0] << " " << c.matrix[1];
        continue;
      }
      ASSERT_EQ(v.kind, kind::array) << c.matrix[0] << " " << c.matrix[1];
      // The id comes from the result rather than from a count, because refused cases make the ids
      // run behind the instance numbers.
      const CopulaEntry& entry =
          *u.registry().copulaById(static_cast<std::int32_t>(v.array->at(0, 1).number));
      EXPECT_EQ(entry.matrix[1][1], c.diagonal);
      EXPECT_EQ(entry.matrix[1][2], c.offDiagonal);
    }
  // A location of another shape than the array is refused.
  std::vector<Value>& args = u.arguments(2);
  matrix(args[0], 2, {1, 0, 0, 1}, true);
  // The array has 2 columns while its location now claims 3.
  args[0].location->lastColumn = 3;
  args[1].setNumber(1);
  EXPECT_EQ(errorOf(call(QorCopulaGauss, args)), errorvalue::num);
}

// A matrix written into the formula has no cells: its members are the
// calls that write the same coefficients, and a bad one is refused.
TEST_F(CorrelationRegistrationTest, CorrMatrixWithoutCellsGroupsByItsCoefficients) {
  std::vector<Value>& first = u.arguments(2);
  matrix(first[0], 2, {1, 0.5, 0.5, 1}, false);
  first[1].setNumber(1);
  EXPECT_EQ(elements(call(QorCorrMatrix, first)), (std::vector<double>{1352, 1, 1}));
  // Separate argument values with equal coefficients still join group 1, here as position 2.
  std::vector<Value>& second = u.arguments(2);
  matrix(second[0], 2, {1, 0.5, 0.5, 1}, false);
  second[1].setNumber(2);
  EXPECT_EQ(elements(call(QorCorrMatrix, second)), (std::vector<double>{1352, 1, 2}));
  const CorrelationMatrix& group = *u.registry().correlationById(1);
  EXPECT_EQ(group.coefficients[1][2], 0.5);
  EXPECT_FALSE(group.location.isValid());
  // Other coefficients are another group.
  std::vector<Value>& other = u.arguments(2);
  matrix(other[0], 2, {1, 0.25, 0.25, 1}, false);
  other[1].setNumber(1);
  EXPECT_EQ(elements(call(QorCorrMatrix, other)), (std::vector<double>{1352, 2, 1}));
  std::vector<Value>& bad = u.arguments(2);
  // A coefficient of 2 lies outside -1 to 1. The lookup of id 3 below shows that the refused
  // matrix founded no group.
  matrix(bad[0], 2, {1, 2, 2, 1}, false);
  bad[1].setNumber(1);
  EXPECT_EQ(errorOf(call(QorCorrMatrix, bad)), errorvalue::num);
  EXPECT_EQ(u.context.errorCode, kErrorInvalidCorrelation);
  EXPECT_EQ(u.registry().correlationById(3), nullptr);
}

TEST_F(CorrelationRegistrationTest, CorrMatrixInCellsRefillsItsGroup) {
  std::vector<Value>& args = u.arguments(2);
  args[1].setNumber(1);
  matrix(args[0], 2, {1, 0.5, 0.5, 1}, true);
  EXPECT_EQ(elements(call(QorCorrMatrix, args)), (std::vector<double>{1352, 1, 1}));
  // This reference is read again after later passes, so the test relies on the group staying at
  // the same address while it is refilled.
  const CorrelationMatrix& group = *u.registry().correlationById(1);
  // The group's cells are read once a pass: a second member in the same
  // pass finds them read, a later pass reads them again.
  args[0].array->at(0, 1).setNumber(0.25);
  args[0].array->at(1, 0).setNumber(0.25);
  // Position 2.9 is cut to 2. The changed cells do not show yet, so the coefficient checked below
  // is still 0.5.
  args[1].setNumber(2.9);
  EXPECT_EQ(elements(call(QorCorrMatrix, args)), (std::vector<double>{1352, 1, 2}));
  EXPECT_EQ(group.coefficients[1][2], 0.5);
  u.registrationPass();
  EXPECT_EQ(elements(call(QorCorrMatrix, args)), (std::vector<double>{1352, 1, 2}));
  // Three accepted calls named positions 1, 2 and 2, yet the count is 2: repeating a position in a
  // later pass adds no member.
  EXPECT_EQ(group.memberCount, 2);
  EXPECT_EQ(group.coefficients[1][2], 0.25);
  EXPECT_EQ(group.location.lastColumn, 2);
  // A bad matrix in a later pass is refused again.
  u.registrationPass();
  args[0].array->at(0, 1).setNumber(2);
  EXPECT_EQ(errorOf(call(QorCorrMatrix, args)), errorvalue::num);
  EXPECT_EQ(u.context.errorCode, kErrorInvalidCorrelation);
  args[0].array->at(0, 1).setNumber(0.25);

  args[1].setNumber(3);
  EXPECT_EQ(errorOf(call(QorCorrMatrix, args)), errorvalue::num);
  std::vector<Value>& single = u.arguments(2);
  // A 1 x 1 matrix is refused with the correlation error code, a plain number without any code.
  // QorCopulaGauss differs here, as it accepts a plain number.
  matrix(single[0], 1, {1}, true);
  single[1].setNumber(1);
  EXPECT_EQ(errorOf(call(QorCorrMatrix, single)), errorvalue::num);
  EXPECT_EQ(u.context.errorCode, kErrorInvalidCorrelation);
  single[0].setNumber(0.5);
  EXPECT_EQ(errorOf(call(QorCorrMatrix, single)), errorvalue::num);
  EXPECT_EQ(u.context.errorCode, kNoError);
  EXPECT_EQ(u.registry().correlationById(2), nullptr);
}

TEST_F(CorrelationRegistrationTest, NamedDependencies) {
  std::vector<Value>& args = u.arguments(2);
  args[0].setString(L"g");
  args[1].setNumber(1);
  const Value& perfect = call(QorCorrDepen, args);
  ASSERT_EQ(perfect.kind, kind::array);
  EXPECT_EQ(perfect.array->at(0, 0).number, 1353);
  EXPECT_EQ(perfect.array->at(0, 1).text, L"g");
  EXPECT_EQ(perfect.array->at(0, 2).number, kNearOne);
  // The coefficient argument has no location yet, so the cell number in the result is NaN.
  EXPECT_TRUE(std::isnan(perfect.array->at(0, 3).number));

  args[1].location = std::make_unique<CellLocation>();
  args[1].location->set(3, 7, 2, 7, 2, 0);  // B7 of sheet 3
  args[1].setNumber(-0.4);
  const Value& located = call(QorCorrDepen, args);
  EXPECT_EQ(located.array->at(0, 2).number, -0.4);
  // For row 7, column 2 the cell number is 6 * 16384 + 2 = 98306: six full rows of 16384 columns,
  // then the column. The sheet follows as a separate element.
  EXPECT_EQ(located.array->at(0, 3).number, 98306);
  EXPECT_EQ(located.array->at(0, 4).number, 3);

  for (const double bad : {1.2, -1.01, std::nan("")}) {
    args[1].setNumber(bad);
    EXPECT_EQ(errorOf(call(QorCorrDepen, args)), errorvalue::num) << bad;
    EXPECT_EQ(u.context.errorCode, kErrorInvalidCorrelation);
  }
  args[1].setString(L"x");
  EXPECT_EQ(errorOf(call(QorCorrDepen, args)), errorvalue::num);
  // The coefficient is still the text from the step before, so both arguments are bad; the #VALUE!
  // shows that the name's refusal wins over the coefficient's #NUM!.
  args[0].setNumber(1);
  EXPECT_EQ(errorOf(call(QorCorrDepen, args)), errorvalue::value);

  std::vector<Value>& indep = u.arguments(1);
  indep[0].setString(L"g");
  EXPECT_EQ(call(QorCorrIndep, indep).array->at(0, 1).text, L"g");
  indep[0].setNumber(2);
  EXPECT_EQ(errorOf(call(QorCorrIndep, indep)), errorvalue::value);
}

TEST_F(CorrelationRegistrationTest, DependentArgumentsAreRefusedWhenCellsAreRecorded) {
  u.context.recordVariableCells = true;
  std::vector<Value>& args = u.arguments(2);
  args[0].setString(L"g");
  ASSERT_TRUE(args[1].setKind(kind::degreeMap));
  EXPECT_EQ(errorOf(call(QorCorrDepen, args)), errorvalue::na);
  EXPECT_EQ(u.context.errorCode, kErrorCorrelationDependsOnVariable);
  std::vector<Value>& m = u.arguments(2);
  matrix(m[0], 2, {1, 0.5, 0.5, 1}, true);
  // One dependent element is enough to refuse the whole matrix, with the same #N/A and error code
  // as a dependent coefficient.
  ASSERT_TRUE(m[0].array->at(0, 1).setKind(kind::degreeMap));
  m[1].setNumber(1);
  EXPECT_EQ(errorOf(call(QorCorrMatrix, m)), errorvalue::na);
  EXPECT_EQ(u.context.errorCode, kErrorCorrelationDependsOnVariable);
}

TEST_F(CorrelationRegistrationTest, OutsideTheRegistrationPassEveryFunctionGivesZero) {
  u.context.registrationPass = false;
  std::vector<Value>& args = u.arguments(2);
  args[0].setString(L"clayton");
  args[1].setNumber(2);
  // These arguments suit only the first function, yet the others give 0 too: outside the pass no
  // argument refusal shows.
  for (RegisteringFn f : {QorCopula, QorCopulaGauss, QorCopulaStudent, QorCorrMatrix, QorCorrDepen,
                          QorCorrIndep, QorCorrectCorrmat}) {
    const Value& v = call(f, args);
    EXPECT_EQ(v.kind, kind::integer);
    EXPECT_EQ(v.number, 0);
  }
}

TEST_F(CorrelationRegistrationTest, CorrectCorrmatRepairsAndWeights) {
  // The second case has smallest eigenvalue 1 - 2 * 0.9 = -0.8. Raising the diagonal by 0.8 plus a
  // tiny margin gives m, and dividing by m brings the diagonal back to 1 and the coefficients to
  // about 0.5, which leaves the smallest eigenvalue just above zero.
  const double m = 1.8 + 1.4901161193848e-8;
  struct Case {
    std::vector<double> matrix;
    std::vector<double> weights;   // empty: none
    std::vector<double> expected;  // empty: #NUM!
  };
  // A valid matrix comes back unchanged, and a weight of 0.5 turns 0.5 into 0.25. Refused are an
  // asymmetric matrix, asymmetric weights, weights of another size and a matrix that is not
  // square.
  const Case cases[] = {
      {{1, 0.5, 0.5, 1}, {}, {1, 0.5, 0.5, 1}},
      {{1, 0.9, -0.9, 0.9, 1, 0.9, -0.9, 0.9, 1},
       {},
       {1, 0.9 / m, -0.9 / m, 0.9 / m, 1, 0.9 / m, -0.9 / m, 0.9 / m, 1}},
      {{1, 0.5, 0.4, 1}, {}, {}},
      {{1, 0.5, 0.5, 1}, {1, 1, 1, 1}, {1, 0.5, 0.5, 1}},
      {{1, 0.5, 0.5, 1}, {1, 0.5, 0.5, 1}, {1, 0.25, 0.25, 1}},
      {{1, 0.5, 0.5, 1}, {1, 1, 2, 1}, {}},
      {{1, 0.5, 0.5, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {}},
      {{1, 0.5, 0.5, 1, 0, 0}, {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<Value>& args = u.arguments(c.weights.empty() ? 1 : 2);
    // Square but the last case, of two rows.
    const auto side = static_cast<std::int32_t>(std::lround(std::sqrt(c.matrix.size())));
    matrix(args[0], side * side == static_cast<std::int32_t>(c.matrix.size()) ? side : 2, c.matrix,
           false);
    if (!c.weights.empty())
      matrix(args[1], static_cast<std::int32_t>(std::lround(std::sqrt(c.weights.size()))),
             c.weights, false);
    const Value& v = call(QorCorrectCorrmat, args);
    if (c.expected.empty()) {
      EXPECT_EQ(errorOf(v), errorvalue::num) << c.matrix[1];
      continue;
    }
    ASSERT_EQ(v.kind, kind::array) << c.matrix[1];
    ASSERT_EQ(v.array->rows * v.array->columns, static_cast<std::int32_t>(c.expected.size()));
    for (std::int32_t i = 0; i < v.array->rows; ++i)
      for (std::int32_t j = 0; j < v.array->columns; ++j)
        EXPECT_NEAR(v.array->at(i, j).number,
                    c.expected[static_cast<std::size_t>(i * v.array->columns + j)], 1e-15);
  }
}

}  // namespace
}  // namespace kelvo
