/*
 * Writes and reads the JSON form of models. Writers turn wide text into UTF-8 and lists into
 * arrays; readers check that a key exists and has the right kind before touching it, so a faulty
 * document ends in the SDK's input error naming the key. The nested-list functions reuse the flat
 * ones for each inner list. A model typically starts from the common members, adds its own and
 * serializes, and on reading parses first and then fetches its members by key.
 */
#include "platform/vexarosdk/ModelDocument.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <cmath>

namespace Vexaro {
namespace {

[[noreturn]] void throwBadModelDocument(const char* key) {
  throwBadModelInput(std::string("The model document lacks a valid \"") + key + "\".");
}

// Decoding is checked because a JSON string taken from outside may hold bytes that are not valid
// UTF-8.
WString wideFromJson(const std::string& utf8) {
  std::wstring text;
  if (!decodeUtf8(utf8, text)) throwBadModelInput("The model document is not UTF-8.");
  return WString(std::move(text));
}

}  // namespace

web::json::value jsonNumbers(const std::vector<double>& values) {
  web::json::value array = web::json::value::array(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) array[i] = web::json::value::number(values[i]);
  return array;
}

std::vector<std::size_t> documentPositions(const std::vector<double>& values, std::size_t count,
                                           const char* key) {
  std::vector<std::size_t> positions;
  for (double value : values) {
    // The test comes before the cast, as casting a negative or too large double to an unsigned
    // type is undefined. With count 3, the value 2 passes while 3, -1 and 1.5 throw; NaN fails the
    // first comparison, since it equals nothing, and infinity the last.
    if (value != std::floor(value) || value < 0 || value >= static_cast<double>(count))
      throwBadModelInput(std::string("The model document's \"") + key + "\" are no positions.");
    positions.push_back(static_cast<std::size_t>(value));
  }
  return positions;
}

// JSON has no notation for NaN or infinity, hence null. Both come back as NaN, so the sign of an
// infinity is lost.
web::json::value jsonNumbersWithGaps(const std::vector<double>& values) {
  web::json::value array = web::json::value::array(values.size());
  for (std::size_t i = 0; i < values.size(); ++i)
    array[i] =
        std::isfinite(values[i]) ? web::json::value::number(values[i]) : web::json::value::null();
  return array;
}

std::vector<double> documentNumbersWithGaps(const web::json::value& document, const char* key) {
  if (!document.has_field(key) || !document.at(key).is_array()) throwBadModelDocument(key);
  std::vector<double> values;
  for (const web::json::value& item : document.at(key).as_array()) {
    // Only null counts as a gap; a text or a nested list in the array still throws.
    if (!item.is_null() && !item.is_number()) throwBadModelDocument(key);
    values.push_back(item.is_null() ? std::nan("") : item.as_double());
  }
  return values;
}

web::json::value jsonTexts(const StringVector& values) {
  web::json::value array = web::json::value::array(values.size());
  for (std::size_t i = 0; i < values.size(); ++i)
    array[i] = web::json::value::string(toUtf8(values[i]));
  return array;
}

web::json::value modelDocument(const WString& type, const WString& algorithm, const WString& name,
                               const WString& modelName, const StringVector& colNames) {
  // The flag keeps the members in the order they are added instead of sorting them by key, so the
  // written text has a fixed, readable order.
  web::json::value document = web::json::value::object(true);
  document["type"] = web::json::value::string(toUtf8(type));
  document["algorithm"] = web::json::value::string(toUtf8(algorithm));
  document["name"] = web::json::value::string(toUtf8(name));
  document["modelName"] = web::json::value::string(toUtf8(modelName));
  document["colNames"] = jsonTexts(colNames);
  return document;
}

web::json::value parsedModelDocument(const WString& text) {
  // The overload with an error code reports a syntax error without throwing the library's own
  // exception, which lets one test turn it and a non-object root into the same input error.
  std::error_code error;
  web::json::value document = web::json::value::parse(toUtf8(text), error);
  if (error || !document.is_object())
    throwBadModelInput("The model document is not a JSON object.");
  // Called only for their checks: each throws when its member is missing or not a text, and the
  // results are dropped.
  documentText(document, "type");
  documentText(document, "algorithm");
  return document;
}

// The presence test must come first, because at() throws the library's own exception for a missing
// key.
WString documentText(const web::json::value& document, const char* key) {
  if (!document.has_field(key) || !document.at(key).is_string()) throwBadModelDocument(key);
  return wideFromJson(document.at(key).as_string());
}

double documentNumber(const web::json::value& document, const char* key) {
  if (!document.has_field(key) || !document.at(key).is_number()) throwBadModelDocument(key);
  return document.at(key).as_double();
}

std::vector<double> documentNumbers(const web::json::value& document, const char* key) {
  if (!document.has_field(key) || !document.at(key).is_array()) throwBadModelDocument(key);
  std::vector<double> values;
  for (const web::json::value& item : document.at(key).as_array()) {
    // One item of the wrong kind rejects the whole list, so a returned list has as many values as
    // the array.
    if (!item.is_number()) throwBadModelDocument(key);
    values.push_back(item.as_double());
  }
  return values;
}

StringVector documentTexts(const web::json::value& document, const char* key) {
  if (!document.has_field(key) || !document.at(key).is_array()) throwBadModelDocument(key);
  StringVector values;
  for (const web::json::value& item : document.at(key).as_array()) {
    if (!item.is_string()) throwBadModelDocument(key);
    values.push_back(wideFromJson(item.as_string()));
  }
  return values;
}

namespace {

// Write is the flat writer applied to each inner list, such as jsonTexts or jsonNumbers.
template <typename List, typename Write>
web::json::value jsonLists(const std::vector<List>& lists, Write write) {
  web::json::value array = web::json::value::array(lists.size());
  for (std::size_t i = 0; i < lists.size(); ++i) array[i] = write(lists[i]);
  return array;
}

// Each item of the array at key read as a list by read (which gets a
// one-member document holding the item under key).
template <typename Read>
auto documentLists(const web::json::value& document, const char* key, Read read) {
  if (!document.has_field(key) || !document.at(key).is_array()) throwBadModelDocument(key);
  // The element type is whatever read returns, so one template serves text lists and number lists.
  std::vector<decltype(read(document, key))> lists;
  for (const web::json::value& item : document.at(key).as_array()) {
    // The flat readers take a document and a key, not a bare array, so each item is wrapped first.
    // For [[1, 2], [3]] under "a", read sees {"a": [1, 2]} and then {"a": [3]}, and a fault inside
    // an item is reported under the outer key.
    web::json::value holder = web::json::value::object();
    holder[key] = item;
    lists.push_back(read(holder, key));
  }
  return lists;
}

}  // namespace

web::json::value jsonTextLists(const std::vector<StringVector>& lists) {
  return jsonLists(lists, jsonTexts);
}

web::json::value jsonNumberLists(const std::vector<std::vector<double>>& lists) {
  return jsonLists(lists, jsonNumbers);
}

std::vector<StringVector> documentTextLists(const web::json::value& document, const char* key) {
  return documentLists(document, key, documentTexts);
}

std::vector<std::vector<double>> documentNumberLists(const web::json::value& document,
                                                     const char* key) {
  return documentLists(document, key, documentNumbers);
}

std::vector<std::vector<double>> documentNumberBlocks(const web::json::value& document,
                                                      const char* key, std::size_t size) {
  const std::vector<double> flat = documentNumbers(document, key);
  // Zero is tested first, as the remainder by zero is undefined. Six numbers with size 2 give
  // three blocks, with size 4 they throw, and an empty list gives no blocks.
  if (size == 0 || flat.size() % size != 0) throwBadModelDocument(key);
  std::vector<std::vector<double>> blocks;
  // The iterator lands exactly on the end only because the size divides the length.
  for (auto begin = flat.begin(); begin != flat.end(); begin += static_cast<std::ptrdiff_t>(size)) {
    blocks.emplace_back(begin, begin + static_cast<std::ptrdiff_t>(size));
  }
  return blocks;
}

WString serializedDocument(const web::json::value& document) {
  return wideFromJson(document.serialize());
}

DataFrame modelColumns(const DataFrame& features, const StringVector& colNames) {
  // Selecting by name comes first, as it also reorders the columns and drops extra ones. If even
  // one name is absent, none is used and the frame is taken as it stands, provided the column
  // count matches.
  bool allNamed = true;
  for (const WString& name : colNames) allNamed = allNamed && features.isColumn(name);
  if (allNamed) return features(Util::all, colNames);
  if (features.getNumCols() == colNames.size()) return features;
  throwBadModelInput("The data lacks columns the model was fitted on.");
}

}  // namespace Vexaro
