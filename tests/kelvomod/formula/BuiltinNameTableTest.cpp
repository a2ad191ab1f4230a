/*
 * Tests the table that maps a function name, as typed in a formula, to its code, registered name
 * and argument counts. Some tests walk the raw entries to check totals and form; the others go
 * through find or lookup under chosen conditions. Those conditions decide which entries can match:
 * option bits switch groups of names on, while a workbook link brings in the application version
 * and the workbook language. find returns the entry or null, and lookup fills a BuiltinInfo.
 */
#include "kelvomod/formula/BuiltinNameTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <string_view>

using namespace kelvo;

namespace {

constexpr std::uint32_t kAllGroups = BuiltinNameTable::kQorNames | BuiltinNameTable::kRiskAliases |
                                     BuiltinNameTable::kGeneratorNames |
                                     BuiltinNameTable::kCbAliases;

// The version and language take effect only with hasWorkbookLink set. Without a link,
// version-marked names are accepted, while language-specific ones are not.
BuiltinNameConditions withLink(double version, int language = 9) {
  BuiltinNameConditions conditions;
  conditions.hasWorkbookLink = true;
  conditions.applicationVersion = version;
  conditions.workbookLanguage = language;
  return conditions;
}

// The two option words are kept apart because they do not enable the same groups: a bit that works
// in the first may do nothing in the second.
BuiltinNameConditions withOptions(std::uint32_t formulaCompiler, std::uint32_t funObjCompiler = 0) {
  BuiltinNameConditions conditions;
  conditions.formulaCompilerOptions = formulaCompiler;
  conditions.funObjCompilerOptions = funObjCompiler;
  return conditions;
}

// The code a name gets, or nullopt when it is no built-in.
std::optional<int> codeOf(const wchar_t* name, const BuiltinNameConditions& conditions) {
  // Zero is a real code here, so it cannot stand for "not found"; the optional keeps the two
  // outcomes apart.
  const BuiltinNameEntry* entry = BuiltinNameTable::find(name, conditions);
  return entry ? std::optional<int>(entry->code) : std::nullopt;
}

bool isVersionMarked(const BuiltinNameEntry& e) {
  return e.condition == BuiltinCondition::FromVersion14 ||
         e.condition == BuiltinCondition::FromVersion15 ||
         e.condition == BuiltinCondition::FromVersion16;
}

}  // namespace

TEST(BuiltinNameTable, TableHoldsTheWrittenFigures) {
  auto entries = builtinNameEntries();
  std::set<std::wstring> accepted, codeZero, registered;
  std::set<int> codes;
  int riskNames = 0;
  for (const BuiltinNameEntry& e : entries) {
    accepted.insert(e.name);
    registered.insert(e.registeredName);
    // Code 0 is kept out of the distinct codes and its names are counted on their own, so the 812
    // codes and the 46 names below do not overlap.
    if (e.code == 0) codeZero.insert(e.name);
    else codes.insert(e.code);
    if (e.condition == BuiltinCondition::RiskGroup) ++riskNames;
  }
  // 1007 entries against 1005 distinct names means that two entries repeat a name, which the next
  // test allows only for language-specific ones.
  EXPECT_EQ(entries.size(), 1007u);
  EXPECT_EQ(accepted.size(), 1005u);
  EXPECT_EQ(codeZero.size(), 46u);
  EXPECT_EQ(codes.size(), 812u);
  EXPECT_EQ(registered.size(), 969u);
  EXPECT_EQ(riskNames, 90);
}

