/*
 * Exercises the list classes for integers, reals and strings: editing, shuffling, swapping, size
 * limits, arithmetic and the JSON and text forms. The editing calls change the list and can be
 * chained, so many checks depend on the state the previous statement left. Add, subtract, multiply
 * and divide return a new list, while abs, exp, ln and inv change the list they are called on.
 * Several tests end by checking that a call that threw left the list as it was.
 */
#include "platform/pellum/Exception.h"
#include "platform/pellum/IntVector.h"
#include "platform/pellum/StringVector.h"
#include "platform/pellum/Vector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

using namespace Vexaro;

TEST(NamedLists, EditByPositionAndValue) {
  StringVector texts{L"a", L"b"};
  texts.insert(1, StringVector{L"x", L"y"}).append(StringVector{L"a"});
  EXPECT_EQ(texts, (StringVector{L"a", L"x", L"y", L"b", L"a"}));
  EXPECT_EQ(texts.find(L"b"), 3u);
  // A value that is not in the list gives the size as its position, so 0 stays free to mean the
  // first element.
  EXPECT_EQ(texts.find(L"zz"), texts.size());
  EXPECT_TRUE(texts.exists(L"y"));
  texts.removeDuplicates();
  EXPECT_EQ(texts, (StringVector{L"a", L"x", L"y", L"b"}));
  // Starting from {a, x, y, b}, remove gives {x, y, b}, replace gives {x, x, b}, and removeValue
  // drops both x.
  texts.remove(0).replace(L"y", L"x").removeValue(L"x");
  EXPECT_EQ(texts, (StringVector{L"b"}));
  EXPECT_THROW(texts.remove(1), Exception);
  // The list holds one element here, so position 2 lies beyond even the place after the last
  // element.
  EXPECT_THROW(texts.insert(2, StringVector{L"c"}), Exception);
  // The resize pads to {b, -, -}; assign then discards all of it for two z.
  texts.resize(3, L"-").assign(2, L"z");
  EXPECT_EQ(texts, (StringVector{L"z", L"z"}));
}

TEST(NamedLists, ArgumentsThatAreElementsOrTheListItselfStayValid) {
  IntVector numbers{1, 2, 3};
  numbers.append(numbers);
  EXPECT_EQ(numbers, (IntVector{1, 2, 3, 1, 2, 3}));
  // The list is both target and source: its six elements go in after the first, which makes
  // twelve.
  numbers.insert(1, numbers);
  EXPECT_EQ(numbers.size(), 12u);
  StringVector texts{L"a", L"b", L"a"};
  // Both arguments are elements of the list being changed. If the old value were read again after
  // element 0 had become b, the last a would no longer match.
  texts.replace(texts[0], texts[1]);
  EXPECT_EQ(texts, (StringVector{L"b", L"b", L"b"}));
  texts.push_back(L"c");
  texts.removeValue(texts[0]);
  EXPECT_EQ(texts, (StringVector{L"c"}));
  // Growing may move the storage in which the fill value itself lives, so the value has to outlast
  // the move.
  texts.resize(3, texts[0]);
  EXPECT_EQ(texts, (StringVector{L"c", L"c", L"c"}));
}

TEST(NamedLists, ShuffleIsAPermutationFixedByItsSeed) {
  Vector ordered;
  for (int i = 0; i < 50; ++i) ordered.push_back(i);
  Vector first = ordered, second = ordered, third = ordered;
  first.shuffle(7);
  second.shuffle(7);
  third.shuffle(8);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, third);
  EXPECT_NE(first, ordered);
  // The values 0 to 49 are distinct and ascending, so sorting restores the original exactly when
  // nothing was lost or repeated.
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, ordered);
}

TEST(NamedLists, SwapExchangesElementsAndNames) {
  IntVector left{1}, right{2, 3};
  left.setName(L"left").push_back(5);
  left.swap(right);
  EXPECT_EQ(left, (IntVector{2, 3}));
  EXPECT_EQ(left.getName(), L"");
  EXPECT_EQ(right, (IntVector{1, 5}));
  EXPECT_EQ(right.getName(), L"left");
}

TEST(NamedLists, CountsPastTheLimitThrowLengthError) {
  const std::size_t tooMany = kMaxElements + 1;
  Vector numbers{1.0};
  // The variable needs a name: Vector(tooMany); as a statement would declare a Vector called
  // tooMany instead of building one of that size.
  EXPECT_THROW({ const Vector unheld(tooMany); }, std::length_error);
  EXPECT_THROW(IntVector(tooMany, 1), std::length_error);
  EXPECT_THROW(numbers.reserve(tooMany), std::length_error);
  EXPECT_THROW(numbers.resize(tooMany), std::length_error);
  EXPECT_THROW(numbers.assign(tooMany, 0.0), std::length_error);
  EXPECT_THROW(WString(tooMany, L'a'), std::length_error);
  EXPECT_EQ(numbers, (Vector{1.0}));
}

