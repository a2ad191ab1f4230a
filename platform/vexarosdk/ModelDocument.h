#pragma once
// The JSON model documents: the common members every model writes (type,
// algorithm, names, fitted column names) and the readers of number and text
// lists. Every fault of a document throws.

#include "platform/pellum/DataFrame.h"
#include "platform/pellum/StringVector.h"

#include <cpprest/json.h>

#include <vector>

namespace Vexaro {

// A new document with "type", "algorithm", "name", "modelName", "colNames".
web::json::value modelDocument(const WString& type, const WString& algorithm, const WString& name,
                               const WString& modelName, const StringVector& colNames);
// The document of a JSON text; "type" and "algorithm" must be texts.
web::json::value parsedModelDocument(const WString& text);
WString documentText(const web::json::value& document, const char* key);
double documentNumber(const web::json::value& document, const char* key);
std::vector<double> documentNumbers(const web::json::value& document, const char* key);
StringVector documentTexts(const web::json::value& document, const char* key);
// Lists of lists, e.g. one list per column.
std::vector<StringVector> documentTextLists(const web::json::value& document, const char* key);
std::vector<std::vector<double>> documentNumberLists(const web::json::value& document,
                                                     const char* key);
// A flat number list cut into blocks of the given size (which must divide
// its length).
std::vector<std::vector<double>> documentNumberBlocks(const web::json::value& document,
                                                      const char* key, std::size_t size);
// Positions below count (whole numbers), as a document lists them; key
// names the list in the error.
std::vector<std::size_t> documentPositions(const std::vector<double>& values, std::size_t count,
                                           const char* key);
web::json::value jsonNumbers(const std::vector<double>& values);
// Numbers with gaps: a value that is not finite is written as null, and
// null is read back as NaN.
web::json::value jsonNumbersWithGaps(const std::vector<double>& values);
std::vector<double> documentNumbersWithGaps(const web::json::value& document, const char* key);
web::json::value jsonTextLists(const std::vector<StringVector>& lists);
web::json::value jsonNumberLists(const std::vector<std::vector<double>>& lists);
web::json::value jsonTexts(const StringVector& values);
WString serializedDocument(const web::json::value& document);

// The columns named by colNames, in that order, from features that must
// hold them all; features without column names of the model are taken by
// position when their count matches.
DataFrame modelColumns(const DataFrame& features, const StringVector& colNames);

}  // namespace Vexaro
