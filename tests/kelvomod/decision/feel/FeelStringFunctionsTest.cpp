/*
 * Drives the FEEL string functions with texts built in C++ at the edge of their size limits: a
 * replace that grows its text, a join that just fits or does not, an overlong number text and a
 * split into long pieces. The fixture passes the arguments in one small array that the calls
 * share. Results are judged by their kind first, since a text that does not fit comes back as a
 * different kind of value.
 */
#include "kelvomod/decision/feel/FeelStringFunctions.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>
#include <string>

using namespace kelvo;

namespace {

// Texts near the limits of the working buffers (32,768 characters, 255 for
// numbers), which FEEL text cannot spell out.
class FeelTextLimitsTest : public ::testing::Test {
 protected:
  // Fills args from the front and returns the array itself, so at most three items fit and a later
  // call overwrites the earlier texts.
  Value* texts(std::initializer_list<std::wstring> items) {
    std::int32_t i = 0;
    for (const std::wstring& t : items) {
      args[i].setContext(&values.context);
      args[i++].setString(t);
    }
    return args;
  }

  test::RuntimeValues values;
  Value args[3];
};

TEST_F(FeelTextLimitsTest, ReplaceStopsBeforeTheTextReaches32768Characters) {
  const Value* grown =
      feelReplace(nullptr, 3, texts({std::wstring(20000, L'a'), L"a", L"aa"}), &values.context);
  ASSERT_EQ(grown->kind, kind::text);
  // Each replacement turns one character into two, so the length grows by one at a time: 20,000 +
  // 12,767 = 32,767.
  EXPECT_EQ(grown->text.size(), 32767u);  // 12,767 replacements; the next would reach the limit
  EXPECT_EQ(grown->text.find_first_not_of(L'a'), std::wstring::npos);
}

TEST_F(FeelTextLimitsTest, JoinedTextsBeyond32767CharactersGiveNA) {
  Value& list = values.make();
  list.makeArray(2, 1);
  list.array->at(0, 0).setString(std::wstring(20000, L'x'));
  list.array->at(1, 0).setString(std::wstring(12767, L'y'));
  args[0].setContext(&values.context);
  args[0].assign(list);
  const Value* fits = feelStringJoin(nullptr, 1, args, &values.context);
  ASSERT_EQ(fits->kind, kind::text);
  EXPECT_EQ(fits->text.size(), 32767u);
  list.array->at(1, 0).setString(std::wstring(12768, L'y'));
  args[0].assign(list);
  EXPECT_EQ(feelStringJoin(nullptr, 1, args, &values.context)->kind, kind::error);
  args[1].setContext(&values.context);
  args[1].setString(std::wstring(256, L'-'));
  EXPECT_EQ(feelStringJoin(nullptr, 2, args, &values.context)->kind, kind::error);
}

TEST_F(FeelTextLimitsTest, LongNumberTextsAndSplitPiecesAreHandled) {
  // 300 digits exceed the 255 characters for numbers; the result is a FEEL null, not an error
  // value.
  EXPECT_EQ(feelNumber(nullptr, 1, texts({std::wstring(300, L'1')}), &values.context)->kind,
            kind::feelNull);
  const std::wstring piece(1000, L'p');
  Value* split = texts({piece + L";" + piece, L";"});
  const Value* pieces = feelSplit(nullptr, &split[0], &split[1], &values.context);
  ASSERT_EQ(pieces->kind, kind::array);
  ASSERT_EQ(pieces->array->rows, 2);
  EXPECT_EQ(pieces->array->at(1, 0).text, piece);
}

}  // namespace
