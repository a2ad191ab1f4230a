#include "platform/pellum/Reader.h"
#include "platform/pellum/Writer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Vexaro;

TEST(UnsupportedReaders, ThrowNamingTheKindAndNeverTheCredentials) {
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"ODBC", [] { Reader::odbcDatabase(L"DSN=x;PWD=secret", L"t", L""); }},
      {"Access", [] { Reader::msAccessDatabase(L"a.accdb", L"t", L""); }},
      {"SQL Server", [] { Reader::msSQLDatabase(L"srv", L"db", false, L"sa", L"secret", L"t", L""); }},
      {"Oracle", [] { Reader::oracleDatabase(L"srv", L"db", L"scott", L"secret", L"t", L""); }},
      {"OData", [] { Reader::odataSource(L"https://x", L"t", L"@Header=Authorization:secret", L""); }},
      {"Access", [] { Writer::msAccessDatabase(DataFrame(), L"a.accdb"); }},
      {"SQL Server", [] { Writer::msSQLDatabase(DataFrame(), L"srv", L"db", false, L"sa", L"secret", L"t"); }},
      {"ODBC", [] { Writer::odbcDatabase(DataFrame(), L"DSN=x;PWD=secret"); }},
      {"Oracle", [] { Writer::oracleDatabase(DataFrame(), L"srv", L"db", L"scott", L"secret"); }},
  };
  for (const auto& [kind, call] : cases) {
    try {
      call();
      ADD_FAILURE() << kind << " did not throw";
    } catch (const Exception& e) {
      EXPECT_EQ(e.code(), Unsupported) << kind;
      EXPECT_NE(std::string(e.what()).find(kind), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
    }
  }
}
