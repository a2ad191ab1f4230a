#include "VexaroTestFrames.h"

#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/UnsupportedAlgorithms.h"


namespace {

using namespace Vexaro;

TEST(KelvoSettingsTest, ReadsNamedAndPlainObjects) {
  struct Case {
    const wchar_t* text;
    int expected;
  };
  const Case cases[] = {
      {L"parameters : {\"numClusters\": 4}", 4},
      {L"{\"parameters\": {\"numClusters\": 4}}", 4},
      {L"{\"numClusters\": 4, \"unknownName\": [1]}", 4},
      {L"  ", 2},
      {L"weakLearner : {\"numClusters\": 3}", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(toUtf8(c.text));
    int value = 2;
    KelvoSettings(c.text).read(L"numClusters", value);
    EXPECT_EQ(value, c.expected);
  }
  EXPECT_TRUE(KelvoSettings(L"weakLearner : {\"a\": 1}").document().has_field("weakLearner"));
}

TEST(KelvoSettingsTest, BadValuesThrow) {
  int integer = 0;
  EXPECT_THROW(KelvoSettings(L"{\"k\": 2.5}").read(L"k", integer), Exception);
  EXPECT_THROW(KelvoSettings(L"{\"k\": true}").read(L"k", integer), Exception);
  EXPECT_THROW(KelvoSettings(L"{\"k\": 1e12}").read(L"k", integer), Exception);
  EXPECT_THROW(KelvoSettings(L"{\"k\": "), Exception);
  EXPECT_THROW(KelvoSettings(L"no object"), Exception);
  EXPECT_THROW(KelvoSettings(L"[1, 2]"), Exception);
}

// A choice reads a word or an integer; a word not listed throws naming it.
TEST(KelvoSettingsTest, ChoicesReadWordsAndIntegers) {
  const auto chosen = [](const wchar_t* text) {
    int value = 7;
    KelvoSettings(text).readChoice(L"k", "shape",
                                   {{L"round", 1}, {L"flat", 2}}, value);
    return value;
  };
  EXPECT_EQ(chosen(L"{}"), 7);
  EXPECT_EQ(chosen(L"{\"k\": \"flat\"}"), 2);
  EXPECT_EQ(chosen(L"{\"k\": 5}"), 5);
  const std::pair<const wchar_t*, const char*> refused[] = {
      {L"{\"k\": \"Flat\"}", "Unknown shape 'Flat'."},
      {L"{\"k\": 1.5}", "The parameter 'k' must be an integer."},
      {L"{\"k\": [1]}", "The parameter 'k' must be an integer."},
  };
  for (const auto& [text, message] : refused) {
    try {
      chosen(text);
      ADD_FAILURE() << toUtf8(text);
    } catch (const Exception& failure) {
      EXPECT_STREQ(failure.what(), message);
    }
  }
}

TEST(KelvoSettingsTest, WordsAreTheModelReadersWords) {
  EXPECT_EQ(Kelvo::Keyword::MODEL, L"fittedModel");
  EXPECT_EQ(Kelvo::Keyword::DATA_TYPE, L"type");
  EXPECT_EQ(Kelvo::Keyword::EVALUATION_DATAFRAME, L"dataframe");
  EXPECT_EQ(Kelvo::Keyword::EVALUATION_HEADER, L"header");
  EXPECT_EQ(Kelvo::ModelType::SCORING, L"scoring");
  EXPECT_EQ(Kelvo::ModelAlgorithm::SQL_TRANSFORMER, L"sql");
}

}  // namespace
