/*
 * Checks the code that FEEL text compiles to, and what that code gives when run. The fixture puts
 * a symbol table and a FEEL runtime into one context; compile() turns text into an expression,
 * instructions() decodes its bytes, and run() evaluates it in the same scope. Constants and loop
 * settings are symbols that an instruction refers to by id, so the tests follow an operand through
 * symbolOf(). A refused text gives no expression and leaves its error code and detail in the
 * context.
 */
#include "support/FeelCompiler.h"
#include "kelvomod/decision/DecisionRunObjects.h"

#include "kelvomod/decision/feel/FeelOpcode.h"
#include "kelvomod/decision/feel/FeelOperator.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/decision/tables/FilterExpression.h"
#include "kelvomod/formula/EvalStack.h"
#include "kelvomod/formula/TypeDef.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/ErrorDetail.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FeelEvaluation.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace kelvo;

namespace {

// One instruction of compiled FEEL code: the opcode and its 4-byte operand
// (a symbol id or a jump target), 0 when it has none.
struct FeelInstruction {
  std::int32_t op;
  std::int32_t operand = 0;
  bool operator==(const FeelInstruction&) const = default;
};

[[maybe_unused]] std::ostream& operator<<(std::ostream& out, const FeelInstruction& i) {
  return out << '{' << i.op << ", " << i.operand << '}';
}

class FeelCompilerTest : public ::testing::Test {
 protected:
  static SymbolTable& contextTable(Context& context) {
    context.symbolTable = std::make_unique<SymbolTable>(&context);
    return *context.symbolTable;
  }
  // The context's FEEL runtime, which filter expressions run on.
  static FeelRuntime& contextRuntime(Context& context) {
    decisionObjects(context).feelRuntime =
        std::make_unique<FeelRuntime>(&context, context.symbolTable.get());
    return *decisionObjects(context).feelRuntime;
  }
  std::optional<FeelExpression> compile(const std::wstring& text) {
    return test::FeelCompiler(runtime, scope).compile(text);
  }
  // Every instruction of the code, loop bodies included, in byte order.
  static std::vector<FeelInstruction> instructions(const FeelExpression& e) {
    std::vector<FeelInstruction> out;
    const std::uint8_t* bytes = e.code->begin();
    std::int32_t at = 0;
    // A zero opcode byte ends the walk, not feelcode::end, because a loop body has an end
    // instruction of its own and more code may follow it.
    while (at < e.code->capacity() && bytes[at] != 0) {
      FeelInstruction i{bytes[at++]};
      if (feelOpcodeHasSymbol(i.op) || feelOpcodeHasJump(i.op)) {
        // The operand is stored low byte first: the bytes 20, 0, 0, 0 give 20, and 1, 1, 0, 0 give
        // 257. An instruction with an operand therefore takes 5 bytes, and one without takes 1.
        for (int k = 0; k < 4; ++k) i.operand |= bytes[at + k] << (8 * k);
        at += 4;
      }
      out.push_back(i);
    }
    return out;
  }
  Symbol& symbolOf(std::int32_t id) { return *symbols().ids[static_cast<std::size_t>(id)]; }
  SymbolTable& symbols() { return table; }
  Value& run(const FeelExpression& e) {
    Value& result = values.make();
    result.assign(*runtime.run(e, scope));
    return result;
  }
  // Resets the error code and the detail text together; otherwise a case that records no detail
  // could be compared with the text of the case before it. The detail object must already exist.
  void clearErrors() {
    values.context.clearError(-1);
    values.context.errorDetail->detail.clear();
  }
  std::wstring errorDetail() const {
    return values.context.errorDetail ? values.context.errorDetail->detail : L"";
  }

