/*
 * Turns the JSON text of a settings object into a two-column frame, converting UTF-8 names and
 * values to wide text.
 */
#include "platform/vexarosdk/Configurable.h"

#include "platform/pellum/Utf8.h"
#include "platform/vexarosdk/KelvoSettings.h"

namespace Vexaro {

DataFrame settingsFrame(const WString& kelvoText) {
  const KelvoSettings settings(kelvoText);
  StringVector parameters;
  StringVector values;
  for (const auto& [name, value] : settings.document().as_object()) {
    std::wstring wideName;
    std::wstring wideValue;
    decodeUtf8(name, wideName);
    // A text value goes in bare, without JSON quotes; other kinds keep their JSON form, so true
    // becomes "true".
    decodeUtf8(value.is_string() ? value.as_string() : value.serialize(), wideValue);
    parameters.push_back(WString(std::move(wideName)));
    values.push_back(WString(std::move(wideValue)));
  }
  DataFrame frame;
  frame.append(DataFrameColumn(L"parameter", std::move(parameters)));
  frame.append(DataFrameColumn(L"value", std::move(values)));
  return frame;
}

}  // namespace Vexaro
