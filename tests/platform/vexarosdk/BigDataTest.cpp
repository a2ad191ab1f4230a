/*
 * Runs sampling and summarizing jobs over a small CSV file and checks the rows, the settings and
 * the refusals. The fixture writes the file before each test and removes it afterwards, so the
 * tests share no state. A job gets its file location and options through setters or JSON text, and
 * run() yields a data frame. Because id, group and x follow a simple rule, the expected results
 * can be worked out by hand.
 */
#include "platform/vexarosdk/BigData.h"

#include "VexaroTestFrames.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

using namespace Vexaro;

// Ten rows: id 1..10, group a, b, a, b, ..., x = id.
class BigDataTest : public ::testing::Test {
 protected:
  // The process id in the directory name keeps test processes that run at the same time from
  // overwriting each other's file.
  void SetUp() override {
    directory_ =
        std::filesystem::temp_directory_path() / ("bigdata-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory_);
    std::ofstream csv(directory_ / "rows.csv");
    csv << "id,group,x\n";
    for (int id = 1; id <= 10; ++id) csv << id << ',' << (id % 2 ? "a" : "b") << ',' << id << '\n';
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  WString location(const std::string& prefix = "") const {
    const std::string path = prefix + (directory_ / "rows.csv").string();
    return WString(std::wstring(path.begin(), path.end()));
  }

  std::filesystem::path directory_;
};

// Reads any integer column; the tests also use it for rowID and count.
std::vector<int> ids(const DataFrame& frame, const wchar_t* column = L"id") {
  return frame(Util::all, WString(column)).toIntVector().items();
}

TEST_F(BigDataTest, SamplesRowsOfALocalFile) {
  BigData::Sampler sampler;
  sampler.setFileLocation(location()).setSampleFraction(0.5).setTrackRowID(true);
  const DataFrame sample = sampler.run();
  // Half of ten rows is exactly five here, unlike in approximate sampling, where the count varies.
  ASSERT_EQ(sample.getNumRows(), 5u);
  EXPECT_EQ(sample.getColNames(), (StringVector{L"rowID", L"id", L"group", L"x"}));
  const std::vector<int> drawn = ids(sample);
  EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end()));
  // A set drops duplicates, so five distinct ids show that no row was drawn twice.
  EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 5u);
  // Row ids count from 1 in file order, just as the id column does, so the two columns agree.
  EXPECT_EQ(ids(sample, L"rowID"), drawn);
  // The seed fixes the rows; results and submit run the same job.
  EXPECT_EQ(ids(sampler.results()), drawn);
  EXPECT_EQ(sampler.submit(), L"local");
  EXPECT_EQ(sampler.jobStatus(), BigData::JobSucceeded);

  // 25 rows out of 10 are possible only with replacement. The size also takes precedence over the
  // fraction of 0.5 that is still set, which would give 5.
  sampler.setWithReplacement(true).setSampleSize(25).setTrackRowID(false);
  EXPECT_EQ(sampler.run().getNumRows(), 25u);
  // A stratified sample takes half of each group.
  sampler.setWithReplacement(false).setSampleSize(0).setSamplingType(
      BigData::Sampling::StratifiedSampling);
  // The columns come back in the order asked for here, not in the order of the file.
  sampler.setSelectedVariables({L"group", L"id"});
  // A sample size of 0 puts the earlier fraction of 0.5 back in force.
  const DataFrame strata = sampler.run();
  EXPECT_EQ(strata.getColNames(), (StringVector{L"group", L"id"}));
  int odd = 0;
  // Odd ids are the rows of group a, so the sum counts how many rows that group gave.
  for (int id : ids(strata)) odd += id % 2;
  EXPECT_EQ(strata.getNumRows(), 6u);  // round(2.5) + round(2.5)
  EXPECT_EQ(odd, 3);

  // Describes the file, so it still lists x although only two columns are selected.
  EXPECT_EQ(sampler.schema(), (StringVector{L"id", L"group", L"x"}));
  EXPECT_EQ(sampler.numRows(), 10);
  EXPECT_EQ(sampler.inferSchema().size(), 3u);
  EXPECT_EQ(sampler.solverDatasets(), StringVector{location()});
  EXPECT_EQ(sampler.clusterInfo()(0, 1).toString(), L"local");
  EXPECT_EQ(sampler.durationInfo().getNumRows(), 2u);
}

