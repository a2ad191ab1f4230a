/*
 * Checks how parseConnectionString splits a text at ";" into key and value pieces and fills the
 * settings from them. Pieces that do not fit are dropped without an error, and settings without a
 * piece stay empty or false.
 */
#include "platform/pellum/ConnectionString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Vexaro::Kelvo;

namespace {

struct ConnectionCase {
  std::wstring text;
  ConnectionSettings expected;
};

TEST(ConnectionStringTest, PiecesFillTheFiveSettingsByExactKey) {
  // Keys and the value "Yes" must match exactly, letter case included. In
  // "Server=a;Server=b;Server=a" the third piece repeats the first and is not counted again, which
  // leaves b as the last. In the final row the Server piece has two "=" and is dropped, and the
  // piece after x" has none.
  const std::vector<ConnectionCase> cases = {
      {L"Server=db1;Database=sales;Uid=u;Pwd=p w", {L"db1", L"sales", false, L"u", L"p w"}},
      {L"Server=db1;trusted_connection=Yes", {L"db1", L"", true, L"", L""}},
      {L"Server=db1;trusted_connection=yes", {L"db1", L"", false, L"", L""}},
      {L"Server=db1;trusted_connection=true", {L"db1", L"", false, L"", L""}},
      {L"Server=db1;;Database=", {L"db1", L"", false, L"", L""}},
      {L"Pwd=a=b", {L"", L"", false, L"", L""}},       // two "=": the piece is dropped
      {L"Server = db1", {L"", L"", false, L"", L""}},  // the key "Server " is not "Server"
      {L"server=db1;SERVER=db2", {L"", L"", false, L"", L""}},
      {L"", {L"", L"", false, L"", L""}},
      {L"=x;;;=", {L"", L"", false, L"", L""}},
      {L"Server=a;Server=b;Server=a",
       {L"b", L"", false, L"", L""}},  // the last distinct piece counts
      {L"Database;Uid=u", {L"", L"", false, L"u", L""}},
      {L"Server=' OR 1=1 --;Database=x\"; DROP TABLE t", {L"", L"x\"", false, L"", L""}},
  };
  for (const ConnectionCase& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    const ConnectionSettings s = parseConnectionString(c.text);
    EXPECT_EQ(s.server, c.expected.server);
    EXPECT_EQ(s.database, c.expected.database);
    EXPECT_EQ(s.trustedConnection, c.expected.trustedConnection);
    EXPECT_EQ(s.userId, c.expected.userId);
    EXPECT_EQ(s.password, c.expected.password);
  }
}

TEST(ConnectionStringTest, LongAndOddTextsAreReadWhole) {
  const std::wstring longServer(100000, L'x');
  EXPECT_EQ(parseConnectionString(L"Server=" + longServer).server, longServer);
  // The length is given because a constructor from the bare pointer would stop at the NUL and keep
  // only "Server=a".
  const std::wstring withNul(L"Server=a\0b;Uid=\xFFFF", 16);
  const ConnectionSettings s = parseConnectionString(withNul);
  EXPECT_EQ(s.server, std::wstring(L"a\0b", 3));
  EXPECT_EQ(s.userId, L"\xFFFF");
}

}  // namespace
