#include "platform/vexarosdk/TextMining.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/PmmlDocument.h"
#include "platform/vexarosdk/Scoring/Predictor.h"
#include "platform/vexarosdk/Scoring/UnsupervisedScorers.h"

#include "VexaroTestFrames.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <memory>
#include <utility>

namespace {

using namespace Vexaro;
using namespace Vexaro::TextMining;

// scikit-learn's TfidfVectorizer and TruncatedSVD (ARPACK) on the corpus
// below: reference/text-mining-reference.py prints these values
// (reference/text-mining-reference.txt).
const std::vector<std::wstring> kVocabulary{L"account", L"bank", L"calm", L"central", L"clouds", L"dawn", L"downtown", L"fishing", L"flooded", L"gathered", L"heating", L"house", L"interest", L"keeps", L"opened", L"pays", L"quiet", L"rates", L"river", L"rose", L"storm", L"valley", L"warm"};
const std::vector<double> kIdf{2.252762968495368, 1.336472236621213, 2.252762968495368, 1.847297860387204, 2.252762968495368, 2.252762968495368, 2.252762968495368, 2.252762968495368, 2.252762968495368, 2.252762968495368, 2.252762968495368, 2.252762968495368, 1.847297860387204, 2.252762968495368, 2.252762968495368, 2.252762968495368, 2.252762968495368, 2.252762968495368, 1.559615787935423, 2.252762968495368, 1.559615787935423, 1.847297860387204, 2.252762968495368};
const std::vector<std::vector<double>> kTfIdf{
      {0.0, 0.390289451953015, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.657873467373268, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.455453973865905, 0.0, 0.455453973865905, 0.0, 0.0},
      {0.405545244512118, 0.481186851492158, 0.0, 0.0, 0.0, 0.0, 0.405545244512118, 0.0, 0.0, 0.0, 0.0, 0.0, 0.332552901905082, 0.0, 0.405545244512118, 0.405545244512118, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
      {0.0, 0.0, 0.0, 0.0, 0.524790412580965, 0.0, 0.0, 0.0, 0.0, 0.524790412580965, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.363318921814965, 0.0, 0.363318921814965, 0.430335645547313, 0.0},
      {0.0, 0.308554062691525, 0.0, 0.4264894131021, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.4264894131021, 0.0, 0.0, 0.0, 0.0, 0.520099967035284, 0.0, 0.520099967035284, 0.0, 0.0, 0.0},
      {0.0, 0.269907253904454, 0.454956750962094, 0.0, 0.0, 0.454956750962094, 0.0, 0.454956750962094, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.454956750962094, 0.0, 0.314972210370718, 0.0, 0.0, 0.0, 0.0},
      {0.0, 0.0, 0.0, 0.339785935561921, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.414365863385456, 0.414365863385456, 0.0, 0.414365863385456, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.286870634662947, 0.339785935561921, 0.414365863385456}};
const std::vector<std::vector<double>> kFresh{
      {0.0, 0.650695576962128, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.759338703163432, 0.0, 0.0},
      {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.634086202433731, 0.0, 0.0, 0.0, 0.0, 0.773262366783209, 0.0, 0.0, 0.0, 0.0, 0.0}};
const std::vector<double> kSingular{1.306394132392053, 1.106863823366345};
const std::vector<std::vector<double>> kComponents{
      {0.112096473352098, 0.4590290234714, 0.13005641303512, 0.201318924757728, 0.175243461797456, 0.13005641303512, 0.112096473352098, 0.13005641303512, 0.278492532033243, 0.175243461797456, 0.104507327531182, 0.104507327531182, 0.207542132895115, 0.104507327531182, 0.112096473352098, 0.112096473352098, 0.13005641303512, 0.14099927336774, 0.404166735407975, 0.14099927336774, 0.38647878613124, 0.229399649140001, 0.104507327531182},
      {0.21145328868472, 0.365382695297039, 0.041393033053807, 0.079560758695884, -0.25104961187026, 0.041393033053807, 0.21145328868472, 0.041393033053807, -0.076874828267939, -0.25104961187026, -0.131442133318114, -0.131442133318114, 0.360739909925218, -0.131442133318114, 0.21145328868472, 0.21145328868472, 0.041393033053807, 0.228465756188503, -0.198369252547968, 0.228465756188503, -0.318025185264286, -0.313648702674732, -0.131442133318114}};
const std::vector<std::vector<double>> kDocumentConcepts{
      {0.722469678391768, -0.143162796709598},
      {0.471738235887654, 0.638797955268454},
      {0.569907501762056, -0.586086946101172},
      {0.46267761746521, 0.53817395334442},
      {0.487876725662346, 0.111466797289718},
      {0.430438604267231, -0.388632410014533}};
const std::vector<double> kAllSingular{1.306394132392053, 1.106863823366345, 1.02117841174095, 0.883100410689783, 0.805485595648104, 0.772468846369639};

DataFrame documents(std::vector<WString> texts) {
  DataFrame frame;
  frame.append(DataFrameColumn(L"text", StringVector(std::move(texts))));
  return frame;
}

DataFrame corpus() {
  return documents({L"The river bank was flooded after the storm.",
                    L"She opened an account at the bank downtown; the bank pays interest.",
                    L"Storm clouds gathered over the river valley.", L"Interest rates at the central bank rose again.",
                    L"Fishing on the river bank at dawn is quiet and calm.",
                    L"Central heating keeps the valley house warm during the storm."});
}

std::vector<double> rowOf(const DataFrame& frame, std::size_t row) {
  std::vector<double> values;
  for (std::size_t col = 0; col < frame.getNumCols(); ++col)
    values.push_back(frame(Util::all, col).toDoubleVector()[row]);
  return values;
}

void expectRowsNear(const DataFrame& frame, const std::vector<std::vector<double>>& expected, double tolerance) {
  ASSERT_EQ(frame.getNumRows(), expected.size());
  for (std::size_t row = 0; row < expected.size(); ++row) {
    const std::vector<double> values = rowOf(frame, row);
    ASSERT_EQ(values.size(), expected[row].size());
    for (std::size_t col = 0; col < values.size(); ++col)
      EXPECT_NEAR(values[col], expected[row][col], tolerance) << "row " << row << " column " << col;
  }
}

std::vector<std::wstring> vocabularyOf(const TfIdf::Model& model) {
  const StringVector names = model.getColNames();
  return std::vector<std::wstring>(names.begin(), names.end());
}

TEST(TextMiningTest, TfIdfMatchesScikitLearn) {
  TfIdf::Estimator estimator;
  const TfIdf::Model model = estimator.fit(corpus());
  EXPECT_EQ(vocabularyOf(model), kVocabulary);
  const std::vector<double> idf = model.getVocabulary()(Util::all, WString(L"idf")).toDoubleVector().items();
  ASSERT_EQ(idf.size(), kIdf.size());
  for (std::size_t i = 0; i < idf.size(); ++i) EXPECT_NEAR(idf[i], kIdf[i], 1e-12);
  expectRowsNear(model.transform(corpus()), kTfIdf, 1e-12);
  expectRowsNear(model.transform(documents({L"A storm hit the bank.", L"Rates and interest, interest and rates!"})),
                 kFresh, 1e-12);
  // The shared fit of the transformer interface gives the same model.
  const std::shared_ptr<Transformable> shared = estimator.fit(corpus(), DataFrame());
  expectRowsNear(shared->transform(corpus()), kTfIdf, 1e-12);
}

TEST(TextMiningTest, LatentSemanticAnalysisMatchesTruncatedSvd) {
  const DataFrame table = TfIdf::Estimator().fit(corpus()).transform(corpus());
  LatentSemanticAnalysis::Estimator estimator;
  estimator.setMaxNumConcepts(2).setMinPercentExplained(100.0);
  const LatentSemanticAnalysis::Model model = estimator.fit(table);
  ASSERT_EQ(model.getNumConcepts(), 2);
  const DataFrame importance = model.getConceptImportance();
  const std::vector<double> singular = importance(Util::all, WString(L"singularValue")).toDoubleVector().items();
  ASSERT_EQ(singular.size(), kAllSingular.size());
  for (std::size_t k = 0; k < singular.size(); ++k) EXPECT_NEAR(singular[k], kAllSingular[k], 1e-10);
  EXPECT_NEAR(importance(Util::all, WString(L"cumulativePercent")).toDoubleVector().items().back(), 100.0, 1e-9);

  // Concepts agree up to their sign.
  const DataFrame loadings = model.getTermConceptMatrix(table);
  const DataFrame projected = model.transform(table);
  for (std::size_t k = 0; k < 2; ++k) {
    const std::vector<double> termLoadings = loadings(Util::all, k + 1).toDoubleVector().items();
    const double sign = termLoadings[1] * kComponents[k][1] > 0 ? 1.0 : -1.0;
    for (std::size_t term = 0; term < termLoadings.size(); ++term)
      EXPECT_NEAR(sign * termLoadings[term], kComponents[k][term], 1e-10);
    const std::vector<double> documentsOnConcept = projected(Util::all, k).toDoubleVector().items();
    for (std::size_t d = 0; d < documentsOnConcept.size(); ++d)
      EXPECT_NEAR(sign * documentsOnConcept[d], kDocumentConcepts[d][k], 1e-10);
  }

  // The fewest concepts that explain the share asked for: the first
  // explains 28.4 percent of the squared singular values, two 48.9.
  for (const auto& [percent, concepts] : {std::pair{20.0, 1}, std::pair{40.0, 2}, std::pair{50.0, 3}}) {
    estimator.setMaxNumConcepts(10).setMinPercentExplained(percent);
    EXPECT_EQ(estimator.fit(table).getNumConcepts(), concepts) << percent;
  }
  EXPECT_THROW(estimator.fit(documents({L"text"})), Exception);
  EXPECT_THROW(model.transform(vexaro_test::numbers({{L"other", {1.0}}})), Exception);
}

// Each setting against a small corpus: the vocabulary it leaves.
TEST(TextMiningTest, SettingsShapeTheVocabulary) {
  struct Case {
    const wchar_t* settings;
    std::vector<WString> corpus;
    std::vector<std::wstring> vocabulary;
  };
  const std::vector<Case> cases{
      {L"{}",
       {L"Mail bob@example.com or visit https://example.org/page, pay $12.50 for 42 items (3.5%)."},
       {L"_email_", L"_money_", L"_number_", L"_url_", L"items", L"mail", L"pay", L"visit"}},
      {L"{\"numberToken\": \"\", \"emailToken\": \"\", \"urlToken\": \"link\", \"moneyToken\": \"cash\"}",
       {L"Mail bob@example.com or visit www.example.org, pay 12\u20AC for 42 items."},
       {L"cash", L"items", L"link", L"mail", L"pay", L"visit"}},
      {L"{\"startPhrase\": \"[\", \"endPhrase\": \"]\"}", {L"A trip to [New York City] by train"},
       {L"new_york_city", L"train", L"trip"}},
      {L"{\"phraseReplacements\": {\"United States\": \"usa\"}}", {L"Trade with the United States grew"},
       {L"grew", L"trade", L"usa"}},
      {L"{\"synonyms\": {\"car\": [\"auto\", \"Automobile\"]}}", {L"auto automobile car bus"}, {L"bus", L"car"}},
      {L"{\"removedDefaultStopwords\": [\"The\"], \"stopwordsExtraTerms\": [\"trip\"]}", {L"the trip of the year"},
       {L"the", L"year"}},
      {L"{}", {L"\u00C9t\u00E9, CAF\u00C9: na\u00EFve"}, {L"caf\u00E9", L"na\u00EFve", L"\u00E9t\u00E9"}},
      {L"{\"maxTermLength\": 5}", {L"short words outlast extraordinarily long ones"}, {L"long", L"ones", L"short", L"words"}},
      {L"{\"preprocessing\": 1}", {L"running runs runner connection connected"}, {L"connect", L"run", L"runner"}},
      {L"{\"preprocessing\": 1, \"minStemmedTermLength\": 4}", {L"running runs runner"}, {L"runner"}},
      {L"{\"exclusionTerms\": [\"Bank\"]}", {L"river bank water"}, {L"river", L"water"}},
      {L"{\"exclusiveInclusionTerms\": [\"river\", \"sea\"]}", {L"river bank water"}, {L"river"}},
      {L"{\"maxDocumentFrequency\": 0.5}", {L"red apple", L"red pear", L"green apple", L"red plum"},
       {L"apple", L"green", L"pear", L"plum"}},
      {L"{\"minDocumentFrequency\": 0.5}", {L"red apple", L"red pear", L"green apple", L"red plum"},
       {L"apple", L"red"}},
      {L"{\"maxVocabulary\": 2}", {L"red apple", L"red pear", L"green apple", L"red plum"}, {L"apple", L"red"}},
  };
  for (const Case& c : cases) {
    TfIdf::Estimator estimator;
    estimator.fromKelvoString(c.settings);
    EXPECT_EQ(vocabularyOf(estimator.fit(documents(c.corpus))), c.vocabulary) << c.settings;
  }
}

TEST(TextMiningTest, WeightingSchemesAndTables) {
  TfIdf::Model model = TfIdf::Estimator().fit(documents({L"red red apple", L"green apple", L""}));
  EXPECT_EQ(vocabularyOf(model), (std::vector<std::wstring>{L"apple", L"green", L"red"}));
  // n = 3; idf(apple) = ln(4/3) + 1, idf(red) = ln(2) + 1.
  const double idfApple = std::log(4.0 / 3.0) + 1.0;
  const double idfRed = std::log(2.0) + 1.0;
  model.setWeightingSchemeNormalization(WeightingScheme::NoNormalization);
  EXPECT_DOUBLE_EQ(rowOf(model.transform(documents({L"red red apple"})), 0)[2], 2 * idfRed);
  model.setWeightingSchemeTerm(WeightingScheme::LogCount);
  EXPECT_DOUBLE_EQ(rowOf(model.transform(documents({L"red red apple"})), 0)[2], (1 + std::log(2.0)) * idfRed);
  model.setWeightingSchemeTerm(WeightingScheme::BinaryCount).setWeightingSchemeDocument(WeightingScheme::NoDocumentWeight);
  EXPECT_EQ(rowOf(model.transform(documents({L"red red apple"})), 0), (std::vector<double>{1, 0, 1}));
  model.fromKelvoString(L"{\"weightingSchemeTerm\": \"rawCount\", \"weightingSchemeDocument\": \"inverseDocumentFrequency\"}");
  EXPECT_DOUBLE_EQ(rowOf(model.transform(documents({L"red red apple"})), 0)[0], idfApple);
  EXPECT_THROW(model.fromKelvoString(L"{\"weightingSchemeTerm\": \"squared\"}"), Exception);
  model.reset();
  EXPECT_EQ(model.getWeightingSchemeNormalization(), WeightingScheme::UnitLength);

  const DataFrame info = model.getDocInfo();
  EXPECT_EQ(info(Util::all, WString(L"numTerms")).toIntVector().items(), (std::vector<int>{3, 2, 0}));
  EXPECT_EQ(info(Util::all, WString(L"numDistinctTerms")).toIntVector().items(), (std::vector<int>{2, 2, 0}));
  const DataFrame counts = model.getTermCountInfo();
  EXPECT_EQ(counts(Util::all, WString(L"red")).toIntVector().items(), (std::vector<int>{2, 0, 0}));
  const DataFrame detailed = model.getDetailedVocabulary();
  EXPECT_EQ(detailed(Util::all, WString(L"count")).toIntVector().items(), (std::vector<int>{2, 1, 2}));
  const DataFrame top = model.getTopTermsInfo(1, 1);
  EXPECT_EQ(top(Util::all, WString(L"term")).toStringVector(), StringVector{L"red"});
  EXPECT_EQ(model.getTopTermsInfo(5, 0).getNumRows(), 3u);
  EXPECT_THROW(model.getTopTermsInfo(1, 4), Exception);
  const web::json::value document = vexaro_test::parsedReport(model.toJSON());
  EXPECT_EQ(document.at("colNames").size(), 3u);
  EXPECT_EQ(document.at("numDocuments").as_integer(), 3);
}

// The estimator fits with the weighting it is given, by the library's names
// or the model language's words, and keeps it in its settings.
TEST(TextMiningTest, EstimatorsWeighByTheirWords) {
  const DataFrame corpus = documents({L"red red apple", L"green apple", L""});
  const struct {
    const wchar_t* settings;
    WeightingScheme::Term term;
    WeightingScheme::Document document;
    WeightingScheme::Normalization normalization;
  } cases[] = {
      {L"{}", WeightingScheme::RawCount, WeightingScheme::InverseDocumentFrequency,
       WeightingScheme::UnitLength},
      {L"{\"weightingSchemeTerm\": \"boolean\", \"weightingSchemeNormalization\": \"none\"}",
       WeightingScheme::BinaryCount, WeightingScheme::InverseDocumentFrequency,
       WeightingScheme::NoNormalization},
      {L"{\"weightingSchemeTerm\": \"logarithmic\", \"weightingSchemeDocument\": \"inverse\","
       L" \"weightingSchemeNormalization\": \"cosine\"}",
       WeightingScheme::LogCount, WeightingScheme::InverseDocumentFrequency,
       WeightingScheme::UnitLength},
      {L"{\"weightingSchemeTerm\": \"raw_frequency\", \"weightingSchemeDocument\": \"none\"}",
       WeightingScheme::RawCount, WeightingScheme::NoDocumentWeight, WeightingScheme::UnitLength},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.settings));
    TfIdf::Estimator estimator;
    estimator.fromKelvoString(c.settings);
    const TfIdf::Model model = estimator.fit(corpus);
    EXPECT_EQ(model.getWeightingSchemeTerm(), c.term);
    EXPECT_EQ(model.getWeightingSchemeDocument(), c.document);
    EXPECT_EQ(model.getWeightingSchemeNormalization(), c.normalization);
    TfIdf::Estimator again;
    again.fromKelvoString(estimator.toKelvo());
    EXPECT_EQ(again.toKelvo(), estimator.toKelvo());
  }
  for (const wchar_t* settings :
       {L"{\"weightingSchemeTerm\": \"augnorm\"}", L"{\"weightingSchemeDocument\": \"prob_idf\"}",
        L"{\"weightingSchemeNormalization\": \"l2\"}"}) {
    TfIdf::Estimator estimator;
    EXPECT_THROW(estimator.fromKelvoString(settings), Exception) << toUtf8(settings);
    EXPECT_EQ(estimator.fit(corpus).getWeightingSchemeTerm(), WeightingScheme::RawCount);
  }
}

