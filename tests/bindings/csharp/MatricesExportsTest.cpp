/*
 * Checks the exported matrix functions: how integer arguments are converted, which defaults the
 * shorter overloads use, who owns a result, and how nulls and failures are reported. Most tests
 * build a matrix with matrixOf(), call exports on the raw pointer and compare with the C++ object
 * or with known numbers. Some results are borrowed from the object asked and die with it, others
 * belong to the caller and go back through a delete export or unique_ptr. The two table-driven
 * tests end by checking that the failed calls left the matrix unchanged.
 */
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/FrameMatricesExports.h"
#include "bindings/csharp/generated/MatricesExports.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Vexaro;

namespace {

struct MatrixDeleter {
  void operator()(Matrix* m) const { CSharp_delete_Vexaro_Matrix(m); }
};
using OwnedMatrix = std::unique_ptr<Matrix, MatrixDeleter>;

// A column-major matrix of the given elements, column after column.
OwnedMatrix matrixOf(int rows, int cols, std::vector<double> values) {
  // The count must equal rows * cols, otherwise the export fails and the handle is empty. The
  // vector is gone on return, so the matrix must have its own elements.
  const Vector elements(std::move(values));
  return OwnedMatrix(CSharp_new_Vexaro_Matrix__SWIG_6(rows, cols, &elements));
}

}  // namespace

class MatricesExports : public RecordingCallbacks {};

