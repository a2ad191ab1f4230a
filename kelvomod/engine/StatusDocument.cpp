/*
 * Builds the JSON documents that tell how a run ended, with an id, a code and its text, a success
 * flag and any warnings. Both document makers share the same helpers and the same choice of id,
 * and differ in where the code and message come from. Engine texts are wide while the JSON library
 * holds UTF-8, so they enter through jsonString and leave through serializeDocument.
 */
#include "kelvomod/engine/StatusDocument.h"

#include "kelvomod/runtime/Utf8Text.h"

#include <cstdio>
#include <ctime>

namespace Vexaro::Kelvo {
namespace {

const std::wstring kDiagnosisText = L"Model Diagnosis Complete.";

web::json::value statusMember(const std::wstring& id, int code, const std::wstring& codeText,
                              bool success) {
  // The members are written out in the order they are assigned below, so moving an assignment
  // changes the document's text.
  web::json::value status = orderedJsonObject();
  status[U("id")] = jsonString(id);
  status[U("code")] = web::json::value::number(code);
  status[U("codeText")] = jsonString(codeText);
  status[U("modelType")] = web::json::value::string(U("datamining"));
  status[U("success")] = web::json::value::boolean(success);
  return status;
}

// The status with what the run warns of, when it warns of anything.
web::json::value withWarnings(web::json::value status, const std::vector<std::wstring>& warnings) {
  if (warnings.empty()) return status;
  web::json::value list = web::json::value::array(warnings.size());
  for (std::size_t i = 0; i < warnings.size(); ++i) list[i] = jsonString(warnings[i]);
  status[U("warnings")] = std::move(list);
  return status;
}

web::json::value documentWithStatus(web::json::value status) {
  web::json::value document = orderedJsonObject();
  document[U("status")] = std::move(status);
  return document;
}

}  // namespace

std::wstring makeTimestamp(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto sinceEpoch = time.time_since_epoch();
  // floor rounds towards minus infinity, which keeps the microseconds between 0 and 999999 even
  // before 1970: -0.25 s becomes second -1 and 750000 microseconds, where a truncating cast would
  // give 0 and -250000.
  const auto seconds = floor<std::chrono::seconds>(sinceEpoch);
  const long long micros = duration_cast<microseconds>(sinceEpoch - seconds).count();
  const std::time_t calendar = static_cast<std::time_t>(seconds.count());
  std::tm utc{};
  // gmtime_r fills the caller's own struct, so concurrent runs do not share gmtime's static
  // buffer.
  gmtime_r(&calendar, &utc);
  char text[64];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d-%H-%M-%S", &utc);
  // strftime's length leaves out the terminating zero, so this write starts on top of it: 19
  // characters of date and time plus 7 of "-004512" make 26. The zero padding keeps the fraction
  // six digits wide.
  std::snprintf(text + length, sizeof text - length, "-%06lld", micros);
  return kelvo::fromUtf8(text);
}

std::wstring makeTimestamp() { return makeTimestamp(std::chrono::system_clock::now()); }

// Reads the clock on each call, so two calls can give different ids; a caller that needs one id in
// several places must keep the first.
std::wstring makeRunId(const ModelDescription& engine) {
  std::wstring id = engine.settings.userId + L"+";
  if (!engine.settings.name.empty()) id += engine.settings.name + L"+";
  return id + makeTimestamp();
}

namespace {

// The resource id when there is one, else a run id.
std::wstring documentId(const ModelDescription& engine) {
  // The cast gives both branches the type std::wstring; the result is a copy and does not depend
  // on the engine afterwards.
  return engine.settings.resourceId.empty()
             ? makeRunId(engine)
             : static_cast<const std::wstring&>(engine.settings.resourceId);
}

}  // namespace

web::json::value makeStatusDocument(const ModelDescription& engine, RunMode mode) {
  const std::wstring id = documentId(engine);
  const bool diagnosing = mode == RunMode::Diagnose;
  const int code = diagnosing ? StatusDiagnosed : engine.statusCode;
  // Both branches are lvalues of one type thanks to the cast, so the reference binds to the
  // existing text and no copy is made.
  const std::wstring& codeText =
      diagnosing ? kDiagnosisText : static_cast<const std::wstring&>(engine.statusMessage);
  web::json::value document = documentWithStatus(withWarnings(
      statusMember(id, code, codeText, code == StatusSuccess || code == StatusDiagnosed),
      engine.warnings));
  if (!diagnosing && engine.settings.responseFormat == ResponseWithResults) {
    document[U("results")] = web::json::value::null();
  }
  return document;
}

// Takes code and message from the caller; the status stored in the engine is neither read nor
// changed.
web::json::value makeReadFailureDocument(const ModelDescription& engine, StatusCodeType code,
                                         const std::wstring& message) {
  return documentWithStatus(
      withWarnings(statusMember(documentId(engine), code, message, false), engine.warnings));
}

web::json::value orderedJsonObject() {
  web::json::keep_object_element_order(true);
  return web::json::value::object(true);
}

std::wstring serializeDocument(const web::json::value& document) {
  return kelvo::fromUtf8(document.serialize());
}

web::json::value jsonString(const std::wstring& text) {
  return web::json::value::string(kelvo::toUtf8(text));
}

}  // namespace Vexaro::Kelvo
