/*
 * Calls the exported metric and evaluator functions directly from C++ and checks the values they
 * return. The fixture records null-argument and exception reports, so a test reads both the return
 * value and the reports, and clears the reports before provoking the next failure.
 */
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/EvaluationExports.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Vexaro;

namespace {

DataFrame labelFrame(std::initializer_list<const wchar_t*> labels) {
  DataFrame frame;
  StringVector texts;
  for (const wchar_t* label : labels) texts.push_back(label);
  frame.append(texts);
  return frame;
}

}  // namespace

class EvaluationExports : public RecordingCallbacks {};

TEST_F(EvaluationExports, MeasuresForwardTheirArgumentsAndDefaults) {
  const DataFrame actual = labelFrame({L"a", L"b", L"b", L"b"});
  const DataFrame predicted = labelFrame({L"a", L"a", L"b", L"b"});
  // Three of the four rows agree, which gives 3 / 4 = 0.75. With a last argument of 0 the result
  // is the count, 3.0.
  EXPECT_EQ(CSharp_Vexaro_Metrics_accuracy__SWIG_1(&actual, &predicted), 0.75);
  EXPECT_EQ(CSharp_Vexaro_Metrics_accuracy__SWIG_0(&actual, &predicted, 1), 0.75);
  EXPECT_EQ(CSharp_Vexaro_Metrics_accuracy__SWIG_0(&actual, &predicted, 0), 3.0);
  const WString b(L"b");
  // For b, both predicted rows are right (precision 1) and 2 of 3 actual ones are found (recall
  // 2/3), so F1 = 2 * (2/3) / (5/3) = 0.8.
  EXPECT_DOUBLE_EQ(CSharp_Vexaro_Metrics_f1__SWIG_0(&actual, &predicted, &b), 0.8);
  const Vector y{1, 2, 3};
  const Vector f{1, 2, 5};
  // Only the last pair differs: (3 - 5)^2 = 4. SST is taken around the mean 2: 1 + 0 + 1 = 2.
  EXPECT_EQ(CSharp_Vexaro_Metrics_SSE__SWIG_1(&y, &f), 4.0);
  EXPECT_EQ(CSharp_Vexaro_Metrics_SST__SWIG_1(&y), 2.0);
  EXPECT_TRUE(reports().exceptions.empty());
}

TEST_F(EvaluationExports, ResultsAreNewObjectsOfTheCaller) {
  const DataFrame actual = labelFrame({L"a", L"b"});
  const DataFrame predicted = labelFrame({L"b", L"b"});
  std::unique_ptr<DataFrame> first(CSharp_Vexaro_Evaluator_confusion__SWIG_0(&actual, &predicted));
  std::unique_ptr<DataFrame> second(CSharp_Vexaro_Evaluator_confusion__SWIG_0(&actual, &predicted));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->getColNames(), second->getColNames());
  std::unique_ptr<IntVector> wrong(
      CSharp_Vexaro_Evaluator_misclassifications__SWIG_0(&actual, &predicted));
  // Rows count from 0, and only row 0 (a against b) disagrees.
  EXPECT_EQ(*wrong, (IntVector{0}));
}

TEST_F(EvaluationExports, NullAndFailureReports) {
  const DataFrame labels = labelFrame({L"a", L"b"});
  // Two arguments are null, yet one report is expected: the check stops at the first.
  EXPECT_EQ(CSharp_Vexaro_Evaluator_chart__SWIG_0(2, &labels, nullptr, nullptr), nullptr);
  ASSERT_EQ(reports().argumentNull.size(), 1u);
  EXPECT_EQ(reports().argumentNull[0], "Vexaro::Vector const & type is null");
  forgetReports();
  EXPECT_EQ(CSharp_Vexaro_Metrics_rocAUC__SWIG_0(&labels, nullptr, nullptr), 0.0);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::Vector const & type is null"});
  forgetReports();
  const Vector scores{0.2, 0.9};
  // No row carries c, so the call passes the null checks and fails during the computation, which
  // gives an exception report.
  const WString absent(L"c");
  EXPECT_EQ(CSharp_Vexaro_Metrics_rocAUC__SWIG_0(&labels, &scores, &absent), 0.0);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  forgetReports();
  const Vector one{1};
  EXPECT_EQ(CSharp_Vexaro_Evaluator_residuals__SWIG_5(&scores, &one), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  EXPECT_TRUE(reports().argumentNull.empty());
}
