/*
 * Calls both overloads of the Access writer and expects an Exception with code Unsupported and a
 * telling message.
 */
#include "platform/pellum/Reader.h"
#include "platform/pellum/Writer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Vexaro;

TEST(UnsupportedReaders, ThrowNamingTheKindAndNeverTheCredentials) {
  // The first element serves twice: the caught message must contain it, and failures are labelled
  // with it.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"Access", [] { Writer::msAccessDatabase(DataFrame(), L"a.accdb"); }},
      {"no library here creates Access databases or tables",
       [] { Writer::msAccessDatabase(DataFrame(), L"a.mdb", L"t"); }},
  };
  for (const auto& [kind, call] : cases) {
    try {
      call();
      // ADD_FAILURE records the failure without leaving the loop, so the next case still runs.
      ADD_FAILURE() << kind << " did not throw";
    } catch (const Exception& e) {
      EXPECT_EQ(e.code(), Unsupported) << kind;
      EXPECT_NE(std::string(e.what()).find(kind), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
    }
  }
}
