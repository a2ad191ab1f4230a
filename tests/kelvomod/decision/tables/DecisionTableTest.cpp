/*
 * Builds decision tables from descriptions, calls them by name and checks values, shapes, recorded
 * errors and warnings. The arguments of a call are a selector naming the wanted outputs, a flag
 * for a header row, and then the inputs. The inputs are screened, matched against the rules, and
 * the hits are reduced by the hit policy; without a hit the defaults apply. Since the first error
 * stays recorded in a model, tests either use a fresh model per case or leave the failing call
 * until last.
 */
#include "kelvomod/decision/tables/DecisionTable.h"
#include "kelvomod/decision/DecisionRunObjects.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/runtime/IsoTemporalText.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/DecisionModel.h"
#include "support/FeelCompiler.h"
#include "support/UnaryTestText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;
using kelvo::test::DecisionModel;
using kelvo::test::TableDescription;

namespace {

// A table of one number input "age" and two outputs "band" and "rate":
// below 18, 18 to 65, and 60 or above (overlapping the second from 60).
TableDescription ageBands(HitPolicy policy) {
  // The lists after the rules start with the default outputs and the declared output values; both
  // are empty here, and tests fill them in where they matter. Ages 60 to 65 hit two rules whose
  // outputs differ in both columns, which is what tells the hit policies apart.
  return {L"bands",
          policy,
          {L"age"},
          {L"band", L"rate"},
          {{{L"< 18"}, {L"\"minor\"", L"1"}},
           {{L"[18..65]"}, {L"\"adult\"", L"2"}},
           {{L">= 60"}, {L"\"senior\"", L"4"}}},
          {},
          {},
          {}};
}

class DecisionTableCallTest : public ::testing::Test {
 protected:
  // Calls the table without a header row. The cast is needed because call() takes pointers to
  // non-const Values while the selectors arrive as const references.
  const Value& callBands(const Value& selector, double age) {
    return model.call(L"bands",
                      {const_cast<Value*>(&selector), &model.number(0), &model.number(age)});
  }
  DecisionModel model;
};

TEST_F(DecisionTableCallTest, HitPoliciesOverTwoMatchingRules) {
  // Age 62 matches the adult and the senior rule; age 10 only the minor one.
  struct Case {
    // At age 62 the rates of the two hits are 2 and 4, so sum gives 6, min 2 and max 4. The 2
    // expected for count is the number of hits, not a rate. An empty expected list goes with an
    // error.
    HitPolicy policy;
    double age;
    std::vector<double> expected;  // the rate column, in result order
    ErrorCode error;
  } cases[] = {
      {hitpolicy::first, 62, {2}, kNoError},
      {hitpolicy::ruleOrder, 62, {2, 4}, kNoError},
      {hitpolicy::outputOrder, 62, {2, 4}, kNoError},  // no declared values: rule order
      {hitpolicy::priority, 62, {2}, kNoError},        // no declared values: first hit
      {hitpolicy::sum, 62, {6}, kNoError},
      {hitpolicy::min, 62, {2}, kNoError},
      {hitpolicy::max, 62, {4}, kNoError},
      {hitpolicy::count, 62, {2}, kNoError},
      {hitpolicy::sum, 10, {1}, kNoError},
      {hitpolicy::unique, 10, {1}, kNoError},
      {hitpolicy::unique, 62, {}, kErrorUniqueMultipleHits},
      {hitpolicy::any, 62, {}, kErrorAnyHitsDiffer},
  };
  for (const Case& c : cases) {
    // Every case needs its own model, as the table name is always the same and an error from one
    // case would still be recorded in the next.
    DecisionModel fresh;
    fresh.table(ageBands(c.policy));
    const Value& out =
        fresh.call(L"bands", {&fresh.text(L"rate"), &fresh.number(0), &fresh.number(c.age)});
    SCOPED_TRACE(testing::Message() << "policy " << c.policy << " age " << c.age);
    EXPECT_EQ(fresh.firstError(), c.error);
    if (c.error != kNoError) {
      EXPECT_EQ(out.kind, kind::error);
      EXPECT_EQ(errorValueFromNumber(out.number), errorvalue::value);
      continue;
    }
    // One result is returned as a scalar, not as an array with one cell; several hits give one row
    // each.
    if (c.expected.size() == 1) {
      ASSERT_NE(out.kind, kind::array);
      EXPECT_EQ(out.number, c.expected[0]);
    } else {
      ASSERT_EQ(out.kind, kind::array);
      ASSERT_EQ(out.array->rows, static_cast<std::int32_t>(c.expected.size()));
      for (std::size_t r = 0; r < c.expected.size(); ++r)
        EXPECT_EQ(out.array->at(static_cast<std::int32_t>(r), 0).number, c.expected[r]);
    }
  }
}

TEST_F(DecisionTableCallTest, SelectorsAndHeadersShapeTheResult) {
  model.table(ageBands(hitpolicy::first));
  // A missing selector asks for all outputs, in the order they are declared. Two columns make the
  // result an array even with a single hit.
  const Value& all = callBands(model.missing(), 30);
  ASSERT_EQ(all.kind, kind::array);
  EXPECT_EQ(all.array->rows, 1);
  EXPECT_EQ(all.array->at(0, 0).text, L"adult");
  EXPECT_EQ(all.array->at(0, 1).number, 2);

  // A name given twice gives its column twice; an unknown name adds none.
  const Value& twice = callBands(model.textList({L"RATE", L"nothing", L"rate"}), 30);
  ASSERT_EQ(twice.kind, kind::array);
  EXPECT_EQ(twice.array->columns, 2);
  EXPECT_EQ(twice.array->at(0, 1).number, 2);

  // The flag 1 puts the output names in a row above the values, so even a single output with a
  // single hit becomes an array, with two rows.
  const Value& headed =
      model.call(L"bands", {&model.text(L"band"), &model.number(1), &model.number(30)});
  ASSERT_EQ(headed.kind, kind::array);
  EXPECT_EQ(headed.array->rows, 2);
  EXPECT_EQ(headed.array->at(0, 0).text, L"band");
  EXPECT_EQ(headed.array->at(1, 0).text, L"adult");
  EXPECT_EQ(model.firstError(), kNoError);

  // An unknown name is skipped as long as another one matches, but a selector that matches nothing
  // is refused. This call comes last because it records an error.
  callBands(model.textList({L"nothing"}), 30);
  EXPECT_EQ(model.firstError(), kErrorDecisionTableArguments);
}

TEST_F(DecisionTableCallTest, InputsAreScreenedBeforeAnyRule) {
  model.table(ageBands(hitpolicy::first));
  // An age of 0 is an ordinary number and not a missing input, so it matches < 18 and gives the
  // rate 1.
  const Value& passed = callBands(model.text(L"rate"), 0);
  EXPECT_EQ(passed.number, 1);

  // An error value among the inputs is returned unchanged and nothing is recorded. An array input,
  // checked next, is a mistake in the call and does record an error.
  const Value& error = model.call(
      L"bands", {&model.text(L"rate"), &model.number(0), &model.error(errorvalue::div0)});
  EXPECT_EQ(error.kind, kind::error);
  EXPECT_EQ(errorValueFromNumber(error.number), errorvalue::div0);
  EXPECT_EQ(model.firstError(), kNoError);

  const Value& array =
      model.call(L"bands", {&model.text(L"rate"), &model.number(0), &model.list({1, 2}, false)});
  EXPECT_EQ(errorValueFromNumber(array.number), errorvalue::na);
  EXPECT_EQ(model.firstError(), kErrorDecisionTableArrayInput);
}

// Both calls record the same error code, but too few arguments give #VALUE! and too many give
// #N/A. The second call uses another model so that the first error cannot satisfy its check.
TEST_F(DecisionTableCallTest, WrongArgumentCountsAreRefused) {
  model.table(ageBands(hitpolicy::first));
  const Value& tooFew = model.call(L"bands", {&model.text(L"rate"), &model.number(0)});
  EXPECT_EQ(errorValueFromNumber(tooFew.number), errorvalue::value);
  EXPECT_EQ(model.firstError(), kErrorDecisionTableArguments);

  DecisionModel other;
  other.table(ageBands(hitpolicy::first));
  const Value& extra = other.call(
      L"bands", {&other.text(L"rate"), &other.number(0), &other.number(1), &other.number(2)});
  EXPECT_EQ(errorValueFromNumber(extra.number), errorvalue::na);
  EXPECT_EQ(other.firstError(), kErrorDecisionTableArguments);
}

TEST(DecisionTableNoHitTest, NoHitGivesTheWarningOrTheDefaults) {
  TableDescription d = ageBands(hitpolicy::first);
  d.rules.resize(1);  // only the minor rule
  {
    // No hit and no defaults gives an empty Value and one counted warning; it is not treated as an
    // error.
    DecisionModel model;
    model.table(d);
    const Value& out =
        model.call(L"bands", {&model.text(L"rate"), &model.number(0), &model.number(40)});
    EXPECT_EQ(out.kind, kind::empty);
    EXPECT_EQ(model.firstError(), kNoError);
    EXPECT_EQ(model.noHitWarnings(), 1);
  }
  {
    DecisionModel model;
    // With defaults the count policy returns the default -1 when nothing matches, not a count of
    // 0, and no warning is raised. Age 4 hits the one rule left, and then the default plays no
    // part: the count 1 comes back as an integer.
    d.hitPolicy = hitpolicy::count;
    d.defaults = {L"\"none\"", L"-1"};
    model.table(d);
    const Value& out =
        model.call(L"bands", {&model.text(L"rate"), &model.number(0), &model.number(40)});
    EXPECT_EQ(out.number, -1);
    EXPECT_EQ(model.noHitWarnings(), 0);
    const Value& counted =
        model.call(L"bands", {&model.text(L"rate"), &model.number(0), &model.number(4)});
    EXPECT_EQ(counted.kind, kind::integer);
    EXPECT_EQ(counted.number, 1);
  }
}

TEST(DecisionTableTestsTest, UnaryTestFormsMatchAsWritten) {
  DecisionModel model;
  Value& limit = model.name(L"limit").value;
  limit.setNumber(10);
  Value& cutoff = model.name(L"cutoff").value;
  int code = 0;
  // The text is parsed to a plain number first and only the kind then makes it a date. Without
  // that step the date cases below would fail, because a date text does not match a plain number,
  // as the next test shows with serial.
  cutoff.setNumber(parseTemporalText(L"2024-01-05", code, 0));
  cutoff.kind = kind::feelDate;
  // One input entry, the value tested against it, and whether they match. Text comparison ignores
  // case, a round bracket leaves its bound out so that (1..5] holds for 5 but not for 1, and null
  // matches a missing value but not 0.
  struct Case {
    std::wstring test;
    Value* input;
    bool matches;
  } cases[] = {
      {L"-", &model.text(L"anything"), true},
      {L"null", &model.feelNull(), true},
      {L"null", &model.missing(), true},
      {L"null", &model.number(0), false},
      {L"\"Gold\"", &model.text(L"gold"), true},
      {L"\"Gold\", \"Silver\"", &model.text(L"silver"), true},
      {L"not(\"Gold\", \"Silver\")", &model.text(L"silver"), false},
      {L"not(\"Gold\")", &model.text(L"bronze"), true},
      {L"5", &model.text(L"5"), true},
      {L"(1..5]", &model.number(1), false},
      {L"(1..5]", &model.number(5), true},
      {L"[1..5)", &model.number(5), false},
      {L"< limit", &model.number(9), true},
      {L">= limit", &model.number(9), false},
      {L"limit", &model.text(L"10"), true},
      // A date text against a FEEL date Value matches by the date.
      {L"cutoff", &model.text(L"2024-01-05"), true},
      {L">= cutoff", &model.text(L"2024-02-01"), true},
      {L"< cutoff", &model.text(L"2024-02-01"), false},
      {L"date(\"2024-01-05\")", &model.text(L"2024-01-05"), true},
      {L"date(\"2024-01-05\")", &model.text(L"2024-01-06"), false},
  };
  std::int32_t n = 0;
  for (const Case& c : cases) {
    // A table with this one test, under a name of its own so that all cases share a model. A match
    // outputs 1, and the default 0 turns a miss into a number too, so both outcomes are read in
    // the same way.
    DecisionTable& table = model.table({L"t" + std::to_wstring(++n),
                                        hitpolicy::first,
                                        {L"x"},
                                        {L"hit"},
                                        {{{c.test}, {L"1"}}},
                                        {L"0"},
                                        {},
                                        {}});
    const Value& out = model.call(table.name, {&model.missing(), &model.number(0), c.input});
    EXPECT_EQ(out.number, c.matches ? 1 : 0) << std::string(c.test.begin(), c.test.end());
  }
  EXPECT_EQ(model.firstError(), kNoError);
}

// Each rule has an output of its own, so the number returned tells which one matched. The text "5"
// hits only the rule for the integer name and gives 1; the date text hits neither rule, although
// serial holds the number of that very date, and gives the default 0.
TEST(DecisionTableTestsTest, TextTestsAgainstValuesOfOtherKinds) {
  DecisionModel model;
  Value& five = model.name(L"five").value;
  five.setInteger(5);
  Value& serial = model.name(L"serial").value;
  int code = 0;
  serial.setNumber(parseTemporalText(L"2024-01-05", code, 0));
  // An integer counts as a number; a date text does not match a plain number.
  DecisionTable& table = model.table({L"kinds",
                                      hitpolicy::ruleOrder,
                                      {L"x"},
                                      {L"hit"},
                                      {{{L"five"}, {L"1"}}, {{L"serial"}, {L"2"}}},
                                      {L"0"},
                                      {},
                                      {}});
  EXPECT_EQ(model.call(table.name, {&model.missing(), &model.number(0), &model.text(L"5")}).number,
            1);
  EXPECT_EQ(model.call(table.name, {&model.missing(), &model.number(0), &model.text(L"2024-01-05")})
                .number,
            0);
}

TEST(DecisionTableOutputsTest, PriorityFollowsTheDeclaredOutputValues) {
  DecisionModel model;
  // A score of 70 hits all three rules, which stand in the order low, high, medium. The declared
  // values rank the outputs differently, as high, medium, low, so a result in rule order would be
  // noticed.
  TableDescription d{
      L"risk",
      hitpolicy::priority,
      {L"score"},
      {L"level"},
      {{{L">= 0"}, {L"\"low\""}}, {{L">= 50"}, {L"\"high\""}}, {{L">= 20"}, {L"\"medium\""}}},
      {},
      {{L"\"high\"", L"\"medium\"", L"\"low\""}},
      {}};
  model.table(d);
  const Value& one =
      model.call(L"risk", {&model.text(L"level"), &model.number(0), &model.number(70)});
  ASSERT_EQ(one.kind, kind::text);  // one selected output: a scalar
  EXPECT_EQ(one.text, L"high");

  // The same description under a second name, so both tables can live in one model. Output order
  // keeps all hits and sorts them by the declared values, where priority keeps just the best one.
  d.name = L"ordered";
  d.hitPolicy = hitpolicy::outputOrder;
  model.table(d);
  const Value& all =
      model.call(L"ordered", {&model.text(L"level"), &model.number(0), &model.number(70)});
  ASSERT_EQ(all.kind, kind::array);
  ASSERT_EQ(all.array->rows, 3);
  EXPECT_EQ(all.array->at(0, 0).text, L"high");
  EXPECT_EQ(all.array->at(1, 0).text, L"medium");
  EXPECT_EQ(all.array->at(2, 0).text, L"low");
  EXPECT_EQ(model.firstError(), kNoError);
}

TEST(DecisionTableOutputsTest, AnOutputOutsideTheDeclaredValuesIsReported) {
  DecisionModel model;
  model.table({L"grades",
               hitpolicy::first,
               {L"score"},
               {L"grade"},
               {{{L">= 90"}, {L"\"A\""}}, {{L"< 90"}, {L"\"Z\""}}},
               {},
               {{L"\"A\"", L"\"B\""}},
               {}});
  // The second rule's "Z" is not among the declared values, yet the table works as long as that
  // rule is not hit: outputs are checked when they are produced, not when the table is added.
  EXPECT_EQ(model.call(L"grades", {&model.missing(), &model.number(0), &model.number(95)}).text,
            L"A");
  const Value& out = model.call(L"grades", {&model.missing(), &model.number(0), &model.number(10)});
  EXPECT_EQ(errorValueFromNumber(out.number), errorvalue::value);
  EXPECT_EQ(model.firstError(), kErrorOutputNotCovered);
  // The rule number in the detail counts from 1, so #2 is the rule for scores below 90.
  EXPECT_EQ(model.errorDetail(), L"#2 output entry for 'grade' not covered by output values");
}

TEST(DecisionTableOutputsTest, ExpressionsAreEvaluatedOverTheInputs) {
  DecisionModel model;
  model.table({L"fees",
               hitpolicy::sum,
               {L"amount"},
               {L"fee"},
               {{{L"> 0"}, {L"amount * 0.5"}}, {{L"> 100"}, {L"amount - 100"}}},
               {},
               {},
               {}});
  // Both rules hit at 200 and add 200 * 0.5 and 200 - 100. At 50 only the first one does, giving
  // 25.
  EXPECT_EQ(model.call(L"fees", {&model.missing(), &model.number(0), &model.number(200)}).number,
            200);  // 100 + 100
  EXPECT_EQ(model.call(L"fees", {&model.missing(), &model.number(0), &model.number(50)}).number,
            25);

  // Two hits whose expression yields a text cannot be summed.
  DecisionModel texts;
  texts.table({L"labels",
               hitpolicy::sum,
               {L"x"},
               {L"label"},
               {{{L"-"}, {L"\"a\" + \"b\""}}, {{L"-"}, {L"\"c\" + \"d\""}}},
               {},
               {},
               {}});
  const Value& out = texts.call(L"labels", {&texts.missing(), &texts.number(0), &texts.number(1)});
  EXPECT_EQ(errorValueFromNumber(out.number), errorvalue::value);
  EXPECT_EQ(texts.firstError(), kErrorAggregationNotNumeric);
}

TEST(DecisionTableOutputsTest, FirstStopsAndDefaultsAreNotChecked) {
  DecisionModel model;
  // The reference is to the table inside the model, so rules added and a policy changed through it
  // below take effect in later calls.
  DecisionTable& table = model.table({L"early", hitpolicy::first, {L"x"}, {L"out"},
                                      {{{L"> 0"}, {L"\"A\""}}}, {L"\"Z\""}, {{L"\"A\""}}, {}});
  // A default outside the declared values is returned as it is.
  EXPECT_EQ(model.call(L"early", {&model.missing(), &model.number(0), &model.number(-1)}).text,
            L"Z");
  // A later rule of the wrong size is never reached under first.
  table.rules.emplace_back();
  EXPECT_EQ(model.call(L"early", {&model.missing(), &model.number(0), &model.number(1)}).text,
            L"A");
  EXPECT_EQ(model.firstError(), kNoError);
  // Rule order has to visit all the rules, so the empty one that first never reached is now
  // refused.
  table.hitPolicy = hitpolicy::ruleOrder;
  model.call(L"early", {&model.missing(), &model.number(0), &model.number(1)});
  EXPECT_EQ(model.firstError(), kErrorDecisionTableArguments);
}

// Two hits are allowed under any as long as their outputs are equal, and they then count as one:
// the result is a single text and not a list of two.
TEST(DecisionTableOutputsTest, AnyAcceptsEqualHits) {
  DecisionModel model;
  model.table({L"same",
               hitpolicy::any,
               {L"x"},
               {L"out"},
               {{{L"> 0"}, {L"\"yes\""}}, {{L"> 1"}, {L"\"yes\""}}},
               {},
               {},
               {}});
  EXPECT_EQ(model.call(L"same", {&model.missing(), &model.number(0), &model.number(5)}).text,
            L"yes");
  EXPECT_EQ(model.firstError(), kNoError);
}

TEST(DecisionTableNestingTest, ATableReachingItselfEndsWithTheRecursionError) {
  DecisionModel model;
  // The output expression calls the table again with the same input.
  DecisionTable& table = model.table({L"loop", hitpolicy::first, {L"x"}, {L"y"}, {}, {}, {}, {}});
  table.rules.push_back({});
  table.rules[0].inputEntries.push_back(
      *kelvo::test::parseInputEntry(L"-", *model.context.symbolTable));
  OutputEntry entry;
  // Compiles a call that selects y, asks for no header and passes x on unchanged. The input entry
  // "-" matches anything, so the rule hits again at every level and nothing but the nesting limit
  // ends the chain.
  entry.expression =
      *kelvo::test::FeelCompiler(*decisionObjects(model.context).feelRuntime, &table.scope)
           .compile(L"loop(\"y\", 0, x)");
  table.rules[0].outputEntries.push_back(std::move(entry));
  const Value& out = model.call(L"loop", {&model.missing(), &model.number(0), &model.number(1)});
  EXPECT_EQ(out.kind, kind::error);
  EXPECT_EQ(model.firstError(), kErrorRecursion);
}

}  // namespace
