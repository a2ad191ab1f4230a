#include "platform/vexarosdk/BigData.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"
#include "platform/vexarosdk/ModelData.h"
#include "platform/vexarosdk/ModelDocument.h"
#include "platform/vexarosdk/SdkErrors.h"

namespace Vexaro::BigData {
namespace {

const wchar_t* boolText(bool value) { return value ? L"true" : L"false"; }

WString quotedText(const WString& text) {
  return serializedDocument(web::json::value::string(toUtf8(text)));
}

}  // namespace

void Job::unsupported() const { throwUnsupportedAlgorithm(*word_); }

Format Job::checkedFormat(Format format) {
  if (format != CsvFormat && format != ParquetFormat && format != JsonFormat)
    throwBadModelInput("Unknown data format.");
  return format;
}

WString Job::toKelvo() const {
  return L"{\"fileLocation\":" + quotedText(fileLocation_) + L",\"dataFormat\":" +
         std::to_wstring(static_cast<int>(format_)) + L",\"delimiter\":" + quotedText(delimiter_) +
         L",\"headerExist\":" + boolText(header_) + L",\"sparkServer\":" +
         quotedText(sparkServer_) + L",\"awsS3\":" + boolText(s3_) + L",\"async\":" +
         boolText(async_) + L",\"jobID\":" + quotedText(jobId_) + ownKelvo() + L"}";
}

void Job::fromKelvoString(const WString& text) {
  const KelvoSettings settings(text);
  int format = format_;
  settings.read(L"dataFormat", format);
  format_ = checkedFormat(static_cast<Format>(format));
  settings.read(L"fileLocation", fileLocation_);
  settings.read(L"delimiter", delimiter_);
  settings.read(L"headerExist", header_);
  settings.read(L"sparkServer", sparkServer_);
  settings.read(L"awsS3", s3_);
  settings.read(L"async", async_);
  settings.read(L"jobID", jobId_);
}

WString Job::modelJSON() const {
  web::json::value document =
      modelDocument(Kelvo::ModelType::BIG_DATA, *word_, getName(), getModelName(), selected_);
  document["settings"] = web::json::value::parse(toUtf8(toKelvo()));
  return serializedDocument(document);
}

Sampler& Sampler::setSamplingType(Sampling::Type type) {
  if (type != Sampling::RandomSampling && type != Sampling::StratifiedSampling) {
    throwBadModelInput("Unknown sampling type.");
  }
  return assign(samplingType_, type);
}

Sampler& Sampler::setSampleSize(int size) {
  if (size < 0) throwBadModelInput("The sample size must not be negative.");
  return assign(sampleSize_, size);
}

Sampler& Sampler::setSampleFraction(double fraction) {
  if (!(fraction >= 0.0 && fraction <= 1.0))
    throwBadModelInput("The sample fraction must lie within 0 and 1.");
  return assign(sampleFraction_, fraction);
}

WString Sampler::ownKelvo() const {
  return L",\"samplingType\":" + std::to_wstring(static_cast<int>(samplingType_)) +
         L",\"sampleSize\":" + std::to_wstring(sampleSize_) + L",\"sampleFraction\":" +
         kelvoNumberText(sampleFraction_) + L",\"withReplacement\":" + boolText(withReplacement_) +
         L",\"seed\":" + std::to_wstring(seed_) + L",\"trackRowID\":" + boolText(trackRowId_);
}

Summarizer& Summarizer::setAggregationType(Summarization::AggregationType type) {
  getAggregationString(type);
  return assign(aggregation_, type);
}

WString Summarizer::getAggregationString(Summarization::AggregationType type) {
  static const wchar_t* const names[] = {L"count", L"sum", L"mean", L"min", L"max"};
  if (type < Summarization::Count || type > Summarization::Max)
    throwBadModelInput("Unknown aggregation type.");
  return names[type];
}

WString Summarizer::ownKelvo() const {
  return L",\"aggregationType\":\"" + getAggregationString(aggregation_) +
         L"\",\"computeGroupCounts\":" + boolText(groupCounts_);
}

}  // namespace Vexaro::BigData