TEST_F(BigDataTest, SummarizesGroups) {
  BigData::Summarizer summarizer;
  // Group a holds 1, 3, 5, 7, 9 with mean 5, and group b holds 2, 4, 6, 8, 10 with mean 6.
  summarizer.setFileLocation(location("file://"))
      .setGroupingVariables({L"group"})
      .setSelectedVariables({L"x"});
  summarizer.setComputeGroupCounts(true);
  const DataFrame means = summarizer.run();
  EXPECT_EQ(means.getColNames(), (StringVector{L"group", L"mean(x)", L"count"}));
  EXPECT_EQ(means(Util::all, WString(L"mean(x)")).toDoubleVector().items(),
            (std::vector<double>{5, 6}));
  EXPECT_EQ(ids(means, L"count"), (std::vector<int>{5, 5}));
  // Empty lists clear the earlier choices: without groups the whole file becomes one row, and
  // without selected columns the numeric ones are summarized while the text column group is left
  // out.
  summarizer.setAggregationType(BigData::Summarization::Max)
      .setGroupingVariables({})
      .setSelectedVariables({});
  summarizer.setComputeGroupCounts(false).setFileLocation(location("file:"));
  const DataFrame maxima = summarizer.run();
  EXPECT_EQ(maxima.getColNames(), (StringVector{L"max(id)", L"max(x)"}));
  EXPECT_EQ(maxima(0, 1).toDouble(), 10.0);
  // Gives the summary first and the counts second, even though setComputeGroupCounts is off.
  const DataFrameVector frames = summarizer.setGroupingVariables({L"group"}).summarizeAndCount();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1].getColNames(), (StringVector{L"group", L"count"}));
  // transform summarizes the frame given instead of the file.
  EXPECT_EQ(summarizer.transform(vexaro_test::numbers({{L"group", {1, 1}}, {L"x", {2, 7}}}))(0, 1)
                .toDouble(),
            7.0);
}

// Every setting toKelvo writes, the shared ones and each job's own, reads
// back; a bad one throws.
TEST_F(BigDataTest, SettingsReadBack) {
  BigData::Sampler sampler;
  sampler.setFileLocation(location()).setSampleSize(4).setWithReplacement(true).setRandomSeed(5);
  sampler.setSamplingType(BigData::Sampling::StratifiedSampling)
      .setSelectedVariables({L"group", L"x"});
  BigData::Sampler sampled;
  sampled.fromKelvoString(sampler.toKelvo());
  // Comparing the two texts covers what toKelvo writes but would not notice a setting it leaves
  // out, so some getters are checked as well.
  EXPECT_EQ(sampled.toKelvo(), sampler.toKelvo());
  EXPECT_EQ(sampled.getSelectedVariables(), (StringVector{L"group", L"x"}));
  EXPECT_EQ(sampled.getRandomSeed(), 5);
  BigData::Summarizer summarizer;
  summarizer.setAggregationType(BigData::Summarization::Min)
      .setGroupingVariables({L"group"})
      .setComputeGroupCounts(true);
  BigData::Summarizer summarized;
  summarized.fromKelvoString(summarizer.toKelvo());
  EXPECT_EQ(summarized.toKelvo(), summarizer.toKelvo());
  EXPECT_EQ(summarized.getAggregationType(), BigData::Summarization::Min);
  EXPECT_THROW(summarized.fromKelvoString(L"{\"aggregationType\": \"median\"}"), Exception);
  EXPECT_THROW(sampled.fromKelvoString(L"{\"sampleSize\": -2}"), Exception);
}

