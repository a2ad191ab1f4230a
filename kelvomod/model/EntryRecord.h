#pragma once
// The work record of one entry of a data-science section: what its
// properties said, gathered while the entry is read and turned into a
// symbol and a host record once its closing brace is read.

#include "kelvomod/model/EntryArray.h"
#include "kelvomod/model/LevelList.h"
#include "kelvomod/model/ModelKeywordLists.h"
#include "kelvomod/model/StrictJsonText.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class Context;

struct EntryRecord {
  explicit EntryRecord(Context* context);
  // Makes the record read as a new one for the same context; its texts
  // keep their buffers for the next entry.
  void reset();

  // Keeps the first value stored under a name (names compare exactly).
  void setNumberProperty(const std::wstring& name, double x) {
    numberProperties.try_emplace(name, x);
  }
  void setTextProperty(const std::wstring& name, const std::wstring& text) {
    textProperties.try_emplace(name, text);
  }
  // The text properties with the "section" property (when the entry has a
  // section) entered over any of that name: entered once a record is made,
  // as most entries make none.
  const std::map<std::wstring, std::wstring>& textPropertiesWithSection();
  // Appends a data-source parameter: its written name, and its value as
  // text (a text as it is, true or false, a number's text; otherwise empty).
  void addParameterText(const std::wstring& writtenName, const Value& v);

  std::wstring name;         // lower case
  std::wstring writtenName;  // as written
  bool formulaFlag = false;
  std::int32_t line = 0;
  Value value;
  Value formula;
  Value ifText;
  Value thenText;
  Value elseText;
  std::unique_ptr<EntryArray> valueArray;
  // The arrays of the list parameters given, by their slot numbers.
  std::map<std::int32_t, std::unique_ptr<EntryArray>> listSlots;
  std::unique_ptr<LevelList> levels;
  std::unique_ptr<LevelList> synonyms;
  // Set once: the first value stays.
  std::optional<std::wstring> dataSourceType, connection, selection, content, direction, colIndex,
      rowIndex;
  // Set by every occurrence: the last value stays.
  std::optional<std::wstring> modelName, binding, typeName;
  std::wstring comment;
  std::map<std::wstring, double> numberProperties;
  std::map<std::wstring, std::wstring> textProperties;
  // The key of the section the entry is written in, handed over as its
  // "section" text property when its record is made; null when none.
  const wchar_t* section = nullptr;
  // Strict JSON texts of the values that the host reads as JSON.
  std::wstring valueText, parametersText, evaluationsText, learnersText, simulationText;
  std::vector<std::wstring> resultOptions;
  std::vector<std::wstring> parameterNames;   // data sources only
  std::vector<std::wstring> parameterValues;  // data sources only
  // Symbol names given as parameter values and the JSON of their values,
  // replaced in the parameters text.
  JsonSubstitutions substitutions;
};

}  // namespace kelvo