TEST(BuiltinNameTable, EntriesAreWellFormed) {
  auto entries = builtinNameEntries();
  for (const BuiltinNameEntry& e : entries) {
    std::wstring name = e.name;
    // Folded names are searched in lower case, so an upper-case letter in an entry would put it
    // out of their reach.
    for (wchar_t c : name) EXPECT_FALSE(c >= L'A' && c <= L'Z') << name;
    EXPECT_TRUE(e.code >= 0 && e.code <= 9921) << name;
    // Codes 850 and 851 belong to the lookup variants that have no name, so no entry may claim
    // them.
    EXPECT_TRUE(e.code < 850 || e.code > 851) << name;
    EXPECT_GE(e.maxArgs, -1) << name;
    // A maximum of -1 means an open-ended argument list, and then the optional count must be 0, as
    // with sum. Otherwise the optional arguments are part of the maximum: accrint has 8, of which
    // 2 may be left out.
    EXPECT_TRUE(e.optionalArgs >= 0 &&
                (e.maxArgs < 0 ? e.optionalArgs == 0 : e.optionalArgs <= e.maxArgs))
        << name;
    // This is an implication written as an equality: it fails only when foldsCase is set on an
    // entry outside the risk group. A risk entry with foldsCase unset passes, which the exact-case
    // aliases need.
    EXPECT_EQ(e.foldsCase, e.foldsCase && e.condition == BuiltinCondition::RiskGroup) << name;
  }
  // A name may appear twice only in entries that never match together: the
  // language-specific names of one text for different languages.
  for (std::size_t i = 0; i < entries.size(); ++i)
    for (std::size_t j = i + 1; j < entries.size(); ++j)
      if (std::wstring(entries[i].name) == entries[j].name) {
        EXPECT_EQ(entries[i].condition, BuiltinCondition::WorkbookLanguage) << entries[i].name;
        EXPECT_EQ(entries[j].condition, BuiltinCondition::WorkbookLanguage) << entries[i].name;
        EXPECT_NE(entries[i].language, entries[j].language) << entries[i].name;
      }
}

TEST(BuiltinNameTable, NamesGiveTheirCodesRegisteredNamesAndCounts) {
  // The registered name can differ from the accepted one, as error.type registers as errortype,
  // and several accepted names can lead to one code, as cb.beta and cbbeta do. The counts belong
  // to the name and not the code: qornormal and risknormal both give 1325, with 12 and -1 as their
  // maximum.
  struct Case {
    const wchar_t* name;
    int code;
    const wchar_t* registered;
    int maxArgs, optionalArgs;
    bool isVolatile;
  };
  // Read off the written table of names.
  const Case cases[] = {
      {L"abs", 1, L"abs", 1, 0, false},
      {L"log", 24, L"log", 2, 1, false},
      {L"sum", 51, L"sum", -1, 0, false},
      {L"pi", 33, L"pi", 0, 0, false},
      {L"error.type", 603, L"errortype", 1, 0, false},
      {L"erf", 414, L"erf", 2, 1, false},
      {L"erf.precise", 414, L"erf.precise", 2, 1, false},
      {L"accrint", 501, L"accrint", 8, 2, false},
      {L"qordim", 151, L"qor_dim", 3, 1, true},
      {L"qorjoin", 216, L"qorjoin", 4, 1, false},
      {L"qordectable", 852, L"qordectable", -1, 0, true},
      {L"qorcalcparam", 857, L"qor_calcparam", 3, 2, true},
      {L"let", 829, L"let", -1, 0, true},
      {L"_tro_all", 845, L"_tro_all", 3, 2, false},
      {L"trimrange", 845, L"trimrange", 3, 2, false},
      {L"stockhistory", 556, L"stockhistory", 11, 9, false},
      {L"correl.tau", 9921, L"correl.tau", 2, 0, false},
      {L"gen_unit_uniform", 1112, L"gen_unit_uniform", 0, 0, false},
      {L"cb.beta", 1201, L"cb_beta", 6, 4, false},
      {L"cbbeta", 1201, L"cb_beta", 6, 4, false},
      {L"cb.iterationsfn", 1256, L"cb_iterationsfn", 0, 0, true},
      {L"qornormal", 1325, L"qor_normal", 12, 10, false},
      {L"qorsimdata", 1339, L"qor_data", 3, 2, false},
      {L"qorsimoutput", 1360, L"qor_output", 4, 4, true},
      {L"qorforecastets", 1523, L"qorforecast_ets", 7, 4, true},
      {L"qorbetagenalt", 9321, L"qor_betagen_alt", 18, 10, false},
      {L"qortslen", 9494, L"qor_tslen", 1, 0, false},
      {L"risknormal", 1325, L"risk_normal", -1, 0, false},
      {L"riskoutput", 8360, L"risk_output", 3, 3, true},
      {L"cell", 0, L"cell", -1, 0, false},
      {L"filterxml", 0, L"filterxml", 2, 0, false},
      {L"qorresultsgraph", 0, L"qor_resultsgraph", 0, 0, true},
      {L"riskresultsgraph", 0, L"risk_resultsgraph", 11, 10, true},
  };
  // All the option groups are on so that one table can hold names from each of them, and with no
  // link the version marks hide nothing.
  BuiltinNameConditions conditions = withOptions(kAllGroups);
  for (const Case& c : cases) {
    BuiltinInfo info;
    ASSERT_TRUE(BuiltinNameTable::lookup(c.name, c.name, conditions, info)) << c.name;
    EXPECT_EQ(info.code, c.code) << c.name;
    EXPECT_EQ(info.name, c.registered) << c.name;
    EXPECT_EQ(info.maxArgs, c.maxArgs) << c.name;
    EXPECT_EQ(info.optionalArgs, c.optionalArgs) << c.name;
    EXPECT_EQ(info.isVolatile, c.isVolatile ? 1 : 0) << c.name;
    EXPECT_EQ(info.userEntry, nullptr) << c.name;
  }
}

