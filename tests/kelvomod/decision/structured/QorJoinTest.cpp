/*
 * Checks the join function through whole formulas and its clause parser directly. The case tables
 * pair a formula with the expected array text and error code, and one helper compiles, evaluates
 * and compares them. The last test bypasses formulas, because column positions, operator codes and
 * the exact length limit do not show in a formula's result.
 */
#include "kelvomod/decision/structured/JoinParser.h"
#include "kelvomod/decision/structured/TableQueryFunctions.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "support/ResultText.h"

#include <gtest/gtest.h>

#include <string>

using namespace kelvo;

namespace {

struct JoinCase {
  std::wstring formula;
  const wchar_t* expected;
  ErrorCode error;
};

// In the right table id 2 occurs twice, around id 1, so the results show both the handling of
// duplicates and the order of the pairs.
const std::wstring kLeft = L"{\"id\",\"a\";1,\"x\";2,\"y\"}";
const std::wstring kRight = L"{\"id\",\"b\";2,\"p\";1,\"q\";2,\"r\"}";

// The clause lands inside a quoted formula string, so a double quote in it must be written twice.
// Further arguments in more must bring their own leading comma.
std::wstring joinOf(const std::wstring& clause, const std::wstring& more = L"") {
  return L"=QORJOIN(" + kLeft + L"," + kRight + L",\"" + clause + L"\"" + more + L")";
}

void expectJoinCases(const std::vector<JoinCase>& cases) {
  for (const JoinCase& c : cases) {
    FormulaEvaluation f(c.formula);
    // A failed assertion leaves only this helper, so the remaining cases of the table are skipped.
    // The formula is printed with each failure, since the loop gives no other hint which case it
    // was.
    ASSERT_TRUE(f.compiled()) << test::narrowText(c.formula);
    EXPECT_EQ(test::resultText(f.value()), c.expected) << test::narrowText(c.formula);
    EXPECT_EQ(f.error(), c.error) << test::narrowText(c.formula);
  }
}

}  // namespace

TEST(QorJoin, PairsMatchInLeftThenRightRowOrderAndModesChooseColumns) {
  // For id = id, left row 1 meets only q, while left row 2 meets p and then r, giving three rows.
  // Mode 1 keeps the left columns, mode 2 the right ones, and 1.9 is cut to 1. Left rows without a
  // partner are dropped; if nothing matches, the header row still comes back.
  expectJoinCases({
      {joinOf(L"id = id"),
       L"{\"id\",\"a\",\"id\",\"b\";1,\"x\",1,\"q\";2,\"y\",2,\"p\";2,\"y\",2,\"r\"}", kNoError},
      {joinOf(L"id = id", L",1"), L"{\"id\",\"a\";1,\"x\";2,\"y\";2,\"y\"}", kNoError},
      {joinOf(L"id = id", L",2"), L"{\"id\",\"b\";1,\"q\";2,\"p\";2,\"r\"}", kNoError},
      {joinOf(L"id = id", L",1.9"), L"{\"id\",\"a\";1,\"x\";2,\"y\";2,\"y\"}", kNoError},
      // Names fold A-Z and may be quoted; several conditions must all hold.
      {joinOf(L"'ID'=\"\"Id\"\""),
       L"{\"id\",\"a\",\"id\",\"b\";1,\"x\",1,\"q\";2,\"y\",2,\"p\";2,\"y\",2,\"r\"}", kNoError},
      {joinOf(L"id < id", L",2"), L"{\"id\",\"b\";2,\"p\";2,\"r\"}", kNoError},
      {joinOf(L"id >= id, a > b", L",2"), L"{\"id\",\"b\";1,\"q\";2,\"p\";1,\"q\";2,\"r\"}",
       kNoError},
      {joinOf(L"id<=id", L",2"), L"{\"id\",\"b\";2,\"p\";1,\"q\";2,\"r\";2,\"p\";2,\"r\"}",
       kNoError},
      {L"=QORJOIN({\"id\",\"a\";1,\"x\"},{\"id\",\"b\";2,\"p\"},\"id = id\")",
       L"{\"id\",\"a\",\"id\",\"b\"}", kNoError},
  });
}

TEST(QorJoin, BadArgumentsHeadersAndClausesAreRefused) {
  // The error value tells the causes apart: a bad clause gives #N/A, a mode number out of range
  // #NUM!, and an argument of the wrong type #VALUE!. A header that is not text gives #N/A too,
  // but with the argument error. In the last case even #N/A against #N/A is no match, so only the
  // pair 1, 1 remains.
  expectJoinCases({
      {joinOf(L"id <> id"), L"#N/A", kErrorJoinClause},
      {joinOf(L"id = nosuch"), L"#N/A", kErrorJoinClause},
      {joinOf(L"id = id,"), L"#N/A", kErrorJoinClause},
      {joinOf(L"id = id x"), L"#N/A", kErrorJoinClause},
      {joinOf(L"id == id"), L"#N/A", kErrorJoinClause},
      {joinOf(L""), L"#N/A", kErrorJoinClause},
      {joinOf(L"'id = id"), L"#N/A", kErrorJoinClause},
      {joinOf(L"id = id", L",3"), L"#NUM!", kErrorJoinArguments},
      {joinOf(L"id = id", L",-1"), L"#NUM!", kErrorJoinArguments},
      {joinOf(L"id = id", L",\"1\""), L"#VALUE!", kErrorJoinArguments},
      {L"=QORJOIN(1," + kRight + L",\"id = id\")", L"#VALUE!", kErrorJoinArguments},
      {L"=QORJOIN(" + kLeft + L"," + kRight + L",1)", L"#VALUE!", kErrorJoinArguments},
      {L"=QORJOIN({\"id\",2;1,2}," + kRight + L",\"id = id\")", L"#N/A", kErrorJoinArguments},
      // An error cell satisfies no comparison.
      {L"=QORJOIN({\"id\";#N/A;1},{\"id\";1;#N/A},\"id = id\")", L"{\"id\",\"id\";1,1}", kNoError},
  });
}

TEST(QorJoin, TheClauseLengthIsBoundedAndColumnsAreFoundByName) {
  JoinParser parser({L"k", L"Name"}, {L"x", L"NAME", L"name"});
  // The escape before k is a tab, so the second condition reads k<x. Blanks around names,
  // operators and the comma are skipped.
  ASSERT_TRUE(parser.parse(L"  name >= 'name' ,\tk<x  "));
  ASSERT_EQ(parser.conditions().size(), 2u);
  EXPECT_EQ(parser.conditions()[0].leftColumn, 1);
  EXPECT_EQ(parser.conditions()[0].rightColumn, 1);  // the first match wins
  // Code 5 is what >= yields and code 2 is what < yields. Column positions count from 0.
  EXPECT_EQ(parser.conditions()[0].op, 5);
  EXPECT_EQ(parser.conditions()[1].op, 2);

  // Trailing blanks count towards the limit: padded to exactly the maximum the clause parses, and
  // one more blank makes it fail.
  std::wstring clause = L"k = x";
  clause += std::wstring(JoinParser::kMaxClauseLength - clause.size(), L' ');
  EXPECT_TRUE(parser.parse(clause));
  EXPECT_FALSE(parser.parse(clause + L" "));
}
