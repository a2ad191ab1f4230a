/*
 * Checks that the comparison and the hash that ignore case agree with each other, as a hash table
 * using both needs.
 */
#include "dagkelvo/results/LocaleCase.h"

#include <gtest/gtest.h>

namespace DAG::Kelvo {
namespace {

TEST(LocaleCase, TextsTheSameIgnoringCaseHashAlike) {
  struct Case {
    const wchar_t* left;
    const wchar_t* right;
    bool same;
  };
  const Case cases[] = {
      {L"Data_D10", L"data_d10", true},
      {L"Sheet2!$A$1", L"SHEET2!$a$1", true},
      {L"", L"", true},
      {L"x", L"X", true},
      {L"Data_D10", L"Data_D01", false},
      {L"ab", L"abc", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sameIgnoringCase(c.left, c.right), c.same) << c.left << " " << c.right;
    // Equal texts must hash alike. Different hashes for unequal texts are a property of these
    // chosen pairs, as a hash may collide.
    if (c.same)
      EXPECT_EQ(hashIgnoringCase(c.left), hashIgnoringCase(c.right)) << c.left;
    else
      EXPECT_NE(hashIgnoringCase(c.left), hashIgnoringCase(c.right)) << c.left;
  }
}

}  // namespace
}  // namespace DAG::Kelvo
