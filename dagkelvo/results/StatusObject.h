#pragma once
// The "status" object that stage documents and diagnosis reports start
// with: the engine object's identifier (or a run identifier), a code, its
// text and the engine's warnings.

#include "dagkelvo/engine/SharedTextOperations.h"
#include "dagkelvo/results/ResultColumns.h"
#include "platform/pellum/Utf8.h"

#include <cpprest/json.h>

#include <cstdint>
#include <string>
#include <vector>

namespace DAG::Kelvo {

// Also switches the JSON library to keep members in insertion order.
template <class Engine>
web::json::value makeStatusObject(const Engine& engine, std::int32_t code,
                                  const std::wstring& codeText,
                                  const std::vector<std::wstring>& warnings) {
  web::json::keep_object_element_order(true);
  web::json::value status = web::json::value::object(true);
  const std::wstring id = !engine.get_ID().empty()
                              ? engine.get_ID()
                              : makeRunId(engine.get_UserID(), engine.get_Name());
  status[U("id")] = web::json::value::string(Vexaro::toUtf8(id));
  status[U("code")] = web::json::value::number(code);
  status[U("codeText")] = web::json::value::string(Vexaro::toUtf8(codeText));
  addWarnings(status, warnings);
  return status;
}

}  // namespace DAG::Kelvo
