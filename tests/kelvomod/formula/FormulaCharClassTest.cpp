/*
 * Checks the class that charClass gives a character, which for some characters also depends on the
 * version, the model mode or the bracket scope.
 */
#include "kelvomod/formula/FormulaCharClass.h"

#include <gtest/gtest.h>

using namespace kelvo;
using C = FormulaCharClass;

TEST(FormulaCharClass, DialectsAndVersionOverrideTheTable) {
  struct Case {
    wchar_t c;
    double version;
    bool modelMode;
    bool bracketScope;
    C expected;
  };
  // Repeated characters show what a setting changes: '[' turns from NameChar to Operator in model
  // mode, the apostrophe becomes a Quote there but not in bracket scope, and '@' is Invalid at
  // 15.9 but an Operator at 16.
  const Case cases[] = {
      {L'a', 16, false, false, C::NameChar},   {L'_', 16, false, false, C::NameChar},
      {L'7', 16, false, false, C::Digit},      {L',', 16, false, false, C::Operator},
      {L'"', 16, false, false, C::Quote},      {L'{', 16, false, false, C::ArrayOpen},
      {L'}', 16, false, false, C::Invalid},    {L';', 16, false, false, C::Invalid},
      {L'\t', 16, false, false, C::Blank},     {L'\n', 16, false, false, C::LineFeed},
      {L'\r', 16, false, false, C::Return},    {127, 16, false, false, C::Stop},
      {0, 16, false, false, C::EndOfText},     {1, 16, false, false, C::Invalid},
      {L'\x00e9', 16, false, false, C::NameChar},
      {L'[', 16, false, false, C::NameChar},   {L'[', 16, true, false, C::Operator},
      {L']', 16, false, true, C::Operator},    {L'\'', 16, false, false, C::NameChar},
      {L'\'', 16, false, true, C::NameChar},   {L'\'', 16, true, false, C::Quote},
      {L'@', 15.9, false, false, C::Invalid},  {L'@', 16, false, false, C::Operator},
  };
  // A failure prints the character's code, since some cases, such as 0 and 127, have no visible
  // form.
  for (const Case& c : cases)
    EXPECT_EQ(charClass(c.c, c.version, c.modelMode, c.bracketScope), c.expected) << int(c.c);
}
