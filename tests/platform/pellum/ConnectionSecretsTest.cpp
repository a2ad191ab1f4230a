/*
 * Compares whole masked texts, so everything outside the password values must come back unchanged,
 * letter case and spacing included.
 */
#include "platform/pellum/ConnectionSecrets.h"

#include "platform/pellum/Utf8.h"

#include <gtest/gtest.h>

TEST(ConnectionSecrets, MasksPasswordValuesWholeAndNothingElse) {
  // A blank after the "=" counts as part of the value and goes with it. In the braced row, "}}" is
  // a brace inside the value and does not end it. An unclosed quote runs to the end of the text,
  // so the Uid behind it is masked too.
  struct Case {
    const wchar_t* text;
    const wchar_t* masked;
  } cases[] = {
      {L"shop.db", L"shop.db"},
      {L"Data Source=a;Password=secret", L"Data Source=a;Password=***"},
      {L"data source=a; PWD = s3;User=me;", L"data source=a; PWD =***;User=me;"},
      {L"Password=;Pwd=x=y", L"Password=***;Pwd=***"},
      // A quoted or braced value holds its ";" and quotes.
      {L"Server=s;Password=\"a;b\";Uid=u", L"Server=s;Password=***;Uid=u"},
      {L"Password='it''s;x';Database=d", L"Password=***;Database=d"},
      {L"DRIVER={SQLite3};PWD={p;}}w};DATABASE=f", L"DRIVER={SQLite3};PWD=***;DATABASE=f"},
      {L"Passwords=x;MyPwd=y", L"Passwords=x;MyPwd=y"},
      {L"Password=\"unclosed;Uid=u", L"Password=***"},
      {L"a;b=1;;", L"a;b=1;;"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Vexaro::maskedConnectionSecrets(c.text), c.masked) << Vexaro::toUtf8(c.text);
}