// The words of the model language read beside the library's own integers
// and words; an unknown word throws naming it.
TEST_F(BigDataTest, SettingWordsOfTheModelLanguageRead) {
  BigData::Summarizer summarizer;
  // The words carry their own JSON quotes because they are pasted into the text as they stand; 4
  // is left bare to be read as an integer.
  const std::pair<const wchar_t*, BigData::Summarization::AggregationType> aggregations[] = {
      {L"\"avg\"", BigData::Summarization::Mean},
      {L"\"mean\"", BigData::Summarization::Mean},
      {L"\"count\"", BigData::Summarization::Count},
      {L"\"stddev\"", BigData::Summarization::StdDev},
      {L"\"sum\"", BigData::Summarization::Sum},
      {L"4", BigData::Summarization::Max},
  };
  for (const auto& [word, type] : aggregations) {
    summarizer.fromKelvoString(L"{\"aggregationType\": " + WString(word) + L"}");
    EXPECT_EQ(summarizer.getAggregationType(), type) << toUtf8(word);
  }
  BigData::Summarizer deviations;
  deviations.setAggregationType(BigData::Summarization::StdDev).setFileLocation(location());
  const DataFrame spread = deviations.setSelectedVariables({L"x"}).run();
  EXPECT_EQ(spread.getColNames(), StringVector{L"stddev(x)"});
  // This is the sample deviation, which divides by n - 1: sqrt(82.5 / 9) = 3.02765.
  EXPECT_DOUBLE_EQ(spread(0, 0).toDouble(), 3.0276503540974917);  // pandas: Series(1..10).std()
  // The summarizer still holds Max from the loop, so StdDev can only come from the text read here.
  summarizer.fromKelvoString(deviations.toKelvo());
  EXPECT_EQ(summarizer.getAggregationType(), BigData::Summarization::StdDev);

  BigData::Sampler sampler;
  // The header setting is read under two spellings, headerExists here and headerExist further
  // down, where it is switched on again.
  sampler.fromKelvoString(
      L"{\"samplingType\": \"approximate\", \"dataFormat\": \"csv\", \"headerExists\": false}");
  EXPECT_EQ(sampler.getSamplingType(), BigData::Sampling::ApproximateSampling);
  EXPECT_EQ(sampler.getDataFormat(), BigData::CsvFormat);
  EXPECT_FALSE(sampler.getHeaderExist());
  // The word "exact" stands for the enumerator RandomSampling; "random" itself is refused below.
  sampler.fromKelvoString(L"{\"samplingType\": \"exact\", \"dataFormat\": \"parquet\"}");
  EXPECT_EQ(sampler.getSamplingType(), BigData::Sampling::RandomSampling);
  EXPECT_EQ(sampler.getDataFormat(), BigData::ParquetFormat);
  sampler.fromKelvoString(L"{\"samplingType\": 1, \"dataFormat\": 2, \"headerExist\": true}");
  EXPECT_EQ(sampler.getSamplingType(), BigData::Sampling::StratifiedSampling);
  EXPECT_EQ(sampler.getDataFormat(), BigData::JsonFormat);
  EXPECT_TRUE(sampler.getHeaderExist());

  // Words and integers are not interchangeable: 2 is read as JsonFormat above, yet the word "json"
  // is refused.
  const std::pair<const wchar_t*, const char*> refused[] = {
      {L"{\"samplingType\": \"random\"}",
       "The setting 'samplingType' takes 'exact', 'approximate', not 'random'."},
      {L"{\"dataFormat\": \"json\"}", "The setting 'dataFormat' takes 'csv', 'parquet', not 'json'."},
      {L"{\"samplingType\": 3}", "Unknown sampling type."},
  };
  for (const auto& [text, message] : refused) {
    try {
      sampler.fromKelvoString(text);
      ADD_FAILURE() << "read: " << toUtf8(text);
    } catch (const Exception& failure) {
      EXPECT_STREQ(failure.what(), message);
    }
  }
  try {
    summarizer.fromKelvoString(L"{\"aggregationType\": \"median\"}");
    ADD_FAILURE() << "median read";
  } catch (const Exception& failure) {
    EXPECT_STREQ(failure.what(),
                 "The setting 'aggregationType' takes 'sum', 'avg', 'min', 'max', 'stddev', not "
                 "'median'.");
  }
}

