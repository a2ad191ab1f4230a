#include "kelvomod/model/EntryKeys.h"

#include "kelvomod/runtime/AsciiCase.h"

namespace kelvo {
namespace {

// A key and the one section it belongs to (none: every section).
struct EntryKeyWord {
  const wchar_t* word;
  EntryKey key;
  SectionState onlyIn = section::none;
};

constexpr EntryKeyWord kEntryKeys[] = {
    {L"formula", EntryKey::formula},  // the most frequent key first
    {L"comment", EntryKey::comment},
    {L"name", EntryKey::name},
    {L"connection", EntryKey::connection},
    {L"selection", EntryKey::selection},
    {L"content", EntryKey::content, section::dataSources},
    {L"direction", EntryKey::direction, section::dataSources},
    {L"colIndex", EntryKey::colIndex, section::dataSources},
    {L"rowIndex", EntryKey::rowIndex, section::dataSources},
    {L"binding", EntryKey::binding},
    {L"modelName", EntryKey::modelName, section::fittedModel},
    {L"dimensions", EntryKey::dimensions},
    {L"value", EntryKey::value},
    {L"parameters", EntryKey::parameters},
    {L"params", EntryKey::parameters},
    {L"learners", EntryKey::learners},
    {L"simulation", EntryKey::simulation},
    {L"type", EntryKey::type},
    {L"algorithm", EntryKey::algorithm},
    {L"evaluations", EntryKey::evaluations},
    {L"levels", EntryKey::levels},
    {L"synonyms", EntryKey::synonyms},
    {L"if", EntryKey::ifText},
    {L"then", EntryKey::thenText},
    {L"else", EntryKey::elseText},
};

bool takenIn(const EntryKeyWord& entry, SectionState state) {
  return entry.onlyIn == section::none || entry.onlyIn == state;
}

}  // namespace

EntryKey entryKeyOf(std::wstring_view key, SectionState state) {
  for (const EntryKeyWord& entry : kEntryKeys)
    if (takenIn(entry, state) && equalsIgnoringAsciiCase(key, entry.word)) return entry.key;
  return EntryKey::parameter;
}

void appendEntryKeys(std::vector<std::wstring_view>& words, SectionState state) {
  for (const EntryKeyWord& entry : kEntryKeys)
    if (takenIn(entry, state)) words.emplace_back(entry.word);
}

}  // namespace kelvo
