/*
 * Checks how settings texts become typed values, first through KelvoSettings itself and then
 * through the estimators that read their settings with fromKelvoString. The common rule is that a
 * setting missing from the text leaves the caller's variable as it was, while a present but
 * unsuitable one throws an Exception; the tests therefore start from a recognisable default and
 * look for it afterwards. Where users see the message, its exact wording is compared too.
 */
#include "VexaroTestFrames.h"

#include "platform/vexarosdk/Classification/KNearestNeighbors.h"
#include "platform/vexarosdk/Clustering/Hierarchical.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/Partitioner.h"
#include "platform/vexarosdk/PrincipalComponents.h"
#include "platform/vexarosdk/Scaler.h"
#include "platform/vexarosdk/UnsupportedAlgorithms.h"


namespace {

using namespace Vexaro;

TEST(KelvoSettingsTest, ReadsNamedAndPlainObjects) {
  struct Case {
    const wchar_t* text;
    int expected;
  };
  // Bare members, a "parameters" member and a "parameters :" prefix lead to the same value, and
  // unknown names are passed over. Blank text counts as no settings, and members under another
  // name such as weakLearner are not looked up, so both leave the default 2.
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
  // A name other than "parameters" stays in the document as a field, which lets a caller find the
  // nested settings under it.
  EXPECT_TRUE(KelvoSettings(L"weakLearner : {\"a\": 1}").document().has_field("weakLearner"));
}

TEST(KelvoSettingsTest, BadValuesThrow) {
  int integer = 0;
  // Integers are not rounded or converted: a fraction, a boolean and a number beyond the range of
  // int each throw.
  EXPECT_THROW(KelvoSettings(L"{\"k\": 2.5}").read(L"k", integer), Exception);
  EXPECT_THROW(KelvoSettings(L"{\"k\": true}").read(L"k", integer), Exception);
  EXPECT_THROW(KelvoSettings(L"{\"k\": 1e12}").read(L"k", integer), Exception);
  // These three fail in the constructor, before any read: cut-off JSON, text that is no JSON, and
  // an array where an object is needed.
  EXPECT_THROW(KelvoSettings(L"{\"k\": "), Exception);
  EXPECT_THROW(KelvoSettings(L"no object"), Exception);
  EXPECT_THROW(KelvoSettings(L"[1, 2]"), Exception);
}

// A choice reads a word or an integer; a word not listed throws naming it.
TEST(KelvoSettingsTest, ChoicesReadWordsAndIntegers) {
  // 7 is neither a listed choice nor used in the texts, so getting it back shows that nothing was
  // written.
  const auto chosen = [](const wchar_t* text) {
    int value = 7;
    KelvoSettings(text).readChoice(L"k", "shape",
                                   {{L"round", 1}, {L"flat", 2}}, value);
    return value;
  };
  EXPECT_EQ(chosen(L"{}"), 7);
  EXPECT_EQ(chosen(L"{\"k\": \"flat\"}"), 2);
  // An integer is taken as it stands, even one that no listed word maps to.
  EXPECT_EQ(chosen(L"{\"k\": 5}"), 5);
  // The listed words match by exact case here, so "Flat" is unknown although "flat" is listed.
  const std::pair<const wchar_t*, const char*> refused[] = {
      {L"{\"k\": \"Flat\"}", "Unknown shape 'Flat'."},
      {L"{\"k\": 1.5}", "The parameter 'k' must be an integer."},
      {L"{\"k\": [1]}", "The parameter 'k' must be an integer."},
  };
  for (const auto& [text, message] : refused) {
    try {
      chosen(text);
      // Reached only when the text was accepted; without it a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << toUtf8(text);
    } catch (const Exception& failure) {
      EXPECT_STREQ(failure.what(), message);
    }
  }
}

// A model's word, its integer and the library's own keys read alike; a word
// the setting does not take names the words it takes.
TEST(KelvoSettingsTest, WordsOfTheModelLanguageAndTheirIntegersReadAlike) {
  // Unlike readChoice, readWord gets no list from the caller: the setting's name decides the
  // words, and "Equal" shows that case does not matter.
  const auto word = [](const wchar_t* text) {
    int value = 7;
    KelvoSettings(text).readWord(L"weightingScheme", value);
    return value;
  };
  EXPECT_EQ(word(L"{}"), 7);
  EXPECT_EQ(word(L"parameters : {\"weightingScheme\": \"inverse_distance\"}"), 1);
  EXPECT_EQ(word(L"{\"weightingScheme\": \"Equal\"}"), 0);
  EXPECT_EQ(word(L"{\"weightingScheme\": 1}"), 1);
  try {
    word(L"{\"weightingScheme\": \"distance\"}");
    ADD_FAILURE();
  } catch (const Exception& failure) {
    EXPECT_STREQ(failure.what(),
                 "The setting 'weightingScheme' takes 'equal', 'inverse_distance', not 'distance'.");
  }
  std::map<WString, double> shares;
  // Rows of [name, number] fill the map; the row below with a name and no number throws.
  KelvoSettings(L"{\"ratios\": [[\"training\", 0.7], [\"test\", 0.3]]}").readShares(L"ratios", shares);
  EXPECT_EQ(shares, (std::map<WString, double>{{L"test", 0.3}, {L"training", 0.7}}));
  EXPECT_THROW(KelvoSettings(L"{\"ratios\": [[\"training\"]]}").readShares(L"ratios", shares),
               Exception);
}

// Rows of [name, text] read as the object of the same texts; a name given
// twice, or a row that is no pair of a name and a text, throws.
TEST(KelvoSettingsTest, TextPairsReadAsTheirObject) {
  std::map<WString, WString> texts;
  KelvoSettings(L"{\"p\": [[\"new york\", \"nyc\"], [\"la\", \"los angeles\"]]}").read(L"p", texts);
  EXPECT_EQ(texts, (std::map<WString, WString>{{L"la", L"los angeles"}, {L"new york", L"nyc"}}));
  const wchar_t* bad[] = {L"{\"p\": [[\"a\", \"b\"], [\"a\", \"c\"]]}", L"{\"p\": [[\"a\", 1]]}",
                          L"{\"p\": [[\"a\", \"b\", \"c\"]]}", L"{\"p\": [\"a\"]}"};
  for (const wchar_t* text : bad)
    EXPECT_THROW(KelvoSettings(text).read(L"p", texts), Exception) << text;
  // Needs no failure line after the call, because the loop above already demands that this same
  // text throws.
  try {
    KelvoSettings(L"{\"p\": [[\"a\", \"b\"], [\"a\", \"c\"]]}").read(L"p", texts);
  } catch (const Exception& failure) {
    EXPECT_STREQ(failure.what(), "The parameter 'p' names 'a' twice.");
  }
}

// The settings documents that fitted models stored before the model
// language's words were read (the library's own keys and integers) still
// read back to the same settings.
TEST(KelvoSettingsTest, SettingsSavedInTheLibrarysFormReadBack) {
  Classification::KNearestNeighbors::Estimator neighbours;
  const WString knn = L"{\"numNeighbors\":3,\"includeTies\":false,\"stable\":true,"
                      L"\"weightingScheme\":1,\"priorProbMethod\":2,\"priorProbs\":{\"a\":0.25,\"b\":0.75}}";
  neighbours.fromKelvoString(knn);
  // The method words are written back as integers, the same form as in the text read.
  EXPECT_NE(neighbours.toKelvo().find(L"\"weightingScheme\":1"), WString::npos) << toUtf8(neighbours.toKelvo());
  EXPECT_NE(neighbours.toKelvo().find(L"\"priorProbMethod\":2"), WString::npos);
  Scaler::Estimator scaler;
  scaler.fromKelvoString(L"{\"method\":\"normalize\"}");
  EXPECT_EQ(scaler.getTechnique(), Scaler::Normalize);
  Clustering::Hierarchical::Estimator hierarchical;
  hierarchical.fromKelvoString(L"{\"linkage\":\"ward\",\"numClusters\":3}");
  EXPECT_EQ(hierarchical.getLinkage(), Clustering::Hierarchical::LinkageType::Ward);
  PrincipalComponents::Estimator pca;
  pca.fromKelvoString(L"{\"numPrincipalComponents\":1,\"matrixMethod\":1}");
  // Compares the whole text, so the order of the keys and the absence of spaces count as well.
  EXPECT_EQ(pca.toKelvo(), L"{\"numPrincipalComponents\":1,\"matrixMethod\":1}");
  Partitioner partitioner;
  partitioner.fromKelvoString(
      L"{\"partitionRatio\":{\"training\":0.5,\"validation\":0.3,\"test\":0.2},\"seed\":7}");
  EXPECT_DOUBLE_EQ(partitioner.getPartitionRatio(L"test"), 0.2);
  EXPECT_EQ(partitioner.getSeed(), 7);
  // The text names no method; with ratios and a seed alone the partitioner is left at random
  // partitioning.
  EXPECT_EQ(partitioner.getPartitionMethod(), RandomPartition);
}

TEST(KelvoSettingsTest, WordsAreTheModelReadersWords) {
  // Compared with literals on purpose: these words stand in model documents, so a changed constant
  // would no longer match them.
  EXPECT_EQ(Kelvo::Keyword::MODEL, L"fittedModel");
  EXPECT_EQ(Kelvo::Keyword::DATA_TYPE, L"type");
  EXPECT_EQ(Kelvo::Keyword::EVALUATION_DATAFRAME, L"dataframe");
  EXPECT_EQ(Kelvo::Keyword::EVALUATION_HEADER, L"header");
  EXPECT_EQ(Kelvo::ModelType::SCORING, L"scoring");
  EXPECT_EQ(Kelvo::ModelAlgorithm::SQL_TRANSFORMER, L"sql");
}

}  // namespace
