/*
 * Checks the keyword lookups that decide which names and values a model may use: membership tests,
 * the algorithms of a family, the permitted values of a parameter, and the slots and scalar forms
 * of list parameters. The lookups are called directly with literal texts and need no reader or
 * context, so the tests can run in any order. Tables of near misses show that a whole word must
 * match, with case ignored.
 */
#include "kelvomod/model/ModelKeywordLists.h"

#include <gtest/gtest.h>

using namespace kelvo;

namespace {

using ListTest = bool (*)(std::wstring_view);

TEST(ModelKeywordListsTest, MembersMatchWithoutRegardToCaseAndNothingElse) {
  struct Case {
    ListTest test;
    std::wstring_view text;
    bool member;
  };
  // Lists may overlap: baseIndex is both a list and a number parameter. The near misses cover a
  // shortened word (nul), a lengthened one (nulls), and a five-character view whose last character
  // is a null, so the comparison must use the view's length and not stop at a terminator.
  const Case cases[] = {
      {isAlgorithmName, L"KMEANS", true},
      {isAlgorithmName, L"k-means", false},
      {isNumberParameterName, L"difference", true},
      {isListParameterName, L"baseIndex", true},
      {isNumberParameterName, L"baseIndex", true},
      {isListParameterName, L"sortOrder", true},
      {isBooleanParameterName, L"fitIntercept", true},
      {isTextParameterName, L"linkage", true},
      {isTextParameterName, L"numClusters", false},
      {isActionName, L"inferschema", true},
      {isEstimatorFamily, L"Clustering", true},
      {isDataSourceType, L"CSV", true},
      {isDataTypeName, L"array/number", true},
      {isImputationStrategy, L"delete_record", true},
      {isResultOptionName, L"finalValue", true},
      {isJsonConstant, L"Null", true},
      {isModelType, L"Optimization", true},
      {isModelType, L"regression", false},
      {isJsonConstant, L"nul", false},
      {isJsonConstant, L"nulls", false},
      {isJsonConstant, std::wstring_view(L"null\0", 5), false},
      {isActionName, L"fi", false},
      {isActionName, L"FITTED", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.test(c.text), c.member) << std::wstring(c.text);
}

// A family's algorithms, the family found without regard to case; a text
// that is no family has none.
TEST(ModelKeywordListsTest, EachFamilyListsItsAlgorithms) {
  const struct {
    std::wstring_view family;
    std::wstring_view algorithm;
    bool member;
  } cases[] = {
      {L"clustering", L"KMEANS", true},
      {L"Clustering", L"k-means", false},
      {L"bigData", L"sampling", true},
      {L"transformation", L"sampling", true},
      {L"classification", L"findBestModel", true},
      {L"REGRESSION", L"findbestmodel", true},
      {L"timeSeries", L"difference", true},
      {L"regression", L"logisticRegression", false},
      {L"affinityAnalysis", L"", true},
  };
  for (const auto& c : cases) {
    // A null list means an unknown family, so it is ruled out before the list is searched.
    // affinityAnalysis is tried with the empty text, which passes like in any other list.
    ASSERT_NE(familyAlgorithms(c.family), nullptr) << std::wstring(c.family);
    EXPECT_EQ(inKeywordList(c.algorithm, familyAlgorithms(c.family)), c.member)
        << std::wstring(c.family) << " " << std::wstring(c.algorithm);
  }
  EXPECT_EQ(familyAlgorithms(L"regresion"), nullptr);
}

// A true result therefore does not prove that a keyword was given; a caller that requires one has
// to test for the empty text itself.
TEST(ModelKeywordListsTest, TheEmptyTextPassesEveryList) {
  for (ListTest t :
       {isActionName, isAlgorithmName, isListParameterName, isBooleanParameterName,
        isResultOptionName, isEstimatorFamily, isNumberParameterName, isJsonConstant,
        isTextParameterName, isDataSourceType, isDataTypeName, isImputationStrategy, isModelType})
    EXPECT_TRUE(t(L""));
}

// A parameter without an enumeration, such as delimiter, has a null word list and accepts any
// value. For the others the name and the value ignore case, but the whole value must match: WARD
// passes and wardly does not.
TEST(ModelKeywordListsTest, EnumeratedParametersAcceptOnlyTheirValues) {
  EXPECT_TRUE(checkParameterEnumeration(L"linkage", L"WARD"));
  EXPECT_FALSE(checkParameterEnumeration(L"Linkage", L"wardly"));
  EXPECT_TRUE(checkParameterEnumeration(L"binningTypeTarget", L"equal_count"));
  EXPECT_FALSE(checkParameterEnumeration(L"outputLayerActivation", L"sigmoid"));
  EXPECT_TRUE(checkParameterEnumeration(L"delimiter", L"anything"));
  EXPECT_TRUE(checkParameterEnumeration(L"linkage", L""));
  EXPECT_EQ(parameterEnumerationWords(L"delimiter"), nullptr);
  ASSERT_NE(parameterEnumerationWords(L"NormType"), nullptr);
  EXPECT_EQ(std::wstring(parameterEnumerationWords(L"NormType")[0]), L"l1");
}

// Slots run from 0 to kListParameterCount - 1, and the first two checks pin both ends. Anything
// else gives -1, including the empty text that isListParameterName lets through, so test the slot
// before using it as an index.
TEST(ModelKeywordListsTest, ListParametersHaveASlotAndTheirScalarForms) {
  EXPECT_EQ(listParameterSlot(L"baseIndex"), 0);
  EXPECT_EQ(listParameterSlot(L"METALOGGOODNESSOFFITTYPE"), kListParameterCount - 1);
  EXPECT_EQ(listParameterSlot(L""), -1);
  EXPECT_EQ(listParameterSlot(L"numClusters"), -1);
  EXPECT_EQ(listParameterSlot(L"baseInde"), -1);
  EXPECT_EQ(listParameterSlot(L"baseIndexes"), -1);
  // The forms tell which non-list values a parameter also takes: weights takes none, selectedCols
  // takes null, text or number, and sortBy takes null or text.
  const ListParameterForms weights = listParameterForms(listParameterSlot(L"weights"));
  EXPECT_FALSE(weights.null || weights.text || weights.number);
  const ListParameterForms selected = listParameterForms(listParameterSlot(L"selectedCols"));
  EXPECT_TRUE(selected.null && selected.text && selected.number);
  const ListParameterForms sortBy = listParameterForms(listParameterSlot(L"sortBy"));
  EXPECT_TRUE(sortBy.null && sortBy.text && !sortBy.number);
}

}  // namespace
