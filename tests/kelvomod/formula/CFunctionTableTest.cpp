/*
 * Checks how CFunctionTable resolves names: a lookup gives either the data of a built-in or an
 * entry for a user-defined function, which is created on first use with the next negative id. The
 * table lives in a Context, where lookups also leave property flags, errors and diagnostics. A
 * fake workbook attached to that context changes the answer for names that depend on version or
 * language. The index from ids to entries is built separately and has to be rebuilt after new
 * registrations.
 */
#include "kelvomod/formula/CFunctionTable.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "support/FakeWorkbook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace kelvo;

namespace {

class CFunctionTableTest : public ::testing::Test {
 protected:
  // The context owns the table and the table points back to it, so both are tied together here and
  // the fixture needs no table member.
  CFunctionTableTest() { context.functionTable = std::make_unique<CFunctionTable>(&context); }

  CFunctionTable& table() { return *context.functionTable; }

  // Looks name up with an upper-cased written form and returns the record.
  BuiltinInfo lookup(const std::wstring& name, bool expectBuiltin) {
    BuiltinInfo info;
    std::wstring written = name;
    // Only a to z are changed; digits and dots, as in "erf.precise", stay as they are.
    for (wchar_t& c : written)
      if (c >= L'a' && c <= L'z') c = wchar_t(c - L'a' + L'A');
    EXPECT_EQ(table().lookup(name, written, info), expectBuiltin) << name;
    EXPECT_EQ(info.writtenName, written);
    return info;
  }

  Context context;
};

}  // namespace

TEST_F(CFunctionTableTest, BuiltinNamesGiveTheirCodeCountsAndRegisteredName) {
  struct Case {
    const wchar_t* name;
    BuiltinCode code;
    const wchar_t* registered;
    std::int16_t maxArgs;
    // Counted within maxArgs: erf with 2 and 1 takes one or two arguments, randarray with 5 and 5
    // may be called with none.
    std::int16_t optionalArgs;
    std::uint8_t isVolatile;
  };
  // The registered name may differ from the one looked up ("error.type" gives "errortype"), and
  // two names may share a code while each keeps its own name (erf and erf.precise, both 414).
  const Case cases[] = {
      {L"abs", 1, L"abs", 1, 0, 0},
      {L"error.type", 603, L"errortype", 1, 0, 0},
      {L"erf", 414, L"erf", 2, 1, 0},
      {L"erf.precise", 414, L"erf.precise", 2, 1, 0},
      {L"cell", 0, L"cell", -1, 0, 0},        // recognised without an implementation
      {L"hyperlink", 0, L"hyperlink", -1, 0, 0},
      {L"qordim", 151, L"qor_dim", 3, 1, 1},  // model-structure names need no option
      {L"table", 818, L"table", -1, 0, 0},
      // Without a workbook link every version-marked name is recognised.
      {L"ceiling.precise", 62, L"ceiling.precise", 2, 1, 0},
      {L"randarray", 80, L"randarray", 5, 5, 0},
  };
  for (const Case& c : cases) {
    BuiltinInfo info = lookup(c.name, true);
    // Code 0 is valid for a recognised name such as "cell", so only the return value of lookup
    // tells a built-in from other names.
    EXPECT_EQ(info.code, c.code) << c.name;
    EXPECT_EQ(info.name, c.registered) << c.name;
    EXPECT_EQ(info.maxArgs, c.maxArgs) << c.name;
    EXPECT_EQ(info.optionalArgs, c.optionalArgs) << c.name;
    EXPECT_EQ(info.isVolatile, c.isVolatile) << c.name;
    EXPECT_EQ(info.userEntry, nullptr) << c.name;
  }
  // Finding a built-in must not create a user entry.
  EXPECT_EQ(table().userCount(), 0);
  EXPECT_EQ(context.modelPropertyFlags[1], 1);
}