TEST(BuiltinNameTable, OtherNamesAreLeftToTheCaller) {
  BuiltinNameConditions conditions = withOptions(kAllGroups);
  // Prefixes, extensions, upper case outside the risk aliases, the registered
  // form of a qor name, the language names without a link.
  for (const wchar_t* name :
       {L"su", L"sums", L"", L"ABS", L"Abs", L"qor_normal", L"risk_normal", L"errortype", L"tabel",
        L"tabela", L"RiskName", L"RISKOUTPUT", L"abs(", L" abs", L"myfunction"}) {
    BuiltinInfo info;
    // The 77 shows that a failed lookup leaves the code alone. It still stores the written name,
    // so the caller can go on with a user-defined name.
    info.code = 77;
    EXPECT_FALSE(BuiltinNameTable::lookup(name, L"Written", conditions, info)) << name;
    EXPECT_EQ(info.writtenName, L"Written") << name;
    EXPECT_EQ(info.code, 77) << name;
    EXPECT_TRUE(info.name.empty()) << name;
  }
}

// Names of every length are folded before the search: the longest entry is
// found, a folded alias too, and long texts that start with a name are none.
TEST(BuiltinNameTable, NamesOfAnyLengthAreFoldedAndSearched) {
  const BuiltinNameConditions risk = withOptions(BuiltinNameTable::kRiskAliases);
  const BuiltinNameEntry* longest = nullptr;
  for (const BuiltinNameEntry& e : builtinNameEntries())
    if (e.condition == BuiltinCondition::Always &&
        (!longest || std::wstring_view(e.name).size() > std::wstring_view(longest->name).size()))
      longest = &e;
  ASSERT_NE(longest, nullptr);
  // Empty conditions are enough because the search above considers only entries marked Always.
  // Comparing pointers shows that find returns the table's own entry and not a copy.
  EXPECT_EQ(BuiltinNameTable::find(longest->name, {}), longest);
  for (std::size_t length : {63u, 64u, 65u, 300u}) {
    std::wstring name = L"RISKNORMAL";
    // Pads the ten letters with X to lengths on both sides of 64 and well beyond, so that a match
    // on the leading part alone would show up.
    name.resize(length, L'X');
    EXPECT_EQ(codeOf(name.c_str(), risk), std::nullopt) << length;
    // Cutting back to 10 characters leaves exactly RISKNORMAL, which has to match again.
    name.resize(10);
    EXPECT_EQ(codeOf(name.c_str(), risk), 1325) << length;
  }
}

