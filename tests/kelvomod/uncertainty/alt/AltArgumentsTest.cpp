#include "kelvomod/uncertainty/alt/AltArguments.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kelvo {
namespace {

// The names of QorNormalAlt: "mean" ("mu") in slot 0, "stdev" ("sigma")
// in slot 1.
const AltName kMeanStdevNames[] = {{L"mean", 0}, {L"stdev", 1}};
const AltName kMeanStdevAliases[] = {{L"mu", 0}, {L"sigma", 1}};

class AltArgumentsTest : public ::testing::Test {
 protected:
  // Four arguments: texts and numbers as given (a text starts with a
  // letter), "v" for a trial vector of three elements.
  std::vector<Value>& pairs(const std::vector<std::wstring>& items) {
    args_ = std::vector<Value>(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      Value& v = args_[i];
      v.setContext(&context_);
      const std::wstring& item = items[i];
      if (item == L"v") {
        EXPECT_TRUE(v.setKindSized(kind::trialVector, 3));
        auto* trials = static_cast<VectorValue*>(v.payload.get());
        for (std::int32_t j = 1; j <= 3; ++j) trials->setElement(j, j);
      } else if (std::iswalpha(item[0])) {
        v.setString(item);
      } else {
        v.setNumber(std::stod(item));
      }
    }
    return args_;
  }
  bool readNames(const std::vector<std::wstring>& items, AltQuantities& q) {
    std::vector<Value>& a = pairs(items);
    const std::int32_t n = static_cast<std::int32_t>(a.size());
    return parseNamedQuantities(n, a.data(), kMeanStdevNames, q) &&
           parseQuantityAliases(n, a.data(), kMeanStdevAliases, q);
  }

  Context context_;
  std::vector<Value> args_;
};

TEST_F(AltArgumentsTest, AliasesStandOverTheirNamesInEitherOrder) {
  struct Case {
    std::vector<std::wstring> items;
    double mean, stdev;
  };
  const double none = std::nan("");
  const Case cases[] = {
      {{L"mean", L"10", L"mu", L"12"}, 12, none},
      {{L"mu", L"12", L"mean", L"10"}, 12, none},
      {{L"mean", L"10", L"mean", L"11"}, 11, none},  // a later pair overwrites
      {{L"stdev", L"2", L"Mean", L"10"}, none, 2},   // names compare with their case
      {{L"sigma", L"3", L"other", L"1"}, none, 3},
      {{L"0.1", L"10", L"0.9", L"30"}, none, none},  // percentile pairs
  };
  for (const Case& c : cases) {
    AltQuantities q;
    q[0].number = q[1].number = 99;  // reset by the names
    ASSERT_TRUE(readNames(c.items, q));
    EXPECT_EQ(std::isnan(q[0].number), std::isnan(c.mean));
    if (!std::isnan(c.mean)) {
      EXPECT_EQ(q[0].number, c.mean);
    }
    EXPECT_EQ(std::isnan(q[1].number), std::isnan(c.stdev));
    if (!std::isnan(c.stdev)) {
      EXPECT_EQ(q[1].number, c.stdev);
    }
  }
}

TEST_F(AltArgumentsTest, PercentilePairsFillTheFirstFreeSlotsInArgumentOrder) {
  std::vector<Value>& a = pairs({L"0.9", L"30", L"mean", L"20", L"0.1", L"v", L"0.5", L"7"});
  AltPercentiles slots;
  ASSERT_TRUE(parsePercentilePairs(8, a.data(), slots));
  EXPECT_EQ(slots[0].probability, 0.9);
  EXPECT_EQ(slots[0].value.number, 30);
  EXPECT_EQ(slots[1].probability, 0.1);
  ASSERT_TRUE(slots[1].value.trials);
  EXPECT_EQ(slots[1].value.trials->element(3), 3);
  EXPECT_TRUE(std::isnan(slots[1].value.number));
  EXPECT_EQ(slots[2].probability, 0.5);
  EXPECT_TRUE(std::isnan(slots[3].probability));
  // Only the leading arguments are read.
  ASSERT_TRUE(parsePercentilePairs(4, a.data(), slots));
  EXPECT_TRUE(std::isnan(slots[1].probability));
}

TEST_F(AltArgumentsTest, RefusedKindsAndProbabilities) {
  const std::vector<std::wstring> refused[] = {
      {L"0.005", L"1", L"0.9", L"3"},
      {L"0.1", L"1", L"0.995", L"3"},
      {L"0.1", L"abc", L"0.9", L"3"},  // a text as the value
      {L"v", L"1", L"0.9", L"3"},      // a trial vector as the probability
  };
  for (const std::vector<std::wstring>& items : refused) {
    std::vector<Value>& a = pairs(items);
    AltPercentiles slots;
    AltQuantities q;
    const bool percentiles = parsePercentilePairs(4, a.data(), slots);
    const bool names = parseNamedQuantities(4, a.data(), kMeanStdevNames, q);
    EXPECT_FALSE(percentiles && names);
  }
  // An array, an error value or a NaN probability is refused too.
  std::vector<Value>& a = pairs({L"0.1", L"1", L"0.9", L"3"});
  a[1].setError(errorvalue::div0);
  AltPercentiles slots;
  EXPECT_FALSE(parsePercentilePairs(4, a.data(), slots));
  a[1].setNumber(1);
  a[2].setNumber(std::nan(""));
  EXPECT_FALSE(parsePercentilePairs(4, a.data(), slots));
  ASSERT_TRUE(a[2].makeArray(1, 1));
  AltQuantities q;
  EXPECT_FALSE(parseNamedQuantities(4, a.data(), kMeanStdevNames, q));
  // The range ends are accepted.
  EXPECT_TRUE(parsePercentilePairs(4, pairs({L"0.01", L"1", L"0.99", L"3"}).data(), slots));
}

}  // namespace
}  // namespace kelvo