  test::RuntimeValues values;
  // Members are initialised in the order they are declared: values makes the context, the table is
  // put into it, and the runtime is built on that table. Moving the runtime above the table would
  // hand it a table that is not there yet.
  SymbolTable& table = contextTable(values.context);
  FeelRuntime& runtime = contextRuntime(values.context);
  FunctionFrame* scope = nullptr;
};

TEST_F(FeelCompilerTest, ConstantsAreSymbolsAndOperatorsFollowTheirOperands) {
  const auto e = compile(L"1 + 2");
  ASSERT_TRUE(e);
  const auto code = instructions(*e);
  ASSERT_EQ(code.size(), 4u);
  EXPECT_EQ(code[0].op, feelcode::pushGlobal);
  EXPECT_EQ(code[1].op, feelcode::pushGlobal);
  EXPECT_EQ(code[2], (FeelInstruction{feelop::add}));
  EXPECT_EQ(code[3], (FeelInstruction{feelcode::end}));
  EXPECT_EQ(symbolOf(code[0].operand).value.number, 1);
  EXPECT_EQ(symbolOf(code[1].operand).value.number, 2);
  EXPECT_EQ(e->sourceText, L"1 + 2");

  // A string constant is the symbol named by its text; an empty list
  // literal has no rows.
  const auto text = compile(L"\"abc\"");
  ASSERT_TRUE(text);
  EXPECT_EQ(instructions(*text)[0].op, feelcode::pushString);
  EXPECT_EQ(symbolOf(instructions(*text)[0].operand).name, L"abc");
  const auto empty = compile(L"[]");
  ASSERT_TRUE(empty);
  ASSERT_EQ(instructions(*empty).size(), 2u);
  EXPECT_EQ(instructions(*empty)[0].op, feelcode::makeList);
  // makeList finds its row count in a symbol, so the operand is the id of a constant 0 and not the
  // count itself.
  EXPECT_EQ(symbolOf(instructions(*empty)[0].operand).value.number, 0);
}

TEST_F(FeelCompilerTest, BranchesJumpForwardAndLoopsKeepTheirBodyInline) {
  const auto branch = compile(L"if true then 1 else 2");
  ASSERT_TRUE(branch);
  // The four instructions before the else part take 5 bytes each: true at 0, the conditional jump
  // at 5, the 1 at 10 and the jump at 15. The else part is at 20 and the end at 25, and both jump
  // targets count from the start of the code.
  const auto b = instructions(*branch);
  ASSERT_EQ(b.size(), 6u);
  EXPECT_EQ(b[1].op, feelcode::jumpUnlessTrue);
  EXPECT_EQ(b[1].operand, 20);  // the else part: after 2 + 5 + 5 + 5 + 5 bytes
  EXPECT_EQ(b[3].op, feelcode::jump);
  EXPECT_EQ(b[3].operand, 25);  // past the else part, at the end instruction

  // The variable by reference, start and end, the loop (one index, body
  // offset in the high 16 bits), the body and its end, then the code's end.
  const auto loop = compile(L"for i in 1..2 return i");
  ASSERT_TRUE(loop);
  const auto l = instructions(*loop);
  ASSERT_EQ(l.size(), 7u);
  EXPECT_EQ(l[0].op, feelcode::pushSymbol);
  EXPECT_EQ(symbolOf(l[0].operand).name, L"i");
  EXPECT_EQ(l[3].op, feelcode::forLoop);
  // The variable, the start, the end and the loop take 5 bytes each, so the body begins at 20.
  // With one index in the low 16 bits the constant is 1 + 20 * 65536 = 1310721.
  EXPECT_EQ(symbolOf(l[3].operand).value.number, 1 + 20 * 65536.0);
  EXPECT_EQ(l[4], l[0]);
  EXPECT_EQ(l[5], (FeelInstruction{feelcode::end}));
  EXPECT_EQ(l[6], (FeelInstruction{feelcode::end}));

  // A list collection has a null end.
  const auto list = compile(L"some x in [1] satisfies x > 0");
  ASSERT_TRUE(list);
  const auto s = instructions(*list);
  // The end is at index 3 here, one place later than in the range loop, since the collection takes
  // two instructions: the push of 1 and makeList.
  EXPECT_EQ(symbolOf(s[3].operand).value.kind, kind::feelNull);
  EXPECT_EQ(s[4].op, feelcode::someLoop);
}

TEST_F(FeelCompilerTest, CallsNameBuiltinsAsTheStandardWritesThem) {
  struct Case {
    const wchar_t* text;
    double constant;  // id + count * 65536
  };
  for (const Case& c :
       {Case{L"string length(\"abc\")", 1622 + 65536.0},
        Case{L"date and time(\"2020-01-01\", \"10:00:00\")", 1602 + 2 * 65536.0},
        Case{L"years   and months duration(@\"2020-01-01\", @\"2021-01-01\")", 1607 + 2 * 65536.0},
        Case{L"today()", 1675}, Case{L"get value([1], \"a\")", 1682 + 2 * 65536.0},
        Case{L"met by([1..2], [2..3])", 1689 + 2 * 65536.0}}) {
    SCOPED_TRACE(c.text);
    const auto e = compile(c.text);
    ASSERT_TRUE(e);
    const auto code = instructions(*e);
    ASSERT_GE(code.size(), 2u);
    // The last instruction is end, so the call is the one before it. Its constant holds the
    // builtin's id in the low 16 bits and the argument count above them: 1602 with two arguments
    // is 1602 + 131072 = 132674, and today() with none is just 1675.
    EXPECT_EQ(code[code.size() - 2].op, feelcode::callBuiltin);
    EXPECT_EQ(symbolOf(code[code.size() - 2].operand).value.number, c.constant);
  }
  // A date and a time joined by 'and' are two calls, not one.
  const auto two = compile(L"date(\"2020-01-01\") and time(\"10:00:00\")");
  ASSERT_TRUE(two);
  EXPECT_EQ(instructions(*two)[4].op, feelop::logicalAnd);
}

// The type is stored in one spelling whatever the spacing of the source: a run of spaces between
// words becomes one, and spaces next to the angle brackets go. In the second case the first 'and'
// belongs to the type name, while the next one is the operator.
TEST_F(FeelCompilerTest, InstanceOfPushesTheTypeAsText) {
  for (const auto& [text, type] :
       {std::pair{L"1 instance of number", L"number"},
        {L"1 instance of years and months duration and true", L"years and months duration"},
        {L"[1] instance of list< number >", L"list<number>"},
        {L"[1..2] instance of range<date   and time>", L"range<date and time>"}}) {
    SCOPED_TRACE(text);
    const auto e = compile(text);
    ASSERT_TRUE(e);
    const auto code = instructions(*e);
    const auto typePush =
        std::find_if(code.begin(), code.end(),
                     [](const FeelInstruction& i) { return i.op == feelop::instanceOf; }) -
        1;
    EXPECT_EQ(typePush->op, feelcode::pushString);
    EXPECT_EQ(symbolOf(typePush->operand).name, type);
  }
}

// A loop variable is known only in the loop's body, not in the ranges that follow it: 'for i in
// 1..2, j in 1..i return j' fails on the i of the second range.
TEST_F(FeelCompilerTest, FaultsRecordTheirErrorAndEmitNothing) {
  struct Case {
    std::wstring text;
    ErrorCode error;
    std::wstring detail;
  };
  // For a syntax fault the detail is the source from the token, literal or type that could not be
  // used, as ') * 2' for '1 + ) * 2', and it is empty for '1 +', where nothing is left. For an
  // unknown name it is the name alone.
  const std::vector<Case> cases = {
      {L"1 +", kErrorInvalidExpression, L""},
      {L"(1 + 2", kErrorInvalidExpression, L""},
      {L"1 + ) * 2", kErrorInvalidExpression, L") * 2"},
      {L"1 2", kErrorInvalidExpression, L"2"},
      {L"if true then 1", kErrorInvalidExpression, L""},
      {L"foo(1)", kErrorUnknownName, L"foo"},
      {L"foo + 1", kErrorUnknownName, L"foo"},
      {L"sort([2, 1])", kErrorUnknownName, L"sort"},                 // no standard name
      {L"stringLength(\"a\")", kErrorUnknownName, L"stringLength"},  // the table's spelling
      {L"partial[-1]", kErrorUnknownName, L"partial"},               // outside a for body
      {L"for i in 1..2, j in 1..i return j", kErrorUnknownName, L"i"},
      {L"for i in 1..2 return i + j", kErrorUnknownName, L"j"},
      {L"[1, 2][x > 1]", kErrorUnknownName, L"x"},
      {L"\"abc", kErrorInvalidExpression, L"\"abc"},
      {L"1 /* open", kErrorInvalidExpression, L"/* open"},
      {L"\"a\\qb\"", kErrorInvalidExpression, L"\"a\\qb\""},
      {L"\"\\u12\"", kErrorInvalidExpression, L"\"\\u12\""},
      {L"\"\\uDC00\"", kErrorInvalidExpression, L"\"\\uDC00\""},  // a low half alone
      {L"\"\\uD800x\"", kErrorInvalidExpression, L"\"\\uD800x\""},
      {L"\"\\u0000\"", kErrorInvalidExpression, L"\"\\u0000\""},
      {std::wstring(L"1 + \0 2", 7), kErrorInvalidExpression, L""},  // the detail stops at NUL
      {std::wstring(L"\"a\0\"", 4), kErrorInvalidExpression, L"\"a"},
      {L"1e400 + 1", kErrorRealOutOfRange, L"1e400 + 1"},
      {L"1 ! 2", kErrorInvalidExpression, L"! 2"},
      {L"@1", kErrorInvalidExpression, L"1"},
      {L"not 1", kErrorInvalidExpression, L"1"},
      {L"1 instance of", kErrorInvalidExpression, L""},
      {L"1 instance of list<number", kErrorInvalidExpression, L"list<number"},
      {L"count([1])[1]", kErrorInvalidExpression, L"[1]"},  // brackets after a call
      {L"(1)[1]", kErrorInvalidExpression, L"[1]"},
      {L"[1..2", kErrorInvalidExpression, L""},
      {L"for in 1..2 return 1", kErrorInvalidExpression, L"in 1..2 return 1"},
      {L"if then", kErrorInvalidExpression, L"then"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    clearErrors();
    EXPECT_FALSE(compile(c.text));
    EXPECT_EQ(values.context.errorCode, c.error);
    EXPECT_EQ(errorDetail(), c.detail);
  }
}

TEST_F(FeelCompilerTest, LimitsOfCallsNestingAndTheStack) {
  const auto call = [](int count) {
    std::wstring text = L"sum(1";
    for (int i = 1; i < count; ++i) text += L",1";
    return text + L")";
  };
  EXPECT_TRUE(compile(call(kFeelMaxCallArguments)));
  EXPECT_FALSE(compile(call(kFeelMaxCallArguments + 1)));
  EXPECT_EQ(values.context.errorCode, kErrorWrongArgumentCount);
  EXPECT_EQ(errorDetail(), L"sum");

  // Puts depth openings before a 1 and as many closings after it, so a depth of 2 with parentheses
  // gives ((1)). The minus sign has no closing, which makes a plain run of signs.
  const auto nested = [](int depth, const std::wstring& open, const std::wstring& close) {
    std::wstring text;
    for (int i = 0; i < depth; ++i) text += open;
    text += L"1";
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };
  for (const auto& [open, close] : {std::pair{L"(", L")"},
                                    {L"[", L"]"},
                                    {L"-", L""},
                                    {L"if true then ", L" else 0"},
                                    {L"not(", L")"}}) {
    SCOPED_TRACE(open);
    clearErrors();
    EXPECT_TRUE(compile(nested(200, open, close)));
    EXPECT_FALSE(compile(nested(100000, open, close)));
    EXPECT_EQ(values.context.errorCode, kErrorExpressionTooLong);
  }

  // A list literal of more values than the stack holds is refused before
  // anything runs; one that fills the stack runs.
  const auto list = [](int count) {
    std::wstring text = L"[0";
    for (int i = 1; i < count; ++i) text += L",0";
    return text + L"]";
  };
  clearErrors();
  EXPECT_FALSE(compile(list(EvalStack::kCapacity + 1) + L"[1]"));
  EXPECT_EQ(values.context.errorCode, kErrorRuntimeStackOverflow);
  EXPECT_TRUE(runtime.stack.depth() == 0);
  clearErrors();
  const auto full = compile(list(EvalStack::kCapacity));
  ASSERT_TRUE(full);
  const Value& v = run(*full);
  ASSERT_EQ(v.kind, kind::array);
  EXPECT_EQ(v.array->rows, EvalStack::kCapacity);
}

TEST_F(FeelCompilerTest, LongTextsCompile) {
  // Each step adds two characters, so the length goes from 1 to 32767 in 16383 steps. The text
  // then has 16384 ones, which is the sum expected below.
  std::wstring text = L"1";
  while (text.size() < 32767) text += L"+1";
  ASSERT_EQ(text.size(), 32767u);
  const auto e = compile(text);
  ASSERT_TRUE(e);
  EXPECT_EQ(run(*e).number, 16384);
}

TEST_F(FeelCompilerTest, NamesResolveInTheScopeAndAmongDeclaredNames) {
  FunctionFrame frame(L"inputs", 0);
  frame.addMember(L"age", &values.context)->value.setNumber(30);
  frame.buildMemberArray();
  // run() passes this same field to the runtime, so the code is compiled and run against one
  // frame. The frame is a local and must stay alive until the last run.
  scope = &frame;
  Symbol* limit = symbols().findOrInsert(L"limit");
  limit->value.setContext(&values.context);
  limit->value.setNumber(4);

  test::FeelCompiler compiler(runtime, scope);
  // A symbol in the table is not enough for a name to be known: limit already holds 4, yet it is
  // refused until declare() names it. The member age needs no declaration, since it is found
  // through the scope.
  EXPECT_FALSE(compiler.compile(L"age + limit"));
  EXPECT_EQ(values.context.errorCode, kErrorUnknownName);
  EXPECT_EQ(errorDetail(), L"limit");
  clearErrors();
  compiler.declare(L"limit");
  const auto e = compiler.compile(L"age + limit");
  ASSERT_TRUE(e);
  EXPECT_EQ(run(*e).number, 34);
  // A loop variable hides a member of the same name inside its loop.
  const auto loop = compiler.compile(L"for age in 1..2 return age + limit");
  ASSERT_TRUE(loop);
  EXPECT_EQ(test::feelValueText(run(*loop)), L"{5;6}");
}

TEST_F(FeelCompilerTest, FiltersOfATableNameItsComponents) {
  TypeDef row(L"Row");
  row.components.push_back(std::make_unique<TypeDef>(L"Price"));
  row.components.push_back(std::make_unique<TypeDef>(L"Count"));
  Value& rows = symbols().findOrInsert(L"table")->value;
  rows.setContext(&values.context);
  rows.makeArray(3, 2);
  // The rows become (10, 0), (20, 1) and (30, 2). A count of at least 1 leaves the last two, and a
  // price under 30 leaves only (20, 1), shown with a comma between its columns.
  for (std::int32_t r = 0; r < 3; ++r) {
    rows.array->at(r, 0).setNumber(10 * (r + 1));
    rows.array->at(r, 1).setNumber(r);
  }
  rows.declaredType = &row;
  test::FeelCompiler compiler(runtime);
  compiler.declare(L"table");
  const auto e = compiler.compile(L"table[count >= 1 and price < 30]");
  ASSERT_TRUE(e);
  EXPECT_EQ(test::feelValueText(run(*e)), L"{20,1}");

  // Component names that differ only in case cannot be filter members.
  TypeDef clash(L"Clash");
  clash.components.push_back(std::make_unique<TypeDef>(L"Name"));
  clash.components.push_back(std::make_unique<TypeDef>(L"NAME"));
  rows.declaredType = &clash;
  EXPECT_FALSE(compiler.compile(L"table[name = 1]"));
  EXPECT_EQ(values.context.errorCode, kErrorFilterMisused);
  // The types row and clash are locals that die before the fixture's symbol table, so the value
  // must not keep pointing at them.
  rows.declaredType = nullptr;
}

TEST_F(FeelCompilerTest, ConditionsInBracketsBecomeFilterExpressions) {
  const auto e = compile(L"for t in [5, 6] return [4, 5, 6, 7][item = t]");
  ASSERT_TRUE(e);
  ASSERT_EQ(decisionObjects(values.context).filterExpressions.size(), 1u);
  const FilterExpression& filter = *decisionObjects(values.context).filterExpressions[0];
  EXPECT_EQ(filter.code.text(), L"item = t");
  EXPECT_EQ(filter.name, L"[4, 5, 6, 7][1");
  ASSERT_TRUE(filter.code.feel.code);
  // For t = 5 the filter keeps the 5 and for t = 6 the 6, so a filter can use a variable of the
  // enclosing loop as well as item.
  EXPECT_EQ(test::feelValueText(run(*e)), L"{5;6}");

  // Arithmetic content indexes, any other content filters.
  decisionObjects(values.context).filterExpressions.clear();
  ASSERT_TRUE(compile(L"[1, 2, 3][1 + 1]"));
  ASSERT_TRUE(compile(L"for i in 1..2 return [1, 2, 3][-i]"));
  EXPECT_TRUE(decisionObjects(values.context).filterExpressions.empty());
  ASSERT_TRUE(compile(L"[1, 2, 3][item > 1 and item < 3]"));
  ASSERT_TRUE(compile(L"[1, 2, 3][true]"));
  EXPECT_EQ(decisionObjects(values.context).filterExpressions.size(), 2u);
}

}  // namespace
