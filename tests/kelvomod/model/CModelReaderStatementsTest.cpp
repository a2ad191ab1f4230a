/*
 * Reads models whose sections hold statement keys such as loops, if, else, while and compound, and
 * checks the tree of statements they build. A test hands its members to readPreProcessor or
 * readSection, which wrap them in a model text, make a reader for it and run readData. The
 * resulting statements lie in context.statements, outer before inner, and are linked by parent
 * pointers and body lists. Failing cases are judged by the error code, which differs between a
 * misplaced, a badly nested and a badly written statement.
 */
#include "ModelReaderFixture.h"

#include "kelvomod/model/dimensions/IndexSetRegistry.h"
#include "kelvomod/model/statements/CAssign.h"
#include "kelvomod/model/statements/CFormulaLoop.h"
#include "kelvomod/model/statements/CIfStatement.h"
#include "kelvomod/model/statements/CWhileStatement.h"
#include "kelvomod/runtime/CodeBlock.h"

#include <string>
#include <vector>

using namespace kelvo;
using kelvo::test::ModelReaderFixture;

namespace {

class StatementKeysTest : public ModelReaderFixture {
 protected:
  // Reads the text as the preprocessor section of a model (pass 2).
  bool readPreProcessor(const std::wstring& members) {
    return readSection(L"preProcessor", members);
  }
  bool readSection(const std::wstring& section, const std::wstring& members) {
    readerOf(L"{\n" + section + L": {\n" + members + L"\n}\n}");
    return reader->readData();
  }
  CFormulaLoop& loopAt(std::size_t i) {
    // The cast is not checked, so the caller must know that statement i is a loop; at() throws
    // only when the index is out of range.
    return static_cast<CFormulaLoop&>(*context.statements.at(i));
  }
};

TEST_F(StatementKeysTest, StatementsBelongInThePreprocessorSection) {
  EXPECT_FALSE(readSection(L"data", L"\"if(a > 0)\": {}"));
  EXPECT_EQ(context.errorCode, kErrorStatementInWrongSection);
  EXPECT_EQ(context.errorLine, 3);
  // Loops in the wrong section have a code of their own, while if and else share the general one.
  EXPECT_FALSE(readSection(L"data", L"\"sum(i in 1..2)\": {}"));
  EXPECT_EQ(context.errorCode, kErrorLoopInWrongSection);
  EXPECT_FALSE(readSection(L"datasets", L"\"else\": {}"));
  EXPECT_EQ(context.errorCode, kErrorStatementInWrongSection);
}

TEST(StatementHeadsTest, AHeadIsItsWordInAnyCaseThenAParenthesisOrASpace) {
  // Leading spaces are skipped and the word must match whole, so maxx(i) and mi(i) are no loops.
  // The word alone is not enough either: ave, if and while fail without a parenthesis or space. A
  // bare "for(" is refused as a loop, yet "if(" counts as an if.
  const struct {
    const wchar_t* key;
    bool loop, conditional, repeat;
  } cases[] = {
      {L"for(i in 1..2)", true, false, false},
      {L"  SUM (i in 1..2)", true, false, false},
      {L"Prod(i)", true, false, false},
      {L"loop x", true, false, false},
      {L"for(", false, false, false},
      {L"ave", false, false, false},
      {L"maxx(i)", false, false, false},
      {L"mi(i)", false, false, false},
      {L"forx", false, false, false},
      {L"if(", false, true, false},
      {L" If (x > 1)", false, true, false},
      {L"iff(x)", false, false, false},
      {L"if", false, false, false},
      {L"WHILE(x)", false, false, true},
      {L"while", false, false, false},
      {L"c123", false, false, false},
      {L"", false, false, false},
      {L"   ", false, false, false},
  };
  for (const auto& c : cases) {
    // Each key is put to the three tests, which also shows that no key in the table is taken for
    // two kinds at once.
    EXPECT_EQ(CModelReader::isLoopKey(c.key), c.loop) << std::wstring(c.key);
    EXPECT_EQ(CModelReader::isIfKey(c.key), c.conditional) << std::wstring(c.key);
    EXPECT_EQ(CModelReader::isWhileKey(c.key), c.repeat) << std::wstring(c.key);
  }
}

TEST_F(StatementKeysTest, NestingRules) {
  // The loop kind decides what may stand inside. A "loop" accepts sum and if, and through the if a
  // while, but not a "for"; sum and ave refuse the statements tried in them. An if refuses a "for"
  // and a compound, although a compound may hold an if. A plain entry in an if fails with the
  // general code instead of the nesting one.
  const struct {
    const wchar_t* members;
    ErrorCode error;  // kNoError: accepted
  } cases[] = {
      {L"\"sum(i in 1..2)\": {\"sum(j in 1..2)\": {}}", kErrorUnsupportedLoopNesting},
      {L"\"loop(i in 1..2)\": {\"sum(j in 1..2)\": {}}", kNoError},
      {L"\"loop(i in 1..2)\": {\"if(i > 1)\": {\"while(b)\": {}}}", kNoError},
      {L"\"if(a > 0)\": {\"for(i in 1..2)\": {}}", kErrorUnsupportedLoopNesting},
      {L"\"loop(i in 1..2)\": {\"for(j in 1..2)\": {}}", kErrorUnsupportedLoopNesting},
      {L"\"ave(i in 1..2)\": {\"if(a)\": {}}", kErrorUnsupportedLoopNesting},
      {L"\"if(a > 0)\": {\"compound\": {}}", kErrorUnsupportedLoopNesting},
      {L"\"compound\": {\"if(a > 0)\": {}, \"comment\": \"c\"}", kNoError},
      {L"\"if(a > 0)\": {\"x\": 1}", kErrorGeneralJson},
  };
  for (const auto& c : cases) {
    // Statements gather in the context, so those of an earlier case, refused or not, are removed
    // first.
    context.statements.clear();
    EXPECT_EQ(readPreProcessor(c.members), c.error == kNoError) << c.members;
    EXPECT_EQ(context.errorCode, c.error) << c.members;
  }
}

TEST_F(StatementKeysTest, NestedStatementsJoinTheirParentsBody) {
  ASSERT_TRUE(readPreProcessor(L"\"loop(i in 1..2)\": {\n\"sum(j in 1..3)\": {}\n}"));
  ASSERT_EQ(context.statements.size(), 2u);
  CFormulaLoop& outer = loopAt(0);
  CFormulaLoop& inner = loopAt(1);
  EXPECT_EQ(outer.loopKindCode, loopkind::loop);
  EXPECT_EQ(outer.line, 3);
  EXPECT_EQ(inner.line, 4);
  EXPECT_EQ(inner.parent, &outer);
  EXPECT_EQ(outer.childCount, 1);
  // The body lists plain pointers to statements that context.statements holds, so they are valid
  // only as long as that list keeps them.
  EXPECT_EQ(outer.body.members, std::vector<CJCodeObj*>{&inner});
  // Each statement opened during the read must have been closed again, or later keys would be
  // added to the wrong parent.
  EXPECT_TRUE(reader->statementStack().empty());
}

TEST_F(StatementKeysTest, ElseFollowsItsIfDirectly) {
  // A comment entry between if and else does not part them.
  ASSERT_TRUE(
      readPreProcessor(L"\"if (x > 0)\": {}, \"comment\": \"c\", \"else\": {\"while(y)\": {}}"));
  ASSERT_EQ(context.statements.size(), 2u);
  auto& ifStatement = static_cast<CIfStatement&>(*context.statements[0]);
  // The condition is the text between the parentheses of the key, without them.
  EXPECT_EQ(*ifStatement.condition->formulaText, L"x > 0");
  EXPECT_TRUE(ifStatement.body.empty());
  // The else makes no statement of its own, which is why only two exist. What stands in it goes to
  // elsePart of the if before it, not to body.
  EXPECT_EQ(ifStatement.elsePart.members, std::vector<CJCodeObj*>{context.statements[1].get()});
  EXPECT_EQ(ifStatement.elseFlag, 0);
  EXPECT_EQ(*static_cast<CWhileStatement&>(*context.statements[1]).condition->formulaText, L"y");

  // An else needs an if directly before it: it fails when it comes first, after a while, or when a
  // loop stands between the two.
  for (const wchar_t* text : {L"\"else\": {}", L"\"while(a)\": {}, \"else\": {}",
                              L"\"if(a)\": {}, \"loop(i in 1..2)\": {}, \"else\": {}"}) {
    EXPECT_FALSE(readPreProcessor(text)) << text;
    EXPECT_EQ(context.errorCode, kErrorInvalidStatement) << text;
  }
}

TEST_F(StatementKeysTest, LoopIndicesAreNamedPerInstance) {
  ASSERT_TRUE(
      readPreProcessor(L"\"loop(i in 1..2)\": {}, \"SUM(I in 1..3, k = 3, d = 1/2/2020)\": {}"));
  ASSERT_EQ(context.statements.size(), 2u);
  EXPECT_EQ(loopAt(0).indices[0]->symbol->name, L"i_i0");
  const auto& indices = loopAt(1).indices;
  ASSERT_EQ(indices.size(), 3u);
  EXPECT_EQ(indices[0]->symbol->name, L"I_i1");
  EXPECT_EQ(indices[0]->instance, 1);
  EXPECT_EQ(indices[0]->lower, 1);
  EXPECT_EQ(indices[0]->upper, 3);
  // An index written as k = 3 has one position, and setting position 0 yields its value as an
  // integer.
  EXPECT_EQ(indices[1]->count(-1), 1);
  Value v(&context);
  ASSERT_TRUE(indices[1]->setPosition(0, v, -1));
  EXPECT_EQ(v.kind, kind::integer);
  EXPECT_EQ(v.number, 3);
  // The text 1/2/2020 is read as a date and not as two divisions. Counted in days as spreadsheets
  // do, 1 January 2020 is 43831, so 43832 is 2 January, with the month written first.
  EXPECT_EQ(indices[2]->singleValue, 43832);

  // Within one loop the same index name may not appear twice, even with different ranges.
  EXPECT_FALSE(readPreProcessor(L"\"sum(i in 1..2, i in 1..3)\": {}"));
  EXPECT_EQ(context.errorCode, kErrorDuplicateLoopIndices);
}

TEST_F(StatementKeysTest, RangesEndAtIndexSetSizesAndSymbols) {
  // N and top are added after the reader is made, which works because range ends are looked up
  // when readData runs.
  readerOf(L"{preProcessor: {\"for(i in 1..N)\": {}, \"sum(j in 2..Top)\": {}}}");
  IndexSet* n = context.indexSets->findOrCreate(L"N", 0, 0, 0);
  n->setElementNames({L"a", L"b", L"c", L"d"});
  define(L"top").value.setNumber(7.8);
  ASSERT_TRUE(reader->readData());
  EXPECT_EQ(loopAt(0).indices[0]->upper, 4);
  const LoopIndex& j = *loopAt(1).indices[0];
  // The symbol holds 7.8 and the range ends at 7, as the fraction is cut off. Top finds top, so
  // case does not matter. The symbol is kept beside the number, while a literal end such as 2
  // leaves its pointer null.
  EXPECT_EQ(j.upper, 7);
  EXPECT_EQ(j.upperSymbol, &define(L"top"));
  EXPECT_EQ(j.lower, 2);
  EXPECT_EQ(j.lowerSymbol, nullptr);

  // Two codes are told apart: an end that reads as a name but resolves to nothing, like 3x, and a
  // head that is malformed. 5000000000 is more than a 32-bit integer can hold and counts as the
  // latter.
  const struct {
    const wchar_t* members;
    ErrorCode error;
  } failures[] = {
      {L"\"for(i in 1..Missing)\": {}", kErrorUnrecognizedJsonIdentifier},
      {L"\"for(i in 1..3x)\": {}", kErrorUnrecognizedJsonIdentifier},
      {L"\"for(i in Regions)\": {}", kErrorIncorrectLoopDefinition},  // neither a set nor a range
      {L"\"for(i in 1..5000000000)\": {}", kErrorIncorrectLoopDefinition},
      {L"\"sum(j in i..3)\": {}", kErrorUnrecognizedJsonIdentifier},  // i of no enclosing loop
      {L"\"for(i in 1..2\": {}", kErrorIncorrectLoopDefinition},
      {L"\"for(i of 1..2)\": {}", kErrorIncorrectLoopDefinition},
  };
  for (const auto& c : failures) {
    context.statements.clear();
    EXPECT_FALSE(readPreProcessor(c.members)) << c.members;
    EXPECT_EQ(context.errorCode, c.error) << c.members;
  }
  // No loop key: an entry with an object value.
  context.statements.clear();
  // Removes the error left by the last failing case before a read that must succeed.
  context.clearError(-1);
  EXPECT_TRUE(readPreProcessor(L"\"total(i in 1..2)\": {}"));
}

TEST_F(StatementKeysTest, KeysOver255CharactersDoNotBuild) {
  // With "if(" and ")" the key has 264 characters. The loop key below has 12 + 260 + 1 = 273. The
  // code depends on the kind of statement.
  const std::wstring longCondition(260, L'a');
  EXPECT_FALSE(readPreProcessor(L"\"if(" + longCondition + L")\": {}"));
  EXPECT_EQ(context.errorCode, kErrorInvalidStatement);
  EXPECT_FALSE(readPreProcessor(L"\"sum(i in 1.." + std::wstring(260, L'9') + L")\": {}"));
  EXPECT_EQ(context.errorCode, kErrorIncorrectLoopDefinition);
}

TEST_F(StatementKeysTest, DeepNestingEndsWithAnError) {
  std::wstring members;
  // The braces are balanced, so the refusal is due to the depth alone. The limit also bounds the
  // work: reading stops soon after it is passed instead of building 500 loops.
  const int depth = 500;
  for (int i = 0; i < depth; ++i) members += L"\"loop(i in 1..2)\": {";
  members += std::wstring(depth, L'}');
  EXPECT_FALSE(readPreProcessor(members));
  EXPECT_EQ(context.errorCode, kErrorGeneralJson);
  EXPECT_LE(context.statements.size(),
            static_cast<std::size_t>(CModelReader::kMaxStatementDepth) + 1);
}

TEST_F(StatementKeysTest, ConditionalEntriesBuildAnIfStatement) {
  ASSERT_TRUE(
      readPreProcessor(L"\"loop(i in 1..3)\": {\n\"x[i]\": {\"if\": \"a > 0\", \"then\": \"=1\", "
                       L"\"else\": \"=2\"}\n}"));
  // Only the loop and the if are in this list. The two assignments made from "then" and "else" are
  // found through the branches of the if.
  ASSERT_EQ(context.statements.size(), 2u);
  auto& ifStatement = static_cast<CIfStatement&>(*context.statements[1]);
  EXPECT_EQ(*ifStatement.condition->formulaText, L"a > 0");
  EXPECT_EQ(ifStatement.parent, context.statements[0].get());
  EXPECT_EQ(ifStatement.line, 4);
  Symbol* x = context.symbolTable->find(L"x");
  ASSERT_NE(x, nullptr);
  // The "then" formula becomes the definition of x, which points back to the if that governs it.
  EXPECT_EQ(*x->definition->formulaText, L"=1");
  EXPECT_EQ(x->definition->statement, &ifStatement);
  ASSERT_EQ(ifStatement.body.members.size(), 1u);
  auto& then = static_cast<CAssign&>(*ifStatement.body.members[0]);
  EXPECT_EQ(then.target, x);
  // The index i is resolved to the symbol of the enclosing loop, so the assignment follows that
  // loop's position.
  EXPECT_EQ(then.indices, std::vector<Symbol*>{loopAt(0).indices[0]->symbol});
  // The "then" branch uses the formula in the symbol's definition and keeps none itself. The
  // "else" formula differs from that definition, so its assignment has to carry its own.
  EXPECT_EQ(then.ownFormula, nullptr);
  ASSERT_EQ(ifStatement.elsePart.members.size(), 1u);
  EXPECT_EQ(*static_cast<CAssign&>(*ifStatement.elsePart.members[0]).ownFormula->formulaText,
            L"=2");
  EXPECT_EQ(ifStatement.childCount, 2);
}

TEST_F(StatementKeysTest, ConditionalEntriesRefuseBadDefinitions) {
  // Gives f a formula beforehand, so that the conditional entry for it would be a second one. Both
  // calls of define return the same symbol.
  define(L"f").definition = std::make_unique<CodeBlock>();
  define(L"f").definition->formulaText = L"=3";
  // In turn: no "then", an index that belongs to no loop, a symbol that already has a formula, and
  // one name given two conditional entries.
  const struct {
    const wchar_t* members;
    ErrorCode error;
  } cases[] = {
      {L"\"y\": {\"if\": \"a > 0\"}", kErrorIfThenElse},
      {L"\"y[nowhere]\": {\"if\": \"a > 0\", \"then\": \"=1\"}", kErrorIncompatibleJsonAssignment},
      {L"\"f\": {\"if\": \"a > 0\", \"then\": \"=1\"}", kErrorSeveralFormulas},
      {L"\"g\": {\"if\": \"a > 0\", \"then\": \"=1\"}, \"g\": {\"if\": \"b\", \"then\": \"=2\"}",
       kErrorDuplicatedJsonAssignment},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(readPreProcessor(c.members)) << c.members;
    EXPECT_EQ(context.errorCode, c.error) << c.members;
  }
  EXPECT_FALSE(readSection(L"data", L"\"y\": {\"if\": \"a > 0\", \"then\": \"=1\"}"));
  EXPECT_EQ(context.errorCode, kErrorStatementInWrongSection);

  // A "then" that is not a text (the property reader takes only texts).
  readerOf(L"{}");
  // The record is filled by hand and passed straight to readConditionalEntry, because a number in
  // "then" would not get past the property reader. The method must check the kind itself and
  // return null.
  EntryRecord entry(&context);
  entry.name = L"z";
  entry.ifText.setString(L"a > 0");
  entry.thenText.setNumber(3);
  EXPECT_EQ(reader->readConditionalEntry(entry, section::preProcessor), nullptr);
  EXPECT_EQ(context.errorCode, kErrorIfThenElse);
}

}  // namespace
