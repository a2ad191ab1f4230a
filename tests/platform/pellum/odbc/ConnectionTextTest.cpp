/*
 * Checks that values written by attribute() come back unchanged through attributeValues() and
 * secretsOf(), even when they hold braces and semicolons.
 */
#include "platform/pellum/odbc/ConnectionText.h"

#include <gtest/gtest.h>

namespace {

using namespace Vexaro::Odbc;

TEST(ConnectionText, BracedValuesCannotAddAttributes) {
  const std::wstring hostile = L"a};DRIVER={x;PWD=y";
  const std::wstring text = attribute(L"DRIVER", L"FreeTDS") + attribute(L"PWD", hostile);
  // The brace inside the value is doubled, so only the last one closes it and DRIVER={x stays part
  // of the password.
  EXPECT_EQ(text, L"DRIVER=FreeTDS;PWD={a}};DRIVER={x;PWD=y};");
  EXPECT_EQ(attribute(L"UID", L" sa"), L"UID={ sa};");
  EXPECT_EQ(attributeValues(text, L"driver"), std::vector<std::wstring>{L"FreeTDS"});
  EXPECT_EQ(secretsOf(text), std::vector<std::wstring>{hostile});
  // Keys match in either case, and blanks around a plain value are dropped.
  EXPECT_EQ(secretsOf(L"dsn=x; Pwd = plain ;Password={p;w}"),
            (std::vector<std::wstring>{L"plain", L"p;w"}));
  EXPECT_TRUE(attributeValues(L"DSN=x;PWD", L"PWD").empty());
}

}  // namespace
