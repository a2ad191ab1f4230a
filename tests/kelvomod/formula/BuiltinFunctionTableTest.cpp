/*
 * Cross-checks the table of built-in implementations against the name table, in both directions:
 * named codes without a row and rows without a name are collected into sets and compared with
 * fixed lists. Further tests pin the separate feel rows, the implementation and argument texts of
 * rows that share a function, and the rules for binding an invoker at run time. The binding test
 * changes state shared by the whole process and puts it back before it ends.
 */
#include "kelvomod/formula/builtins/BuiltinFunctionTable.h"

#include "kelvomod/formula/BuiltinNameEntry.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <set>
#include <string>

namespace kelvo {
namespace {

// Copies each wide character into a char, which is enough for printing plain ASCII names in
// failure messages. A null name prints as "(none)".
std::string narrow(const wchar_t* text) {
  return text ? std::string(text, text + std::wcslen(text)) : "(none)";
}

// Registered names by code, from the name table.
std::map<BuiltinCode, std::set<std::wstring>> namesByCode() {
  // The value is a set because one code can be registered under several names, so a row's name has
  // to match just one of them.
  std::map<BuiltinCode, std::set<std::wstring>> names;
  for (const BuiltinNameEntry& e : builtinNameEntries()) names[e.code].insert(e.registeredName);
  return names;
}

// Both ends are included: 9470 to 9483 gives 14 codes.
std::set<BuiltinCode> codeRange(BuiltinCode first, BuiltinCode last) {
  std::set<BuiltinCode> codes;
  for (BuiltinCode c = first; c <= last; ++c) codes.insert(c);
  return codes;
}

TEST(BuiltinFunctionTableTest, EveryNamedCodeHasARowOrIsLeftToTheUnsupportedPath) {
  // Named codes that no row serves: TRUE and FALSE are answered by the
  // dispatcher itself; the others have a name but no implementation, and
  // go to the unsupported-function path (826 is among them although the
  // table's own list of such codes leaves it out).
  std::set<BuiltinCode> withoutRow = {556, 702, 706, 817, 818, 825, 826, 844, 1034, 1035, 1036};
  withoutRow.merge(codeRange(9470, 9483));
  withoutRow.merge(codeRange(9490, 9494));

  // Collecting the codes first and comparing whole sets fails in both directions: when a named
  // code loses its row, and when a listed code gains one and the list above is out of date.
  std::set<BuiltinCode> missing;
  // Code 0 is skipped because many names share it, so it cannot identify a row.
  for (const auto& [code, names] : namesByCode())
    if (code != 0 && !BuiltinFunctionTable::find(code)) missing.insert(code);
  EXPECT_EQ(missing, withoutRow);
}

TEST(BuiltinFunctionTableTest, EveryRowReachesAnImplementation) {
  // A row whose family header the dispatcher does not include gets no
  // invoker and its functions silently become unsupported: the rows without
  // one are pinned here (none today).
  const std::set<BuiltinCode> withoutImplementation = {};
  std::set<BuiltinCode> missing;
  for (const BuiltinFunctionRow& row : BuiltinFunctionTable::rows())
    if (!row.invoker) missing.insert(row.code);
  for (const BuiltinFunctionRow& row : BuiltinFunctionTable::feelRows())
    if (!row.invoker) missing.insert(row.code);
  EXPECT_EQ(missing, withoutImplementation);
}

TEST(BuiltinFunctionTableTest, EveryRowIsNamedAsTheNameTableNamesItsCode) {
  const auto names = namesByCode();
  std::set<BuiltinCode> unnamed;
  for (const BuiltinFunctionRow& row : BuiltinFunctionTable::rows()) {
    // Comparing addresses rather than contents also catches a code that appears in two rows, since
    // find can return only one of them.
    EXPECT_EQ(BuiltinFunctionTable::find(row.code), &row);
    const auto it = names.find(row.code);
    if (it == names.end()) {
      unnamed.insert(row.code);
      continue;
    }
    for (const wchar_t* name : row.names) {
      // Name slots a row does not use are null.
      if (!name) continue;
      EXPECT_TRUE(it->second.count(name)) << row.code << " " << narrow(name);
    }
  }
  // The two compiled lookup variants are made by the compiler, never named;
  // QorStep (1390) and the trial element of an array (1150) are reached
  // through their codes only.
  EXPECT_EQ(unnamed, (std::set<BuiltinCode>{850, 851, 1150, 1390}));
}

TEST(BuiltinFunctionTableTest, FeelRowsCarryTheirFeelNames) {
  const auto feel = BuiltinFunctionTable::feelRows();
  EXPECT_EQ(feel.size(), 83u);
  std::set<std::wstring> seen;
  for (const BuiltinFunctionRow& row : feel) {
    EXPECT_GE(row.code, BuiltinFunctionTable::kFirstFeelCode);
    EXPECT_LE(row.code, BuiltinFunctionTable::kLastFeelCode);
    // Feel codes are reachable through findFeel alone; find must answer null for them, so the two
    // lookups never overlap.
    EXPECT_EQ(BuiltinFunctionTable::findFeel(row.code), &row);
    EXPECT_EQ(BuiltinFunctionTable::find(row.code), nullptr) << row.code;
    ASSERT_NE(row.names[0], nullptr);
    // insert reports false for a name already seen, so a repeated name fails unless it is empty;
    // several rows may go without a name.
    EXPECT_TRUE(seen.insert(row.names[0]).second || row.names[0] == std::wstring()) << row.code;
  }
  EXPECT_EQ(std::wstring(BuiltinFunctionTable::findFeel(1680)->names[0]), L"");
  EXPECT_EQ(std::wstring(BuiltinFunctionTable::findFeel(1602)->names[0]), L"dateAndTime");
  EXPECT_EQ(BuiltinFunctionTable::findFeel(1609), nullptr);
  EXPECT_EQ(BuiltinFunctionTable::findFeel(51), nullptr);
}

TEST(BuiltinFunctionTableTest, SharedImplementationsTellTheirCodesApartByConstants) {
  struct Case {
    BuiltinCode code;
    const wchar_t* implementation;
    const wchar_t* arguments;
  };
  // Codes 303, 309 and 319 run the same function and differ only in the constant 3, 2 or 1. A
  // swapped constant would still compile and run but give another function's answer, so the
  // argument text is pinned as well. Other pairs, such as 9909 and 1523, agree in both texts.
  const Case cases[] = {
      {303, L"fnDAY_MONTH_YEAR", L"(c.arg(0), 3, c.context)"},
      {309, L"fnDAY_MONTH_YEAR", L"(c.arg(0), 2, c.context)"},
      {319, L"fnDAY_MONTH_YEAR", L"(c.arg(0), 1, c.context)"},
      {505, L"fnCOUPON", L"(c.count, c.args, 1, c.context)"},
      {510, L"fnCOUPON", L"(c.count, c.args, 6, c.context)"},
      {511, L"fnCUMIPMT", L"(c.count, c.args, 1, c.context)"},
      {512, L"fnCUMIPMT", L"(c.count, c.args, 0, c.context)"},
      {523, L"fnIPMT", L"(c.count, c.args, 1, c.context)"},
      {535, L"fnIPMT", L"(c.count, c.args, 0, c.context)"},
      {9909, L"fnFORECAST_ETS", L"(c.count, c.args)"},
      {1523, L"fnFORECAST_ETS", L"(c.count, c.args)"},
      {9913, L"fnFORECAST_LINEAR", L"(c.count, c.args)"},
      {1524, L"fnFORECAST_LINEAR", L"(c.count, c.args)"},
      {1312, L"QorExtremeValue", L"(0, c.instance, c.count, c.args, c.context)"},
      {1385, L"QorExtremeValue", L"(0, c.instance, c.count, c.args, c.context)"},
      {1386, L"QorExtremeValue", L"(1, c.instance, c.count, c.args, c.context)"},
      {9334, L"QorExtremeAlt", L"(0, c.instance, c.count, c.args, c.context)"},
      {9335, L"QorExtremeAlt", L"(1, c.instance, c.count, c.args, c.context)"},
      {714, L"fnMAKEARRAY", L"(c.arg(0), c.arg(1), c.truncatedArg(2))"},
      {808, L"fnINDEX", L"(c.count, c.args, c.context, c.location)"},
  };
  for (const Case& c : cases) {
    const BuiltinFunctionRow* row = BuiltinFunctionTable::find(c.code);
    ASSERT_NE(row, nullptr) << c.code;
    EXPECT_STREQ(row->implementation, c.implementation) << c.code;
    EXPECT_STREQ(row->arguments, c.arguments) << c.code;
  }
  EXPECT_EQ(BuiltinFunctionTable::rows().size(), 786u);
}

TEST(BuiltinFunctionTableTest, OnlyWorksheetCodesCanBeBound) {
  auto invoker = [](Value* result, const BuiltinCall&) { return result; };
  constexpr BuiltinCode kSpare = 9890;  // a code no row uses
  ASSERT_EQ(BuiltinFunctionTable::find(kSpare), nullptr);
  // bind returns the invoker that was there before: null on this first call, then the lambda when
  // null is bound below. That second call also empties the slot again, so later tests find the
  // table unchanged.
  EXPECT_EQ(BuiltinFunctionTable::bind(kSpare, invoker), nullptr);
  // The unary plus turns the captureless lambda into a plain function pointer, so that the two
  // sides can be compared.
  EXPECT_EQ(BuiltinFunctionTable::implementation(kSpare), +invoker);
  EXPECT_EQ(BuiltinFunctionTable::bind(kSpare, nullptr), +invoker);
  EXPECT_EQ(BuiltinFunctionTable::implementation(kSpare), nullptr);
  for (BuiltinCode refused : {0, -3, 1614, 9922})
    EXPECT_EQ(BuiltinFunctionTable::bind(refused, invoker), nullptr) << refused;
  // The null from bind is not proof of refusal, because an empty slot gives null too. Reading the
  // slot back shows that nothing was stored.
  EXPECT_EQ(BuiltinFunctionTable::implementation(1614), nullptr);
  EXPECT_EQ(BuiltinFunctionTable::implementation(9922), nullptr);
}

}  // namespace
}  // namespace kelvo
