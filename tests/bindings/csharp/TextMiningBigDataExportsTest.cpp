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
  EXPECT_EQ(CSharp_Vexaro_TextMining_TfIdf_Estimator_iSetSynonyms(estimator, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(reports().argumentNull,
            std::vector<std::string>{"Vexaro::WString const & type is null"});
  EXPECT_EQ(CSharp_Vexaro_TextMining_TfIdf_Estimator_iSetSynonyms(estimator, &term, &synonyms),
            estimator);
  const StringVector* kept =
      CSharp_Vexaro_TextMining_TfIdf_Estimator_iGetSynonyms(estimator, &term);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept, CSharp_Vexaro_TextMining_TfIdf_Estimator_iGetSynonyms(estimator, &term));
  EXPECT_EQ(*kept, synonyms);
  const WString unknown(L"bus");
  EXPECT_EQ(CSharp_Vexaro_TextMining_TfIdf_Estimator_iGetSynonyms(estimator, &unknown), nullptr);
  EXPECT_EQ(reports().exceptions.size(), 1u);
  // Fitting has no engine: the stand-in's text, no model.
  const DataFrameColumn documents(L"text", StringVector{L"a car", L"an auto"});
  EXPECT_EQ(CSharp_Vexaro_TextMining_TfIdf_Estimator_fit__SWIG_1(estimator, &documents), nullptr);
  EXPECT_EQ(reports().exceptions.back(), "Unsupported algorithm: tfIdf.");
  const std::unique_ptr<WString> name(
      CSharp_Vexaro_TextMining_TfIdf_Estimator_getWeightingSchemeTermString(2));
  EXPECT_EQ(*name, L"logCount");
  EXPECT_EQ(CSharp_Vexaro_TextMining_TfIdf_Estimator_getWeightingSchemeTermString(7), nullptr);
  EXPECT_EQ(CSharp_Vexaro_TextMining_TfIdf_Estimator_setMaxDocumentFrequency(estimator, 1.5),
            nullptr);
  EXPECT_EQ(reports().exceptions.size(), 4u);
  CSharp_delete_Vexaro_TextMining_TfIdf_Estimator(estimator);
}

TEST_F(TextMiningBigDataExports, JobsKeepTheirSettingsAndContactNothing) {
  auto* sampler = CSharp_new_Vexaro_BigData_Sampler__SWIG_0();
  const WString access(L"AKIA-ACCESS-123");
  const WString secret(L"s3cr3t-KEY-456");
  const WString server(L"spark://cluster.example:7077");
  EXPECT_EQ(CSharp_Vexaro_BigData_Sampler_setAWSS3AccessKey(sampler, &access), sampler);
  EXPECT_EQ(CSharp_Vexaro_BigData_Sampler_setAWSS3SecretKey(sampler, &secret), sampler);
  EXPECT_EQ(CSharp_Vexaro_BigData_Sampler_setSparkServer(sampler, &server), sampler);
  EXPECT_EQ(*CSharp_Vexaro_BigData_Sampler_getAWSS3SecretKey(sampler), secret);
  EXPECT_EQ(CSharp_Vexaro_BigData_Sampler_run(sampler), nullptr);
  EXPECT_EQ(CSharp_Vexaro_BigData_Sampler_iSubmit(sampler), nullptr);
  EXPECT_EQ(reports().exceptions, std::vector<std::string>(2, "Unsupported algorithm: sampling."));
  // No view of the job shows either key.
  std::vector<std::wstring> views;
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
  EXPECT_EQ(CSharp_Vexaro_BigData_Summarizer_setAggregationType(summarizer, 42), nullptr);
  EXPECT_EQ(CSharp_Vexaro_BigData_Summarizer_getAggregationType(summarizer), 2);
  EXPECT_EQ(CSharp_Vexaro_BigData_Summarizer_summarizeAndCount(summarizer), nullptr);
  EXPECT_EQ(reports().exceptions.back(), "Unsupported algorithm: summarization.");
  CSharp_delete_Vexaro_BigData_Summarizer(summarizer);
}
