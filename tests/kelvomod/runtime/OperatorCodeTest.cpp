/*
 * Checks the lookup from operator spellings to numeric codes, and the operator that keeps a
 * comparison's meaning when its two sides change places.
 */
#include "kelvomod/runtime/OperatorCode.h"

#include <gtest/gtest.h>

using namespace kelvo;

TEST(OperatorCodeTest, NamesMapToTheirCodesIgnoringCase) {
  const struct {
    const wchar_t* name;
    OperatorCode code;
  } cases[] = {
      {L"MINUS", 1}, {L"-", 1},    {L"Sub", 1}, {L"+", 2},    {L"sum", 2},  {L"PLUS", 2},
      {L"*", 3},     {L"prod", 3}, {L"Mul", 3}, {L"/", 4},    {L"DIV", 4},  {L"ave", 13},
      {L"Max", 14},  {L"MIN", 15}, {L"^", 16},  {L"pow", 16}, {L"and", 25}, {L"OR", 26},
      {L"Xor", 27},  {L"=", 28},   {L"eq", 28}, {L"<>", 29},  {L"NEQ", 29}, {L"<", 30},
      {L"lt", 30},   {L"<=", 31},  {L"LE", 31}, {L">", 32},   {L"gt", 32},  {L">=", 33},
      {L"Ge", 33},   {L"mod", 0},  {L"", 0},    {L"summ", 0}, {L"su", 0},   {L"=>", 0},
  };
  // Code 0 stands for no match. The whole name has to agree: "su" and "summ" both give 0 although
  // "sum" is 2.
  for (const auto& c : cases) EXPECT_EQ(operatorCodeFromName(c.name), c.code) << c.name;
}

TEST(OperatorCodeTest, MirroredComparisonsSwapTheOrderings) {
  // a < b says the same as b > a, so the orderings trade places, while equality and inequality are
  // symmetric and stay.
  EXPECT_EQ(mirroredOperator(operatorcode::less), operatorcode::greater);
  EXPECT_EQ(mirroredOperator(operatorcode::greaterEqual), operatorcode::lessEqual);
  EXPECT_EQ(mirroredOperator(operatorcode::equal), operatorcode::equal);
  EXPECT_EQ(mirroredOperator(operatorcode::notEqual), operatorcode::notEqual);
}