// Approximate sampling keeps each row with the share's probability: the
// seed fixes which, the count varies around the share.
TEST_F(BigDataTest, ApproximateSamplingKeepsRowsByTheirProbability) {
  BigData::Sampler sampler;
  sampler.setFileLocation(location()).setSamplingType(BigData::Sampling::ApproximateSampling);
  // The two ends leave nothing to chance: a share of 1 keeps all rows, and a share of 0 gives an
  // empty frame instead of an error.
  EXPECT_EQ(sampler.setSampleFraction(1).run().getNumRows(), 10u);
  EXPECT_EQ(sampler.setSampleFraction(0).run().getNumRows(), 0u);
  // Collects the distinct sample sizes over 20 seeds. A sampler that drew a fixed five rows would
  // leave a single entry and fail the check after the loop.
  std::set<std::size_t> counts;
  for (int seed = 1; seed <= 20; ++seed) {
    const DataFrame sample = sampler.setSampleFraction(0.5).setRandomSeed(seed).run();
    const std::vector<int> drawn = ids(sample);
    EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end()));
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), drawn.size());
    counts.insert(drawn.size());
    // A second run with an unchanged seed must repeat the same rows.
    EXPECT_EQ(ids(sampler.run()), drawn);
  }
  EXPECT_GT(counts.size(), 1u) << "the count varies";
  const DataFrame copies =
      sampler.setWithReplacement(true).setSampleSize(20).setRandomSeed(3).run();
  const std::vector<int> drawn = ids(copies);
  // The file has ten rows, so a sample of more than ten must contain some row twice.
  EXPECT_LT(std::set<int>(drawn.begin(), drawn.end()).size(), drawn.size()) << "rows repeat";
}

TEST_F(BigDataTest, ReadsOnlyLocalFiles) {
  const auto fails = [](const BigData::Sampler& sampler, const char* message) {
    try {
      sampler.run();
      ADD_FAILURE() << "ran: " << message;
    } catch (const Exception& failure) {
      EXPECT_STREQ(failure.what(), message);
    }
  };
  // Stays without a file location; the cases below change copies of it, so no setting carries over
  // from one case to the next.
  BigData::Sampler sampler;
  fails(sampler, "The job has no \"fileLocation\".");
  fails(BigData::Sampler(sampler).setFileLocation(L"https://example.org/rows.csv"),
        "Big-data jobs read a local path or file: URL, not 'https://example.org/rows.csv'.");
  fails(BigData::Sampler(sampler).setFileLocation(location()).setSparkServer(L"spark://host:7077"),
        "Big-data jobs run here: a \"sparkServer\" is not offered.");
  fails(BigData::Sampler(sampler).setFileLocation(location()).setAWSS3(true),
        "Big-data jobs read local files: files in S3 are not offered.");
  fails(BigData::Sampler(sampler).setFileLocation(location()).setDataFormat(BigData::ParquetFormat),
        "Parquet files are not read; give a CSV or JSON file.");
  EXPECT_THROW(
      BigData::Sampler(sampler).setFileLocation(location()).setSelectedVariables({L"none"}).run(),
      Exception);
  // jobStatus reports a file that cannot be read as a failed job, where run() would throw.
  EXPECT_EQ(BigData::Sampler(sampler).setFileLocation(L"/no/such/file.csv").jobStatus(),
            BigData::JobFailed);
  // A text column named explicitly is an error, whereas with nothing selected such columns are
  // skipped.
  EXPECT_THROW(
      BigData::Summarizer().setFileLocation(location()).setSelectedVariables({L"group"}).run(),
      Exception);
}

}  // namespace
