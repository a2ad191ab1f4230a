/*
 * Checks that password values, under either key and in any letter case, become *** up to the next
 * semicolon, even when empty, while other text stays unchanged.
 */
#include "platform/falwick/DatabaseText.h"

#include <gtest/gtest.h>

TEST(FalwickDatabaseText, MasksPasswordValuesOnly) {
  struct Case {
    const wchar_t* text;
    const wchar_t* masked;
  } cases[] = {
      {L"shop.db", L"shop.db"},
      {L"Data Source=a;Password=secret", L"Data Source=a;Password=***"},
      {L"data source=a; PWD = s3;User=me;", L"data source=a; PWD =***;User=me;"},
      {L"Password=;Pwd=x=y", L"Password=***;Pwd=***"},
  };
  for (const Case& c : cases) EXPECT_EQ(Falwick::maskedDatabaseText(c.text), c.masked) << c.text;
}
