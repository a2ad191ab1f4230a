/*
 * Runs sampling and summarizing jobs on a table that is read from a local file or handed in by the
 * caller. The settings of a job say which file to read and how; readData turns them into a frame,
 * and the runOn of the sampler or the summarizer turns that frame into the result. No result or
 * status is kept, so submit, jobStatus, inferSchema and durationInfo read the file anew on every
 * call. Settings travel as one JSON text: toKelvo writes the shared ones and appends ownKelvo,
 * fromKelvoString reads the shared ones and then calls readOwn, and modelJSON embeds the same text
 * in the model document.
 */
#include "platform/vexarosdk/BigData.h"

#include "platform/pellum/Reader.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/UtilStatistics.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <random>

namespace Vexaro::BigData {
namespace {

const wchar_t* boolText(bool value) { return value ? L"true" : L"false"; }

// Goes through a JSON value so that quotes and backslashes in the text are escaped and the
// surrounding quotes are added; toKelvo pastes the result in unchanged.
WString quotedText(const WString& text) {
  return serializedDocument(web::json::value::string(toUtf8(text)));
}

WString quotedTexts(const StringVector& texts) { return serializedDocument(jsonTexts(texts)); }

// The steady clock never runs backwards, so a change of the system time cannot give a negative
// duration.
double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

WString localFilePath(const WString& location) {
  if (location.empty()) throwBadModelInput("The job has no \"fileLocation\".");
  std::wstring path = location;
  if (path.rfind(L"file://localhost/", 0) == 0) {
    path.erase(0, 16);
  } else if (path.rfind(L"file://", 0) == 0) {
    path.erase(0, 7);
    if (path.empty() || path[0] != L'/')
      throwBadModelInput("A file: URL names a local file: file:///path.");
  } else if (path.rfind(L"file:", 0) == 0) {
    // Takes whatever follows the colon, so file:/p gives /p and file:a.csv gives the relative path
    // a.csv.
    path.erase(0, 5);
  } else if (path.find(L"://") != std::wstring::npos) {
    throwBadModelInput("Big-data jobs read a local path or file: URL, not " + quoted(location) +
                       ".");
  }
  // Catches a bare "file:", which was not empty at the first check but is once its prefix is gone.
  if (path.empty()) throwBadModelInput("The job has no \"fileLocation\".");
  return WString(path);
}

StringVector fileSettingsOf(const WString& text) {
  static const wchar_t* const kFileSettings[] = {L"fileLocation", L"dataFormat",   L"delimiter",
                                                 L"headerExist",  L"headerExists", L"sparkServer",
                                                 L"awsS3"};
  StringVector found;
  const KelvoSettings settings(text);
  const web::json::value& parameters = settings.parameters();
  if (!parameters.is_object()) return found;
  for (const auto& [name, value] : parameters.as_object()) {
    std::wstring setting;
    // The names in the JSON are UTF-8, while the list is in wide characters, so each name is
    // decoded before the comparison.
    decodeUtf8(name, setting);
    for (const wchar_t* fileSetting : kFileSettings)
      if (setting == fileSetting) found.push_back(WString(setting));
  }
  return found;
}

DataFrame Job::readData() const {
  // The server and S3 checks come before the path is parsed, so such a job gets the message that
  // fits it rather than one about its URL.
  if (!sparkServer_.empty())
    throwBadModelInput("Big-data jobs run here: a \"sparkServer\" is not offered.");
  if (s3_) throwBadModelInput("Big-data jobs read local files: files in S3 are not offered.");
  const WString path = localFilePath(fileLocation_);
  switch (format_) {
    case CsvFormat:
      // Only CSV uses the header and delimiter settings; for JSON they have no effect.
      return Reader::textFile(path, header_, delimiter_);
    case JsonFormat:
      return Reader::jsonFile(path);
    default:
      throwBadModelInput("Parquet files are not read; give a CSV or JSON file.");
  }
}

// Keeps the order of the selection, which becomes the column order of a sample.
StringVector Job::selectedOf(const DataFrame& data) const {
  if (selected_.empty()) return data.getColNames();
  for (const WString& name : selected_) {
    if (!data.isColumn(name)) throwBadModelInput("The data has no variable " + quoted(name) + ".");
  }
  return selected_;
}

WString Job::submit() const {
  // The resulting frame is dropped; an exception from the run reaches the caller before any id is
  // answered.
  run();
  return jobId_.empty() ? WString(L"local") : jobId_;
}

// Does the whole work of the job to learn its outcome, so it costs as much as results and can
// change when the file does.
JobStatus Job::jobStatus() const { return succeeds([this] { run(); }) ? JobSucceeded : JobFailed; }

StringVector Job::inferSchema() const {
  const DataFrame data = readData();
  StringVector schema;
  for (std::size_t col = 0; col < data.getNumCols(); ++col)
    schema.push_back(data.getColName(col) + L": " + data.getTypeName(col));
  return schema;
}

DataFrame Job::clusterInfo() const {
  DataFrame frame;
  frame.append(DataFrameColumn(L"property", StringVector{L"mode", L"workers"}));
  frame.append(DataFrameColumn(L"value", StringVector{L"local", L"1"}));
  return frame;
}

DataFrame Job::durationInfo() const {
  const auto start = std::chrono::steady_clock::now();
  const DataFrame data = readData();
  const double reading = secondsSince(start);
  const auto jobStart = std::chrono::steady_clock::now();
  // Calls runOn directly, because transform would read the file again for a frame without columns
  // and spoil the timing.
  runOn(data);
  DataFrame frame;
  frame.append(DataFrameColumn(L"step", StringVector{L"read", L"job"}));
  frame.append(DataFrameColumn(L"seconds", Vector{reading, secondsSince(jobStart)}));
  return frame;
}

// Needed because fromKelvoString casts an arbitrary int to Format. Parquet passes here and is
// refused only when readData runs.
Format Job::checkedFormat(Format format) {
  if (format != CsvFormat && format != ParquetFormat && format != JsonFormat)
    throwBadModelInput("Unknown data format.");
  return format;
}

// ownKelvo starts with a comma when it has members, so it has to follow a shared member and
// precede the closing brace.
WString Job::toKelvo() const {
  return L"{\"fileLocation\":" + quotedText(fileLocation_) + L",\"dataFormat\":" +
         std::to_wstring(static_cast<int>(format_)) + L",\"delimiter\":" + quotedText(delimiter_) +
         L",\"headerExist\":" + boolText(header_) + L",\"sparkServer\":" +
         quotedText(sparkServer_) + L",\"awsS3\":" + boolText(s3_) + L",\"async\":" +
         boolText(async_) + L",\"jobID\":" + quotedText(jobId_) + L",\"selectedVariables\":" +
         quotedTexts(selected_) + ownKelvo() + L"}";
}

void Job::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  int format = format_;
  settings.readWord(L"dataFormat", format);
  // Checked before the first member is assigned, so an unknown format leaves the job as it was.
  format_ = checkedFormat(static_cast<Format>(format));
  settings.read(L"fileLocation", fileLocation_);
  settings.read(L"delimiter", delimiter_);
  settings.read(L"headerExist", header_);
  // Both spellings fill the same member; this one is read last and so has the last word.
  settings.read(L"headerExists", header_);
  settings.read(L"sparkServer", sparkServer_);
  settings.read(L"awsS3", s3_);
  settings.read(L"async", async_);
  settings.read(L"jobID", jobId_);
  settings.read(L"selectedVariables", selected_);
  readOwn(settings);
}

WString Job::modelJSON() const {
  // word_ points to a string the job does not own, which must outlive the job.
  web::json::value document =
      modelDocument(Kelvo::ModelType::BIG_DATA, *word_, getName(), getModelName(), selected_);
  // Parsed back into a value so that the settings nest as an object instead of a quoted string.
  document["settings"] = web::json::value::parse(toUtf8(toKelvo()));
  return serializedDocument(document);
}

Sampler& Sampler::setSamplingType(Sampling::Type type) {
  if (type != Sampling::RandomSampling && type != Sampling::StratifiedSampling &&
      type != Sampling::ApproximateSampling) {
    throwBadModelInput("Unknown sampling type.");
  }
  return assign(samplingType_, type);
}

Sampler& Sampler::setSampleSize(int size) {
  // Zero is allowed and means that the sample fraction decides the size.
  if (size < 0) throwBadModelInput("The sample size must not be negative.");
  return assign(sampleSize_, size);
}

Sampler& Sampler::setSampleFraction(double fraction) {
  // Written as a negated range test so that NaN, which fails every comparison, is refused too.
  if (!(fraction >= 0.0 && fraction <= 1.0))
    throwBadModelInput("The sample fraction must lie within 0 and 1.");
  return assign(sampleFraction_, fraction);
}

DataFrame Sampler::runOn(const DataFrame& data) const {
  // Resolved before anything is drawn, so an unknown name throws first; the stratified branch
  // relies on this for selected_[0].
  const StringVector columns = selectedOf(data);
  const std::size_t rows = data.getNumRows();
  // A new generator per run makes the rows repeat for the same seed and data. The standard leaves
  // the algorithms of the distributions open, so another standard library may pick other rows.
  std::mt19937 generator(static_cast<std::mt19937::result_type>(seed_));
  // How many of count rows to draw.
  const auto drawn = [&](std::size_t count) {
    // Random sampling with a size takes that number outright. Otherwise the count is scaled by a
    // share and rounded: with size 10 of 100 rows, a stratum of 30 gives 3 and one of 4 gives 0.4,
    // so none. Rounding per stratum means the total may differ from the size asked for.
    const double wanted = sampleSize_ > 0 && samplingType_ == Sampling::RandomSampling
                              ? static_cast<double>(sampleSize_)
                              : std::round(static_cast<double>(count) *
                                           (sampleSize_ > 0 ? static_cast<double>(sampleSize_) /
                                                                  static_cast<double>(rows)
                                                            : sampleFraction_));
    const auto size = static_cast<std::size_t>(wanted);
    // Without replacement a group cannot give more rows than it has; the shuffle in draw depends
    // on this cap.
    return withReplacement_ ? size : std::min(size, count);
  };
  // Draws from the rows of one group.
  const auto draw = [&](const std::vector<std::size_t>& group, std::vector<std::size_t>& picked) {
    const std::size_t size = drawn(group.size());
    // An empty group would make size() - 1 wrap around to a huge upper bound.
    if (group.empty()) return;
    if (withReplacement_) {
      std::uniform_int_distribution<std::size_t> any(0, group.size() - 1);
      for (std::size_t i = 0; i < size; ++i) picked.push_back(group[any(generator)]);
      return;
    }
    // A partial shuffle on a copy: step i swaps a random remaining row into place i, so no row is
    // picked twice. For {4, 7, 9} and size 2, drawing index 2 gives {9, 7, 4} and picks 9; then
    // index 2 again gives {9, 4, 7} and picks 4.
    std::vector<std::size_t> order = group;
    for (std::size_t i = 0; i < size; ++i) {
      std::uniform_int_distribution<std::size_t> rest(i, order.size() - 1);
      std::swap(order[i], order[rest(generator)]);
      picked.push_back(order[i]);
    }
  };
  std::vector<std::size_t> picked;
  if (samplingType_ == Sampling::StratifiedSampling) {
    if (selected_.empty())
      throwBadModelInput("Stratified sampling needs a selected variable for its strata.");
    const DataFrameColumn& strata = data(Util::all, selected_[0]);
    std::map<WString, std::vector<std::size_t>> groups;
    // The map finds a group by its text, while this list keeps first appearance. Groups use up the
    // generator in that order, so walking the map instead would change the rows a seed gives.
    std::vector<WString> order;
    for (std::size_t row = 0; row < rows; ++row) {
      const WString key = strata[row].toString();
      if (!groups.count(key)) order.push_back(key);
      groups[key].push_back(row);
    }
    for (const WString& key : order) draw(groups[key], picked);
  } else if (samplingType_ == Sampling::ApproximateSampling) {
    // The floor of 1 avoids dividing by zero on an empty frame. The share can exceed 1: size 50 of
    // 20 rows gives 2.5.
    const double share = sampleSize_ > 0 ? static_cast<double>(sampleSize_) /
                                               static_cast<double>(std::max<std::size_t>(rows, 1))
                                         : sampleFraction_;
    // A Poisson distribution requires a positive mean; a share of 0 leaves the sample empty.
    if (share > 0.0) {
      // A probability cannot exceed 1, so a share of 2.5 keeps every row once here, while with
      // replacement it means 2.5 copies on average.
      std::bernoulli_distribution kept(std::min(share, 1.0));
      std::poisson_distribution<int> copies(share);
      for (std::size_t row = 0; row < rows; ++row) {
        const int times = withReplacement_ ? copies(generator) : kept(generator) ? 1 : 0;
        picked.insert(picked.end(), static_cast<std::size_t>(times), row);
      }
    }
  } else {
    std::vector<std::size_t> all(rows);
    std::iota(all.begin(), all.end(), 0);
    draw(all, picked);
  }
  // Restores the row order of the data and puts copies of a row next to each other.
  std::sort(picked.begin(), picked.end());
  DataFrame sample = frameRows(data, picked);
  DataFrame frame;
  if (trackRowId_) {
    std::vector<int> ids;
    // Built from the same sorted list as the sample, so ids and rows line up; a row drawn twice
    // shows its id twice.
    for (std::size_t row : picked) ids.push_back(static_cast<int>(row + 1));
    frame.append(DataFrameColumn(L"rowID", IntVector(std::move(ids))));
  }
  for (const WString& name : columns) frame.append(sample(Util::all, name));
  return frame;
}

WString Sampler::ownKelvo() const {
  return L",\"samplingType\":" + std::to_wstring(static_cast<int>(samplingType_)) +
         L",\"sampleSize\":" + std::to_wstring(sampleSize_) + L",\"sampleFraction\":" +
         kelvoNumberText(sampleFraction_) + L",\"withReplacement\":" + boolText(withReplacement_) +
         L",\"seed\":" + std::to_wstring(seed_) + L",\"trackRowID\":" + boolText(trackRowId_);
}

void Sampler::readOwn(const KelvoSettings& settings) {
  int type = samplingType_;
  int size = sampleSize_;
  double fraction = sampleFraction_;
  settings.readWord(L"samplingType", type);
  settings.read(L"sampleSize", size);
  settings.read(L"sampleFraction", fraction);
  // The values pass through locals and the checking setters, so an out-of-range number in the text
  // throws instead of being stored.
  setSamplingType(static_cast<Sampling::Type>(type))
      .setSampleSize(size)
      .setSampleFraction(fraction);
  settings.read(L"withReplacement", withReplacement_);
  settings.read(L"seed", seed_);
  settings.read(L"trackRowID", trackRowId_);
}

Summarizer& Summarizer::setAggregationType(Summarization::AggregationType type) {
  // Called only for its range check; the name is dropped.
  getAggregationString(type);
  return assign(aggregation_, type);
}

WString Summarizer::getAggregationString(Summarization::AggregationType type) {
  // Indexed by the enum value, so the order must match AggregationType: Mean is 2 and gives
  // "mean".
  static const wchar_t* const names[] = {L"count", L"sum", L"mean", L"min", L"max", L"stddev"};
  if (type < Summarization::Count || type > Summarization::StdDev)
    throwBadModelInput("Unknown aggregation type.");
  return names[type];
}

DataFrame Summarizer::summary(const DataFrame& data, bool withCounts) const {
  for (const WString& name : grouping_) {
    if (!data.isColumn(name))
      throwBadModelInput("The data has no grouping variable " + quoted(name) + ".");
  }
  StringVector variables;
  for (const WString& name : selected_.empty() ? data.getColNames() : selectedOf(data)) {
    // A numeric grouping variable is left out of the aggregated columns, since it already appears
    // as a key.
    const bool grouping = std::find(grouping_.begin(), grouping_.end(), name) != grouping_.end();
    const bool numeric = isNumericColumn(data(Util::all, name));
    // A text column is an error when it was selected by name, but is passed over when all columns
    // are taken.
    if (!selected_.empty() && !numeric)
      throwBadModelInput("The variable " + quoted(name) + " is not numeric.");
    if (numeric && !grouping) variables.push_back(name);
  }
  std::vector<std::vector<double>> values;
  for (const WString& name : variables)
    values.push_back(numericValuesWithGaps(data(Util::all, name), "data"));
  // The groups in order of first appearance.
  std::map<std::vector<WString>, std::size_t> groupOf;
  std::vector<std::vector<WString>> keys;
  std::vector<std::vector<std::size_t>> members;
  for (std::size_t row = 0; row < data.getNumRows(); ++row) {
    std::vector<WString> key;
    // Without grouping variables every key is the same empty list, so all rows fall into one
    // group; a frame without rows has no group at all.
    for (const WString& name : grouping_) key.push_back(data(Util::all, name)[row].toString());
    // keys.size() is the index a new group is about to get; for a known key the stored index
    // stays.
    const auto [found, added] = groupOf.try_emplace(key, keys.size());
    if (added) {
      keys.push_back(key);
      members.emplace_back();
    }
    members[found->second].push_back(row);
  }
  DataFrame frame;
  for (std::size_t g = 0; g < grouping_.size(); ++g) {
    StringVector column;
    for (const auto& key : keys) column.push_back(key[g]);
    frame.append(DataFrameColumn(grouping_[g], std::move(column)));
  }
  const WString aggregation = getAggregationString(aggregation_);
  for (std::size_t v = 0; v < variables.size(); ++v) {
    std::vector<double> column;
    for (const auto& rows : members) {
      std::vector<double> present;
      for (std::size_t row : rows)
        if (!std::isnan(values[v][row])) present.push_back(values[v][row]);
      const double sum = std::accumulate(present.begin(), present.end(), 0.0);
      const double nan = std::numeric_limits<double>::quiet_NaN();
      switch (aggregation_) {
        case Summarization::Count:
          // Counts values, not rows: a group holding 1, a gap and 3 gives 2 here, but 3 in the
          // "count" column below.
          column.push_back(static_cast<double>(present.size()));
          break;
        case Summarization::Sum:
          // A group with only gaps sums to 0, whereas its mean, minimum and maximum are NaN.
          column.push_back(sum);
          break;
        case Summarization::Mean:
          column.push_back(present.empty() ? nan : sum / static_cast<double>(present.size()));
          break;
        case Summarization::Min:
          column.push_back(present.empty() ? nan
                                           : *std::min_element(present.begin(), present.end()));
          break;
        case Summarization::Max:
          column.push_back(present.empty() ? nan
                                           : *std::max_element(present.begin(), present.end()));
          break;
        case Summarization::StdDev:
          column.push_back(Util::standardDeviation(Vector(present)));
          break;
      }
    }
    frame.append(
        DataFrameColumn(aggregation + L"(" + variables[v] + L")", Vector(std::move(column))));
  }
  if (withCounts) {
    std::vector<int> counts;
    for (const auto& rows : members) counts.push_back(static_cast<int>(rows.size()));
    frame.append(DataFrameColumn(L"count", IntVector(std::move(counts))));
  }
  return frame;
}

DataFrame Summarizer::runOn(const DataFrame& data) const { return summary(data, groupCounts_); }

DataFrameVector Summarizer::summarizeAndCount() const {
  // Read once for both frames, so they describe the same data and their groups come in the same
  // order.
  const DataFrame data = readData();
  DataFrame aggregated = summary(data, false);
  aggregated.setName(L"summary");
  // Asks for the counts whatever computeGroupCounts says, then keeps only the grouping columns and
  // "count".
  const DataFrame withCounts = summary(data, true);
  DataFrame counts;
  for (const WString& name : grouping_) counts.append(withCounts(Util::all, name));
  counts.append(withCounts(Util::all, WString(L"count")));
  counts.setName(L"counts");
  DataFrameVector frames;
  frames.push_back(std::move(aggregated));
  frames.push_back(std::move(counts));
  return frames;
}

// Writes the aggregation as its word, unlike the sampling type, which is written as a number.
WString Summarizer::ownKelvo() const {
  return L",\"aggregationType\":\"" + getAggregationString(aggregation_) +
         L"\",\"computeGroupCounts\":" + boolText(groupCounts_) + L",\"groupingVariables\":" +
         quotedTexts(grouping_);
}

void Summarizer::readOwn(const KelvoSettings& settings) {
  using namespace Summarization;
  int type = aggregation_;
  // "count" and "mean" are the library's own names.
  settings.readWord(L"aggregationType", type, {{L"count", Count}, {L"mean", Mean}});
  // The setter rejects a number outside the enum before it is stored.
  setAggregationType(static_cast<AggregationType>(type));
  settings.read(L"computeGroupCounts", groupCounts_);
  settings.read(L"groupingVariables", grouping_);
}

}  // namespace Vexaro::BigData
