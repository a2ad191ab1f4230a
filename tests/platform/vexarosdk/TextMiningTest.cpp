/*
 * Checks the tf-idf and latent semantic analysis models against reference numbers, hand-worked
 * weights and their own saved forms. Small corpora go through an estimator to a model, whose table
 * of documents by terms is compared cell by cell; the latent semantic analysis is then fitted on
 * such a table, not on text. Further tests write models as JSON or PMML, read them back and demand
 * the same scores, or damage the written document and expect a refusal. The expected tables pair
 * with the frames by position, so the order of corpus documents and vocabulary terms must stay in
 * step with them.
 */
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
// The weights follow ln((1 + n) / (1 + df)) + 1, with n = 6 documents and df the number of them
// that hold the term. "bank" is in four, which gives ln(7 / 5) + 1 = 1.336; a term in a single
// document gets ln(7 / 2) + 1 = 2.253.
const std::vector<double> kIdf{2.252762968495368, 1.336472236621213, 2.252762968495368, 1.847297860387204, 2.252762968495368, 2.252762968495368, 2.252762968495368, 2.252762968495368, 2.252762968495368, 2.252762968495368, 2.252762968495368, 2.252762968495368, 1.847297860387204, 2.252762968495368, 2.252762968495368, 2.252762968495368, 2.252762968495368, 2.252762968495368, 1.559615787935423, 2.252762968495368, 1.559615787935423, 1.847297860387204, 2.252762968495368};
// One row per corpus document, one column per vocabulary term, each row scaled to length 1. In the
// second row "bank" occurs twice: 2 * 1.336 = 2.673, divided by the row's length 5.555, gives
// 0.481.
const std::vector<std::vector<double>> kTfIdf{
      {0.0, 0.390289451953015, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.657873467373268, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.455453973865905, 0.0, 0.455453973865905, 0.0, 0.0},
      {0.405545244512118, 0.481186851492158, 0.0, 0.0, 0.0, 0.0, 0.405545244512118, 0.0, 0.0, 0.0, 0.0, 0.0, 0.332552901905082, 0.0, 0.405545244512118, 0.405545244512118, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
      {0.0, 0.0, 0.0, 0.0, 0.524790412580965, 0.0, 0.0, 0.0, 0.0, 0.524790412580965, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.363318921814965, 0.0, 0.363318921814965, 0.430335645547313, 0.0},
      {0.0, 0.308554062691525, 0.0, 0.4264894131021, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.4264894131021, 0.0, 0.0, 0.0, 0.0, 0.520099967035284, 0.0, 0.520099967035284, 0.0, 0.0, 0.0},
      {0.0, 0.269907253904454, 0.454956750962094, 0.0, 0.0, 0.454956750962094, 0.0, 0.454956750962094, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.454956750962094, 0.0, 0.314972210370718, 0.0, 0.0, 0.0, 0.0},
      {0.0, 0.0, 0.0, 0.339785935561921, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.414365863385456, 0.414365863385456, 0.0, 0.414365863385456, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.286870634662947, 0.339785935561921, 0.414365863385456}};
// Fresh documents weighted by the corpus's idf values. In the first, "hit" is not in the
// vocabulary and leaves no trace, even in the length: "bank" is 1.336 / sqrt(1.336^2 + 1.560^2) =
// 0.651.
const std::vector<std::vector<double>> kFresh{
      {0.0, 0.650695576962128, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.759338703163432, 0.0, 0.0},
      {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.634086202433731, 0.0, 0.0, 0.0, 0.0, 0.773262366783209, 0.0, 0.0, 0.0, 0.0, 0.0}};
const std::vector<double> kSingular{1.306394132392053, 1.106863823366345};
// One row per concept, holding the loading of each vocabulary term. The sign of a whole row is
// arbitrary in a singular value decomposition, so the test aligns signs before it compares.
const std::vector<std::vector<double>> kComponents{
      {0.112096473352098, 0.4590290234714, 0.13005641303512, 0.201318924757728, 0.175243461797456, 0.13005641303512, 0.112096473352098, 0.13005641303512, 0.278492532033243, 0.175243461797456, 0.104507327531182, 0.104507327531182, 0.207542132895115, 0.104507327531182, 0.112096473352098, 0.112096473352098, 0.13005641303512, 0.14099927336774, 0.404166735407975, 0.14099927336774, 0.38647878613124, 0.229399649140001, 0.104507327531182},
      {0.21145328868472, 0.365382695297039, 0.041393033053807, 0.079560758695884, -0.25104961187026, 0.041393033053807, 0.21145328868472, 0.041393033053807, -0.076874828267939, -0.25104961187026, -0.131442133318114, -0.131442133318114, 0.360739909925218, -0.131442133318114, 0.21145328868472, 0.21145328868472, 0.041393033053807, 0.228465756188503, -0.198369252547968, 0.228465756188503, -0.318025185264286, -0.313648702674732, -0.131442133318114}};
// One row per corpus document, one column per concept. The columns carry the singular values as
// their lengths: the squares of the first column add up to 1.7067, which is 1.3064 squared.
const std::vector<std::vector<double>> kDocumentConcepts{
      {0.722469678391768, -0.143162796709598},
      {0.471738235887654, 0.638797955268454},
      {0.569907501762056, -0.586086946101172},
      {0.46267761746521, 0.53817395334442},
      {0.487876725662346, 0.111466797289718},
      {0.430438604267231, -0.388632410014533}};
// The full spectrum of the table: six documents give at most six singular values. Since the
// table's rows have length 1, the squares add up to 6, the total against which the explained
// percentages are taken.
const std::vector<double> kAllSingular{1.306394132392053, 1.106863823366345, 1.02117841174095, 0.883100410689783, 0.805485595648104, 0.772468846369639};

// Builds the frame the tf-idf estimator is fitted on: a single string column, one document per
// row. The texts are taken by value so that they can be moved into the column.
DataFrame documents(std::vector<WString> texts) {
  DataFrame frame;
  frame.append(DataFrameColumn(L"text", StringVector(std::move(texts))));
  return frame;
}

// The order of these documents is the row order of kTfIdf and kDocumentConcepts. Changing a word
// also changes the vocabulary, the idf weights and the singular values, so the reference tables
// would have to be printed again.
DataFrame corpus() {
  return documents({L"The river bank was flooded after the storm.",
                    L"She opened an account at the bank downtown; the bank pays interest.",
                    L"Storm clouds gathered over the river valley.", L"Interest rates at the central bank rose again.",
                    L"Fishing on the river bank at dawn is quiet and calm.",
                    L"Central heating keeps the valley house warm during the storm."});
}

// Collects one row across the columns, since the frame hands out its values by column. A whole
// column is converted for each value taken, which is affordable at the size of these tables. The
// row must exist in the frame.
std::vector<double> rowOf(const DataFrame& frame, std::size_t row) {
  std::vector<double> values;
  for (std::size_t col = 0; col < frame.getNumCols(); ++col)
    values.push_back(frame(Util::all, col).toDoubleVector()[row]);
  return values;
}

// The two ASSERT checks guard the indexing below them and end this helper, not the test that
// called it. A tolerance of 0.0 asks for equal numbers; 0.0 and -0.0 still count as equal, because
// their difference is zero, while a NaN fails whatever the tolerance.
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
  // Kept in a local so that begin and end below belong to the same container.
  const StringVector names = model.getColNames();
  return std::vector<std::wstring>(names.begin(), names.end());
}