// The PMML of a text model, parsed strictly on its own: the TextModel's
// TextDictionary words (its Array, quoted).
std::string textDictionaryOf(const WString& pmml) {
  const std::string bytes = toUtf8(pmml);
  std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> document(
      xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      xmlFreeDoc);
  if (!document) return "not well-formed";
  const auto child = [](const xmlNode* parent, const char* name) -> const xmlNode* {
    for (const xmlNode* node = parent ? parent->children : nullptr; node; node = node->next)
      if (node->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(node->name)) == name) return node;
    return nullptr;
  };
  const xmlNode* array = child(child(child(xmlDocGetRootElement(document.get()), "TextModel"), "TextDictionary"), "Array");
  if (!array) return "no TextDictionary";
  xmlChar* content = xmlNodeGetContent(array);
  std::string text(reinterpret_cast<const char*>(content));
  xmlFree(content);
  return text;
}

// Tokenizer settings that change the terms (stemming, a phrase, synonyms,
// stop words, number tokens) and a weighting other than the default: read
// back from its PMML, the model transforms new documents to the same
// numbers, and so does a latent semantic analysis of its table.
TEST(TextMiningTest, TextModelsScoreFromTheirPmml) {
  TfIdf::Estimator estimator;
  estimator.fromKelvoString(
      L"{\"preprocessing\": 1, \"stopwordsExtraTerms\": [\"again\"], \"synonyms\": {\"storm\": [\"tempest\"]},"
      L" \"phraseReplacements\": {\"central bank\": \"centralbank\"}, \"numberToken\": \"_n_\"}");
  TfIdf::Model tfIdf = estimator.fit(corpus());
  tfIdf.setWeightingSchemeTerm(WeightingScheme::LogCount);
  tfIdf.setModelName(L"news");
  const DataFrame fresh = documents({L"A tempest flooded 3 valleys; the central bank rates rose again.",
                                     L"Banking on warm, quiet houses by the river.", L"nothing known"});
  const WString tfIdfPmml = tfIdf.toPMML();
  const std::string dictionary = textDictionaryOf(tfIdfPmml);
  for (const WString& term : tfIdf.getColNames())
    EXPECT_NE(dictionary.find('"' + toUtf8(term) + '"'), std::string::npos) << toUtf8(term);
  EXPECT_NE(dictionary.find("\"centralbank\""), std::string::npos);
  EXPECT_TRUE(PMML::Importable::isTransformer(tfIdfPmml));
  EXPECT_FALSE(PMML::Importable::isClusterizer(tfIdfPmml));
  Scoring::Transformer tfIdfScorer;
  tfIdfScorer.fromPMMLString(tfIdfPmml);
  const DataFrame expected = tfIdf.transform(fresh);
  expectRowsNear(tfIdfScorer.transform(fresh), {rowOf(expected, 0), rowOf(expected, 1), rowOf(expected, 2)}, 0.0);
  EXPECT_EQ(tfIdfScorer.transform(fresh).getColNames(), tfIdf.getColNames());
  const PmmlTextModel read = readTextModelPmml(tfIdfPmml);
  EXPECT_EQ(read.modelName, L"news");
  EXPECT_STREQ(read.localTermWeights, "logarithmic");

  const DataFrame table = tfIdf.transform(corpus());
  LatentSemanticAnalysis::Estimator lsa;
  lsa.setMaxNumConcepts(3);
  const LatentSemanticAnalysis::Model concepts = lsa.fit(table);
  const WString lsaPmml = concepts.toPMML();
  EXPECT_NE(textDictionaryOf(lsaPmml).find("\"centralbank\""), std::string::npos);
  EXPECT_TRUE(PMML::Importable::isTransformer(lsaPmml));
  Scoring::Transformer lsaScorer;
  lsaScorer.fromPMMLString(lsaPmml);
  const DataFrame freshTable = tfIdfScorer.transform(fresh);
  const DataFrame projected = concepts.transform(freshTable);
  ASSERT_EQ(projected.getNumCols(), 3u);
  expectRowsNear(lsaScorer.transform(freshTable), {rowOf(projected, 0), rowOf(projected, 1), rowOf(projected, 2)}, 0.0);
}

