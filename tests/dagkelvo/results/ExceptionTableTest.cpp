/*
 * Checks the JSON array that makeExceptionTable builds from a collection of diagnostics
 * exceptions. The objects follow the order of adding, and the flag chooses between compact keys
 * and spaced labels for the same six members. The pairs of an exception are split into two
 * parallel arrays.
 */
#include "dagkelvo/results/ExceptionTable.h"

// The test framework first: the JSON library defines a macro U.
#include <gtest/gtest.h>
#include <cpprest/json.h>

namespace DAG::Kelvo {
namespace {

// The second exception has no address pairs, so the tests also see how an empty list is written.
Corvane::CDiagnosticsExceptionCollection twoExceptions() {
  Corvane::CDiagnosticsExceptionCollection exceptions;
  exceptions.Add({L"x*y", L"c1", L"4", true, {{L"B2", L"x"}, {L"B3", L"y"}}});
  exceptions.Add({L"x^2", L"c2", L"1", false, {}});
  return exceptions;
}

TEST(ExceptionTable, ShortKeysAndVerboseLabelsInOrder) {
  EXPECT_EQ(makeExceptionTable(twoExceptions(), false).serialize(),
            R"([{"ConstraintFormula":"x*y","ConstraintName":"c1","ConstraintRHS":"4",)"
            R"("Uncertain":true,"OccurAddress":["B2","B3"],"VarAddress":["x","y"]},)"
            R"({"ConstraintFormula":"x^2","ConstraintName":"c2","ConstraintRHS":"1",)"
            R"("Uncertain":false,"OccurAddress":[],"VarAddress":[]}])");
  const web::json::value verbose = makeExceptionTable(twoExceptions(), true);
  std::vector<std::string> keys;
  // Walking the members, rather than looking them up, checks their order too.
  for (const auto& member : verbose.at(0).as_object()) keys.push_back(member.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"Constraint Formula", "Constraint Name",
                                            "Constraint Right-Hand Side", "Is Uncertain",
                                            "Occurence Addresses", "Variable Addresses"}));
  // An empty collection still gives an array, not null.
  EXPECT_EQ(makeExceptionTable(Corvane::CDiagnosticsExceptionCollection(), true).serialize(),
            "[]");
}

}  // namespace
}  // namespace DAG::Kelvo