// The vocabulary is compared first because the idf weights and the table columns are matched to it
// by position; a term out of place would otherwise show up as a row of puzzling number mismatches.
TEST(TextMiningTest, TfIdfMatchesScikitLearn) {
  TfIdf::Estimator estimator;
  const TfIdf::Model model = estimator.fit(corpus());
  EXPECT_EQ(vocabularyOf(model), kVocabulary);
  const std::vector<double> idf = model.getVocabulary()(Util::all, WString(L"idf")).toDoubleVector().items();
  // Stops here on a length mismatch, since the loop below indexes kIdf by the model's own count.
  ASSERT_EQ(idf.size(), kIdf.size());
  for (std::size_t i = 0; i < idf.size(); ++i) EXPECT_NEAR(idf[i], kIdf[i], 1e-12);
  expectRowsNear(model.transform(corpus()), kTfIdf, 1e-12);
  // Scoring uses the idf weights learnt from the corpus and does not relearn them from these two
  // texts. The second text also shows that case and punctuation do not matter: "Rates" and
  // "rates!" are counted as the same term, twice.
  expectRowsNear(model.transform(documents({L"A storm hit the bank.", L"Rates and interest, interest and rates!"})),
                 kFresh, 1e-12);
  // The shared fit of the transformer interface gives the same model.
  const std::shared_ptr<Transformable> shared = estimator.fit(corpus(), DataFrame());
  expectRowsNear(shared->transform(corpus()), kTfIdf, 1e-12);
}

// Fits on the tf-idf table of the corpus, compares the spectrum, then the loadings and projections
// of the two kept concepts, and last the rule that picks the number of concepts. The comparison
// tolerance is 1e-10, wider than the 1e-12 of the tf-idf table, since both sides come from a
// numerical decomposition.
TEST(TextMiningTest, LatentSemanticAnalysisMatchesTruncatedSvd) {
  const DataFrame table = TfIdf::Estimator().fit(corpus()).transform(corpus());
  LatentSemanticAnalysis::Estimator estimator;
  // Asking for 100 percent would keep more than two concepts, so here it is the cap of 2 that
  // decides.
  estimator.setMaxNumConcepts(2).setMinPercentExplained(100.0);
  const LatentSemanticAnalysis::Model model = estimator.fit(table);
  ASSERT_EQ(model.getNumConcepts(), 2);
  const DataFrame importance = model.getConceptImportance();
  // The importance table lists the whole spectrum, six values, although the model keeps two
  // concepts. That is why its last cumulative percentage is 100 and not the 48.9 of the kept ones.
  const std::vector<double> singular = importance(Util::all, WString(L"singularValue")).toDoubleVector().items();
  ASSERT_EQ(singular.size(), kAllSingular.size());
  for (std::size_t k = 0; k < singular.size(); ++k) EXPECT_NEAR(singular[k], kAllSingular[k], 1e-10);
  EXPECT_NEAR(importance(Util::all, WString(L"cumulativePercent")).toDoubleVector().items().back(), 100.0, 1e-9);

  // Concepts agree up to their sign.
  const DataFrame loadings = model.getTermConceptMatrix(table);
  const DataFrame projected = model.transform(table);
  for (std::size_t k = 0; k < 2; ++k) {
    // The concepts start at column 1 of the loadings but at column 0 of the projection, hence k +
    // 1 here and k further down.
    const std::vector<double> termLoadings = loadings(Util::all, k + 1).toDoubleVector().items();
    // Term 1 is "bank", whose reference loadings, 0.459 and 0.365, are far enough from zero for
    // their sign to be reliable. The same sign is then applied to the document projections,
    // because a concept's loadings and projections flip together.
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
    // A cap of 10 is above the six possible concepts, so the percentage decides. For 50 percent
    // two concepts fall just short at 48.9, and the third brings the share to 66.2.
    estimator.setMaxNumConcepts(10).setMinPercentExplained(percent);
    EXPECT_EQ(estimator.fit(table).getNumConcepts(), concepts) << percent;
  }
  // Raw text is refused: the estimator needs the numeric term table, not the documents themselves.
  EXPECT_THROW(estimator.fit(documents({L"text"})), Exception);
  // A frame without the term columns of the fit cannot be projected and is refused instead of
  // being scored as zeros.
  EXPECT_THROW(model.transform(vexaro_test::numbers({{L"other", {1.0}}})), Exception);
}

// The importance settings: read from the model's settings, kept by the
// fitted model and its JSON document, and each the condition of its
// evaluation, which reports the kept concepts only.
TEST(TextMiningTest, ImportanceSettingsTravelWithTheModel) {
  const DataFrame table = TfIdf::Estimator().fit(corpus()).transform(corpus());
  LatentSemanticAnalysis::Estimator estimator;
  // The term importance setting is left out here, so the checks below can show that an unnamed
  // setting stays off while the named one is switched on.
  estimator.fromKelvoString(
      L"{\"maxNumConcepts\": 2, \"minPercentExplained\": 100, \"computeConceptImportance\": true}");
  EXPECT_TRUE(estimator.getComputeConceptImportance());
  EXPECT_FALSE(estimator.getComputeTermImportance());
  const LatentSemanticAnalysis::Model model = estimator.fit(table);
  // A full round trip: the model's JSON text is parsed again and turned back into a model. Both
  // models then go through the same checks, so a setting lost on the way would fail for the second
  // one.
  const LatentSemanticAnalysis::Model read =
      LatentSemanticAnalysis::Model::ofDocument(web::json::value::parse(toUtf8(model.toJSON())));
  for (const LatentSemanticAnalysis::Model* m : {&model, &read}) {
    const DataFrame concepts = m->reportedConceptImportance();
    // Two rows for the two kept concepts, where getConceptImportance lists all six singular
    // values.
    ASSERT_EQ(concepts.getNumRows(), 2u);
    EXPECT_NEAR(concepts(Util::all, WString(L"singularValue")).toDoubleVector().items()[1],
                kAllSingular[1], 1e-10);
    // Term importance was not asked for at the fit, so its report throws instead of returning an
    // empty frame.
    EXPECT_THROW(m->reportedTermImportance(), Exception);
  }
  LatentSemanticAnalysis::Estimator copy;
  // The setter changes the estimator in place, so the settings written here hold both switches:
  // concept importance from the earlier text and term importance from this call.
  copy.fromKelvoString(estimator.setComputeTermImportance(true).toKelvo());
  EXPECT_TRUE(copy.getComputeConceptImportance());
  EXPECT_TRUE(copy.getComputeTermImportance());
  // The term report has one row per column of the fitted table, that is, one per vocabulary term.
  EXPECT_EQ(copy.fit(table).reportedTermImportance().getNumRows(), table.getNumCols());
  // The switch takes a JSON boolean; the number 1 is refused and not read as true.
  EXPECT_THROW(copy.fromKelvoString(L"{\"computeTermImportance\": 1}"), Exception);
}

