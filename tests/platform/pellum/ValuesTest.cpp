/*
 * Checks the basic value types: wide strings, bounds-checked lists, the named list of texts,
 * exceptions with a code, and the base for objects that describe themselves. Callers rely on the
 * failures as much as on the values, so a bad index and the failure types are checked along with
 * the ordinary results.
 */
#include "platform/pellum/Exception.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/StringExportable.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/Vector.h"
#include "platform/pellum/WString.h"

#include <gtest/gtest.h>

#include <cwchar>

using namespace Vexaro;

TEST(WString, ComparesExactlyAndJoinsWithoutSeparator) {
  const WString stage(L"Stage1");
  const WString joined = stage + WString(L".") + L"Predictions";
  EXPECT_EQ(joined, WString(L"Stage1.Predictions"));
  EXPECT_NE(stage, WString(L"stage1"));
  // wcscmp reads up to a terminating zero, so data() has to end in one.
  EXPECT_EQ(std::wcscmp(joined.data(), L"Stage1.Predictions"), 0);
  EXPECT_TRUE(WString().empty());
  // A null pointer counts as empty text. The cast gives it the pointer type that the constructor
  // takes.
  EXPECT_TRUE(WString(static_cast<const wchar_t*>(nullptr)).empty());
}

TEST(Vectors, IndexingIsBoundsChecked) {
  IntVector integers{1, 2};
  Vector numbers{0.5};
  StringVector texts{L"a"};
  EXPECT_EQ(integers[1], 2);
  EXPECT_EQ(numbers[0], 0.5);
  // The index equal to the size is the first one outside.
  EXPECT_THROW(integers[2], Exception);
  EXPECT_THROW(numbers[1], Exception);
  EXPECT_THROW(texts[5], Exception);
  EXPECT_THROW(texts.insert(3, L"x"), Exception);
  // EXPECT_THROW looks only at the type, so the code has to be read in a handler.
  try {
    integers[7];
  } catch (const Exception& e) {
    EXPECT_EQ(e.code(), IndexOutOfRange);
  }
}

TEST(StringVector, IsNamedAndRemovesEveryEqualValue) {
  StringVector names{L"a", L"b", L"a"};
  names.setName(L"cols");
  names.insert(0, L"z");
  // The call returns the list itself, not a copy, so calls can be chained.
  EXPECT_EQ(&names.removeValue(L"a"), &names);
  // Case matters and a value that is not in the list is no error, so nothing changes here.
  names.removeValue(L"A");
  // The list is named and the expected one is not, so equality looks at the values alone.
  EXPECT_EQ(names, (StringVector{L"z", L"b"}));
  EXPECT_EQ(names.getName(), L"cols");
}

TEST(StringVector, TextFormShowsTheNameOnlyWhenNamed) {
  StringVector named{L"x", L"y z"};
  named.setName(L"Results");
  // Values are written without quotes, so two empty texts show as a lone comma.
  const struct {
    StringVector list;
    const wchar_t* text;
  } cases[] = {{StringVector{}, L"[]"},
               {StringVector{L"only"}, L"[only]"},
               {StringVector{L"", L""}, L"[, ]"},
               {named, L"Results: [x, y z]"}};
  for (const auto& c : cases) EXPECT_EQ(c.list.toString(), WString(c.text));
}

TEST(Exception, CarriesMessageAndCode) {
  const Exception e("msg", 400);
  EXPECT_STREQ(e.what(), "msg");
  EXPECT_EQ(e.code(), 400);
  // The frame-document failures are made without arguments and are caught as the base.
  EXPECT_THROW(throw ConversionFailure(), Exception);
  EXPECT_THROW(throw NumColumnsMismatch(), Exception);
  // Both are caught as the base, so the code is what tells them apart.
  EXPECT_NE(ConversionFailure().code(), NumColumnsMismatch().code());
}

TEST(StringExportable, DescribesThroughTheBase) {
  struct Record : StringExportable {
    WString toString() const override { return L"record"; }
  };
  // The pointer deletes the record through its base, which requires a virtual destructor there.
  std::unique_ptr<StringExportable> record = std::make_unique<Record>();
  EXPECT_EQ(record->toString(), L"record");
}
