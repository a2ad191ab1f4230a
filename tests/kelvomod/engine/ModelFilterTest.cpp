// Filters in model formulas: a bracket condition after a table name becomes
// a filter expression that the evaluator's selection runs once per element.
#include "kelvomod/decision/tables/FilterExpression.h"
#include "kelvomod/decision/DecisionRunObjects.h"
#include "kelvomod/engine/RunDriver.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/CodeListing.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelvo;

namespace {

// Each test gets its own host and driver, since GoogleTest builds a new fixture per test. The
// tests read results from driver.context after the run.
class ModelFilterTest : public ::testing::Test {
 protected:
  // A model whose data holds values = [1, 2, 3, 4] and limit = 2, with the
  // preprocessor formulas given.
  bool runFormulas(const std::wstring& formulas) {
    // Held in a member because the driver gets only a pointer to these characters; they stay in
    // place until the next assignment.
    text_ =
        L"{data: {values: {value: [1, 2, 3, 4]}, limit: {value: 2}},\n"
        L" datasets: {d: {value: [[1]]}},\n preProcessor: {" +
        formulas + L"},\n actions: {a: {action: \"predict\"}}}";
    return driver.run(nullptr, text_.c_str());
  }
  // The name must be in the symbol table: find gives null for an unknown one, and it is
  // dereferenced here.
  Symbol& symbolOf(const wchar_t* name) const { return *driver.context->symbolTable->find(name); }
  ErrorCode firstError() const {
    return host.reports.empty() ? kNoError : host.reports.front().errorCode;
  }
  static std::vector<double> elementsOf(const Value& v) {
    std::vector<double> all;
    // Checks the kind before touching v.array, so a value that is no array gives an empty list.
    // Elements come row by row.
    for (std::int32_t r = 0; v.kind == kind::array && r < v.array->rows; ++r)
      for (std::int32_t c = 0; c < v.array->columns; ++c) all.push_back(v.array->at(r, c).number);
    return all;
  }

  test::RecordingHost host;
  RunDriver driver{&host};

 private:
  std::wstring text_;
};

TEST_F(ModelFilterTest, AConditionOnItemSelectsTheElementsItAccepts) {
  ASSERT_TRUE(
      runFormulas(L"picked: {formula: \"=SUM(values[item > 2])\"},"
                  L"kept: {formula: \"=values[item >= limit]\"}"));
  // The condition keeps 3 and 4, so the sum is 7.
  EXPECT_EQ(symbolOf(L"picked").value.number, 7);
  EXPECT_EQ(elementsOf(symbolOf(L"kept").value), (std::vector<double>{2, 3, 4}));
  const auto& filters = decisionObjects(*driver.context).filterExpressions;
  ASSERT_EQ(filters.size(), 2u);
  // A filter is named by its table, an opening bracket and a number that counts up from 1 over the
  // model.
  EXPECT_EQ(filters[0]->name, L"values[1");
  EXPECT_EQ(filters[1]->name, L"values[2");
  EXPECT_EQ(filters[1]->languageName, L"Excel");
  EXPECT_EQ(filters[1]->code.text(), L"item >= limit");
}

TEST_F(ModelFilterTest, TheFilterCompilesToItsHandleAndASelection) {
  ASSERT_TRUE(runFormulas(L"kept: {formula: \"=values[item > 2]\"}"));
  // The number 1 is itself a symbol, found under its text. The instruction carries that symbol's
  // id, not the number.
  const std::int32_t handle = driver.context->symbolTable->find(L"1")->id;
  const test::Code code = test::read(*symbolOf(L"kept").definition->code);
  ASSERT_GE(code.size(), 2u);
  EXPECT_EQ(code[0], (test::Ins{OpNumber, handle}));
  EXPECT_EQ(code[1], (test::Ins{OpSelect, symbolOf(L"values").id}));
}

TEST_F(ModelFilterTest, IndexesAndKnownNamesStayIndexes) {
  // limit is a name the model defines and holds 2, so both brackets pick the second element and no
  // filter is made.
  ASSERT_TRUE(runFormulas(L"second: {formula: \"=values[2]\"}, at: {formula: \"=values[limit]\"}"));
  EXPECT_EQ(symbolOf(L"second").value.number, 2);
  EXPECT_EQ(symbolOf(L"at").value.number, 2);
  EXPECT_TRUE(decisionObjects(*driver.context).filterExpressions.empty());
}

TEST_F(ModelFilterTest, ASelectionThatKeepsNothingIsEmpty) {
  ASSERT_TRUE(
      runFormulas(L"nothing: {formula: \"=values[item > 10]\"},"
                  L"total: {formula: \"=SUM(values[item > 10])\"}"));
  // SUM over an empty selection is 0, and the empty selection itself reports no error.
  EXPECT_EQ(symbolOf(L"total").value.number, 0);
  EXPECT_EQ(firstError(), kNoError);
}

TEST_F(ModelFilterTest, AConditionThatIsNoBooleanIsMisuse) {
  // item*2 gives a number, which is not taken as true or false. The error detail holds the
  // condition without its brackets.
  EXPECT_FALSE(runFormulas(L"picked: {formula: \"=SUM(values[item*2])\"}"));
  EXPECT_EQ(firstError(), kErrorFilterMisused);
  EXPECT_EQ(driver.context->errorDetail->detail, L"item*2");
}

}  // namespace
