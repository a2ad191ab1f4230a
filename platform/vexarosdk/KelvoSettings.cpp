/*
 * Parses a settings text into one JSON document and copies named parameters from it into the
 * caller's typed variables. The constructor parses the text and picks the object that holds the
 * parameters; the readers then look names up through member() and check the kind of the value
 * before they assign. Collections are built in a local map or list and moved into target last, so
 * a reader that throws leaves the caller's value as it was. An absent parameter is no error, which
 * lets callers fill target with a default first.
 */
#include "platform/vexarosdk/KelvoSettings.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/EstimatorSettings.h"
#include "platform/vexarosdk/KelvoWords.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Vexaro {
namespace {

// The result is a view into the caller's characters and must not outlive them. The second search
// cannot fail once the first has found a character: "  a b " gives first 2 and last 4, so a length
// of 3.
std::wstring_view trimmedSettingsText(std::wstring_view text) {
  const auto first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring_view::npos) return {};
  const auto last = text.find_last_not_of(L" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Blank text counts as an empty object, so every parameter is then absent and the defaults stay.
web::json::value parsedSettings(const WString& text) {
  const std::wstring_view body = trimmedSettingsText(text);
  if (body.empty()) return web::json::value::object();
  std::string json;
  // An array is passed on as it stands, so that it is refused below as "not a JSON object" instead
  // of being split at a colon inside it.
  if (body.front() == L'{' || body.front() == L'[') {
    json = toUtf8(body);
  } else {
    // Only the first colon splits, so colons inside the value survive: tree : {"depth": 3} becomes
    // {"tree": {"depth": 3}}.
    const auto colon = body.find(L':');
    if (colon == std::wstring_view::npos)
      throwBadModelInput("The settings text is neither an object nor a named object.");
    std::wstring_view name = trimmedSettingsText(body.substr(0, colon));
    // The quotes come off because serialize() adds its own below. The length test keeps a lone
    // quote from counting as both ends, which would make size() - 2 wrap around.
    if (name.size() >= 2 && name.front() == L'"' && name.back() == L'"')
      name = name.substr(1, name.size() - 2);
    json = "{";
    // Serializing the name, not pasting it, escapes characters that would break the JSON built
    // here.
    json += web::json::value::string(toUtf8(name)).serialize();
    json += ':';
    json += toUtf8(body.substr(colon + 1));
    json += '}';
  }
  std::error_code error;
  // This overload reports a syntax error through error instead of throwing, so bad syntax and a
  // wrong top-level kind end in the same message.
  web::json::value document = web::json::value::parse(json, error);
  if (error || !document.is_object()) throwBadModelInput("The settings text is not a JSON object.");
  return document;
}

// Being noreturn, it lets the readers use a value right after the kind check without an else
// branch.
[[noreturn]] void throwBadParameter(const wchar_t* name, const std::string& kind) {
  throwBadModelInput("The parameter " + quoted(name) + " must be " + kind + ".");
}

WString wideText(const std::string& utf8) {
  std::wstring text;
  decodeUtf8(utf8, text);
  return WString(std::move(text));
}

// A JSON text as a WString; another kind of value throws.
WString textOf(const web::json::value& value, const wchar_t* name) {
  if (!value.is_string()) throwBadParameter(name, "a text");
  return wideText(value.as_string());
}

// One item that is not a text refuses the whole array; an empty array gives an empty list.
StringVector textsOf(const web::json::value& value, const wchar_t* name) {
  if (!value.is_array()) throwBadParameter(name, "an array of texts");
  StringVector texts;
  for (const web::json::value& item : value.as_array()) {
    if (!item.is_string()) throwBadParameter(name, "an array of texts");
    texts.push_back(wideText(item.as_string()));
  }
  return texts;
}

// A null value means an absent parameter. readItem gets the parameter's name, not the key, so an
// error in a nested item names the parameter it belongs to.
template <typename Item, typename ReadItem>
void readObject(const web::json::value* value, const wchar_t* name, std::map<WString, Item>& target,
                ReadItem readItem) {
  if (!value) return;
  if (!value->is_object()) throwBadParameter(name, "an object");
  std::map<WString, Item> read;
  for (const auto& [key, item] : value->as_object()) read[wideText(key)] = readItem(item, name);
  target = std::move(read);
}

}  // namespace

// to_chars without a precision writes the shortest digits that read back as the same double, so
// 0.1 gives "0.1". That form needs at most 24 characters, which is why the error code of the
// result is not looked at.
WString kelvoNumberText(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return WString(std::wstring(buffer, end));
}

// parameters_ points into document_ and owns nothing. document_ must therefore be declared before
// it and must not be reassigned later.
KelvoSettings::KelvoSettings(const WString& text)
    : document_(parsedSettings(text)), parameters_(&document_) {
  const std::string key = toUtf8(Kelvo::Keyword::PARAMETERS);
  // A PARAMETERS member of another kind is passed over, and the top-level object stays the source
  // of the parameters.
  if (document_.has_field(key) && document_.at(key).is_object()) parameters_ = &document_.at(key);
}

// Null means absent. A JSON null is present, so it comes back as a pointer and then fails the
// reader's kind check.
const web::json::value* KelvoSettings::member(const wchar_t* name) const {
  const std::string key = toUtf8(name);
  if (!parameters_->has_field(key)) return nullptr;
  return &parameters_->at(key);
}

void KelvoSettings::read(const wchar_t* name, int& target) const {
  const web::json::value* value = member(name);
  if (!value) return;
  if (!value->is_number()) throwBadParameter(name, "an integer");
  const double number = value->as_double();
  // 3.0 is taken as 3, while 3.5 is refused. The range test has to come before the cast, since
  // converting a double that does not fit an int is undefined; as it tests the magnitude,
  // -2147483648 is refused too.
  if (number != std::floor(number) || std::fabs(number) > std::numeric_limits<int>::max()) {
    throwBadParameter(name, "an integer");
  }
  target = static_cast<int>(number);
}

void KelvoSettings::read(const wchar_t* name, double& target) const {
  const web::json::value* value = member(name);
  if (!value) return;
  if (!value->is_number()) throwBadParameter(name, "a number");
  target = value->as_double();
}

// The numbers 0 and 1 and the text "true" are not taken as booleans.
void KelvoSettings::read(const wchar_t* name, bool& target) const {
  const web::json::value* value = member(name);
  if (!value) return;
  if (!value->is_boolean()) throwBadParameter(name, "true or false");
  target = value->as_bool();
}

void KelvoSettings::read(const wchar_t* name, WString& target) const {
  if (const web::json::value* value = member(name)) target = textOf(*value, name);
}

void KelvoSettings::read(const wchar_t* name, std::map<WString, double>& target) const {
  const web::json::value* value = member(name);
  if (!value) return;
  if (!value->is_object()) throwBadParameter(name, "an object of numbers");
  // Starting from a copy of target makes this a merge: {a: 1, b: 2} read with {"b": 5, "c": 3}
  // gives {a: 1, b: 5, c: 3}.
  std::map<WString, double> read = target;
  for (const auto& [key, item] : value->as_object()) {
    if (!item.is_number()) throwBadParameter(name, "an object of numbers");
    std::wstring text;
    decodeUtf8(key, text);
    read[WString(std::move(text))] = item.as_double();
  }
  target = std::move(read);
}

void KelvoSettings::read(const wchar_t* name, StringVector& target) const {
  if (const web::json::value* value = member(name)) target = textsOf(*value, name);
}

void KelvoSettings::read(const wchar_t* name, std::map<WString, WString>& target) const {
  const web::json::value* value = member(name);
  // readObject handles both remaining cases: it returns for an absent parameter and throws for a
  // value that is not an object.
  if (!value || !value->is_array()) {
    readObject(value, name, target, textOf);
    return;
  }
  const char* kind = "an array of [name, text] pairs";
  std::map<WString, web::json::value> pairs;
  readPairs(name, pairs, kind);
  std::map<WString, WString> texts;
  for (const auto& [key, text] : pairs) {
    if (!text.is_string()) throwBadParameter(name, kind);
    texts[key] = wideText(text.as_string());
  }
  target = std::move(texts);
}

void KelvoSettings::readPairs(const wchar_t* name, std::map<WString, web::json::value>& target,
                              const char* kind) const {
  const web::json::value* value = member(name);
  if (!value) return;
  if (!value->is_array()) throwBadParameter(name, kind);
  std::map<WString, web::json::value> pairs;
  for (const web::json::value& pair : value->as_array()) {
    // The tests run in this order because size and first element only matter once the item is
    // known to be an array of two.
    if (!pair.is_array() || pair.size() != 2 || !pair.at(0).is_string())
      throwBadParameter(name, kind);
    const WString key = wideText(pair.at(0).as_string());
    // emplace keeps the first entry and reports false for a repeated key, so [["a", 1], ["a", 2]]
    // throws instead of letting one value win.
    if (!pairs.emplace(key, pair.at(1)).second)
      throwBadModelInput("The parameter " + quoted(name) + " names " + quoted(key) + " twice.");
  }
  target = std::move(pairs);
}

void KelvoSettings::read(const wchar_t* name, std::map<WString, StringVector>& target) const {
  readObject(member(name), name, target, textsOf);
}

void KelvoSettings::readShares(const wchar_t* name, std::map<WString, double>& target) const {
  const web::json::value* value = member(name);
  if (!value) return;
  if (value->is_object()) {
    // The map reader merges into what it is given, so it gets an empty map here; that turns the
    // merge into a replacement, as in the pair form.
    std::map<WString, double> shares;
    read(name, shares);
    target = std::move(shares);
    return;
  }
  const char* kind = "an array of [name, number] pairs";
  std::map<WString, web::json::value> pairs;
  readPairs(name, pairs, kind);
  std::map<WString, double> shares;
  for (const auto& [key, number] : pairs) {
    if (!number.is_number()) throwBadParameter(name, kind);
    shares[key] = number.as_double();
  }
  target = std::move(shares);
}

// The caller's libraryWords are tried before the model's table, so they win if both hold the word.
// Spelling must match exactly.
void KelvoSettings::readWord(const wchar_t* name, int& target,
                            std::initializer_list<SettingWord> libraryWords) const {
  const web::json::value* value = member(name);
  // The integer reader also covers the absent parameter and throws for the other kinds.
  if (!value || !value->is_string()) {
    read(name, target);
    return;
  }
  const WString word = wideText(value->as_string());
  for (const SettingWord& entry : libraryWords) {
    if (word != entry.word) continue;
    target = entry.value;
    return;
  }
  const std::optional<int> found = Kelvo::settingWord(name, word);
  if (!found) {
    throwBadModelInput("The setting " + quoted(name) + " takes " + Kelvo::settingWords(name) +
                       ", not " + quoted(word) + ".");
  }
  target = *found;
}

void KelvoSettings::readAtLeast(const wchar_t* name, int minimum, int& target) const {
  // The local starts from target, so the minimum also applies to a default: with target 0, minimum
  // 1 and no such parameter, this throws.
  int value = target;
  read(name, value);
  if (value < minimum) throwBadParameter(name, "an integer of at least " + std::to_string(minimum));
  target = value;
}

// Unlike readWord, this knows no words but the ones passed in, and what only serves the error
// message.
void KelvoSettings::readChoice(const wchar_t* name, const char* what,
                               std::initializer_list<SettingWord> words, int& target) const {
  const web::json::value* value = member(name);
  if (!value || !value->is_string()) {
    read(name, target);
    return;
  }
  const WString word = wideText(value->as_string());
  for (const SettingWord& entry : words) {
    if (word != entry.word) continue;
    target = entry.value;
    return;
  }
  throwBadModelInput(std::string("Unknown ") + what + " " + quoted(word) + ".");
}

}  // namespace Vexaro