// Each setting against a small corpus: the vocabulary it leaves.
TEST(TextMiningTest, SettingsShapeTheVocabulary) {
  // A settings text, the documents to fit and the vocabulary expected to remain, in the sorted
  // order in which the model names its columns.
  struct Case {
    const wchar_t* settings;
    std::vector<WString> corpus;
    std::vector<std::wstring> vocabulary;
  };
  // The frequency limits are shares of documents and include their bound. With "apple" in two of
  // four documents and "red" in three, a maximum of 0.5 keeps "apple" and drops "red", and a
  // minimum of 0.5 keeps both but drops words found once. A vocabulary limit of 2 keeps the two
  // most widespread terms, still listed alphabetically. The length limit of 5 includes "short" and
  // "words". The minimum of 4 applies after stemming: "running" and "runs" become "run", which is
  // too short, while "runner" stays.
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
      {L"{\"phraseReplacement\": [[\"new york\", \"new_york\"], [\"Big Apple\", \"new_york\"]]}",
       {L"New York, the big apple, or York"}, {L"new_york", L"york"}},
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
    // A new estimator for each case, so that the settings of one do not carry over into the next.
    TfIdf::Estimator estimator;
    estimator.fromKelvoString(c.settings);
    EXPECT_EQ(vocabularyOf(estimator.fit(documents(c.corpus))), c.vocabulary) << c.settings;
  }
}

// Weightings are changed on the fitted model without fitting again: the vocabulary and term
// statistics stay, and the next transform combines them in the new way. The second half reads the
// tables the model keeps about its corpus. The empty third document takes part in n and gets rows
// of its own with zero counts.
TEST(TextMiningTest, WeightingSchemesAndTables) {
  TfIdf::Model model = TfIdf::Estimator().fit(documents({L"red red apple", L"green apple", L""}));
  EXPECT_EQ(vocabularyOf(model), (std::vector<std::wstring>{L"apple", L"green", L"red"}));
  // n = 3; idf(apple) = ln(4/3) + 1, idf(red) = ln(2) + 1.
  const double idfApple = std::log(4.0 / 3.0) + 1.0;
  // "red" is in one of three documents, so (1 + 3) / (1 + 1) = 2 stands under the logarithm.
  // Repeating it inside that document does not change this weight.
  const double idfRed = std::log(2.0) + 1.0;
  // Without scaling to unit length, a cell is the plain product of term weight and document weight
  // and can be worked out by hand.
  model.setWeightingSchemeNormalization(WeightingScheme::NoNormalization);
  // Column 2 is "red" in the alphabetical vocabulary; it occurs twice, so the cell is 2 * 1.693 =
  // 3.386.
  EXPECT_DOUBLE_EQ(rowOf(model.transform(documents({L"red red apple"})), 0)[2], 2 * idfRed);
  model.setWeightingSchemeTerm(WeightingScheme::LogCount);
  // The logarithmic count is 1 + ln(count): two occurrences weigh 1.693, not 2, before the idf
  // weight is applied.
  EXPECT_DOUBLE_EQ(rowOf(model.transform(documents({L"red red apple"})), 0)[2], (1 + std::log(2.0)) * idfRed);
  model.setWeightingSchemeTerm(WeightingScheme::BinaryCount).setWeightingSchemeDocument(WeightingScheme::NoDocumentWeight);
  // With presence as the term weight and no document weight, the row shows which of "apple",
  // "green" and "red" occur, so the two occurrences of "red" still give 1.
  EXPECT_EQ(rowOf(model.transform(documents({L"red red apple"})), 0), (std::vector<double>{1, 0, 1}));
  // The text names no normalization, so the earlier choice of none stays in force. That is why the
  // "apple" cell below is the bare idf weight, 1.288.
  model.fromKelvoString(L"{\"weightingSchemeTerm\": \"rawCount\", \"weightingSchemeDocument\": \"inverseDocumentFrequency\"}");
  EXPECT_DOUBLE_EQ(rowOf(model.transform(documents({L"red red apple"})), 0)[0], idfApple);
  EXPECT_THROW(model.fromKelvoString(L"{\"weightingSchemeTerm\": \"squared\"}"), Exception);
  model.reset();
  // reset brings back the default unit length, which the calls above had switched off.
  EXPECT_EQ(model.getWeightingSchemeNormalization(), WeightingScheme::UnitLength);

  const DataFrame info = model.getDocInfo();
  EXPECT_EQ(info(Util::all, WString(L"numTerms")).toIntVector().items(), (std::vector<int>{3, 2, 0}));
  // The first document has three terms but two distinct ones, as "red" is repeated; the empty
  // document keeps its row with zeros.
  EXPECT_EQ(info(Util::all, WString(L"numDistinctTerms")).toIntVector().items(), (std::vector<int>{2, 2, 0}));
  const DataFrame counts = model.getTermCountInfo();
  EXPECT_EQ(counts(Util::all, WString(L"red")).toIntVector().items(), (std::vector<int>{2, 0, 0}));
  const DataFrame detailed = model.getDetailedVocabulary();
  // Occurrences over the whole corpus, in vocabulary order: "apple" 1 + 1, "green" 1, "red" 2 in
  // one document.
  EXPECT_EQ(detailed(Util::all, WString(L"count")).toIntVector().items(), (std::vector<int>{2, 1, 2}));
  // The second argument numbers the documents from 1. In the first document "red" beats "apple",
  // with both a higher count and a rarer term.
  const DataFrame top = model.getTopTermsInfo(1, 1);
  EXPECT_EQ(top(Util::all, WString(L"term")).toStringVector(), StringVector{L"red"});
  // Document 0 stands for the whole corpus: the answer has three terms, more than the two distinct
  // ones of any single document. Asking for five yields the three there are.
  EXPECT_EQ(model.getTopTermsInfo(5, 0).getNumRows(), 3u);
  // There are three documents, so number 4 is out of range and throws.
  EXPECT_THROW(model.getTopTermsInfo(1, 4), Exception);
  const web::json::value document = vexaro_test::parsedReport(model.toJSON());
  EXPECT_EQ(document.at("colNames").size(), 3u);
  EXPECT_EQ(document.at("numDocuments").as_integer(), 3);
}

// The estimator fits with the weighting it is given, by the library's names
// or the model language's words, and keeps it in its settings.
TEST(TextMiningTest, EstimatorsWeighByTheirWords) {
  // The same small corpus serves the accepted and the refused settings; what matters here is which
  // weighting the fitted model reports, not the numbers it gives.
  const DataFrame corpus = documents({L"red red apple", L"green apple", L""});
  // The settings text and the three weighting choices the fitted model must report. A choice the
  // text leaves out is expected at its default: raw counts, inverse document frequency, unit
  // length. Several words may lead to one choice, as "binary" and "none" both do for no document
  // weight.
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
      {L"{\"weightingSchemeTerm\": \"augnorm\", \"weightingSchemeDocument\": \"binary\"}",
       WeightingScheme::AugmentedNormalizedCount, WeightingScheme::NoDocumentWeight,
       WeightingScheme::UnitLength},
      {L"{\"weightingSchemeTerm\": \"augmentedNormalizedCount\", \"weightingSchemeDocument\": \"entropy\"}",
       WeightingScheme::AugmentedNormalizedCount, WeightingScheme::Entropy, WeightingScheme::UnitLength},
      {L"{\"weightingSchemeDocument\": \"gf_idf\"}", WeightingScheme::RawCount,
       WeightingScheme::GlobalFrequencyIdf, WeightingScheme::UnitLength},
      {L"{\"weightingSchemeDocument\": \"prob_idf\"}", WeightingScheme::RawCount,
       WeightingScheme::ProbabilisticIdf, WeightingScheme::UnitLength},
      {L"{\"weightingSchemeDocument\": \"normal\"}", WeightingScheme::RawCount,
       WeightingScheme::Normal, WeightingScheme::UnitLength},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(toUtf8(c.settings));
    TfIdf::Estimator estimator;
    estimator.fromKelvoString(c.settings);
    const TfIdf::Model model = estimator.fit(corpus);
    EXPECT_EQ(model.getWeightingSchemeTerm(), c.term);
    EXPECT_EQ(model.getWeightingSchemeDocument(), c.document);
    EXPECT_EQ(model.getWeightingSchemeNormalization(), c.normalization);
    // The settings are written, read into a second estimator and written again. Equal texts show
    // that the chosen weighting survives the trip, whichever of its accepted words it was first
    // given by.
    TfIdf::Estimator again;
    again.fromKelvoString(estimator.toKelvo());
    EXPECT_EQ(again.toKelvo(), estimator.toKelvo());
  }
  // Near misses are refused, not matched loosely: a shortened name, a common abbreviation, a
  // number in place of a word and another name for unit length.
  for (const wchar_t* settings :
       {L"{\"weightingSchemeTerm\": \"augmented\"}", L"{\"weightingSchemeDocument\": \"idf\"}",
        L"{\"weightingSchemeDocument\": 6}", L"{\"weightingSchemeNormalization\": \"l2\"}"}) {
    TfIdf::Estimator estimator;
    EXPECT_THROW(estimator.fromKelvoString(settings), Exception) << toUtf8(settings);
    // After the refusal the estimator can still be fitted, and its term weight is the default, so
    // the rejected word has left nothing behind.
    EXPECT_EQ(estimator.fit(corpus).getWeightingSchemeTerm(), WeightingScheme::RawCount);
  }
}