TEST(BuiltinNameTable, CodeZeroNamesAreBuiltIns) {
  BuiltinInfo info;
  // Success is told by the return value, since the code stays 0 for these names. A caller that
  // tested the code would take cell for an unknown function.
  EXPECT_TRUE(BuiltinNameTable::lookup(L"cell", L"CELL", {}, info));
  EXPECT_EQ(info.code, 0);
  EXPECT_EQ(info.writtenName, L"CELL");
  for (const wchar_t* name : {L"info", L"hyperlink", L"webservice"})
    EXPECT_EQ(codeOf(name, {}), 0) << name;
}

TEST(BuiltinNameTable, MostRiskAliasesMatchInAnyCase) {
  // The risk bit is needed even for a perfect spelling: the last check repeats RiskNormal without
  // it and finds nothing.
  BuiltinNameConditions risk = withOptions(BuiltinNameTable::kRiskAliases);
  EXPECT_EQ(codeOf(L"RiskNormal", risk), 1325);
  EXPECT_EQ(codeOf(L"RISKBETA", risk), 1301);
  EXPECT_EQ(codeOf(L"RiskCauchy", risk), 1382);
  EXPECT_EQ(codeOf(L"RiskStdErrOfMean", risk), 0);
  // These compare exactly, like every name outside the risk aliases.
  for (const wchar_t* name :
       {L"RiskCollect", L"RiskCorrmat", L"RiskDepC", L"RiskIndepC", L"RiskLock", L"RiskName",
        L"RiskShift", L"RiskTruncate", L"RiskCurrentIter", L"RiskCurrentSim", L"RiskSimTable",
        L"RiskOutput", L"RiskFit", L"RiskResultsGraph", L"RiskSeed"})
    EXPECT_EQ(codeOf(name, risk), std::nullopt) << name;
  // The same alias that failed as RiskName is found in lower case, so the failures above come from
  // the case and not from a name that is absent.
  EXPECT_EQ(codeOf(L"riskname", risk), 1357);
  EXPECT_EQ(codeOf(L"RiskNormal", {}), std::nullopt);
}

TEST(BuiltinNameTable, ApplicationVersionHidesNewerNames) {
  // The version is compared as a fraction, without rounding: 15.999 still hides filter, which
  // needs 16, and 13.9 hides ceiling.precise, which needs 14. Names without a version mark, such
  // as abs, match even at 1.0.
  EXPECT_EQ(codeOf(L"ceiling.precise", withLink(14.0)), 62);
  EXPECT_EQ(codeOf(L"acot", withLink(14.0)), std::nullopt);
  EXPECT_EQ(codeOf(L"acot", withLink(15.0)), 65);
  EXPECT_EQ(codeOf(L"filter", withLink(15.999)), std::nullopt);
  EXPECT_EQ(codeOf(L"filter", withLink(16.0)), 820);
  EXPECT_EQ(codeOf(L"ceiling.precise", withLink(13.9)), std::nullopt);
  EXPECT_EQ(codeOf(L"abs", withLink(1.0)), 1);

  const BuiltinNameConditions noLink;
  // A version that is not a number compares false with any bound, so it must hide the marked
  // names, whereas having no link at all shows them.
  const BuiltinNameConditions notANumber = withLink(std::nan(""));
  int versionMarked = 0;
  for (const BuiltinNameEntry& e : builtinNameEntries()) {
    if (!isVersionMarked(e)) continue;
    ++versionMarked;
    EXPECT_EQ(BuiltinNameTable::find(e.name, noLink), &e) << e.name;
    EXPECT_EQ(BuiltinNameTable::find(e.name, notANumber), nullptr) << e.name;
  }
  // Guards against an empty pass: if no entry carried a version mark, the loop above would check
  // nothing and still succeed.
  EXPECT_GT(versionMarked, 0);
}

