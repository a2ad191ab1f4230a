/*
 * Runs checkRequestHeader over names and values it has to accept and over ones it has to refuse.
 * Every table row is one call inside failureOf, which turns the outcome into text, so both tests
 * come down to comparing strings: "no failure" in the first, the exact message in the second. The
 * header's name is streamed after the expectation to show which row broke.
 */
#include "platform/pellum/odata/RequestHeader.h"

#include "platform/pellum/Utf8.h"
#include "support/SourceResults.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Vexaro::OData::checkRequestHeader;

TEST(RequestHeader, TakesTokensAndValuesWithoutControlCharacters) {
  const struct {
    std::wstring name, value;
  } cases[] = {
      {L"X-Trace", L"a:b\tc d"},
      {L"Accept-Language", L"Zoë; q=0.5"},
      {L"!#$%&'*+-.^_`|~09Az", L""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(kelvo::test::failureOf([&] { checkRequestHeader(c.name, c.value); }), "no failure")
        << Vexaro::toUtf8(c.name);
}

TEST(RequestHeader, RefusesOtherNamesAndValuesNamingTheHeader) {
  // The tail of a name's message, completed by the first character that does not fit: 'X@Header=Y'
  // is reported for U+0040, not for the later "=".
  const std::string token =
      " is not an HTTP token: it may hold letters, digits and "
      "!#$%&'*+-.^_`|~ only, not ";
  const std::string control = "): only a tab may stand in a header's value.";
  // The row with a NUL gives std::wstring its length, 3; built from the literal alone the value
  // would end at "v" and be an accepted one.
  const struct {
    std::wstring name, value;
    std::string message;
  } cases[] = {
      {L"Host\t", L"v", "The header name 'Host\\x09'" + token + "U+0009."},
      {L"X A", L"v", "The header name 'X A'" + token + "U+0020."},
      {L"Zoë", L"v", "The header name 'Zoë'" + token + "U+00EB."},
      {L"Host:evil", L"v", "The header name 'Host:evil'" + token + "U+003A."},
      {L"X@Header=Y", L"v", "The header name 'X@Header=Y'" + token + "U+0040."},
      {L"", L"v", "A header name is empty: it must be an HTTP token."},
      {L"X-A", L"v\rHost: evil",
       "The value of header 'X-A' holds a control character (U+000D" + control},
      {L"X-A", L"v\nHost: evil",
       "The value of header 'X-A' holds a control character (U+000A" + control},
      {L"X-A", std::wstring(L"v\0w", 3),
       "The value of header 'X-A' holds a control character (U+0000" + control},
      {L"X-A", L"\x1b[31m",
       "The value of header 'X-A' holds a control character (U+001B" + control},
      {L"X-A", L"v\x7f", "The value of header 'X-A' holds a control character (U+007F" + control},
  };
  for (const auto& c : cases)
    EXPECT_EQ(kelvo::test::failureOf([&] { checkRequestHeader(c.name, c.value); }), c.message)
        << Vexaro::toUtf8(c.name);
}

}  // namespace
