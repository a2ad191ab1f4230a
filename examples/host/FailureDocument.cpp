/*
 * Writes failures as a JSON status document. The exception functions work from the exception being
 * handled, turn it into a message and go through failureDocument, so that these reports have the
 * same shape as those with an explicit code.
 */
#include "examples/host/FailureDocument.h"

#include "examples/host/ModelSolve.h"
#include "kelvomod/engine/ModelerEnums.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "platform/pellum/Utf8.h"

#include <cpprest/json.h>

#include <exception>
#include <filesystem>

namespace kelvo::host {

std::string documentId(const std::string& modelPath) {
  // Only the last extension is dropped: "models/plan.v2.json" gives "plan.v2".
  return kelvo::toUtf8(Vexaro::pathText(std::filesystem::path(modelPath).stem().string()));
}

std::string failureDocument(const std::string& modelPath, int code, const std::string& text,
                            std::optional<int> line) {
  web::json::keep_object_element_order(true);
  // The argument true keeps members in the order they are added; otherwise cpprest sorts them by
  // name and "code" would come before "id".
  web::json::value status = web::json::value::object(true);
  status[U("id")] = web::json::value::string(documentId(modelPath));
  status[U("code")] = web::json::value::number(code);
  status[U("codeText")] = web::json::value::string(text);
  if (line) status[U("line")] = web::json::value::number(*line);
  status[U("success")] = web::json::value::boolean(false);
  web::json::value document = web::json::value::object(true);
  document[U("status")] = std::move(status);
  return document.serialize();
}

std::string currentExceptionDocument(const std::string& modelPath) {
  std::string text = "unknown failure";
  try {
    // Rethrowing gives access to the exception's type. With no exception being handled, a bare
    // throw ends the process through std::terminate.
    throw;
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
  }
  return failureDocument(modelPath, Vexaro::Kelvo::StatusException, text);
}

void printCurrentException(const std::string& modelPath, std::ostream& out) {
  printDocument(currentExceptionDocument(modelPath), out);
}

}  // namespace kelvo::host