TEST(BuiltinNameTable, LanguageNamesOfTable) {
  for (int language : {6, 19})
    EXPECT_EQ(codeOf(L"tabel", withLink(16.0, language)), 818) << language;
  EXPECT_EQ(codeOf(L"tabel", withLink(16.0, 7)), std::nullopt);
  EXPECT_EQ(codeOf(L"mehrfachoperation", withLink(16.0, 7)), 818);
  EXPECT_EQ(codeOf(L"tabel", {}), std::nullopt);
  // The plain name table is not tied to a language: it matches beside the local names and also
  // without a link.
  for (int language : {0, 6, 7, 21})
    EXPECT_EQ(codeOf(L"table", withLink(16.0, language)), 818) << language;
  EXPECT_EQ(codeOf(L"table", {}), 818);

  BuiltinInfo info;
  ASSERT_TRUE(BuiltinNameTable::lookup(L"skapa.tabell", L"SKAPA.TABELL", withLink(16.0, 29), info));
  // A language name registers as itself and not as table, although tabel and table share code 818.
  EXPECT_EQ(info.name, L"skapa.tabell");
  EXPECT_EQ(info.maxArgs, -1);
}

TEST(BuiltinNameTable, OptionGroups) {
  struct Case {
    const wchar_t* name;
    int code;
    std::uint32_t bit;
  };
  // Each name is tried twice, with only its own bit set and with every group bit except its own.
  // Together these show that the bit is enough and that no other group can replace it.
  const Case groups[] = {{L"qornormal", 1325, BuiltinNameTable::kQorNames},
                         {L"qorid", 0, BuiltinNameTable::kQorNames},
                         {L"risknormal", 1325, BuiltinNameTable::kRiskAliases},
                         {L"riskf", 0, BuiltinNameTable::kRiskAliases},
                         {L"gen_normal", 1108, BuiltinNameTable::kGeneratorNames},
                         {L"cbnormal", 1220, BuiltinNameTable::kCbAliases}};
  for (const Case& c : groups) {
    EXPECT_EQ(codeOf(c.name, withOptions(c.bit)), c.code) << c.name;
    EXPECT_EQ(codeOf(c.name, withOptions(kAllGroups & ~c.bit)), std::nullopt) << c.name;
  }
  BuiltinInfo info;
  ASSERT_TRUE(BuiltinNameTable::lookup(L"qornormal", L"QorNormal",
                                       withOptions(BuiltinNameTable::kQorNames), info));
  EXPECT_EQ(info.code, 1325);
  EXPECT_EQ(info.name, L"qor_normal");
  // risknormal shares code 1325 with qornormal, yet the qor bit does not admit it: the group goes
  // with the name and not with the code.
  EXPECT_EQ(codeOf(L"risknormal", withOptions(BuiltinNameTable::kQorNames)), std::nullopt);
  // The function-object compiler enables the qor names only.
  BuiltinNameConditions funObjOnly = withOptions(0, kAllGroups);
  EXPECT_EQ(codeOf(L"qornormal", funObjOnly), 1325);
  for (const wchar_t* name : {L"risknormal", L"cbnormal", L"gen_normal"})
    EXPECT_EQ(codeOf(name, funObjOnly), std::nullopt) << name;
  // Model-structure qor names belong to no group.
  for (const wchar_t* name : {L"qordim", L"qorcube", L"qorjoin", L"qordatasrc", L"qorexport"})
    EXPECT_NE(codeOf(name, {}), std::nullopt) << name;
}

TEST(BuiltinNameTable, OverlongWrittenNameIsCutToItsLimit) {
  std::wstring written(600, L'x');
  BuiltinInfo info;
  // The cut applies although the lookup fails, because the written name is stored in either case.
  EXPECT_FALSE(BuiltinNameTable::lookup(written, written, {}, info));
  EXPECT_EQ(info.writtenName, written.substr(0, BuiltinInfo::kMaxWrittenNameLength));
}