TEST_F(CFunctionTableTest, OtherNamesBecomeUserDefinedWithStableNegativeIds) {
  // Prefixes and extensions of built-in names, upper-case spellings, names
  // recognised only under a workbook language, and option-group names with
  // no compiler option set are all user-defined names.
  const wchar_t* names[] = {L"su", L"sums", L"ABS", L"tabel", L"qornormal"};
  // Ids count down in the order of first lookup: "su" gets -1, "sums" -2, and so on to -5.
  BuiltinCode expected = -1;
  for (const wchar_t* name : names) {
    BuiltinInfo info = lookup(name, false);
    EXPECT_EQ(info.code, expected) << name;
    EXPECT_EQ(info.name, name);
    EXPECT_EQ(info.maxArgs, -1);
    EXPECT_EQ(info.optionalArgs, 0);
    EXPECT_EQ(info.isVolatile, 1) << "nothing serves the name";
    // ASSERT stops the test here, because the checks below read through the pointer.
    ASSERT_NE(info.userEntry, nullptr);
    EXPECT_EQ(info.userEntry->id, expected);
    EXPECT_EQ(info.userEntry->name, name);
    EXPECT_EQ(info.userEntry->unresolved, 1);
    EXPECT_EQ(info.userEntry->workbookName, 0);
    --expected;
  }
  // A second lookup finds the existing entry: the id is -2 again and the count stays at 5.
  BuiltinInfo again = lookup(L"sums", false);
  EXPECT_EQ(again.code, -2);
  EXPECT_EQ(table().userCount(), 5);
  EXPECT_EQ(context.modelPropertyFlags[0], 1);
  EXPECT_EQ(context.modelPropertyFlags[1], 0);
  EXPECT_EQ(context.modelPropertyFlags[2], 1);
  // An unknown name is no error at lookup; it is only marked as unresolved.
  EXPECT_EQ(context.errorCount, 0);
  EXPECT_EQ(context.diagnostics->count, 0);
}

// The workbook link decides the version- and language-marked names.
TEST_F(CFunctionTableTest, WorkbookVersionAndLanguageSelectTheMarkedNames) {
  // The reference is to the attached workbook itself, so each change below applies from the next
  // lookup on.
  test::FakeWorkbookModel& workbook = test::attachFakeWorkbook(context);
  workbook.applicationVersion = 14.0;
  workbook.languageCode = 6;
  // A positive code means a built-in and a negative one a user entry. At version 14
  // "ceiling.precise" is known, but "acot" is not.
  EXPECT_GT(lookup(L"ceiling.precise", true).code, 0);
  EXPECT_LT(lookup(L"acot", false).code, 0);
  // The language-marked spelling gives the same code as "table".
  EXPECT_EQ(lookup(L"tabel", true).code, 818);
  workbook.applicationVersion = 15.999;
  EXPECT_LT(lookup(L"filter", false).code, 0);
  workbook.applicationVersion = 16.0;
  // "filter" already has a user entry from the lookup at 15.999, so built-in names must be tried
  // before the registry.
  EXPECT_GT(lookup(L"filter", true).code, 0);
  workbook.languageCode = 7;
  // With the other language the same spelling is no longer a built-in and gets a user entry.
  EXPECT_LT(lookup(L"tabel", false).code, 0);
}

// A name the workbook defines as a resolved function is known and not
// volatile, and it counts diagnostic 8; a LAMBDA definition resolves it too.
TEST_F(CFunctionTableTest, WorkbookDefinedNamesAreKnownUserFunctions) {
  test::FakeWorkbookModel& workbook = test::attachFakeWorkbook(context);
  workbook.hostFunctions[L"hostfn"] = {true, false};
  workbook.hostFunctions[L"mylambda"] = {true, true};
  workbook.definedNames[{0, 0, L"mylambda"}] = L"=_xlfn.LAMBDA(_xlpm.x, _xlpm.x+1)";

  const BuiltinInfo host = lookup(L"hostfn", false);
  ASSERT_NE(host.userEntry, nullptr);
  EXPECT_EQ(host.userEntry->workbookName, 1);
  EXPECT_EQ(host.userEntry->unresolved, 0);
  EXPECT_EQ(host.isVolatile, 0);
  // Checked right after the first lookup, before the other names can add to the count.
  EXPECT_EQ(context.diagnostics->count, 1);

  const BuiltinInfo lambda = lookup(L"mylambda", false);
  ASSERT_NE(lambda.userEntry, nullptr);
  EXPECT_EQ(lambda.userEntry->unresolved, 0);

  const BuiltinInfo unknown = lookup(L"nothere", false);
  ASSERT_NE(unknown.userEntry, nullptr);
  // A new entry starts with workbookName set to 1, so this 0 shows that the lookup asked the
  // workbook and cleared the flag.
  EXPECT_EQ(unknown.userEntry->workbookName, 0);
  EXPECT_EQ(unknown.userEntry->unresolved, 1);
  EXPECT_EQ(unknown.isVolatile, 1);
}

TEST_F(CFunctionTableTest, RegistryComparesNamesExactly) {
  UserFunctionEntry* lower = table().registerUserFunction(L"myfn");
  UserFunctionEntry* upper = table().registerUserFunction(L"MyFn");
  ASSERT_NE(lower, nullptr);
  ASSERT_NE(upper, nullptr);
  EXPECT_NE(lower, upper);
  // Registering a known name returns its existing entry, not a second one with a new id.
  EXPECT_EQ(table().registerUserFunction(L"myfn"), lower);
  EXPECT_EQ(lower->id, -1);
  EXPECT_EQ(upper->id, -2);
  // A new entry starts with both flags set and no binding.
  EXPECT_EQ(lower->workbookName, 1);
  EXPECT_EQ(lower->unresolved, 1);
  EXPECT_EQ(lower->decisionTable, nullptr);
  EXPECT_EQ(lower->functionObject, nullptr);
}

