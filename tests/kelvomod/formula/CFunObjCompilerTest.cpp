// The formulas of model runs: LAMBDAs named by data entries, called by their
// name and recursively, and trimmed ranges, each compiled to its trim call.
#include "kelvomod/formula/CFunObjCompiler.h"

#include "kelvomod/engine/RunDriver.h"
#include "kelvomod/formula/CallDescriptor.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "support/CodeListing.h"
#include "support/RecordingHost.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kelvo {
namespace {

struct ModelFormulaCase {
  const wchar_t* data;
  const wchar_t* formula;       // the formula of y
  std::optional<double> value;  // y's value, when the run succeeds and it is checked
  ErrorCode error;              // the run's error, or kNoError
  const wchar_t* detail;        // of the error, or null
  BuiltinCode trimCall;         // the trim call y's code holds, or 0
};

const wchar_t kDown[] = L"down: {value: \"=LAMBDA(n, IF(n<=0, 7, down(n-1)))\"}";
const wchar_t kTally[] = L"tally: {value: \"=LAMBDA(n, IF(n<=0, 0, 1+tally(n-1)))\"}";
const wchar_t kPingPong[] =
    L"ping: {value: \"=LAMBDA(n, IF(n<=0, 0, pong(n-1)))\"}, "
    L"pong: {value: \"=LAMBDA(n, ping(n))\"}";
const wchar_t kCells[] = L"a1: {value: 3}, a2: {value: 4}";

// In names that no built-in function takes: fact would be FACT, count COUNT.
const ModelFormulaCase kCases[] = {
    {L"sq: {value: \"=LAMBDA(n, n*n)\"}", L"=sq(5)", 25, kNoError, nullptr, 0},
    {L"Sq: {value: \"=lambda(n, n*n)\"}", L"=SQ(2)+sq(3)", 13, kNoError, nullptr, 0},
    {L"factorial: {value: \"=LAMBDA(n, IF(n<=1, 1, n*factorial(n-1)))\"}", L"=factorial(5)", 120,
     kNoError, nullptr, 0},
    {L"sq: {value: \"=LAMBDA(n, n*n)\"}", L"=sq(1, 2)", {}, kErrorLambdaArgumentCount, nullptr, 0},
    {L"bad: {value: \"=LAMBDA()\"}", L"=Bad(1)", {}, kErrorInvalidLambda, L"Bad", 0},
    // A LAMBDA calling itself runs on call frames of its own, not on the
    // machine's stack: the operands its calls leave waiting fill the value
    // stack (error 27); at most 100,000 calls may be pending (error 98,
    // RecursiveLambdaTest, too slow under the sanitizers to repeat here).
    {kDown, L"=down(1000)", 7, kNoError, nullptr, 0},
    {kTally, L"=tally(500)", 500, kNoError, nullptr, 0},
    {kTally, L"=tally(5000)", {}, kErrorRuntimeStackOverflow, nullptr, 0},
    // LAMBDAs calling each other nest their runs, at most 200 deep; outside
    // a LAMBDA calling itself IF evaluates both branches, so these two call
    // each other until the limit.
    {kPingPong, L"=ping(3)", {}, kErrorRecursion, L"LAMBDA calls nested too deeply", 0},
    {kCells, L"=SUM(A1.:.A2)", {}, kNoError, nullptr, 845},
    {kCells, L"=SUM(A1.:A2)", {}, kNoError, nullptr, 846},
    {kCells, L"=SUM(A1:.A2)", {}, kNoError, nullptr, 847},
    {kCells, L"=SUM(A1:A2)", {}, kNoError, nullptr, 0},
};

// The code of the trim call among the calls of the code; 0 when none.
BuiltinCode trimCallOf(SymbolTable& symbols, CodeSegment& code) {
  for (const test::Ins& i : test::read(code)) {
    if (i.op != OpCall) continue;
    const std::optional<CallDescriptor> call =
        decodeCallDescriptor(symbols.ids[static_cast<std::size_t>(i.operand)]->value.number);
    if (call && call->code >= 845 && call->code <= 847) return call->code;
  }
  return 0;
}

TEST(CFunObjCompilerTest, NamedLambdasAndTrimmedRanges) {
  for (const ModelFormulaCase& c : kCases) {
    SCOPED_TRACE(std::wstring(c.data) + L" " + c.formula);
    test::RecordingHost host;
    RunDriver driver(&host);
    const std::wstring text =
        std::wstring(L"{data: {") + c.data +
        L"}, datasets: {d: {value: [[1]]}},\n preProcessor: {y: {formula: \"" + c.formula +
        L"\"}}}";
    const bool ran = driver.run(nullptr, text.c_str());
    if (c.error != kNoError) {
      EXPECT_FALSE(ran);
      ASSERT_FALSE(host.reports.empty());
      EXPECT_EQ(host.reports.front().errorCode, c.error) << host.reports.front().message;
      if (c.detail) {
        EXPECT_NE(host.reports.front().message.find(std::wstring(L"[") + c.detail + L"]"),
                  std::wstring::npos)
            << host.reports.front().message;
      }
      continue;
    }
    ASSERT_TRUE(ran) << (host.reports.empty() ? L"" : host.reports.front().message);
    SymbolTable& symbols = *driver.context->symbolTable;
    const Symbol* y = symbols.find(L"y");
    ASSERT_NE(y, nullptr);
    if (c.value) {
      EXPECT_EQ(y->value.number, *c.value);
    }
    ASSERT_TRUE(y->definition && y->definition->code);
    EXPECT_EQ(trimCallOf(symbols, *y->definition->code), c.trimCall);
  }
}

}  // namespace
}  // namespace kelvo
