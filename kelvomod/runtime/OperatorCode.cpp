/*
 * Turns the name of an operation into its numeric code by a linear search of a fixed table, in
 * which several spellings can share one code.
 */
#include "kelvomod/runtime/OperatorCode.h"

#include "kelvomod/runtime/TextCase.h"

namespace kelvo {
namespace {

struct OperatorName {
  // Views a string literal, which lives as long as the program, so the table owns no text.
  std::wstring_view name;
  OperatorCode code;
};

// Tested in this order; the first whole-name match decides.
constexpr OperatorName kOperatorNames[] = {
    {L"-", operatorcode::subtract},      {L"sub", operatorcode::subtract},
    {L"minus", operatorcode::subtract},  {L"+", operatorcode::add},
    {L"sum", operatorcode::add},         {L"plus", operatorcode::add},
    {L"*", operatorcode::multiply},      {L"mul", operatorcode::multiply},
    {L"prod", operatorcode::multiply},   {L"/", operatorcode::divide},
    {L"div", operatorcode::divide},      {L"ave", operatorcode::average},
    {L"max", operatorcode::maximum},     {L"min", operatorcode::minimum},
    {L"^", operatorcode::power},         {L"pow", operatorcode::power},
    {L"and", operatorcode::logicalAnd},  {L"or", operatorcode::logicalOr},
    {L"xor", operatorcode::logicalXor},  {L"=", operatorcode::equal},
    {L"eq", operatorcode::equal},        {L"<>", operatorcode::notEqual},
    {L"neq", operatorcode::notEqual},    {L"<", operatorcode::less},
    {L"lt", operatorcode::less},         {L"<=", operatorcode::lessEqual},
    {L"le", operatorcode::lessEqual},    {L">", operatorcode::greater},
    {L"gt", operatorcode::greater},      {L">=", operatorcode::greaterEqual},
    {L"ge", operatorcode::greaterEqual},
};

}  // namespace

// "SUM" folds to "sum" and gives add, 2. Whole names are compared, so "<=" passes the earlier "<"
// and gives lessEqual, 31. No spelling is listed twice, so a new one needs only its own row.
OperatorCode operatorCodeFromName(std::wstring_view name) {
  for (const OperatorName& entry : kOperatorNames)
    if (equalsFoldedAtoZ(name, entry.name)) return entry.code;
  // No row carries code 0, so callers can tell an unknown name from every listed operation.
  return operatorcode::none;
}

}  // namespace kelvo
