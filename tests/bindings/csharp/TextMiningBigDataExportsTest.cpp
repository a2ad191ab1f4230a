/*
 * Drives the flat CSharp_ functions for text mining and big-data jobs straight from C++ and checks
 * what a managed caller would get back. A refused call hands back null, and the RecordingCallbacks
 * fixture records the reason, either under argumentNull or under exceptions. These reports add up
 * during a test, so the expected counts grow from one check to the next. Estimators and models go
 * back to their matching CSharp_delete_ function, while strings and tables built for the caller
 * are held in unique_ptr. Settings are checked both by reading them back and by carrying them
 * through text into a second object.
 */
#include "bindings/csharp/RecordingCallbacks.h"
#include "bindings/csharp/generated/BigDataExports.h"
#include "bindings/csharp/generated/TextMiningExports.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Vexaro;

class TextMiningBigDataExports : public RecordingCallbacks {};

TEST_F(TextMiningBigDataExports, SynonymsAreBorrowedAndCheckedTermFirst) {
  auto* estimator = CSharp_new_Vexaro_TextMining_TfIdf_Estimator__SWIG_0();
  const WString term(L"car");
  const StringVector synonyms{L"auto", L"vehicle"};
  // Both arguments are null, yet a single report is expected below: the term is checked first and
  // the call ends there, before the synonyms are looked at.
  EXPECT_EQ(CSharp_Vexaro_TextMining_TfIdf_Estimator_iSetSynonyms(estimator, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::WString const & type is null"});
  // An accepted setting returns the estimator it was called on, so null can stand for a refusal.
  EXPECT_EQ(CSharp_Vexaro_TextMining_TfIdf_Estimator_iSetSynonyms(estimator, &term, &synonyms),
            estimator);
  const StringVector* kept =
      CSharp_Vexaro_TextMining_TfIdf_Estimator_iGetSynonyms(estimator, &term);
  ASSERT_TRUE(kept);
  // The same address comes back twice because the estimator lends its own list instead of building
  // a new one. The result must therefore not be deleted, and it stays a raw pointer here.
  EXPECT_EQ(kept, CSharp_Vexaro_TextMining_TfIdf_Estimator_iGetSynonyms(estimator, &term));
  EXPECT_EQ(*kept, synonyms);
  const WString unknown(L"bus");
  // A term without synonyms counts as an exception, not as a null argument, even though the result
  // is null in both cases.
  EXPECT_EQ(CSharp_Vexaro_TextMining_TfIdf_Estimator_iGetSynonyms(estimator, &unknown), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  // The synonyms count as their term: the vocabulary is "car" alone.
  const DataFrameColumn documents(L"text", StringVector{L"a car", L"an auto"});
  auto* model = CSharp_Vexaro_TextMining_TfIdf_Estimator_fit__SWIG_1(estimator, &documents);
  ASSERT_NE(model, nullptr);
  // Unlike the borrowed synonyms above, the column names arrive as a new vector that the caller
  // must free.
  const std::unique_ptr<StringVector> vocabulary(
      CSharp_Vexaro_TextMining_TfIdf_Model_getColNames(model));
  EXPECT_EQ(*vocabulary, StringVector{L"car"});
  CSharp_delete_Vexaro_TextMining_TfIdf_Model(model);
  const std::unique_ptr<WString> name(
      CSharp_Vexaro_TextMining_TfIdf_Estimator_getWeightingSchemeTermString(2));
  EXPECT_EQ(*name, L"logCount");
  EXPECT_EQ(CSharp_Vexaro_TextMining_TfIdf_Estimator_getWeightingSchemeTermString(7), nullptr);
  EXPECT_EQ(CSharp_Vexaro_TextMining_TfIdf_Estimator_setMaxDocumentFrequency(estimator, 1.5),
            nullptr);
  // The three are the unknown term "bus", the weighting scheme 7 and the document frequency 1.5.
  EXPECT_EQ(reports().exceptions.size(), 3u);
  CSharp_delete_Vexaro_TextMining_TfIdf_Estimator(estimator);
}

// The settings text carries every setting, lists and keyed entries
// included, into a fresh estimator; a setting of the wrong kind or out of
// range leaves the estimator as it was.
TEST_F(TextMiningBigDataExports, TextEstimatorsCarryTheirSettingsThroughKelvoText) {
  auto* estimator = CSharp_new_Vexaro_TextMining_TfIdf_Estimator__SWIG_0();
  // The quotes and angle brackets make the token depend on escaping: written out raw, the inner
  // quotes would end the string early when the text is read back.
  const WString token(L"<mail \"at\">"), phrase(L"new york"), replacement(L"newyork"),
      term(L"car");
  const StringVector stopwords{L"the", L"of"}, synonyms{L"auto", L"vehicle"};
  CSharp_Vexaro_TextMining_TfIdf_Estimator_setEmailToken(estimator, &token);
  CSharp_Vexaro_TextMining_TfIdf_Estimator_setMaxDocumentFrequency(estimator, 0.75);
  CSharp_Vexaro_TextMining_TfIdf_Estimator_setMaxVocabulary(estimator, 500);
  CSharp_Vexaro_TextMining_TfIdf_Estimator_iSetStopwordsExtraTerms(estimator, &stopwords);
  CSharp_Vexaro_TextMining_TfIdf_Estimator_iSetPhraseReplacement(estimator, &phrase, &replacement);
  CSharp_Vexaro_TextMining_TfIdf_Estimator_iSetSynonyms(estimator, &term, &synonyms);
  EXPECT_TRUE(CSharp_Vexaro_TextMining_TfIdf_Estimator_isValid__SWIG_0(estimator));
  const std::unique_ptr<WString> text(CSharp_Vexaro_TextMining_TfIdf_Estimator_toKelvo(estimator));
  auto* copy = CSharp_new_Vexaro_TextMining_TfIdf_Estimator__SWIG_0();
  CSharp_Vexaro_TextMining_TfIdf_Estimator_fromKelvoString(copy, text.get());
  EXPECT_EQ(*CSharp_Vexaro_TextMining_TfIdf_Estimator_getEmailToken(copy), token);
  EXPECT_EQ(CSharp_Vexaro_TextMining_TfIdf_Estimator_getMaxDocumentFrequency(copy), 0.75);
  EXPECT_EQ(CSharp_Vexaro_TextMining_TfIdf_Estimator_getMaxVocabulary(copy), 500);
  EXPECT_EQ(*CSharp_Vexaro_TextMining_TfIdf_Estimator_iGetStopwordsExtraTerms(copy), stopwords);
  EXPECT_EQ(*CSharp_Vexaro_TextMining_TfIdf_Estimator_iGetPhraseReplacement(copy, &phrase),
            replacement);
  EXPECT_EQ(*CSharp_Vexaro_TextMining_TfIdf_Estimator_iGetSynonyms(copy, &term), synonyms);
  const std::unique_ptr<WString> again(CSharp_Vexaro_TextMining_TfIdf_Estimator_toKelvo(copy));
  // Writing the copy out again and comparing whole texts also covers settings that have no check
  // of their own above.
  EXPECT_EQ(*again, *text);
  EXPECT_TRUE(reports().exceptions.empty());
  // The four texts hold a frequency above its range, a plain string where a list of synonyms
  // belongs, a number among terms, and a zero length. The copy still holds the earlier settings,
  // so a partly applied text would show as a difference from the first one.
  for (const wchar_t* bad :
       {L"{\"maxDocumentFrequency\": 2}", L"{\"synonyms\": {\"car\": \"auto\"}}",
        L"{\"exclusionTerms\": [1]}", L"{\"maxTermLength\": 0}"}) {
    const WString badText(bad);
    CSharp_Vexaro_TextMining_TfIdf_Estimator_fromKelvoString(copy, &badText);
    const std::unique_ptr<WString> unchanged(
        CSharp_Vexaro_TextMining_TfIdf_Estimator_toKelvo(copy));
    EXPECT_EQ(*unchanged, *text) << std::wstring(bad);
  }
  EXPECT_EQ(reports().exceptions.size(), 4u);
  CSharp_delete_Vexaro_TextMining_TfIdf_Estimator(copy);
  CSharp_delete_Vexaro_TextMining_TfIdf_Estimator(estimator);

  auto* lsa = CSharp_new_Vexaro_TextMining_LatentSemanticAnalysis_Estimator__SWIG_0();
  CSharp_Vexaro_TextMining_LatentSemanticAnalysis_Estimator_setMaxNumConcepts(lsa, 4);
  // 62.5, like 0.75 above, is an exact binary fraction, which lets the value be compared with
  // EXPECT_EQ after its trip through text.
  CSharp_Vexaro_TextMining_LatentSemanticAnalysis_Estimator_setMinPercentExplained(lsa, 62.5);
  const std::unique_ptr<WString> lsaText(
      CSharp_Vexaro_TextMining_LatentSemanticAnalysis_Estimator_toKelvo(lsa));
  auto* lsaCopy = CSharp_new_Vexaro_TextMining_LatentSemanticAnalysis_Estimator__SWIG_0();
  CSharp_Vexaro_TextMining_LatentSemanticAnalysis_Estimator_fromKelvoString(lsaCopy, lsaText.get());
  EXPECT_EQ(CSharp_Vexaro_TextMining_LatentSemanticAnalysis_Estimator_getMaxNumConcepts(lsaCopy),
            4);
  EXPECT_EQ(
      CSharp_Vexaro_TextMining_LatentSemanticAnalysis_Estimator_getMinPercentExplained(lsaCopy),
      62.5);
  CSharp_delete_Vexaro_TextMining_LatentSemanticAnalysis_Estimator(lsaCopy);
  CSharp_delete_Vexaro_TextMining_LatentSemanticAnalysis_Estimator(lsa);
}

TEST_F(TextMiningBigDataExports, JobsKeepTheirSettingsAndRunOnlyHere) {
  auto* sampler = CSharp_new_Vexaro_BigData_Sampler__SWIG_0();
  const WString access(L"AKIA-ACCESS-123");
  const WString secret(L"s3cr3t-KEY-456");
  const WString server(L"spark://cluster.example:7077");
  EXPECT_EQ(CSharp_Vexaro_BigData_Sampler_setAWSS3AccessKey(sampler, &access), sampler);
  EXPECT_EQ(CSharp_Vexaro_BigData_Sampler_setAWSS3SecretKey(sampler, &secret), sampler);
  // The server is accepted as a setting and refused only when run or iSubmit is called, so the job
  // can still be written out and read.
  EXPECT_EQ(CSharp_Vexaro_BigData_Sampler_setSparkServer(sampler, &server), sampler);
  EXPECT_EQ(*CSharp_Vexaro_BigData_Sampler_getAWSS3SecretKey(sampler), secret);
  EXPECT_EQ(CSharp_Vexaro_BigData_Sampler_run(sampler), nullptr);
  EXPECT_EQ(CSharp_Vexaro_BigData_Sampler_iSubmit(sampler), nullptr);
  EXPECT_EQ(
      reports().exceptions,
      std::vector<std::string>(2, "Big-data jobs run here: a \"sparkServer\" is not offered."));
  // No view of the job shows either key.
  std::vector<std::wstring> views;
  // The order matters: the toKelvo text lands at index 1, which is read by position further down.
  for (WString* text : {CSharp_Vexaro_BigData_Sampler_toString(sampler),
                        CSharp_Vexaro_BigData_Sampler_toKelvo(sampler),
                        CSharp_Vexaro_BigData_Sampler_toJSON__SWIG_1(sampler)}) {
    ASSERT_TRUE(text);
    views.push_back(*text);
    delete text;
  }
  const std::unique_ptr<DataFrame> frame(CSharp_Vexaro_BigData_Sampler_toDataFrame(sampler));
  ASSERT_TRUE(frame);
  views.push_back(frame->toString());
  // Finding the server in the text shows that settings really are written there, so the missing
  // keys below are not just the result of an empty view.
  EXPECT_NE(views[1].find(L"spark://cluster.example:7077"), std::wstring::npos);
  for (const std::wstring& view : views) {
    EXPECT_EQ(view.find(L"AKIA-ACCESS-123"), std::wstring::npos)
        << std::string(view.begin(), view.end());
    EXPECT_EQ(view.find(L"s3cr3t-KEY-456"), std::wstring::npos);
  }
  for (const std::string& report : reports().exceptions)
    EXPECT_EQ(report.find("s3cr3t"), std::string::npos);
  CSharp_delete_Vexaro_BigData_Sampler(sampler);

  const std::unique_ptr<WString> mean(CSharp_Vexaro_BigData_Summarizer_getAggregationString(2));
  EXPECT_EQ(*mean, L"mean");
  auto* summarizer = CSharp_new_Vexaro_BigData_Summarizer__SWIG_0();
  // No type was set before, so the 2 read back next is the default, "mean", which the refused 42
  // has left in place.
  EXPECT_EQ(CSharp_Vexaro_BigData_Summarizer_setAggregationType(summarizer, 42), nullptr);
  EXPECT_EQ(CSharp_Vexaro_BigData_Summarizer_getAggregationType(summarizer), 2);
  // Only the last report is compared, since the list already holds the two server refusals and the
  // one for type 42.
  EXPECT_EQ(CSharp_Vexaro_BigData_Summarizer_summarizeAndCount(summarizer), nullptr);
  EXPECT_EQ(reports().exceptions.back(), "The job has no \"fileLocation\".");
  CSharp_delete_Vexaro_BigData_Summarizer(summarizer);
}