// Every local weight times every global weight, each unnormalized and
// scaled to unit length, on a tiny corpus and on fresh documents weighted
// by the corpus's global weights: reference/tfidf-weighting-reference.py
// prints these rows (reference/tfidf-weighting-reference.txt). Terms apple,
// banana, cherry, fruit; "fruit" is in every document.
const struct WeightingCase {
  // For a count tf within a document, "raw_frequency" gives tf, "boolean" 1, "logarithmic" 1 +
  // ln(tf) and "augnorm" 0.5 + 0.5 * tf / (largest count in the document); an absent term gives 0.
  // "banana", once beside three times "cherry", is 0.5 + 0.5 / 3 = 0.667 under "augnorm".
  const wchar_t* term;
  // Weights for "apple", counted 2 and 1 in two of three documents: "inverse" ln(4 / 3) + 1 =
  // 1.288, "normal" 1 / sqrt(4 + 1) = 0.447, "gf_idf" 3 / 2 = 1.5, "prob_idf" ln((3 - 2) / 2) =
  // -0.693. "entropy" is 1 plus the sum of p * ln(p) over ln(3), with p = 2/3 and 1/3: 1 - 0.637 /
  // 1.099 = 0.421. "fruit", in all three documents, gets 0 under "prob_idf", where the formula
  // would take the logarithm of zero.
  const wchar_t* document;
  // "cosine" divides a row by its length: 2, 1, 0, 1 has length sqrt(6), so the 2 becomes 0.816. A
  // row of zeros stays zero, with no division by its length.
  const wchar_t* normalization;
  // Five rows, in the order of weightingScored: the three corpus documents, then the two fresh
  // ones. The negative zeros come from a zero count times a negative weight and compare equal to
  // 0.0.
  std::vector<std::vector<double>> rows;
} kWeightingCases[] = {
    {L"raw_frequency", L"binary", L"none", {{2.0, 1.0, 0.0, 1.0}, {0.0, 1.0, 3.0, 1.0}, {1.0, 0.0, 1.0, 2.0}, {2.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"raw_frequency", L"binary", L"cosine", {{0.8164965809277261, 0.4082482904638631, 0.0, 0.4082482904638631}, {0.0, 0.30151134457776363, 0.9045340337332909, 0.30151134457776363}, {0.4082482904638631, 0.0, 0.4082482904638631, 0.8164965809277261}, {0.8944271909999159, 0.0, 0.4472135954999579, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"raw_frequency", L"inverse", L"none", {{2.5753641449035616, 1.2876820724517808, 0.0, 1.0}, {0.0, 1.2876820724517808, 3.8630462173553424, 1.0}, {1.2876820724517808, 0.0, 1.2876820724517808, 2.0}, {2.5753641449035616, 0.0, 1.2876820724517808, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"raw_frequency", L"inverse", L"cosine", {{0.844921119064628, 0.422460559532314, 0.0, 0.32807831107560415}, {0.0, 0.30710278845472566, 0.921308365364177, 0.238492711069584}, {0.4760629392767929, 0.0, 0.4760629392767929, 0.7394106813498714}, {0.8944271909999159, 0.0, 0.4472135954999579, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"raw_frequency", L"normal", L"none", {{0.8944271909999159, 0.7071067811865475, 0.0, 0.4082482904638631}, {0.0, 0.7071067811865475, 0.9486832980505138, 0.4082482904638631}, {0.4472135954999579, 0.0, 0.31622776601683794, 0.8164965809277261}, {0.8944271909999159, 0.0, 0.31622776601683794, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"raw_frequency", L"normal", L"cosine", {{0.7385489458759964, 0.5838742081211422, 0.0, 0.33709993123162113}, {0.0, 0.564932682866032, 0.7579367289598671, 0.32616403652672116}, {0.454858826147342, 0.0, 0.32163376045133846, 0.8304547985373998}, {0.9428090415820634, 0.0, 0.33333333333333337, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"raw_frequency", L"gf_idf", L"none", {{3.0, 1.0, 0.0, 1.3333333333333333}, {0.0, 1.0, 6.0, 1.3333333333333333}, {1.5, 0.0, 2.0, 2.6666666666666665}, {3.0, 0.0, 2.0, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"raw_frequency", L"gf_idf", L"cosine", {{0.8741572761215377, 0.29138575870717925, 0.0, 0.38851434494290565}, {0.0, 0.16058631827165679, 0.9635179096299407, 0.2141150910288757}, {0.41036467732879783, 0.0, 0.5471529031050638, 0.729537204140085}, {0.8320502943378437, 0.0, 0.5547001962252291, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"raw_frequency", L"entropy", L"none", {{0.8412396714286101, 0.3690702464285426, 0.0, 0.05360536964281404}, {0.0, 0.3690702464285426, 1.4644214785712557, 0.05360536964281404}, {0.42061983571430506, 0.0, 0.4881404928570853, 0.10721073928562808}, {0.8412396714286101, 0.0, 0.4881404928570853, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"raw_frequency", L"entropy", L"cosine", {{0.9141908455357318, 0.40107552235572735, 0.0, 0.05825395527982819}, {0.0, 0.2442291142855449, 0.9690685285881829, 0.035472900011593075}, {0.6439176002683181, 0.0, 0.747283480391599, 0.16412654873148697}, {0.8649323410313526, 0.0, 0.5018884790847703, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"raw_frequency", L"prob_idf", L"none", {{-1.3862943611198906, -0.6931471805599453, -0.0, 0.0}, {-0.0, -0.6931471805599453, -2.0794415416798357, 0.0}, {-0.6931471805599453, -0.0, -0.6931471805599453, 0.0}, {-1.3862943611198906, -0.0, -0.6931471805599453, 0.0}, {-0.0, -0.0, -0.0, 0.0}}},
    {L"raw_frequency", L"prob_idf", L"cosine", {{-0.894427190999916, -0.447213595499958, -0.0, 0.0}, {-0.0, -0.316227766016838, -0.9486832980505139, 0.0}, {-0.7071067811865476, -0.0, -0.7071067811865476, 0.0}, {-0.894427190999916, -0.0, -0.447213595499958, 0.0}, {-0.0, -0.0, -0.0, 0.0}}},
    {L"boolean", L"binary", L"none", {{1.0, 1.0, 0.0, 1.0}, {0.0, 1.0, 1.0, 1.0}, {1.0, 0.0, 1.0, 1.0}, {1.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"boolean", L"binary", L"cosine", {{0.5773502691896258, 0.5773502691896258, 0.0, 0.5773502691896258}, {0.0, 0.5773502691896258, 0.5773502691896258, 0.5773502691896258}, {0.5773502691896258, 0.0, 0.5773502691896258, 0.5773502691896258}, {0.7071067811865475, 0.0, 0.7071067811865475, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"boolean", L"inverse", L"none", {{1.2876820724517808, 1.2876820724517808, 0.0, 1.0}, {0.0, 1.2876820724517808, 1.2876820724517808, 1.0}, {1.2876820724517808, 0.0, 1.2876820724517808, 1.0}, {1.2876820724517808, 0.0, 1.2876820724517808, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"boolean", L"inverse", L"cosine", {{0.6198053799406072, 0.6198053799406072, 0.0, 0.48133416873660545}, {0.0, 0.6198053799406072, 0.6198053799406072, 0.48133416873660545}, {0.6198053799406072, 0.0, 0.6198053799406072, 0.48133416873660545}, {0.7071067811865476, 0.0, 0.7071067811865476, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"boolean", L"normal", L"none", {{0.4472135954999579, 0.7071067811865475, 0.0, 0.4082482904638631}, {0.0, 0.7071067811865475, 0.31622776601683794, 0.4082482904638631}, {0.4472135954999579, 0.0, 0.31622776601683794, 0.4082482904638631}, {0.4472135954999579, 0.0, 0.31622776601683794, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"boolean", L"normal", L"cosine", {{0.48038446141526137, 0.7595545253127499, 0.0, 0.43852900965351466}, {0.0, 0.8075728530872482, 0.36115755925730764, 0.46625240412015695}, {0.6546536707079772, 0.0, 0.46291004988627577, 0.5976143046671969}, {0.816496580927726, 0.0, 0.5773502691896258, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"boolean", L"gf_idf", L"none", {{1.5, 1.0, 0.0, 1.3333333333333333}, {0.0, 1.0, 2.0, 1.3333333333333333}, {1.5, 0.0, 2.0, 1.3333333333333333}, {1.5, 0.0, 2.0, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"boolean", L"gf_idf", L"cosine", {{0.6689647316224496, 0.4459764877482998, 0.0, 0.594635316997733}, {0.0, 0.3841106397986879, 0.7682212795973759, 0.5121475197315839}, {0.5294117647058824, 0.0, 0.7058823529411764, 0.4705882352941176}, {0.6, 0.0, 0.8, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"boolean", L"entropy", L"none", {{0.42061983571430506, 0.3690702464285426, 0.0, 0.05360536964281404}, {0.0, 0.3690702464285426, 0.4881404928570853, 0.05360536964281404}, {0.42061983571430506, 0.0, 0.4881404928570853, 0.05360536964281404}, {0.42061983571430506, 0.0, 0.4881404928570853, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"boolean", L"entropy", L"cosine", {{0.7482403136566822, 0.6565387875254924, 0.0, 0.0953585522829813}, {0.0, 0.6007956424574223, 0.7946256406565605, 0.08726217516956516}, {0.6505224288858565, 0.0, 0.7549485594555155, 0.08290501850001457}, {0.6527696187237904, 0.0, 0.7575564829576719, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"boolean", L"prob_idf", L"none", {{-0.6931471805599453, -0.6931471805599453, -0.0, 0.0}, {-0.0, -0.6931471805599453, -0.6931471805599453, 0.0}, {-0.6931471805599453, -0.0, -0.6931471805599453, 0.0}, {-0.6931471805599453, -0.0, -0.6931471805599453, 0.0}, {-0.0, -0.0, -0.0, 0.0}}},
    {L"boolean", L"prob_idf", L"cosine", {{-0.7071067811865476, -0.7071067811865476, -0.0, 0.0}, {-0.0, -0.7071067811865476, -0.7071067811865476, 0.0}, {-0.7071067811865476, -0.0, -0.7071067811865476, 0.0}, {-0.7071067811865476, -0.0, -0.7071067811865476, 0.0}, {-0.0, -0.0, -0.0, 0.0}}},
    {L"logarithmic", L"binary", L"none", {{1.6931471805599454, 1.0, 0.0, 1.0}, {0.0, 1.0, 2.09861228866811, 1.0}, {1.0, 0.0, 1.0, 1.6931471805599454}, {1.6931471805599454, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"logarithmic", L"binary", L"cosine", {{0.7674945674619879, 0.4532946552278861, 0.0, 0.4532946552278861}, {0.0, 0.39515588491314224, 0.8292789960182417, 0.39515588491314224}, {0.4532946552278861, 0.0, 0.4532946552278861, 0.7674945674619879}, {0.8610369959439764, 0.0, 0.5085423203783267, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"logarithmic", L"inverse", L"none", {{2.18023527042932, 1.2876820724517808, 0.0, 1.0}, {0.0, 1.2876820724517808, 2.7023454211449267, 1.0}, {1.2876820724517808, 0.0, 1.2876820724517808, 1.6931471805599454}, {2.18023527042932, 0.0, 1.2876820724517808, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"logarithmic", L"inverse", L"cosine", {{0.8008456330423529, 0.4729923318169558, 0.0, 0.36732074006153237}, {0.0, 0.40800137694804833, 0.856236703456684, 0.31684946593315766}, {0.5178561161676974, 0.0, 0.5178561161676974, 0.680918560398684}, {0.8610369959439763, 0.0, 0.5085423203783267, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"logarithmic", L"normal", L"none", {{0.7571984383288296, 0.7071067811865475, 0.0, 0.4082482904638631}, {0.0, 0.7071067811865475, 0.6636394757809998, 0.4082482904638631}, {0.4472135954999579, 0.0, 0.31622776601683794, 0.6912244419673074}, {0.7571984383288296, 0.0, 0.31622776601683794, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"logarithmic", L"normal", L"cosine", {{0.6799798452538947, 0.6349965019875047, 0.0, 0.36661540135695664}, {0.0, 0.6720393622931367, 0.630727723114218, 0.38800210672596697}, {0.5070881678996187, 0.0, 0.35856548218128304, 0.7837680683495035}, {0.9227614582024424, 0.0, 0.38537162746640075, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"logarithmic", L"gf_idf", L"none", {{2.539720770839918, 1.0, 0.0, 1.3333333333333333}, {0.0, 1.0, 4.19722457733622, 1.3333333333333333}, {1.5, 0.0, 2.0, 2.257529574079927}, {2.539720770839918, 0.0, 2.0, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"logarithmic", L"gf_idf", L"cosine", {{0.8360516993021448, 0.32919040112651904, 0.0, 0.4389205348353587}, {0.0, 0.22143372589467195, 0.9294070765762488, 0.29524496785956256}, {0.4453089797354161, 0.0, 0.5937453063138881, 0.6701987942373738}, {0.7856408415451438, 0.0, 0.6186828493632568, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"logarithmic", L"entropy", L"none", {{0.712171288927263, 0.3690702464285426, 0.0, 0.05360536964281404}, {0.0, 0.3690702464285426, 1.0244176369063869, 0.05360536964281404}, {0.42061983571430506, 0.0, 0.4881404928570853, 0.09076178047360428}, {0.712171288927263, 0.0, 0.4881404928570853, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"logarithmic", L"entropy", L"cosine", {{0.8858822684394599, 0.4590929067248888, 0.0, 0.06668065281211022}, {0.0, 0.33853702665039864, 0.9396674595215904, 0.049170591850696395}, {0.6463888650291916, 0.0, 0.7501514487942409, 0.1394784536700024}, {0.8248398643518212, 0.0, 0.5653664282357673, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"logarithmic", L"prob_idf", L"none", {{-1.1736001944781467, -0.6931471805599453, -0.0, 0.0}, {-0.0, -0.6931471805599453, -1.4546471909787544, 0.0}, {-0.6931471805599453, -0.0, -0.6931471805599453, 0.0}, {-1.1736001944781467, -0.0, -0.6931471805599453, 0.0}, {-0.0, -0.0, -0.0, 0.0}}},
    {L"logarithmic", L"prob_idf", L"cosine", {{-0.8610369959439765, -0.5085423203783268, -0.0, 0.0}, {-0.0, -0.430165282498796, -0.9027501480103624, 0.0}, {-0.7071067811865476, -0.0, -0.7071067811865476, 0.0}, {-0.8610369959439765, -0.0, -0.5085423203783268, 0.0}, {-0.0, -0.0, -0.0, 0.0}}},
    {L"augnorm", L"binary", L"none", {{1.0, 0.75, 0.0, 0.75}, {0.0, 0.6666666666666666, 1.0, 0.6666666666666666}, {0.75, 0.0, 0.75, 1.0}, {1.0, 0.0, 0.75, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"augnorm", L"binary", L"cosine", {{0.6859943405700353, 0.5144957554275265, 0.0, 0.5144957554275265}, {0.0, 0.48507125007266594, 0.7276068751089989, 0.48507125007266594}, {0.5144957554275265, 0.0, 0.5144957554275265, 0.6859943405700353}, {0.8, 0.0, 0.6, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"augnorm", L"inverse", L"none", {{1.2876820724517808, 0.9657615543388356, 0.0, 0.75}, {0.0, 0.8584547149678539, 1.2876820724517808, 0.6666666666666666}, {0.9657615543388356, 0.0, 0.9657615543388356, 1.0}, {1.2876820724517808, 0.0, 0.9657615543388356, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"augnorm", L"inverse", L"cosine", {{0.7251445583431774, 0.543858418757383, 0.0, 0.4223545783485687}, {0.0, 0.5094427410207856, 0.7641641115311784, 0.3956277344537329}, {0.5705293418221704, 0.0, 0.5705293418221704, 0.5907559058019836}, {0.8, 0.0, 0.6, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"augnorm", L"normal", L"none", {{0.4472135954999579, 0.5303300858899106, 0.0, 0.3061862178478973}, {0.0, 0.4714045207910316, 0.31622776601683794, 0.2721655269759087}, {0.33541019662496846, 0.0, 0.23717082451262844, 0.4082482904638631}, {0.4472135954999579, 0.0, 0.23717082451262844, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"augnorm", L"normal", L"cosine", {{0.5897678246195885, 0.6993786061802353, 0.0, 0.4037864265436242}, {0.0, 0.7488308644489767, 0.5023310149673529, 0.43233770116711695}, {0.5791405068790081, 0.0, 0.40951417967396103, 0.7049073768502414}, {0.8834522085987725, 0.0, 0.46852128566581824, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"augnorm", L"gf_idf", L"none", {{1.5, 0.75, 0.0, 1.0}, {0.0, 0.6666666666666666, 2.0, 0.8888888888888888}, {1.125, 0.0, 1.5, 1.3333333333333333}, {1.5, 0.0, 1.5, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"augnorm", L"gf_idf", L"cosine", {{0.7682212795973759, 0.3841106397986879, 0.0, 0.5121475197315839}, {0.0, 0.2913857587071792, 0.8741572761215377, 0.38851434494290565}, {0.488973194741253, 0.0, 0.651964259655004, 0.5795237863600036}, {0.7071067811865476, 0.0, 0.7071067811865476, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"augnorm", L"entropy", L"none", {{0.42061983571430506, 0.2768026848214069, 0.0, 0.04020402723211053}, {0.0, 0.2460468309523617, 0.4881404928570853, 0.035736913095209356}, {0.31546487678572877, 0.0, 0.3661053696428139, 0.05360536964281404}, {0.42061983571430506, 0.0, 0.3661053696428139, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"augnorm", L"entropy", L"cosine", {{0.832694871245737, 0.5479821834992857, 0.0, 0.07959131842355913}, {0.0, 0.4491451598727518, 0.8910740238191023, 0.06523579874359026}, {0.6487905702228887, 0.0, 0.752938691471367, 0.11024573858088339}, {0.7542955478121646, 0.0, 0.6565350154795602, 0.0}, {0.0, 0.0, 0.0, 0.0}}},
    {L"augnorm", L"prob_idf", L"none", {{-0.6931471805599453, -0.5198603854199589, -0.0, 0.0}, {-0.0, -0.46209812037329684, -0.6931471805599453, 0.0}, {-0.5198603854199589, -0.0, -0.5198603854199589, 0.0}, {-0.6931471805599453, -0.0, -0.5198603854199589, 0.0}, {-0.0, -0.0, -0.0, 0.0}}},
    {L"augnorm", L"prob_idf", L"cosine", {{-0.8, -0.6, -0.0, 0.0}, {-0.0, -0.5547001962252291, -0.8320502943378437, 0.0}, {-0.7071067811865476, -0.0, -0.7071067811865476, 0.0}, {-0.8, -0.0, -0.6, 0.0}, {-0.0, -0.0, -0.0, 0.0}}},
};

// Small enough to weigh by hand, with the special cases built in: repeated terms, terms missing
// from a document, and one term found in all documents. The expected rows above hold for exactly
// these texts.
DataFrame weightingCorpus() {
  return documents({L"apple apple banana fruit", L"banana cherry cherry cherry fruit", L"apple cherry fruit fruit"});
}

// The corpus, then fresh documents: a term out of the vocabulary, none.
DataFrame weightingScored() {
  // The first three texts must repeat weightingCorpus in its order, since the expected rows start
  // with them. In the fourth, "kiwi" is dropped before weighting and adds nothing to the row's
  // length: 2 / sqrt(5) = 0.894 for "apple". The empty text must give a row of zeros.
  return documents({L"apple apple banana fruit", L"banana cherry cherry cherry fruit", L"apple cherry fruit fruit",
                    L"cherry apple apple kiwi", L""});
}

// Builds the settings text from the case's words and fits, so the words themselves are tested
// along with the formulas. They are pasted in without escaping and therefore must not contain
// quotes or backslashes.
TfIdf::Model weightedModel(const WeightingCase& c) {
  TfIdf::Estimator estimator;
  estimator.fromKelvoString(L"{\"weightingSchemeTerm\": \"" + WString(c.term) + L"\", \"weightingSchemeDocument\": \"" +
                            WString(c.document) + L"\", \"weightingSchemeNormalization\": \"" +
                            WString(c.normalization) + L"\"}");
  return estimator.fit(weightingCorpus());
}

// Covers the 48 combinations of four term weights, six document weights and two normalizations.
// The fit sees the three corpus documents; the two fresh ones enter at scoring, so their rows
// would be wrong if the document weights were taken from the scored frame.
TEST(TextMiningTest, EveryWeightingMatchesItsFormula) {
  for (const WeightingCase& c : kWeightingCases) {
    SCOPED_TRACE(toUtf8(WString(c.term) + L" " + c.document + L" " + c.normalization));
    expectRowsNear(weightedModel(c).transform(weightingScored()), c.rows, 1e-12);
  }
}

// Fitted, written as JSON or PMML, read back: the model scores new
// documents to the very numbers of the fitted one. PMML names no entropy
// weighting, so such a model refuses to write it.
TEST(TextMiningTest, EveryWeightingScoresFromItsDocuments) {
  const DataFrame fresh = documents({L"cherry apple apple kiwi", L"fruit banana banana", L""});
  for (const WeightingCase& c : kWeightingCases) {
    SCOPED_TRACE(toUtf8(WString(c.term) + L" " + c.document + L" " + c.normalization));
    const TfIdf::Model model = weightedModel(c);
    const DataFrame expected = model.transform(fresh);
    // The fitted model's own output is the yardstick here, not the reference table, so this test
    // isolates what saving and reading back might change.
    const std::vector<std::vector<double>> rows{rowOf(expected, 0), rowOf(expected, 1), rowOf(expected, 2)};
    Scoring::Transformer fromJson;
    fromJson.fromJSONString(model.toJSON());
    // With a tolerance of 0.0, the numbers in the JSON must be written with enough digits to read
    // back as the same doubles. A weight rounded in its last place would already fail.
    expectRowsNear(fromJson.transform(fresh), rows, 0.0);
    // The comparison needs a WString: two plain wide literals would be compared by address, not by
    // content.
    if (WString(c.document) == L"entropy") {
      // Written as a try block because the message is checked as well as the throw; ADD_FAILURE
      // reports the case where toPMML returns normally.
      try {
        model.toPMML();
        ADD_FAILURE() << "entropy written as PMML";
      } catch (const Exception& failure) {
        EXPECT_STREQ(failure.what(), "PMML has no entropy weighting: write the tf-idf model as JSON.");
      }
      // There is no PMML to read back for this weighting, so the rest of the round trip is
      // skipped.
      continue;
    }
    Scoring::Transformer fromPmml;
    fromPmml.fromPMMLString(model.toPMML());
    expectRowsNear(fromPmml.transform(fresh), rows, 0.0);
  }
}

// A document written before the term totals were kept reads and scores
// by its own weighting; a weighting that needs the totals is refused.
TEST(TextMiningTest, DocumentsWithoutTermTotalsKeepToTheirWeighting) {
  const TfIdf::Model fitted = TfIdf::Estimator().fit(weightingCorpus());
  web::json::value document = vexaro_test::parsedReport(fitted.toJSON());
  // Removing the entry by hand imitates the older form of the document.
  document.erase("termTotals");
  // Reading succeeds because the default weighting gets by on the idf values alone. The comparison
  // that follows takes entry 3 of kWeightingCases by its index, so moving or inserting entries
  // before it would compare against another weighting.
  TfIdf::Model read = TfIdf::Model::ofDocument(document);
  // The default weighting: raw counts, inverse, cosine.
  expectRowsNear(read.transform(weightingScored()), kWeightingCases[3].rows, 1e-12);
  // The setter itself accepts the weighting; the lack of totals is reported at the next transform,
  // which is where they are needed.
  read.setWeightingSchemeDocument(WeightingScheme::Normal);
  try {
    read.transform(weightingScored());
    ADD_FAILURE() << "weighted without term totals";
  } catch (const Exception& failure) {
    EXPECT_STREQ(failure.what(), "The tf-idf model's document holds no term totals for the normal weighting.");
  }
  // Here the document itself asks for a weighting that needs the totals, so it is refused while
  // being read, before a transform is tried.
  document.at("weighting")["weightingSchemeDocument"] = web::json::value::string("gf_idf");
  EXPECT_THROW(TfIdf::Model::ofDocument(document), Exception);
  // Totals that no counts could give.
  web::json::value wrong = vexaro_test::parsedReport(fitted.toJSON());
  // "apple" occurs in two documents, three times altogether, so a total of 1 contradicts the rest
  // of the document.
  wrong.at("termTotals")[0][0] = web::json::value::number(1);
  EXPECT_THROW(TfIdf::Model::ofDocument(wrong), Exception);
  // Replaces the whole entry, which also removes the change made above, so this refusal stands on
  // its own. The values 4 and 8 would suit two counts of 2, but the entry is one number short.
  wrong.at("termTotals")[0] = web::json::value::parse("[4, 8]");
  EXPECT_THROW(TfIdf::Model::ofDocument(wrong), Exception);
}

// The PMML of a text model, parsed strictly on its own: the TextModel's
// TextDictionary words (its Array, quoted).
std::string textDictionaryOf(const WString& pmml) {
  // libxml2 reads bytes, so the wide text is converted first. The byte string has to stay alive
  // during the parse, as xmlReadMemory is handed a pointer into it.
  const std::string bytes = toUtf8(pmml);
  // The custom deleter frees the tree on every return path. XML_PARSE_NONET keeps the parser off
  // the network, and since no recovery option is given, malformed input yields a null document.
  std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> document(
      xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      xmlFreeDoc);
  // Problems come back as plain text instead of an exception. Neither message contains a quoted
  // word, so the callers' searches for quoted terms then fail.
  if (!document) return "not well-formed";
  // Finds the first child element of the given name and skips text and comment nodes. A null
  // parent gives null, so the nested calls below need one check at the end, whichever level is
  // absent. The name is matched without a namespace prefix.
  const auto child = [](const xmlNode* parent, const char* name) -> const xmlNode* {
    for (const xmlNode* node = parent ? parent->children : nullptr; node; node = node->next)
      if (node->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(node->name)) == name) return node;
    return nullptr;
  };
  const xmlNode* array = child(child(child(xmlDocGetRootElement(document.get()), "TextModel"), "TextDictionary"), "Array");
  if (!array) return "no TextDictionary";
  // xmlNodeGetContent returns a newly allocated string owned by the caller: it is copied into text
  // first and then released with xmlFree.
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
  // Changed on the fitted model, not on the estimator, so the PMML has to carry the model's
  // current weighting and not the one it was fitted with.
  tfIdf.setWeightingSchemeTerm(WeightingScheme::LogCount);
  tfIdf.setModelName(L"news");
  // The first text runs through the tokenizer settings: a synonym, a number, a plural, a replaced
  // phrase and an extra stop word. Scoring it correctly from the PMML requires those settings to
  // be in the document. The last text has no vocabulary term and gives a row of zeros.
  const DataFrame fresh = documents({L"A tempest flooded 3 valleys; the central bank rates rose again.",
                                     L"Banking on warm, quiet houses by the river.", L"nothing known"});
  const WString tfIdfPmml = tfIdf.toPMML();
  const std::string dictionary = textDictionaryOf(tfIdfPmml);
  // Each term is searched together with its quotes, so that "bank" is not taken as found merely
  // because "centralbank" is there.
  for (const WString& term : tfIdf.getColNames())
    EXPECT_NE(dictionary.find('"' + toUtf8(term) + '"'), std::string::npos) << toUtf8(term);
  EXPECT_NE(dictionary.find("\"centralbank\""), std::string::npos);
  EXPECT_TRUE(PMML::Importable::isTransformer(tfIdfPmml));
  EXPECT_FALSE(PMML::Importable::isClusterizer(tfIdfPmml));
  Scoring::Transformer tfIdfScorer;
  tfIdfScorer.fromPMMLString(tfIdfPmml);
  const DataFrame expected = tfIdf.transform(fresh);
  expectRowsNear(tfIdfScorer.transform(fresh), {rowOf(expected, 0), rowOf(expected, 1), rowOf(expected, 2)}, 0.0);
  // Equal numbers in equal positions would not reveal swapped or renamed columns, so the names are
  // compared too.
  EXPECT_EQ(tfIdfScorer.transform(fresh).getColNames(), tfIdf.getColNames());
  // Reads the document at a lower level, without building a scorer, to check the stored name and
  // the PMML word for the logarithmic term weight.
  const PmmlTextModel read = readTextModelPmml(tfIdfPmml);
  EXPECT_EQ(read.modelName, L"news");
  EXPECT_STREQ(read.localTermWeights, "logarithmic");

  // The second stage is fitted on the transformed corpus, so its input columns are the vocabulary
  // terms, "centralbank" among them, and its PMML lists them in a TextDictionary as well.
  const DataFrame table = tfIdf.transform(corpus());
  LatentSemanticAnalysis::Estimator lsa;
  lsa.setMaxNumConcepts(3);
  const LatentSemanticAnalysis::Model concepts = lsa.fit(table);
  const WString lsaPmml = concepts.toPMML();
  EXPECT_NE(textDictionaryOf(lsaPmml).find("\"centralbank\""), std::string::npos);
  EXPECT_TRUE(PMML::Importable::isTransformer(lsaPmml));
  Scoring::Transformer lsaScorer;
  lsaScorer.fromPMMLString(lsaPmml);
  // The table for the second scorer comes from the first one, so the two read-back models are
  // chained just as they would be for scoring raw text from PMML.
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
  // One term for each hazard of a quoted, space-separated array: a space inside the word, inner
  // quotes, a backslash and a letter outside ASCII.
  written.terms = {L"new york", L"say \"hi\"", L"back\\slash", L"caf\u00E9"};
  written.singularValues = {2.5, 0.5};
  // One row per term and one column per singular value. The 1e-300 checks that a tiny number keeps
  // its exponent and does not collapse to zero.
  written.termConcepts = {{0.1, -0.2}, {0.3, 0.4}, {-0.5, 0.6}, {0.7, 1e-300}};
  // The triples are the sums of tf, tf squared and tf * ln(tf) over the documents: counts 2 and 1
  // give 3, 5 and 2 * ln(2) = 1.386, and a single count of 7 gives 7, 49 and 13.621.
  written.termTotals = {{1, 1, 0}, {3, 5, 1.3862943611198906}, {2, 2, 0}, {7, 49, 13.621371043387192}};
  const PmmlTextModel read = readTextModelPmml(textModelPmml(written));
  EXPECT_EQ(read.terms, written.terms);
  EXPECT_FALSE(read.documentField);
  // The vectors are compared with exact equality, so the numbers must be written with enough
  // digits to restore the same doubles.
  EXPECT_EQ(read.singularValues, written.singularValues);
  EXPECT_EQ(read.termConcepts, written.termConcepts);
  EXPECT_EQ(read.termTotals, written.termTotals);
  EXPECT_STREQ(read.globalTermWeights, "none");
}

// Documents that do not hold together are refused with a clear error.
TEST(TextMiningTest, TextModelPmmlThatDoesNotHoldTogetherIsRefused) {
  const TfIdf::Model tfIdf = TfIdf::Estimator().fit(corpus());
  const WString pmml = tfIdf.toPMML();
  // Takes the text by value, so each damaged copy starts from the intact PMML, and replaces the
  // first match. If the pattern is missing, the check reports it by name; otherwise an undamaged
  // document would go through and the later failure would be hard to explain.
  const auto replaced = [](WString text, const std::wstring& from, const std::wstring& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::wstring::npos) << toUtf8(from);
    return at == std::wstring::npos ? text : WString(text.replace(at, from.size(), to));
  };
  // The intact model supplies the array size for the search below, where the stated number of
  // words goes from 23 to 24 while the words stay the same.
  const PmmlTextModel read = readTextModelPmml(pmml);
  // A changed idf weight, a term dropped from the dictionary, a weighting
  // that needs the term totals without them, another algorithm.
  const std::vector<WString> broken{
      replaced(pmml, L"name=\"idf\"", L"name=\"idfs\""),
      replaced(pmml, std::to_wstring(read.idf.size()) + L"\" type=\"string\"",
               std::to_wstring(read.idf.size() + 1) + L"\" type=\"string\""),
      replaced(replaced(pmml, L"globalTermWeights=\"inverseDocumentFrequency\"", L"globalTermWeights=\"GFIDF\""),
               L"name=\"termTotals\"", L"name=\"totals\""),
      replaced(pmml, L"algorithmName=\"", L"algorithmName=\"x"),
  };
  // A new scorer for each document, so that no state from an earlier attempt can influence the
  // outcome.
  for (const WString& text : broken) EXPECT_THROW(Scoring::Transformer().fromPMMLString(text), Exception);
  PmmlTextModel wrongIdf = read;
  // A shift of 0.1 percent, from 2.2528 to 2.2550, is still a plausible weight. The refusal shows
  // that the stored idf values are checked against other content of the document and not merely
  // for being present.
  wrongIdf.idf[0] *= 1.001;
  EXPECT_THROW(Scoring::Transformer().fromPMMLString(textModelPmml(wrongIdf)), Exception);
  PmmlTextModel weighted = readTextModelPmml(LatentSemanticAnalysis::Estimator().fit(tfIdf.transform(corpus())).toPMML());
  // The starting point is a valid latent semantic analysis document; the normalization is the one
  // thing changed, so it must be what the scorer refuses.
  weighted.documentNormalization = "cosine";
  EXPECT_THROW(Scoring::Transformer().fromPMMLString(textModelPmml(weighted)), Exception);
}

// Input that leaves nothing to fit must throw, not produce an empty model, and a setting outside
// its range must be refused at once.
TEST(TextMiningTest, RefusesWhatItCannotFit) {
  TfIdf::Estimator estimator;
  EXPECT_THROW(estimator.fit(vexaro_test::lineX()), Exception);
  // The text consists of stop words, so no term is left for a vocabulary.
  EXPECT_THROW(estimator.fit(documents({L"the of and"})), Exception);
  // The setter and the settings text are both tried, because either could let a bad preprocessing
  // value through; the value 1, used in the tests above, is accepted.
  EXPECT_THROW(estimator.setPreprocessing(2), Exception);
  EXPECT_THROW(estimator.fromKelvoString(L"{\"preprocessing\": 3}"), Exception);
  // A frame with a text column but no rows is refused as well.
  EXPECT_THROW(estimator.fit(documents({})), Exception);
}

}  // namespace
