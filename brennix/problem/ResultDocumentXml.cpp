/*
 * Turns JSON text into XML by parsing it into a value tree and walking that tree recursively,
 * appending to one string. Objects and arrays call the same writer for their children, members
 * with a name and array elements without. Texts and names go out through the escaper.
 */
#include "brennix/problem/ResultDocumentXml.h"

#include "platform/brennix/solvers/CSolverException.h"

#include <cpprest/json.h>

namespace Corvane::DAG {
namespace {

using web::json::value;

// Goes character by character, so an ampersand it has just written is not escaped again.
void appendEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
}

void appendValue(std::string& out, const value& v, const std::string* name) {
  const char* kind = v.is_object() ? "object"
                     : v.is_array() ? "array"
                     : v.is_string() ? "string"
                     : v.is_number() ? "number"
                     : v.is_boolean() ? "boolean"
                                      : "null";
  out += '<';
  out += kind;
  if (name) {
    out += " name=\"";
    appendEscaped(out, *name);
    out += '"';
  }
  out += '>';
  if (v.is_object()) {
    for (const auto& [member, inner] : v.as_object()) appendValue(out, inner, &member);
  } else if (v.is_array()) {
    for (const value& element : v.as_array()) appendValue(out, element, nullptr);
  } else if (v.is_string()) {
    appendEscaped(out, v.as_string());
  } else if (!v.is_null()) {
    // Only numbers and booleans get here; null leaves its element empty.
    out += v.serialize();
  }
  out += "</";
  out += kind;
  out += '>';
}

}  // namespace

std::string resultDocumentXml(const std::string& jsonText) {
  value document;
  try {
    // Set before parsing, or members would come out sorted by name; the setting is global to the
    // library.
    web::json::keep_object_element_order(true);
    document = value::parse(jsonText);
  } catch (const web::json::json_exception&) {
    throw CSolverException(kSolverErrorBadArgument, L"The result document is no JSON document.");
  }
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<resultDocument>";
  // An object's members go straight under the root; any other document becomes one nameless
  // element.
  if (document.is_object()) {
    for (const auto& [member, inner] : document.as_object()) appendValue(out, inner, &member);
  } else {
    appendValue(out, document, nullptr);
  }
  return out + "</resultDocument>\n";
}

}  // namespace Corvane::DAG
