#pragma once
// Sampling and summarizing jobs over a data file, run here and at once. The
// file location is a path or a file: URL (file:/p, file:///p,
// file://localhost/p) of a CSV file (with its delimiter and header
// setting) or a JSON table; a Parquet file, any other URL scheme, a Spark
// server or an S3 file throws. transform runs the job on the frame given
// instead of the file (an empty frame: the file).
//
// A job runs synchronously: submit runs it and answers its job id ("local"
// when none is set), jobStatus is JobSucceeded when the job runs and
// JobFailed when it throws, and results runs it again (the same rows, the
// seed being fixed). schema gives the file's column names, inferSchema
// "name: type" per column, numRows its rows. clusterInfo answers one row
// per fact of the local run ("property", "value": mode "local", workers
// "1"), durationInfo the seconds of reading the data and of the job
// ("step", "seconds") measured on a fresh run, and solverDatasets the one
// data set the job reads, its file location.
//
// The S3 access and secret keys are read back only through their getters:
// the text, frame, Kelvo and JSON views of a job leave them out.

#include "platform/pellum/DataFrameVector.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/Unsupervised.h"

namespace Vexaro {
class KelvoSettings;
}

namespace Vexaro::BigData {

enum Format : int { CsvFormat = 0, ParquetFormat = 1, JsonFormat = 2 };
enum JobStatus : int { JobUnknown = 0, JobSucceeded = 1, JobFailed = 2 };

namespace Sampling {
enum Type : int { RandomSampling = 0, StratifiedSampling = 1, ApproximateSampling = 2 };
}
namespace Summarization {
enum AggregationType : int { Count = 0, Sum = 1, Mean = 2, Min = 3, Max = 4, StdDev = 5 };
}

// The local path of a file location: the path itself, or the path of a
// file: URL; another URL or an empty location throws.
WString localFilePath(const WString& location);

// The settings of a Kelvo settings text that tell a job which file it reads
// and how ("fileLocation", "dataFormat", "delimiter", "headerExist",
// "headerExists", "sparkServer", "awsS3"), in the text's order. A job
// given a frame runs on the frame and reads none of them.
StringVector fileSettingsOf(const WString& text);

// The settings and actions both jobs share; word names the job's
// algorithm.
class Job : public Transformable {
 public:
  const WString& getFileLocation() const { return fileLocation_; }
  // The job classes' own setter (VEXARO_JOB_SETTERS) answers the class.
  Job& setFileLocation(const WString& value) {
    fileLocation_ = value;
    return *this;
  }
  Format getDataFormat() const { return format_; }
  const WString& getDelimiter() const { return delimiter_; }
  bool getHeaderExist() const { return header_; }
  const WString& getSparkServer() const { return sparkServer_; }
  bool getAWSS3() const { return s3_; }
  const WString& getAWSS3AccessKey() const { return accessKey_; }
  const WString& getAWSS3SecretKey() const { return secretKey_; }
  bool getAsync() const { return async_; }
  const WString& getJobID() const { return jobId_; }
  const StringVector& getSelectedVariables() const { return selected_; }

  DataFrame run() const { return runOn(readData()); }
  WString submit() const;
  JobStatus jobStatus() const;
  DataFrame results() const { return run(); }
  StringVector schema() const { return readData().getColNames(); }
  StringVector inferSchema() const;
  int numRows() const { return static_cast<int>(readData().getNumRows()); }
  DataFrame clusterInfo() const;
  DataFrame durationInfo() const;
  StringVector solverDatasets() const { return {fileLocation_}; }
  DataFrame transform(const DataFrame& data) const override {
    return data.getNumCols() == 0 ? run() : runOn(data);
  }

  bool isValid() const { return true; }
  DataFrame toDataFrame() const { return settingsFrame(toKelvo()); }
  // The settings without the S3 keys.
  WString toKelvo() const override;
  // Reads the settings toKelvo writes ("selectedVariables" and those of
  // the job's own kind included), and the words of the model language:
  // "dataFormat" "csv" or "parquet", "headerExists" for "headerExist"; the
  // keys are set only by their setters.
  void fromKelvoString(const WString& text) override;

 protected:
  explicit Job(const WString& word) : word_(&word) {}
  // The job over data.
  virtual DataFrame runOn(const DataFrame& data) const = 0;
  // The data file as a frame.
  DataFrame readData() const;
  // The selected variables of data (all of them when none are selected);
  // a name data lacks throws.
  StringVector selectedOf(const DataFrame& data) const;
  // A value outside the formats throws.
  static Format checkedFormat(Format format);
  // The settings of the job's own kind, as Kelvo members after a comma.
  virtual WString ownKelvo() const { return {}; }
  // Reads the settings of the job's own kind; a bad value throws.
  virtual void readOwn(const KelvoSettings&) {}

  WString fileLocation_;
  Format format_ = CsvFormat;
  WString delimiter_ = L",";
  bool header_ = true;
  WString sparkServer_;
  bool s3_ = false;
  WString accessKey_;
  WString secretKey_;
  bool async_ = false;
  WString jobId_;
  StringVector selected_;

