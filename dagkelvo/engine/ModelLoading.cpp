// Loading the model once per engine object: workbooks and LP/MPS files are
// only recognised; model text goes to the reader, whose rejection becomes
// the run status and an error status document.

#include "dagkelvo/engine/IModeler.h"
#include "dagkelvo/engine/SharedTextOperations.h"
#include "dagkelvo/engine/StageSteps.h"
#include "dagkelvo/engine/WorkflowExceptions.h"
#include "dagkelvo/model/CDAGQor.h"
#include "platform/pellum/FileText.h"
#include "platform/pellum/InputFile.h"
#include "platform/pellum/Utf8.h"
#include "platform/pellum/xlsx/ZipPackage.h"

#include <cpprest/json.h>

#include <cstdint>
#include <limits>
#include <locale>
#include <optional>
#include <string>
#include <string_view>

namespace DAG::Kelvo {

namespace {

// The last path element's text from its last "." (empty when it has none).
std::wstring_view modelPathExtension(std::wstring_view path) {
  const std::size_t separator = path.find_last_of(L"/\\");
  const std::wstring_view element =
      separator == std::wstring_view::npos ? path : path.substr(separator + 1);
  const std::size_t dot = element.rfind(L'.');
  return dot == std::wstring_view::npos ? std::wstring_view() : element.substr(dot);
}

// Without the white space (as the global locale classifies it) at both ends.
std::wstring_view withoutOuterSpace(std::wstring_view text) {
  const std::locale locale;
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && std::isspace(text[first], locale)) ++first;
  while (last > first && std::isspace(text[last - 1], locale)) --last;
  return text.substr(first, last - first);
}

// An optional sign and decimal digits only, within 32 bits.
std::optional<std::int32_t> locationNumber32(std::wstring_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
  if (i == text.size()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
    magnitude = magnitude * 10 + (text[i] - L'0');
    if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// The "line" member of a reader location. The reader writes "Line<n>" or
// "Line<n>[<cell>]": that gives the number n. Any other location drops
// one leading "L" and is a number when the rest is one, else that text.
web::json::value locationLine(std::wstring_view location) {
  constexpr std::wstring_view kLinePrefix = L"Line";
  if (location.substr(0, kLinePrefix.size()) == kLinePrefix) {
    std::wstring_view digits = location.substr(kLinePrefix.size());
    digits = digits.substr(0, digits.find(L'['));
    if (const auto line = locationNumber32(digits)) return web::json::value::number(*line);
  }
  if (!location.empty() && location.front() == L'L') location.remove_prefix(1);
  if (const auto line = locationNumber32(location)) return web::json::value::number(*line);
  return web::json::value::string(Vexaro::toUtf8(location));
}

}  // namespace

bool IModeler::readerParse(const char* path, const wchar_t* text) {
  if (readerStandIn_) return readerStandIn_->parseModel(path, text);
  return modelReader->parseModel(path, text);
}

bool IModeler::readerPipeline(const std::wstring& name, std::vector<std::wstring>& names) {
  if (readerStandIn_) return readerStandIn_->getPipeline(name, names);
  return modelReader->getPipeline(name, names);
}

const wchar_t* IModeler::readerStageModel(const std::wstring& name) {
  if (readerStandIn_) return readerStandIn_->getStageModel(name);
  return modelReader->getStageModel(name);
}

Vexaro::WString IModeler::modelFileExtension() const {
  return Vexaro::WString(std::wstring(modelPathExtension(model)));
}

StageSteps& IModeler::stageSteps() { return stepsStandIn_ ? *stepsStandIn_ : engineStageSteps(); }

bool IModeler::ensureParsed() {
  if (parsed) return parseSucceeded;
  if (startTime == kInstantNotTaken) startTime = steadyNanoseconds();
  std::string path;
  if (modelSource == Vexaro::Kelvo::ModelFile) {
    const std::wstring_view extension = modelPathExtension(model);
    // A workbook is a zip archive, no text: it is told by its first bytes
    // before anything is decoded.
    if (Vexaro::Xlsx::startsAsZipArchive(Vexaro::readFileBytes(model)) || extension == L".xlsx") {
      isWorkbook = true;
    } else if (extension == L".lp" || extension == L".mps") {
      isLpMps = true;
    } else {
      const Vexaro::WString content = Vexaro::Util::readFile(model);
      const std::wstring_view trimmed = withoutOuterSpace(content);
      if (trimmed.empty() || trimmed.front() != L'{' || trimmed.back() != L'}')
        throw Exception("Unrecognized file format");
    }
    if (isWorkbook || isLpMps) {
      parsed = parseSucceeded = true;
      return true;
    }
    path = Vexaro::pathBytes(model);
  }
  bool accepted = false;
  try {
    accepted = modelSource == Vexaro::Kelvo::ModelFile ? readerParse(path.c_str(), nullptr)
                                                       : readerParse(nullptr, model.c_str());
  } catch (...) {
    // Nothing of a parse that failed half-way stays registered: a later
    // call parses again from the start.
    clearStages();
    throw;
  }
  parseSucceeded = accepted;
  parsed = true;
  if (!accepted) reportRejectedModel();
  return accepted;
}

void IModeler::reportRejectedModel() {
  web::json::keep_object_element_order(true);
  std::wstring message = errorMessage;
  if (!errorLocation.empty()) message += L". Location: " + errorLocation;
  statusCode = Vexaro::Kelvo::StatusParseError;
  success = false;
  statusMessage = message;

  web::json::value status = web::json::value::object(true);
  if (!resourceID.empty()) status[U("id")] = web::json::value::string(Vexaro::toUtf8(resourceID));
  status[U("code")] = web::json::value::number(Vexaro::Kelvo::StatusParseError);
  status[U("codeText")] = web::json::value::string(Vexaro::toUtf8(message));
  status[U("modelType")] = web::json::value::string(U("unknown"));
  status[U("success")] = web::json::value::boolean(false);
  if (!errorLocation.empty()) status[U("line")] = locationLine(errorLocation);
  endTime = steadyNanoseconds();
  status[U("solveTime")] = web::json::value::number((endTime - startTime) / 1000000);
  status[U("solveTimestamp")] = web::json::value::string(Vexaro::toUtf8(makeTimeStamp()));

  web::json::value document = web::json::value::object(true);
  document[U("status")] = status;
  document[U("results")] = web::json::value::null();
  Vexaro::WString text;
  Vexaro::decodeUtf8(document.serialize(), text);
  // A document that cannot be written leaves the status as it is; the
  // drivers report the file.
  writeTextFile(resultJSONFile, text);
}

void IModeler::checkParsed(bool checkSyntax) {
  ensureParsed();
  if (checkSyntax && !parseSucceeded)
    throw Exception(("Syntax error. " + Vexaro::toUtf8(statusMessage)).c_str());
}

}  // namespace DAG::Kelvo
