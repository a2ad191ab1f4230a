// Procedural statements of the preprocessor section, run end to end:
// aggregation and for loops, Loop(...), If/else, While(...), and their
// errors.
#include "kelvomod/engine/RunDriver.h"

#include "kelvomod/formula/CEvaluator.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelvo;
using kelvo::test::RecordingHost;

namespace {

// Runs a preprocessor section in a minimal data science model; a test then reads values from the
// driver's context and the first error from the host.
class StatementRunTest : public ::testing::Test {
 protected:
  // A data-science model with the data block and the preprocessor section.
  bool run(const std::wstring& data, const std::wstring& preProcessor) {
    text_ = L"{data: {" + data + L"},\n datasets: {d: {value: [[1]]}},\n preProcessor: {\n" +
            preProcessor + L"\n},\n actions: {a: {action: \"predict\"}}}";
    return driver.run(nullptr, text_.c_str());
  }
  ErrorCode reportedCode() const {
    return host.reports.empty() ? kNoError : host.reports.front().errorCode;
  }
  std::wstring reportedMessage() const {
    return host.reports.empty() ? L"" : host.reports.front().message;
  }
  std::wstring reportedLocation() const {
    return host.reports.empty() ? L"" : host.reports.front().location;
  }
  const Value& valueOf(const wchar_t* name) const {
    return driver.context->symbolTable->find(name)->value;
  }
  // Lists the elements row by row, for arrays of any width; a value that is no array gives an
  // empty list.
  std::vector<double> column(const wchar_t* name) const {
    std::vector<double> numbers;
    const Value& v = valueOf(name);
    if (v.kind != kind::array) return numbers;
    for (std::int32_t r = 0; r < v.array->rows; ++r)
      for (std::int32_t c = 0; c < v.array->columns; ++c)
        numbers.push_back(v.array->at(r, c).number);
    return numbers;
  }

  RecordingHost host;
  RunDriver driver{&host};

