/*
 * Builds the text of a JSON interface document from three sections, each collected in a line group
 * of its own. The entry writers gather the members of one entry into a string and pass it to
 * appendEntry, which opens the section on first use and puts a comma before each later entry. The
 * shared state is pending_: a flag stays true until its section has been opened, and closeSections
 * uses the flags to decide which braces to write. Entries come first, then closeSections, then
 * buildInterfaceDocument, which joins the group texts as they stand and resets the writer.
 */
#include "dagkelvo/writers/CWriterKLV.h"

#include "kelvomod/model/StrictJsonText.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "platform/pellum/ConnectionSecrets.h"

#include <algorithm>
#include <new>

namespace {

// Indexed by Section, so the order must match that enum.
constexpr const wchar_t* kSectionKeys[] = {L"inputParameters", L"datasources", L"outputResults"};

std::wstring jsonText(std::wstring_view text) {
  std::wstring out;
  kelvo::appendJsonString(out, text);
  return out;
}

// `, "key": ` followed by the value as written; the first member has no
// comma before it.
void appendMember(std::wstring& members, std::wstring_view key, const std::wstring& jsonValue) {
  if (!members.empty()) members += L", ";
  members += jsonText(key) + L": " + jsonValue;
}

}  // namespace

bool toJsonArrayText(const IDAGApi::TextList& texts, std::wstring& out) {
  out.clear();
  if (texts.empty()) return false;
  out = L"[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i) out += L", ";
    kelvo::appendJsonString(out, texts[i]);
  }
  out += L"]";
  return true;
}

bool CWriterKLV::appendEntry(Section section, const std::wstring& name,
                             const std::wstring& members) {
  bool ok = true;
  std::wstring entry;
  // The first entry also writes the section's heading. The later sections put a line break before
  // theirs to set them apart from the text that precedes them in the document.
  if (pending_[section]) {
    std::wstring head = section == inputParameters ? L"" : L"\n";
    head += jsonText(kSectionKeys[section]) + L": {";
    ok = writeLine(groupOf(section), head, 0);
    // Cleared even when the heading could not be stored, so the heading is not tried twice; the
    // failure still reaches the caller through ok.
    pending_[section] = false;
  } else {
    // The separator belongs to the entry that follows, not to the one before, so the last entry of
    // a section ends without a comma.
    entry = L",\n\n";
  }
  entry += L"    " + jsonText(name) + L": { " + members + L" }";
  return append(groupOf(section), entry) && ok;
}

bool CWriterKLV::writeDataSourceEntry(const std::wstring& name, const std::wstring& type,
                                      const std::wstring& connection, const std::wstring& selection,
                                      const std::wstring& content, const std::wstring& direction) {
  std::wstring members;
  appendMember(members, L"type", jsonText(type));
  // Masking comes before escaping, so it works on the connection as given and not on its JSON
  // form.
  appendMember(members, L"connection", jsonText(Vexaro::maskedConnectionSecrets(connection)));
  if (!selection.empty()) appendMember(members, L"selection", jsonText(selection));
  if (!content.empty()) appendMember(members, L"content", jsonText(content));
  if (!direction.empty()) appendMember(members, L"direction", jsonText(direction));
  return appendEntry(datasources, name, members);
}

bool CWriterKLV::writeInputParameterEntry(const std::wstring& name, const std::wstring& type,
                                          const std::wstring& comment,
                                          const IDAGApi::StringProperties& properties,
                                          const ExtraMembers& extras) {
  std::wstring members;
  appendMember(members, L"value", L"null");
  appendMember(members, L"type", jsonText(type));
  appendMember(members, L"comment", jsonText(comment));
  // In key order, so that the same model always gives the same document.
  std::vector<std::pair<std::wstring, std::wstring>> sorted(properties.begin(), properties.end());
  std::sort(sorted.begin(), sorted.end());
  for (const auto& [key, value] : sorted) {
    // The comparison ignores ASCII case, so "Type" or "NAME" is dropped too; the keys that remain
    // keep their own spelling.
    const std::wstring lower = kelvo::lowerAscii(key);
    // "value" is written as null above; the model's value text would repeat the key.
    if (lower == L"name" || lower == L"type" || lower == L"comment" || lower == L"value") continue;
    // Only the exact text "null" becomes the JSON literal. Everything else is quoted, so a
    // property value 5 is written as "5".
    appendMember(members, key, value == L"null" ? std::wstring(L"null") : jsonText(value));
  }
  // The values of the extras are already JSON and go in unquoted, so the caller has to supply
  // well-formed ones.
  for (const auto& [key, json] : extras) appendMember(members, key, json);
  return appendEntry(inputParameters, name, members);
}

bool CWriterKLV::writeOutputResultEntry(const std::wstring& name,
                                        const IDAGApi::TextList& resultNames,
                                        const std::wstring& valueType,
                                        const std::wstring& comment) {
  std::wstring members;
  std::wstring names;
  // toJsonArrayText leaves its output empty for an empty list, which would make the member invalid
  // JSON; the empty array takes its place.
  if (!toJsonArrayText(resultNames, names)) names = L"[]";
  appendMember(members, L"evaluations", names);
  if (!valueType.empty()) appendMember(members, L"type", jsonText(valueType));
  appendMember(members, L"comment", jsonText(comment));
  return appendEntry(outputResults, name, members);
}

CWriter::Group CWriterKLV::groupOf(Section section) {
  switch (section) {
    case inputParameters:
      return setGroup;
    case datasources:
      return srcGroup;
    default:
      return dimGroup;
  }
}

bool CWriterKLV::closeSections() {
  bool ok = true;
  for (std::size_t s = 0; s < kSectionCount; ++s) {
    // A section that was never opened has no brace to close.
    if (pending_[s]) continue;
    // With entries in inputParameters and outputResults only, the first closes with a comma
    // because a later flag is false, and the last closes without one.
    bool laterEntries = false;
    for (std::size_t later = s + 1; later < kSectionCount; ++later)
      laterEntries = laterEntries || !pending_[later];
    ok = writeLine(groupOf(Section(s)), laterEntries ? L"\n}," : L"\n}", 0) && ok;
  }
  return ok;
}

std::wstring CWriterKLV::buildInterfaceDocument(const std::wstring& invocation,
                                                const std::wstring& description,
                                                const std::wstring& modelType) {
  // A temporary file that cannot be written does not stop the document: it
  // is assembled from the companion texts.
  flushAll();
  const std::wstring inputs = text(setFile);
  const std::wstring sources = text(srcFile);
  const std::wstring results = text(dimFile);
  std::wstring document = L"{\n    \"comment\": ";
  document += jsonText(L"This interface has been generated by Qor for a KELVO model");
  document += L",\n\n    \"invokeModel\": " + jsonText(invocation);
  document += L",\n\n    \"modelType\": " + jsonText(modelType);
  document += L",\n\n    \"modelDescription\": " + jsonText(description);
  // The comma after the description is needed only when a section follows; without it an empty
  // model still gives valid JSON.
  if (!inputs.empty() || !sources.empty() || !results.empty()) document += L",";
  document += L"\n\n" + inputs + sources + results + L"}\n";
  resetFiles();
  return document;
}

void CWriterKLV::resetFiles() {
  CWriter::resetFiles();
  // The flags must go back together with the files: one left false would make the next document's
  // section start with a comma and no heading.
  pending_.fill(true);
}