TEST_F(MatricesExports, OrderArgumentsReachTheMemberAsZeroOrOne) {
  // Any nonzero order must count as 1, so the order 2 has to give the same matrix as 1.
  const OwnedMatrix two(CSharp_new_Vexaro_Matrix__SWIG_1(2));
  const OwnedMatrix one(CSharp_new_Vexaro_Matrix__SWIG_1(1));
  EXPECT_EQ(CSharp_Vexaro_Matrix_getMatrixOrder(two.get()), 1);
  EXPECT_EQ(CSharp_Vexaro_Matrix_getMatrixOrder(one.get()), 1);
  // The low byte of 0x100 is zero. Cutting the int down to a byte would turn the order into 0,
  // whereas a comparison with zero gives 1.
  EXPECT_EQ(CSharp_Vexaro_Matrix_getMatrixOrder(
                CSharp_Vexaro_Matrix_resize__SWIG_2(two.get(), 2, 3, 1.5, 0x100)),
            1);
  EXPECT_EQ(CSharp_Vexaro_Matrix_getMatrixOrder(
                CSharp_Vexaro_Matrix_resize__SWIG_2(one.get(), 2, 3, 1.5, 1)),
            1);
  // Both now hold 2 x 3 elements of 1.5, so equal contents and order are expected.
  EXPECT_EQ(CSharp_Vexaro_Matrix_equalTo__SWIG_0(two.get(), one.get()), 1u);
  const Vector six{1, 2, 3, 4, 5, 6};
  CSharp_Vexaro_Matrix_resize__SWIG_4(two.get(), 3, 2, &six, 7);
  CSharp_Vexaro_Matrix_resize__SWIG_4(one.get(), 3, 2, &six, 1);
  EXPECT_EQ(CSharp_Vexaro_Matrix_getMatrixOrder(two.get()), 1);
  // Order 1 stores column after column. In a 3 x 2 matrix the element (0, 1) is the fourth value,
  // 4; row after row it would be 2.
  EXPECT_EQ(CSharp_Vexaro_Matrix_element(two.get(), 0, 1), 4.0);
  EXPECT_EQ(CSharp_Vexaro_Matrix_equalTo__SWIG_0(two.get(), one.get()), 1u);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(MatricesExports, ShorterOverloadsPassTheDeclaredDefaults) {
  const OwnedMatrix m = matrixOf(2, 2, {4, 2, 2, 3});
  // A negative element separates the two sums: sum gives 4 + 2 - 2 + 3 = 7, absSum gives 11.
  CSharp_Vexaro_Matrix_assign_element(m.get(), 0, 1, -2.0);
  EXPECT_EQ(CSharp_Vexaro_Matrix_sum__SWIG_1(m.get()),
            CSharp_Vexaro_Matrix_sum__SWIG_0(m.get(), 0));
  EXPECT_EQ(CSharp_Vexaro_Matrix_absSum__SWIG_1(m.get()),
            CSharp_Vexaro_Matrix_absSum__SWIG_0(m.get(), 0));
  EXPECT_EQ(CSharp_Vexaro_Matrix_absSum__SWIG_1(m.get()), 11.0);
  // Stands for L = [2 0; 1 1.5], so the system is L * L' = [4 2; 2 3.25]. Reading the upper
  // triangle instead would give the diagonal matrix of 4 and 2.25, so a wrong default shows up in
  // the comparisons with an explicit 1.
  const OwnedMatrix factor = matrixOf(2, 2, {2, 1, 0, 1.5});  // lower triangle
  const OwnedMatrix byDefault(
      CSharp_Vexaro_Matrix_inversePositiveDefiniteFromCholesky__SWIG_1(factor.get()));
  const OwnedMatrix lower(
      CSharp_Vexaro_Matrix_inversePositiveDefiniteFromCholesky__SWIG_0(factor.get(), 1));
  ASSERT_NE(byDefault, nullptr);
  EXPECT_EQ(CSharp_Vexaro_Matrix_equalTo__SWIG_0(byDefault.get(), lower.get()), 1u);
  const Vector b{1, 2};
  std::unique_ptr<Vector> x1(
      CSharp_Vexaro_Matrix_solvePositiveDefiniteSystemFromCholesky__SWIG_3(factor.get(), &b));
  std::unique_ptr<Vector> x0(
      CSharp_Vexaro_Matrix_solvePositiveDefiniteSystemFromCholesky__SWIG_2(factor.get(), &b, 1));
  ASSERT_NE(x1, nullptr);
  EXPECT_EQ(*x1, *x0);
  // The row object belongs to the caller. The export returns it as const, hence the cast when it
  // is given back for deletion.
  const MatrixRow* row = CSharp_Vexaro_Matrix_row(m.get(), 1, 0);
  EXPECT_EQ(CSharp_Vexaro_MatrixRow_absSum__SWIG_1(row),
            CSharp_Vexaro_MatrixRow_absSum__SWIG_0(row, 0));
  CSharp_delete_Vexaro_MatrixRow(const_cast<MatrixRow*>(row));
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(MatricesExports, ResultKindsOwnedAndBorrowed) {
  const OwnedMatrix m = matrixOf(4, 3, {1, 4, 7, 2, 2, 5, 8, 0, 3, 6, 10, 1});
  // A borrowed pointer: repeated calls return the matrix's own vector, and it must not be deleted.
  const Vector* own = CSharp_Vexaro_Matrix_getAsDoubleVector(m.get());
  EXPECT_EQ(own, CSharp_Vexaro_Matrix_getAsDoubleVector(m.get()));
  EXPECT_EQ(own, &m->getAsDoubleVector());
  // These are fresh copies, one per call, and the caller deletes them.
  std::unique_ptr<Vector> copy1(CSharp_Vexaro_Matrix_getAsNewDoubleVector(m.get()));
  std::unique_ptr<Vector> copy2(CSharp_Vexaro_Matrix_getAsNewDoubleVector(m.get()));
  EXPECT_NE(copy1.get(), copy2.get());
  EXPECT_NE(copy1.get(), own);
  EXPECT_EQ(*copy1, *own);
  // Singular values checked against NumPy; the decomposition is the caller's
  // and its results are borrowed from it.
  SVD* svd = CSharp_Vexaro_Matrix_svd(m.get());
  ASSERT_NE(svd, nullptr);
  ASSERT_EQ(CSharp_Vexaro_SVD_getNumSingularValues(svd), 3);
  // Borrowed from svd, so it must not be read after svd is deleted below.
  const Vector* values = CSharp_Vexaro_SVD_getSingularValues(svd);
  EXPECT_EQ(values, &svd->getSingularValues());
  // The squares add up to 309, the same as the squares of the twelve elements.
  const double expected[] = {17.488318893441512, 1.6812882949946584, 0.5761700707347801};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(values->items()[i], expected[i], 1e-12);
  // The copy is read after its source is deleted, which shows that it holds its own values.
  SVD* copy = CSharp_new_Vexaro_SVD__SWIG_0(svd);
  CSharp_delete_Vexaro_SVD(svd);
  EXPECT_NEAR(CSharp_Vexaro_SVD_getSingularValues(copy)->items()[0], expected[0], 1e-12);
  CSharp_delete_Vexaro_SVD(copy);
  // A member returning its own matrix returns the pointer it was given.
  EXPECT_EQ(CSharp_Vexaro_Matrix_transpose(m.get()), m.get());
  // The transposition happened in place: the 4 x 3 matrix now has 3 rows.
  EXPECT_EQ(CSharp_Vexaro_Matrix_getNumRows(m.get()), 3);
}

TEST_F(MatricesExports, EigenvaluesOfTheSpectralExportMatchNumPy) {
  // The matrix is symmetric, so the storage order does not matter here.
  const OwnedMatrix m = matrixOf(3, 3, {4, 1, 2, 1, 3, 0, 2, 0, 5});
  Spectral* spectral = CSharp_Vexaro_Matrix_spectral(m.get());
  ASSERT_NE(spectral, nullptr);
  const Vector* values = CSharp_Vexaro_Spectral_getEigenvalues(spectral);
  // In ascending order; they add up to the trace, 4 + 3 + 5 = 12.
  const double expected[] = {1.8548973087995775, 3.476023602918134, 6.669079088282287};
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(values->items()[i], expected[i], 1e-12);
  CSharp_delete_Vexaro_Spectral(spectral);
}

TEST_F(MatricesExports, NullArgumentsReportTheFirstNullType) {
  const OwnedMatrix m = matrixOf(2, 2, {4, 2, 2, 3});
  MatrixRow row = (*m)(0, Util::all);
  // Each case makes one call and tells whether its result was empty. Exports without a result just
  // return true, and for them the report is the whole test.
  const struct {
    const char* what;
    std::function<bool()> returnsEmpty;
    const char* text;
  } cases[] = {
      {"solveTriangularSystem",
       [&] {
         return CSharp_Vexaro_Matrix_solveTriangularSystem(m.get(), nullptr, 0, 1, 0, 1.0) ==
                nullptr;
       },
       "Vexaro::Matrix const & type is null"},
      {"set, both null",
       [&] {
         // Two arguments are null and of different types, so the text shows that the first one is
         // reported.
         return CSharp_Vexaro_Matrix_set__SWIG_3(m.get(), nullptr, nullptr, m.get()) == nullptr;
       },
       "Vexaro::IntVector const & type is null"},
      {"swap",
       [&] {
         CSharp_Vexaro_Matrix_swap(m.get(), nullptr);
         return true;
       },
       "Vexaro::Matrix & type is null"},
      {"constructor from a vector",
       [&] { return CSharp_new_Vexaro_Matrix__SWIG_6(1, 2, nullptr) == nullptr; },
       "Vexaro::Vector const & type is null"},
      {"copy of a decomposition", [&] { return CSharp_new_Vexaro_QR__SWIG_0(nullptr) == nullptr; },
       "Vexaro::QR const & type is null"},
      {"row swap",
       [&] {
         CSharp_Vexaro_MatrixRow_swap(&row, nullptr);
         return true;
       },
       "Vexaro::MatrixRow & type is null"},
      {"multiply by a vector",
       [&] { return CSharp_Vexaro_Matrix_multiply__SWIG_1(m.get(), nullptr) == nullptr; },
       "Vexaro::Vector const & type is null"},
  };
  for (const auto& c : cases) {
    // Clearing first lets each case be checked for exactly one report of its own.
    forgetReports();
    EXPECT_TRUE(c.returnsEmpty()) << c.what;
    ASSERT_EQ(reports().argumentNull.size(), 1u) << c.what;
    EXPECT_EQ(reports().argumentNull[0], c.text) << c.what;
    EXPECT_TRUE(reports().exceptions.empty()) << c.what;
  }
  // The calls that would have changed the matrix, set and swap, must have stopped before touching
  // it.
  EXPECT_EQ(m->getAsDoubleVector(), (Vector{4, 2, 2, 3}));
}

TEST_F(MatricesExports, FailuresBecomeExceptionReportsAndEmptyResults) {
  // Singular, since 1 * 4 - 2 * 2 = 0, so the inverse has to fail.
  const OwnedMatrix m = matrixOf(2, 2, {1, 2, 2, 4});
  // Three values neither fill a 2 x 2 matrix nor match its two columns in a product.
  const Vector three{1, 2, 3};
  // The empty result depends on the return type: 0.0, 0 or null. The size case asks for 70000 *
  // 70000 = 4.9 billion elements, more than the 2147483647 an int can hold, so the product has to
  // be checked before it is used.
  const struct {
    const char* what;
    std::function<bool()> returnsEmpty;
  } cases[] = {
      {"element outside", [&] { return CSharp_Vexaro_Matrix_element(m.get(), 2, 0) == 0.0; }},
      {"index outside", [&] { return CSharp_Vexaro_Matrix_index(m.get(), 0, -1) == 0; }},
      {"singular inverse", [&] { return CSharp_Vexaro_Matrix_inverse(m.get()) == nullptr; }},
      {"negative size", [&] { return CSharp_new_Vexaro_Matrix__SWIG_2(-1, 2) == nullptr; }},
      {"size beyond int",
       [&] { return CSharp_new_Vexaro_Matrix__SWIG_3(70000, 70000, 0.0) == nullptr; }},
      {"vector of another size",
       [&] { return CSharp_new_Vexaro_Matrix__SWIG_6(2, 2, &three) == nullptr; }},
      {"shapes that do not conform",
       [&] { return CSharp_Vexaro_Matrix_multiply__SWIG_1(m.get(), &three) == nullptr; }},
      {"group covariance outside",
       [&] {
         // The groups are 0 and 1, so group 2 is one past the last. The statistic itself is valid
         // and is deleted before returning; the result of the test is taken first.
         const IntVector groups{0, 1};
         GroupStatistic* stats = CSharp_Vexaro_Matrix_groupStatistic(m.get(), &groups, 0, 1);
         const bool empty = CSharp_Vexaro_GroupStatistic_getGroupCovariance(stats, 2) == nullptr;
         CSharp_delete_Vexaro_GroupStatistic(stats);
         return empty;
       }},
  };
  for (const auto& c : cases) {
    forgetReports();
    EXPECT_TRUE(c.returnsEmpty()) << c.what;
    EXPECT_EQ(reports().exceptions.size(), 1u) << c.what;
    EXPECT_TRUE(reports().argumentNull.empty()) << c.what;
  }
  EXPECT_EQ(m->getAsDoubleVector(), (Vector{1, 2, 2, 4}));
}

TEST_F(MatricesExports, FramesAndLinesAreMatrixExportablesAtTheirOwnAddress) {
  const OwnedMatrix m = matrixOf(2, 2, {1, 2, 3, 4});
  DataFrame* frame = CSharp_new_Vexaro_DataFrame__SWIG_4(m.get());
  ASSERT_NE(frame, nullptr);
  // Inserting the same matrix at position 0 puts its two columns in front of the two already
  // there.
  EXPECT_EQ(CSharp_Vexaro_DataFrame_insert__SWIG_5(frame, 0, m.get()), frame);
  // The interface is the frame's first base: the proxy passes the frame's
  // own pointer.
  auto* exportable = reinterpret_cast<MatrixExportable*>(frame);
  // Compares the converted pointer with the unconverted address. If the base sat at an offset, the
  // calls below would work on a wrong address, so the test must stop here.
  ASSERT_EQ(static_cast<MatrixExportable*>(frame), exportable);
  const OwnedMatrix back(CSharp_Vexaro_MatrixExportable_toMatrix(exportable));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(CSharp_Vexaro_Matrix_getNumCols(back.get()), 4);
  std::unique_ptr<Vector> values(CSharp_Vexaro_MatrixExportable_toDoubleVector(exportable));
  // Both pairs of columns are equal, so the values repeat after the first four.
  EXPECT_EQ(*values, (Vector{1, 2, 3, 4, 1, 2, 3, 4}));
  // Through the list interface, a virtual base, the proxy holds its own pointer.
  DoubleVectorExportable* list = exportable;
  // The conversion to the virtual base may adjust the address, so this export must get the
  // converted pointer, not the frame's.
  std::unique_ptr<Vector> again(CSharp_Vexaro_DoubleVectorExportable_toDoubleVector(list));
  EXPECT_EQ(*again, *values);
  // Deletes the whole frame through its interface; frame, exportable and list must not be used
  // afterwards.
  CSharp_delete_Vexaro_MatrixExportable(exportable);
  MatrixColumn* column = CSharp_Vexaro_Matrix_column(m.get(), 0, 1);
  ASSERT_EQ(static_cast<MatrixExportable*>(column), reinterpret_cast<MatrixExportable*>(column));
  std::unique_ptr<WString> text(
      CSharp_Vexaro_MatrixExportable_toString(reinterpret_cast<MatrixExportable*>(column)));
  // Column 1 of the column-major matrix holds the third and fourth elements.
  EXPECT_EQ(*text, L"[3, 4]");
  CSharp_delete_Vexaro_MatrixColumn(column);
  EXPECT_EQ(CSharp_new_Vexaro_DataFrame__SWIG_4(nullptr), nullptr);
  // Reports were not cleared in this test, so a list of exactly one entry also shows that the
  // earlier calls reported no null argument.
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::Matrix const & type is null"});
  EXPECT_TRUE(reports().exceptions.empty());
}
