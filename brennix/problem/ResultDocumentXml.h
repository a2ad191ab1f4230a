#pragma once
// The XML result document of a workbook model (Save format -1): the result
// document (the JSON text the installed maker makes) written as XML, each
// JSON value an element of its kind ("object", "array", "string", "number",
// "boolean", "null") whose "name" attribute is its member name, under the
// root "resultDocument":
//   <resultDocument><object name="status"><number name="code">0</number>…
// Texts are escaped; numbers keep their JSON spelling.

#include <string>

namespace Corvane::DAG {

// Throws CSolverException when the text is no JSON document.
std::string resultDocumentXml(const std::string& jsonText);

}  // namespace Corvane::DAG
