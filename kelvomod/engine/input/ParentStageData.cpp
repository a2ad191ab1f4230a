#include "kelvomod/engine/input/ParentStageData.h"

#include <cpprest/json.h>

#include <optional>
#include <string>
#include <string_view>

#include "kelvomod/engine/EngineExceptions.h"
#include "kelvomod/engine/input/FrameFromJson.h"
#include "kelvomod/engine/input/FrameFromJsonText.h"
#include "kelvomod/engine/input/JsonMemberText.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "platform/pellum/InputFile.h"
#include "platform/pellum/Utf8.h"

namespace Vexaro::Kelvo {
namespace {

using web::json::value;

// The result name split as the look-up needs it.
struct ParentResultName {
  std::wstring fullName;
  std::vector<std::wstring> parts;  // at every ".", empty pieces included
  std::wstring prefix;              // up to the last "."
  std::wstring lastPart;            // after the last "."
};

ParentResultName splitParentResultName(const std::wstring& stage, const std::wstring& result) {
  ParentResultName name;
  name.fullName = stage + L"." + result;
  std::size_t start = 0;
  for (std::size_t dot; (dot = name.fullName.find(L'.', start)) != std::wstring::npos;
       start = dot + 1)
    name.parts.push_back(name.fullName.substr(start, dot - start));
  name.parts.push_back(name.fullName.substr(start));
  const std::size_t last = name.fullName.rfind(L'.');
  name.prefix = name.fullName.substr(0, last);
  name.lastPart = name.fullName.substr(last + 1);
  return name;
}

// The frame's index columns followed by the column named lastPart (or its
// lower-case form), under the frame's name.
DataFrame parentResultColumn(const DataFrame& frame, const std::wstring& lastPart) {
  const WString column =
      frame.isColumn(lastPart) ? WString(lastPart) : WString(kelvo::lowerAscii(lastPart));
  if (!frame.isColumn(column)) throw UnableToLocateParentData();
  StringVector names = frame.getIndexedColNames();
  names.push_back(column);
  return frame(Util::All(), names);
}

DataFrame parentFrameFromDatabase(const Database::IDatabase& database,
                                  const ParentResultName& name) {
  if (name.fullName.find_first_of(L"\"'`[]") != std::wstring::npos)
    throw Vexaro::Exception("A parent stage or result name holds a quote.", Vexaro::InvalidData);
  if (database.tableExists(name.fullName)) return database.readDataFrame(name.fullName);
  DataFrame frame;
  if (database.tableExists(name.prefix))
    frame = database.readDataFrame(name.prefix);
  else if (database.tableExists(name.prefix + L".statistics"))
    frame = database.readDataFrame(name.prefix + L".statistics");
  return frame.empty() ? frame : parentResultColumn(frame, name.lastPart);
}

// Moves to the member of that name, else to the member in lower case; false
// when there is neither.
bool enterJsonMember(value& current, const std::wstring& member) {
  for (const std::string& key : {toUtf8(member), toUtf8(kelvo::lowerAscii(member))}) {
    if (current.is_object() && current.has_field(key)) {
      value next = current.at(key);
      current = std::move(next);
      return true;
    }
  }
  return false;
}

// The text of the parent's result file, checked to be UTF-8 (a leading
// byte-order mark dropped).
std::string parentResultText(const ModelDescription& engine, const std::wstring& stage) {
  const auto file = engine.settings.parentOutputFiles.find(stage);
  if (file == engine.settings.parentOutputFiles.end()) throw UnableToLocateParentData();
  std::string bytes;
  try {
    bytes = readFileBytes(file->second);
  } catch (const std::exception&) {
    throw UnableToLocateParentData();
  }
  const std::size_t textSize = withoutByteOrderMark(bytes).size();
  bytes.erase(0, bytes.size() - textSize);
  if (!isValidUtf8(bytes)) throw UnableToLocateParentData();
  return bytes;
}

// Moves to the member of that name, else to the member in lower case, as
// enterJsonMember does on a parsed document; false when there is neither
// or the text cannot tell.
bool enterJsonMemberText(std::string_view& current, const std::wstring& member) {
  const auto members = knownJsonObjectMembers(current);
  if (!members) return false;
  for (const std::string& key : {toUtf8(member), toUtf8(kelvo::lowerAscii(member))}) {
    std::string_view value;
    const JsonMemberSearch search = findJsonMember(*members, key, value);
    if (search == JsonMemberSearch::Unsure) return false;
    if (search == JsonMemberSearch::Found) {
      current = value;
      return true;
    }
  }
  return false;
}

// The text of the frame document the result file holds for the name, found
// without parsing the file; nothing when the name leads elsewhere (a column,
// another object type) or the text cannot tell, and the document is then
// read through the JSON library.
std::optional<std::string_view> parentFrameText(std::string_view text,
                                                const ParentResultName& name) {
  // The whole text is read strictly once; the objects on the way are then
  // listed without checking their values again.
  if (!jsonObjectMembers(text)) return std::nullopt;
  std::string_view current = text;
  for (std::size_t i = 0; i + 1 < name.parts.size(); ++i)
    if (!enterJsonMemberText(current, name.parts[i])) return std::nullopt;
  const auto members = knownJsonObjectMembers(current);
  if (!members) return std::nullopt;
  std::string_view statistics;
  const JsonMemberSearch search = findJsonMember(*members, "statistics", statistics);
  if (search == JsonMemberSearch::Unsure) return std::nullopt;
  if (search == JsonMemberSearch::Found && statistics.front() == '{') current = statistics;
  if (!enterJsonMemberText(current, name.lastPart)) return std::nullopt;
  const auto frameMembers = knownJsonObjectMembers(current);
  std::string_view objectType;
  if (!frameMembers ||
      findJsonMember(*frameMembers, "objectType", objectType) != JsonMemberSearch::Found ||
      objectType != "\"dataFrame\"")
    return std::nullopt;
  return current;
}

// The value the result file holds for the name; columnWanted tells that
// the last part named no member and must name a column.
value parentValueFromText(const std::string& text, const ParentResultName& name,
                          bool& columnWanted) {
  value current;
  try {
    current = value::parse(text);
    for (std::size_t i = 0; i + 1 < name.parts.size(); ++i)
      if (!enterJsonMember(current, name.parts[i])) throw UnableToLocateParentData();
    if (current.is_object() && current.has_object_field("statistics")) {
      value statistics = current.at("statistics");
      current = std::move(statistics);
    }
  } catch (const std::exception&) {
    throw UnableToLocateParentData();
  }
  columnWanted = !enterJsonMember(current, name.lastPart);
  return current;
}

// The frame or fitted model the result file holds for the name.
void parentResultFromFile(const ModelDescription& engine, const std::wstring& stage,
                          const ParentResultName& name, DataFrame& frame,
                          std::wstring& fittedModelText) {
  const std::string text = parentResultText(engine, stage);
  if (const auto frameText = parentFrameText(text, name)) {
    try {
      frame = frameFromJsonText(*frameText);
    } catch (const std::exception&) {
      throw UnableToLocateParentData();
    }
    return;
  }
  bool columnWanted = false;
  const value found = parentValueFromText(text, name, columnWanted);
  const WString objectType = jsonObjectType(found);
  try {
    if (objectType == L"dataFrame") {
      frame = frameFromJson(found);
    } else if (objectType == L"fittedModel") {
      decodeUtf8(found.serialize(), fittedModelText);
    } else if (objectType == L"dataFrameVector") {
      const DataFrameVector frames = dataFrameVectorFromJson(found);
      if (!frames.empty()) frame = frames[0];
    }
  } catch (const std::exception&) {
    throw UnableToLocateParentData();
  }
  if (objectType != L"dataFrame" && objectType != L"fittedModel" &&
      objectType != L"dataFrameVector")
    throw UnsupportedDataFormat();
  if (columnWanted && !frame.empty()) frame = parentResultColumn(frame, name.lastPart);
}

}  // namespace

void getParentStageData(ModelDescription& engine, const std::wstring& stage,
                        const std::wstring& result, DataFrame** out) {
  if (const auto kept = engine.getParent(stage)) {
    const auto frame = kept->frames.find(result);
    if (frame != kept->frames.end() && !frame->second.empty()) {
      if (out) *out = &frame->second;
      return;
    }
  }
  const ParentResultName name = splitParentResultName(stage, result);
  DataFrame frame;
  std::wstring fittedModelText;
  const Database::IDatabase* database = engine.settings.database;
  if (engine.settings.resultDataStorage != StorageNone && database && database->isOpen())
    frame = parentFrameFromDatabase(*database, name);
  if (frame.empty()) parentResultFromFile(engine, stage, name, frame, fittedModelText);

  auto parent = engine.getParent(stage);
  if (!parent) {
    parent = std::make_shared<Parent>();
    parent->name = stage;
  }
  if (!frame.empty()) parent->frames[result] = std::move(frame);
  if (!fittedModelText.empty()) parent->fittedModels[result] = std::move(fittedModelText);
  engine.setParent(stage, parent);
  const auto kept = parent->frames.find(result);
  if (out && kept != parent->frames.end() && !kept->second.empty()) *out = &kept->second;
}

}  // namespace Vexaro::Kelvo