// Vocabulary words with spaces, quotes, backslashes and accents survive
// the TextDictionary's quoted Array; the Extensions come back whole.
TEST(TextMiningTest, TextModelPmmlKeepsEveryWord) {
  PmmlTextModel written;
  written.algorithm = L"latentSemanticAnalysis";
  written.documentField = false;
  written.terms = {L"new york", L"say \"hi\"", L"back\\slash", L"caf\u00E9"};
  written.singularValues = {2.5, 0.5};
  written.termConcepts = {{0.1, -0.2}, {0.3, 0.4}, {-0.5, 0.6}, {0.7, 1e-300}};
  const PmmlTextModel read = readTextModelPmml(textModelPmml(written));
  EXPECT_EQ(read.terms, written.terms);
  EXPECT_FALSE(read.documentField);
  EXPECT_EQ(read.singularValues, written.singularValues);
  EXPECT_EQ(read.termConcepts, written.termConcepts);
  EXPECT_STREQ(read.globalTermWeights, "none");
}

// Documents that do not hold together are refused with a clear error.
TEST(TextMiningTest, TextModelPmmlThatDoesNotHoldTogetherIsRefused) {
  const TfIdf::Model tfIdf = TfIdf::Estimator().fit(corpus());
  const WString pmml = tfIdf.toPMML();
  const auto replaced = [](WString text, const std::wstring& from, const std::wstring& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::wstring::npos) << toUtf8(from);
    return at == std::wstring::npos ? text : WString(text.replace(at, from.size(), to));
  };
  const PmmlTextModel read = readTextModelPmml(pmml);
  // A changed idf weight, a term dropped from the dictionary, a weighting
  // PMML names but this model does not apply, another algorithm.
  const std::vector<WString> broken{
      replaced(pmml, L"name=\"idf\"", L"name=\"idfs\""),
      replaced(pmml, std::to_wstring(read.idf.size()) + L"\" type=\"string\"",
               std::to_wstring(read.idf.size() + 1) + L"\" type=\"string\""),
      replaced(pmml, L"globalTermWeights=\"inverseDocumentFrequency\"", L"globalTermWeights=\"GFIDF\""),
      replaced(pmml, L"algorithmName=\"", L"algorithmName=\"x"),
  };
  for (const WString& text : broken) EXPECT_THROW(Scoring::Transformer().fromPMMLString(text), Exception);
  PmmlTextModel wrongIdf = read;
  wrongIdf.idf[0] *= 1.001;
  EXPECT_THROW(Scoring::Transformer().fromPMMLString(textModelPmml(wrongIdf)), Exception);
  PmmlTextModel weighted = readTextModelPmml(LatentSemanticAnalysis::Estimator().fit(tfIdf.transform(corpus())).toPMML());
  weighted.documentNormalization = "cosine";
  EXPECT_THROW(Scoring::Transformer().fromPMMLString(textModelPmml(weighted)), Exception);
}

TEST(TextMiningTest, RefusesWhatItCannotFit) {
  TfIdf::Estimator estimator;
  EXPECT_THROW(estimator.fit(vexaro_test::lineX()), Exception);
  EXPECT_THROW(estimator.fit(documents({L"the of and"})), Exception);
  EXPECT_THROW(estimator.setPreprocessing(2), Exception);
  EXPECT_THROW(estimator.fromKelvoString(L"{\"preprocessing\": 3}"), Exception);
  EXPECT_THROW(estimator.fit(documents({})), Exception);
}

}  // namespace
