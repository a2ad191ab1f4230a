/*
 * Checks the record that describes one built-in: its initial state, what record() overwrites and
 * what it leaves alone, and the length limits on its two names.
 */
#include "kelvomod/formula/BuiltinInfo.h"

#include <gtest/gtest.h>

using namespace kelvo;

TEST(BuiltinInfo, StartsWithEveryArgumentTypeAny) {
  BuiltinInfo info;
  for (std::uint32_t type : info.argTypes) EXPECT_EQ(type, BuiltinInfo::kAnyType);
  EXPECT_EQ(info.userEntry, nullptr);
}

TEST(BuiltinInfo, RecordSetsTheTypesOfTheCountedArgumentsOnly) {
  struct Case {
    std::int16_t maxArgs;
    std::size_t typed;
  };
  // A count of -1 types all 256 slots, and 300 is held to the same 256, while maxArgs itself keeps
  // the number as given.
  for (Case c : {Case{0, 0}, Case{3, 3}, Case{-1, 256}, Case{300, 256}}) {
    BuiltinInfo info;
    // The filler 5 differs from kAnyType, so slots past the count show whether record() touched
    // them.
    info.argTypes.fill(5);
    info.resultType = 5;
    // The written name is set by its own call, so record() must leave it as it is.
    info.writtenName = L"Kept";
    info.record(42, L"name", c.maxArgs, 1, 1);
    EXPECT_EQ(info.code, 42);
    EXPECT_EQ(info.name, L"name");
    EXPECT_EQ(info.maxArgs, c.maxArgs);
    EXPECT_EQ(info.optionalArgs, 1);
    EXPECT_EQ(info.isVolatile, 1);
    EXPECT_EQ(info.resultType, BuiltinInfo::kAnyType);
    EXPECT_EQ(info.writtenName, L"Kept");
    for (std::size_t i = 0; i < BuiltinInfo::kArgTypeCount; ++i)
      EXPECT_EQ(info.argTypes[i], i < c.typed ? BuiltinInfo::kAnyType : 5u)
          << c.maxArgs << " at " << i;
  }
}

TEST(BuiltinInfo, NamesKeepTheirLimits) {
  BuiltinInfo info;
  std::wstring longName(700, L'n');
  info.record(1, longName, 1, 0, 0);
  info.setWrittenName(longName);
  EXPECT_EQ(info.name.size(), BuiltinInfo::kMaxNameLength);
  EXPECT_EQ(info.writtenName.size(), BuiltinInfo::kMaxWrittenNameLength);

  BuiltinInfo copy;
  BuiltinInfo::assign(copy, info);
  EXPECT_EQ(copy.name, info.name);
  EXPECT_EQ(copy.writtenName, info.writtenName);
  EXPECT_EQ(copy.argTypes, info.argTypes);
}
