#include "kelvomod/engine/EntrySettings.h"

#include "kelvomod/engine/CapturedText.h"
#include "kelvomod/engine/EngineWords.h"
#include "kelvomod/engine/StatusDocument.h"
#include "kelvomod/model/EntryKeys.h"
#include "kelvomod/model/ModelKeywordLists.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "platform/vexarosdk/SdkErrors.h"

#include <string>

namespace Vexaro::Kelvo {
namespace {

// Keys that the reader reads for every entry (its type, algorithm, name,
// comment, binding, …) and the section it came from: they say what the
// entry is, never how its algorithm is configured.
bool describesEntry(const std::wstring& key) {
  return kelvo::entryKeyOf(key, kelvo::section::estimator) != kelvo::EntryKey::parameter ||
         kelvo::equalsIgnoringAsciiCase(key, Word::SECTION);
}

}  // namespace

void EntrySettings::addProperties(const TextPropertyTable& texts,
                                  const NumberPropertyTable& numbers) {
  for (const auto& [key, text] : texts) {
    if (describesEntry(key)) continue;
    // A list key written as null stands as the text "null".
    const bool null = text == L"null" && kelvo::listParameterSlot(key) >= 0;
    settings_[key] = null ? web::json::value::null() : jsonString(text);
  }
  for (const auto& [key, number] : numbers) {
    if (describesEntry(key)) continue;
    settings_[key] = kelvo::isBooleanParameterName(key) ? web::json::value::boolean(number != 0)
                                                        : web::json::value::number(number);
  }
}

void EntrySettings::addList(const std::wstring& key, const std::wstring& jsonText) {
  settings_[key] = parseJsonText(jsonText);
}

std::wstring EntrySettings::joinedWith(const std::wstring& parametersText) const {
  if (settings_.empty()) return parametersText;
  web::json::value parameters =
      parametersText.empty() ? orderedJsonObject() : parseJsonText(cutJsonText(parametersText));
  if (!parameters.is_object()) throwBadModelInput("The parameters of an estimator are no object.");
  // The reader hands the parameters' own members over as the entry's keys
  // as well: where the parameters hold a key, theirs is the setting.
  bool added = false;
  for (const auto& [key, value] : settings_) {
    const std::string name = kelvo::toUtf8(key);
    if (parameters.has_field(name)) continue;
    parameters[name] = value;
    added = true;
  }
  return added ? L"parameters : " + serializeDocument(parameters) : parametersText;
}

}  // namespace Vexaro::Kelvo