TEST_F(CFunctionTableTest, IndexMapsEveryIdToItsEntry) {
  EXPECT_TRUE(table().indexUserFunctions());
  // Slot 0 is present even without user functions. Ids start at -1 and id -n is found in slot n,
  // so slot 0 stays null.
  ASSERT_EQ(table().userIndex.size(), 1u);
  EXPECT_EQ(table().userIndex[0], nullptr);

  for (const wchar_t* name : {L"f", L"g", L"h"}) table().registerUserFunction(name);
  EXPECT_TRUE(table().indexUserFunctions());
  ASSERT_EQ(table().userIndex.size(), 4u);
  EXPECT_EQ(table().userIndex[0], nullptr);
  for (std::size_t i = 1; i <= 3; ++i) {
    ASSERT_NE(table().userIndex[i], nullptr);
    EXPECT_EQ(table().userIndex[i]->id, -static_cast<int>(i));
  }
  // Ids handed out before a rebuild keep indexing the same entries.
  table().registerUserFunction(L"k");
  // The entry for "k" is found only after this rebuild. "g" stays in slot 2 and "k", with id -4,
  // goes to slot 4.
  EXPECT_TRUE(table().indexUserFunctions());
  EXPECT_EQ(table().userIndex[2]->name, L"g");
  EXPECT_EQ(table().userIndex[4]->name, L"k");
}

TEST_F(CFunctionTableTest, FullRegistryGivesCodeZeroAndSymbolTableFull) {
  for (std::size_t i = 0; i < CFunctionTable::kMaxUserFunctions; ++i)
    ASSERT_NE(table().registerUserFunction(L"u" + std::to_wstring(i)), nullptr);
  // Ids run from -1 to -32768, the lowest value of a signed 16-bit integer, so there is no room
  // for another entry.
  EXPECT_EQ(table().userFunctions.back()->id, -32768);
  EXPECT_EQ(table().registerUserFunction(L"one.more"), nullptr);
  EXPECT_NE(table().registerUserFunction(L"u7"), nullptr) << "known names are still found";

  BuiltinInfo info;
  // The lookup reports false with code 0 and no entry, so a caller must not take the zero for a
  // recognised name; the error in the context tells the two apart.
  EXPECT_FALSE(table().lookup(L"one.more", L"One.More", info));
  EXPECT_EQ(info.code, 0);
  EXPECT_EQ(info.userEntry, nullptr);
  EXPECT_EQ(context.errorCount, 1);
  EXPECT_EQ(context.errorCode, kErrorSymbolTableFull);
}

TEST_F(CFunctionTableTest, StructureDependenceOfUserCodesFollowsTheirBinding) {
  UserFunctionEntry* plain = table().registerUserFunction(L"plain");
  UserFunctionEntry* lambda = table().registerUserFunction(L"named.lambda");
  // The pointer does not lead to a real CLmdObj, so code reached from this test may only compare
  // it with null.
  lambda->functionObject =
      reinterpret_cast<CLmdObj*>(lambda);  // any non-null object stands for a binding
  // Without a binding nothing is known about what the function reads, so it counts as dependent;
  // the bound one does not.
  EXPECT_TRUE(table().isStructureDependent(plain->id));
  EXPECT_FALSE(table().isStructureDependent(lambda->id));
  // Two names are registered, with ids -1 and -2, so -3 has no entry.
  EXPECT_TRUE(table().isStructureDependent(-3)) << "a code without an entry";
  EXPECT_TRUE(table().isStructureDependent(809));
  EXPECT_FALSE(table().isStructureDependent(1));
  // The other code classes are the table's own members.
  EXPECT_TRUE(CFunctionTable::needsCallMarker(53));
  EXPECT_TRUE(CFunctionTable::isDistributionFunction(1325));
}

TEST(CFunctionTableOwnership, ContextDeletesItsTableAtTeardown) {
  Context context;
  EXPECT_EQ(context.functionTable, nullptr);
  context.functionTable = std::make_unique<CFunctionTable>(&context);
  context.functionTable->registerUserFunction(L"f");
  // Called directly so that the pointer can still be checked; the registry holds an entry at that
  // point, so a filled table is released.
  context.releaseOwnedObjects();
  EXPECT_EQ(context.functionTable, nullptr);
}