 private:
  std::wstring text_;
};

const wchar_t* const kSales = L"s: {dimensions: [4, 1], value: [4, -2, 6, 1]}";

TEST_F(StatementRunTest, AggregationsFoldOnePassPerIndexValue) {
  // A range may run downwards: 4..1 adds 1*4, 6*3, -2*2 and 4*1, which is 22. The average folds 1,
  // 2 and 6 to 3. With two indexes each pair gets one pass, here six with the sum 102. An index
  // with a single value, k = 3, makes one pass and gives s[3] = 6.
  const struct {
    const wchar_t* head;
    const wchar_t* formula;
    double expected;
  } cases[] = {
      {L"sum(i in 1..4)", L"=s[i]", 9},
      {L"SUM(i in 4..1)", L"=s[i]*i", 4 - 4 + 18 + 4},
      {L"ave(i in 1..3)", L"=IF(i=3, 6, i)", 3},
      {L"prod(i in 1..4)", L"=s[i]", -48},
      {L"min(i in 1..4)", L"=s[i]", -2},
      {L"max(i in 1..4)", L"=s[i]", 6},
      {L"max(i in 2..2)", L"=s[i]", -2},  // one position: one pass from -infinity
      {L"sum(i in 1..2, j in 1..3)", L"=i*10+j", 2 * (1 + 2 + 3) + 3 * (10 + 20)},
      {L"sum(k = 3)", L"=s[k]", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::wstring(c.head) + L" " + c.formula);
    RecordingHost caseHost;
    RunDriver caseDriver(&caseHost);
    // u reads t after the statement, so the test sees the finished fold as a later formula would.
    const std::wstring text = std::wstring(L"{data: {") + kSales +
                              L"}, datasets: {d: {value: [[1]]}},\n preProcessor: {\"" + c.head +
                              L"\": {t: {formula: \"" + c.formula +
                              L"\"}},\n u: {formula: \"=t+0\"}}}";
    ASSERT_TRUE(caseDriver.run(nullptr, text.c_str()))
        << (caseHost.reports.empty() ? L"" : caseHost.reports.front().message);
    EXPECT_EQ(caseDriver.context->symbolTable->find(L"u")->value.number, c.expected);
  }
}

TEST_F(StatementRunTest, ForLoopsFillTheirArrayElementByElement) {
  // twice and grid are declared with dimensions but no values; the loops supply each element. The
  // total reads them after both loops: 18 + 129 = 147.
  ASSERT_TRUE(
      run(std::wstring(kSales) + L",\n twice: {dimensions: [4, 1]},\n grid: {dimensions: [3, 2]}",
          L"\"for(i in 1..4)\": {\"twice[i]\": {formula: \"=s[i]*2\"}},\n"
          L"\"for(r in 1..3, c in 1..2)\": {\"grid[r, c]\": {formula: \"=r*10+c\"}},\n"
          L"total: {formula: \"=SUM(twice)+SUM(grid)\"}"))
      << reportedMessage();
  EXPECT_EQ(column(L"twice"), (std::vector<double>{8, -4, 12, 2}));
  EXPECT_EQ(column(L"grid"), (std::vector<double>{11, 12, 21, 22, 31, 32}));
  EXPECT_EQ(valueOf(L"total").number, 18 + 129);
}

TEST_F(StatementRunTest, LoopBodiesRunPerIndexWithNestedAggregationsAndConditions) {
  // The inner sum starts anew on each pass of i, giving 3, 7 and 11; a sum carried over would give
  // 3, 10 and 21. The statements of the body run in order, so rowsum and big see the t of their
  // own pass, and only 7 and 11 exceed 5.
  ASSERT_TRUE(
      run(L"m: {dimensions: [3, 2], value: [[1, 2], [3, 4], [5, 6]]},\n"
          L"rowsum: {dimensions: [3, 1], value: [0, 0, 0]},\n big: {dimensions: [3, 1], value: [0, "
          L"0, 0]}",
          L"\"loop(i in 1..3)\": {\n"
          L"  \"sum(j in 1..2)\": {t: {formula: \"=m[i,j]\"}},\n"
          L"  \"rowsum[i]\": {formula: \"=t\"},\n"
          L"  \"big[i]\": {if: \"t > 5\", then: \"=1\", else: \"=0-1\"}\n},\n"
          L"check: {formula: \"=SUM(rowsum)\"}"))
      << reportedMessage();
  EXPECT_EQ(column(L"rowsum"), (std::vector<double>{3, 7, 11}));
  EXPECT_EQ(column(L"big"), (std::vector<double>{-1, 1, 1}));
  EXPECT_EQ(valueOf(L"check").number, 21);
}

TEST_F(StatementRunTest, IfRunsItsThenOrElsePart) {
  for (const double x : {3.0, -3.0}) {
    SCOPED_TRACE(x);
    RecordingHost caseHost;
    RunDriver caseDriver(&caseHost);
    // The condition reads later, which is defined after the statement, so it has to be computed
    // first: x = 3 gives 6 and the then part, x = -3 gives -6 and the else part.
    const std::wstring text = L"{data: {x: {value: " + std::to_wstring(x) +
                              L"}}, datasets: {d: {value: [[1]]}},\n preProcessor: {\n"
                              L"\"if(later > 0)\": {sign: {formula: \"=1\"}},\n"
                              L"\"else\": {sign: {formula: \"=-1\"}},\n"
                              L"later: {formula: \"=x*2\"}}}";
    ASSERT_TRUE(caseDriver.run(nullptr, text.c_str()))
        << (caseHost.reports.empty() ? L"" : caseHost.reports.front().message);
    EXPECT_EQ(caseDriver.context->symbolTable->find(L"sign")->value.number, x > 0 ? 1 : -1);
  }
}

TEST_F(StatementRunTest, AFalseIfWithoutElseRunsNothing) {
  // Zero counts as false. With no else part, y keeps the 5 from the data block.
  ASSERT_TRUE(run(L"y: {value: 5}", L"\"if(0)\": {y: {formula: \"=7\"}}")) << reportedMessage();
  EXPECT_EQ(valueOf(L"y").number, 5);
}

TEST_F(StatementRunTest, WhileRepeatsWithTheValuesItsBodyLeaves) {
  // The body runs in order, so acc adds the n already raised: 1+2+3+4+5 = 15. Adding before the
  // step would give 10. The formula after the loop sees the final values, 150 + 5.
  ASSERT_TRUE(run(L"n: {value: 0}, acc: {value: 0}",
                  L"\"while(n < 5)\": {n: {formula: \"=n+1\"}, acc: {formula: \"=acc+n\"}},\n"
                  L"after: {formula: \"=acc*10+n\"}"))
      << reportedMessage();
  EXPECT_EQ(valueOf(L"n").number, 5);
  EXPECT_EQ(valueOf(L"acc").number, 15);
  EXPECT_EQ(valueOf(L"after").number, 155);
}

TEST_F(StatementRunTest, ConditionsThatAreNoNumbersRecordError187) {
  // A text and an array are both refused as conditions. The detail names the kind of statement and
  // not the variable.
  const struct {
    const wchar_t* statement;
    const wchar_t* detail;
  } cases[] = {
      {L"\"if(label)\": {y: {formula: \"=1\"}}", L"[If(...)]"},
      {L"\"while(label)\": {y: {formula: \"=1\"}}", L"[While(...)]"},
      {L"\"if(s)\": {y: {formula: \"=1\"}}", L"[If(...)]"},  // an array
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    RecordingHost caseHost;
    RunDriver caseDriver(&caseHost);
    const std::wstring text = std::wstring(L"{data: {label: {value: \"a\"}, ") + kSales +
                              L"}, datasets: {d: {value: [[1]]}},\n preProcessor: {\n" +
                              c.statement + L"}}";
    EXPECT_FALSE(caseDriver.run(nullptr, text.c_str()));
    ASSERT_FALSE(caseHost.reports.empty());
    EXPECT_EQ(caseHost.reports.front().errorCode, kErrorInvalidStatement);
    EXPECT_NE(caseHost.reports.front().message.find(c.detail), std::wstring::npos)
        << caseHost.reports.front().message;
    EXPECT_EQ(caseHost.reports.front().location, L"Line3");
  }
}

TEST_F(StatementRunTest, AWhileThatNeverEndsStopsAtItsPassLimit) {
  // Each pass raises n, so the condition holds forever and only the limit ends the loop. It is
  // reported with the same code as a condition that is no number.
  EXPECT_FALSE(run(L"n: {value: 0}", L"\"while(n >= 0)\": {n: {formula: \"=n+1\"}}"));
  EXPECT_EQ(reportedCode(), kErrorInvalidStatement);
  EXPECT_NE(reportedMessage().find(L"[While(...)]"), std::wstring::npos) << reportedMessage();
  // n starts at 0 and gains 1 per pass, so it counts the passes: exactly the limit were run.
  EXPECT_EQ(valueOf(L"n").number, CEvaluator::kMaxWhilePasses);
}

TEST_F(StatementRunTest, AFailingStatementStopsTheRunAtItsFirstError) {
  // s has four elements and the loop asks for a fifth. n keeps the sum of the passes done, 4-2+6+1
  // = 9, as nothing is rolled back, and the formula after the loop is not run.
  EXPECT_FALSE(
      run(std::wstring(kSales) + L", n: {value: 0}",
          L"\"loop(i in 1..5)\": {n: {formula: \"=n+s[i]\"}},\n after: {formula: \"=n\"}"));
  EXPECT_EQ(reportedCode(), kErrorIndexMisused);
  EXPECT_EQ(valueOf(L"n").number, 9);  // the four passes before s[5]
  EXPECT_EQ(valueOf(L"after").kind, kind::empty);
}

TEST_F(StatementRunTest, SymbolsOutsideStatementsStillMayNotReadThemselves) {
  // Within a loop body n may be computed from its own earlier value; a formula outside any
  // statement has no earlier value to read, so y reading y is a circle.
  EXPECT_FALSE(run(L"x: {value: 1}", L"y: {formula: \"=y+x\"}"));
  EXPECT_EQ(reportedCode(), kErrorCircularReference);
}

}  // namespace
