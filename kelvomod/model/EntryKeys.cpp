/*
 * Maps the key words of an entry to their codes and lists the words a section accepts, both from
 * one constant table. Lookup and listing apply the same section test, so the words listed for a
 * section are exactly those recognized there. A word that fails the test is not an error here: it
 * comes back as a parameter, and the caller has to decide whether such a parameter exists.
 */
#include "kelvomod/model/EntryKeys.h"

#include "kelvomod/runtime/AsciiCase.h"

namespace kelvo {
namespace {

// A key, the one section it belongs to (none: every section) and what its
// value is (docs/model-language.md lists the table).
struct EntryKeyWord {
  const wchar_t* word;
  EntryKey key;
  SectionState onlyIn;
  const wchar_t* holds;
};

// Both functions walk the table from the top, so its order sets the cost of a lookup and the order
// of the listed words. Two words may share one code, as "parameters" and "params" do; both are
// then listed. A new key needs a row here as well as its enumerator.
constexpr EntryKeyWord kEntryKeys[] = {
    {L"formula", EntryKey::formula, section::none,
     L"a formula text (\"=...\")"},  // the most frequent key first
    {L"comment", EntryKey::comment, section::none, L"a text"},
    {L"name", EntryKey::name, section::none, L"a text: the entry's name"},
    {L"connection", EntryKey::connection, section::none,
     L"a text: a file, a connection string or a parent stage"},
    {L"selection", EntryKey::selection, section::none,
     L"a text: a table, a query, a sheet range or a parent's result"},
    {L"content", EntryKey::content, section::dataSources, L"a text: what the source holds"},
    {L"direction", EntryKey::direction, section::dataSources,
     L"a text: \"export\" makes the source a target"},
    {L"colIndex", EntryKey::colIndex, section::dataSources, L"a text"},
    {L"rowIndex", EntryKey::rowIndex, section::dataSources, L"a text"},
    {L"binding", EntryKey::binding, section::none, L"a text: the data source or entry it reads"},
    {L"modelName", EntryKey::modelName, section::fittedModel, L"a text: the fitted model it reads"},
    {L"dimensions", EntryKey::dimensions, section::none, L"a list of dimensions"},
    {L"value", EntryKey::value, section::none, L"a number, text, true, false, null or a list"},
    {L"parameters", EntryKey::parameters, section::none, L"an object of parameters (below)"},
    {L"params", EntryKey::parameters, section::none, L"the same as parameters"},
    {L"learners", EntryKey::learners, section::none,
     L"a list of learners: algorithm words or {algorithm, parameters} objects"},
    {L"simulation", EntryKey::simulation, section::none, L"an object: the simulation settings"},
    {L"type", EntryKey::type, section::none, L"a text: a family, a source type or a data type"},
    {L"algorithm", EntryKey::algorithm, section::none, L"a text: an algorithm of the family"},
    {L"evaluations", EntryKey::evaluations, section::none,
     L"a list of result names or {name, binding} objects"},
    {L"levels", EntryKey::levels, section::none, L"a list of levels"},
    {L"synonyms", EntryKey::synonyms, section::none, L"a list of synonyms"},
    {L"if", EntryKey::ifText, section::none, L"a formula text: the condition"},
    {L"then", EntryKey::thenText, section::none, L"a formula text"},
    {L"else", EntryKey::elseText, section::none, L"a formula text"},
};

bool takenIn(const EntryKeyWord& entry, SectionState state) {
  return entry.onlyIn == section::none || entry.onlyIn == state;
}

}  // namespace

EntryKey entryKeyOf(std::wstring_view key, SectionState state) {
  // The section test is part of the match: "colIndex" gives its own code in a data source, but in
  // any other section the scan passes over it and ends at the parameter code.
  for (const EntryKeyWord& entry : kEntryKeys)
    if (takenIn(entry, state) && equalsIgnoringAsciiCase(key, entry.word)) return entry.key;
  return EntryKey::parameter;
}

void appendEntryKeys(std::vector<std::wstring_view>& words, SectionState state) {
  // Adds to what the caller already has in the list. The views point at string literals, so they
  // stay valid for the whole run.
  for (const EntryKeyWord& entry : kEntryKeys)
    if (takenIn(entry, state)) words.emplace_back(entry.word);
}

}  // namespace kelvo