TEST(NumberLists, ArithmeticMakesANewListElementByElement) {
  const Vector x{1.0, -2.0, 0.5};
  EXPECT_EQ(x.add(Vector{1.0, 1.0, 1.0}), (Vector{2.0, -1.0, 1.5}));
  EXPECT_EQ(x.subtract(0.5), (Vector{0.5, -2.5, 0.0}));
  EXPECT_EQ(x.multiply(Vector{2.0, 2.0, -2.0}), (Vector{2.0, -4.0, -1.0}));
  // Real division by zero follows IEEE arithmetic and gives infinities with the sign of the
  // dividend; the integer list below throws instead.
  const Vector halves = x.divide(0.0);
  EXPECT_TRUE(std::isinf(halves[0]) && halves[0] > 0);
  EXPECT_TRUE(std::isinf(halves[1]) && halves[1] < 0);
  EXPECT_EQ(x, (Vector{1.0, -2.0, 0.5}));
  EXPECT_THROW(x.add(Vector{1.0}), Exception);

  const IntVector n{7, -7};
  EXPECT_EQ(n.divide(2), (IntVector{3, -3}));  // truncated toward zero
  EXPECT_EQ(n.multiply(IntVector{3, 3}), (IntVector{21, -21}));
  const std::int32_t max = std::numeric_limits<std::int32_t>::max();
  const std::int32_t min = std::numeric_limits<std::int32_t>::min();
  // The true results of the overflow cases are 2147483648, or -2147483649 for the subtraction, and
  // neither fits in 32 bits.
  EXPECT_THROW(IntVector{max}.add(1), Exception);
  EXPECT_THROW(IntVector{min}.subtract(1), Exception);
  EXPECT_THROW(IntVector{min}.divide(-1), Exception);
  EXPECT_THROW(n.divide(0), Exception);
  EXPECT_THROW(IntVector{min}.abs(), Exception);
  IntVector mixed{-3, 4};
  EXPECT_EQ(&mixed.abs(), &mixed);
  EXPECT_EQ(mixed, (IntVector{3, 4}));
}

TEST(NumberLists, ElementFunctionsWorkInPlace) {
  Vector x{0.0, 1.0, 2.0};
  x.exp();
  EXPECT_DOUBLE_EQ(x[1], 2.718281828459045);
  EXPECT_DOUBLE_EQ(x[2], 7.38905609893065);
  x.ln();
  EXPECT_NEAR(x[2], 2.0, 1e-15);
  Vector y{4.0, -0.5, 0.0};
  y.inv();
  EXPECT_EQ(y[0], 0.25);
  EXPECT_EQ(y[1], -2.0);
  EXPECT_TRUE(std::isinf(y[2]));
  Vector z{-1.0};
  EXPECT_TRUE(std::isnan(z.ln()[0]));
}

TEST(NamedLists, JsonAndTextForms) {
  const struct {
    Vector list;
    const wchar_t* json;
    const wchar_t* text;
  } cases[] = {{Vector{}, L"[]", L"[]"},
               {Vector{1.5, -2.0}, L"[1.5,-2]", L"[1.5, -2]"},
               {Vector{std::nan(""), 1e300}, L"[null,1e+300]", L"[NaN, 1e+300]"}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.list.toString(), c.text);
    Vector read;
    read.fromJsonString(c.list.toJson());
    ASSERT_EQ(read.size(), c.list.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      // NaN is unequal to itself, so it needs its own check.
      if (std::isnan(c.list[i])) {
        EXPECT_TRUE(std::isnan(read[i]));
      } else {
        EXPECT_EQ(read[i], c.list[i]);
      }
    }
  }
  IntVector named{-1, 2};
  named.setName(L"n");
  // The name appears in the text form but not in the JSON array.
  EXPECT_EQ(named.toString(), L"n: [-1, 2]");
  EXPECT_EQ(named.toJson(), L"[-1,2]");
  StringVector texts;
  texts.fromJsonString(L"[\"\\u00e9\", \"a\\\"b\"]");
  EXPECT_EQ(texts, (StringVector{L"\u00e9", L"a\"b"}));
}

TEST(NamedLists, JsonThatIsNoListOfTheElementTypeThrowsAndKeepsTheList) {
  IntVector integers{9};
  // In turn: a fraction, a number above 2147483647, an object, an array cut short, a string and a
  // null.
  for (const wchar_t* json :
       {L"[1, 2.5]", L"[3000000000]", L"{\"a\": 1}", L"[1,", L"[\"1\"]", L"[null]"}) {
    EXPECT_THROW(integers.fromJsonString(json), Exception) << json;
  }
  StringVector texts{L"kept"};
  EXPECT_THROW(texts.fromJsonString(L"[1]"), Exception);
  EXPECT_EQ(integers, (IntVector{9}));
  EXPECT_EQ(texts, (StringVector{L"kept"}));
}