 private:
  WString modelJSON() const override;
  const WString* word_;
};

// Inside a job class: the setters of the shared settings answer the class.
#define VEXARO_JOB_SETTERS(Self)                                                                 \
  Self& setFileLocation(const ::Vexaro::WString& value) { return assign(fileLocation_, value); } \
  Self& setDataFormat(::Vexaro::BigData::Format value) {                                         \
    return assign(format_, checkedFormat(value));                                                \
  }                                                                                              \
  /* Back to the default settings, keeping the name. */                                          \
  void reset() {                                                                                 \
    const ::Vexaro::WString name = getName();                                                    \
    *this = Self();                                                                              \
    setName(name);                                                                               \
  }                                                                                              \
  Self& setDelimiter(const ::Vexaro::WString& value) { return assign(delimiter_, value); }       \
  Self& setHeaderExist(bool value) { return assign(header_, value); }                            \
  Self& setSparkServer(const ::Vexaro::WString& value) { return assign(sparkServer_, value); }   \
  Self& setAWSS3(bool value) { return assign(s3_, value); }                                      \
  Self& setAWSS3AccessKey(const ::Vexaro::WString& value) { return assign(accessKey_, value); }  \
  Self& setAWSS3SecretKey(const ::Vexaro::WString& value) { return assign(secretKey_, value); }  \
  Self& setAsync(bool value) { return assign(async_, value); }                                   \
  Self& setJobID(const ::Vexaro::WString& value) { return assign(jobId_, value); }               \
  Self& setSelectedVariables(const ::Vexaro::StringVector& value) {                              \
    return assign(selected_, value);                                                             \
  }                                                                                              \
                                                                                                 \
 private:                                                                                        \
  template <typename T>                                                                          \
  Self& assign(T& member, const T& value) {                                                      \
    member = value;                                                                              \
    return *this;                                                                                \
  }                                                                                              \
                                                                                                 \
 public:

class Sampler : public Job {
 public:
  VEXARO_MODEL_NAMED_AS(Sampler)
  VEXARO_JOB_SETTERS(Sampler)
  Sampler() : Job(Kelvo::ModelAlgorithm::BD_SAMPLING) {}

  Sampling::Type getSamplingType() const { return samplingType_; }
  Sampler& setSamplingType(Sampling::Type type);
  int getSampleSize() const { return sampleSize_; }
  Sampler& setSampleSize(int size);
  double getSampleFraction() const { return sampleFraction_; }
  Sampler& setSampleFraction(double fraction);
  bool getWithReplacement() const { return withReplacement_; }
  Sampler& setWithReplacement(bool value) { return assign(withReplacement_, value); }
  int getRandomSeed() const { return seed_; }
  Sampler& setRandomSeed(int seed) { return assign(seed_, seed); }
  bool getTrackRowID() const { return trackRowId_; }
  Sampler& setTrackRowID(bool value) { return assign(trackRowId_, value); }

 private:
  WString ownKelvo() const override;
  void readOwn(const KelvoSettings& settings) override;

  Sampling::Type samplingType_ = Sampling::RandomSampling;
  int sampleSize_ = 0;
  double sampleFraction_ = 0.1;
  bool withReplacement_ = false;
  int seed_ = 12345;
  bool trackRowId_ = false;

  // Random sampling: sampleSize rows (a fraction of them when 0), with or
  // without replacement, in row order; stratified sampling takes the same
  // share of every value of the first selected variable; approximate
  // sampling keeps each row with the probability of that share (with
  // replacement: a Poisson number of copies of that mean), so the count
  // varies around it. The model language's "samplingType" words: "exact"
  // is random sampling, "approximate" approximate sampling. trackRowID puts
  // the rows' numbers in data (from 1) first, as "rowID".
  DataFrame runOn(const DataFrame& data) const override;
};

class Summarizer : public Job {
 public:
  VEXARO_MODEL_NAMED_AS(Summarizer)
  VEXARO_JOB_SETTERS(Summarizer)
  Summarizer() : Job(Kelvo::ModelAlgorithm::BD_SUMMARIZATION) {}

  Summarization::AggregationType getAggregationType() const { return aggregation_; }
  Summarizer& setAggregationType(Summarization::AggregationType type);
  static WString getAggregationString(Summarization::AggregationType type);
  const StringVector& getGroupingVariables() const { return grouping_; }
  Summarizer& setGroupingVariables(const StringVector& value) { return assign(grouping_, value); }
  bool getComputeGroupCounts() const { return groupCounts_; }
  Summarizer& setComputeGroupCounts(bool value) { return assign(groupCounts_, value); }
  // The frames "summary" (runOn of the file) and "counts" (the grouping
  // variables and "count").
  DataFrameVector summarizeAndCount() const;
  DataFrameVector summaryAndCountResults() const { return summarizeAndCount(); }

 private:
  WString ownKelvo() const override;
  void readOwn(const KelvoSettings& settings) override;
  // One row per group of the grouping variables (in order of first
  // appearance; one group without them): the grouping values as texts,
  // then "<aggregation>(<variable>)" for each selected numeric variable
  // (every numeric column but the grouping ones when none is selected), and
  // "count" when computeGroupCounts is set. Gaps are left out; stddev is the
  // sample standard deviation (n - 1; NaN below two values). The
  // "aggregationType" words: count, sum, mean (also "avg"), min, max,
  // stddev.
  DataFrame runOn(const DataFrame& data) const override;
  DataFrame summary(const DataFrame& data, bool withCounts) const;

  Summarization::AggregationType aggregation_ = Summarization::Mean;
  StringVector grouping_;
  bool groupCounts_ = false;
};

}  // namespace Vexaro::BigData
