#include "kelvomod/formula/BuiltinNameTable.h"

#include "kelvomod/runtime/TextCase.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvo {
namespace {

// Names up to this length are folded in place on the stack, longer ones
// into a text of their own.
constexpr std::size_t kFoldedOnStack = 64;

// The name with A to Z lower-cased, in room when it fits there, else in
// longer.
std::wstring_view foldedName(std::wstring_view name, std::array<wchar_t, kFoldedOnStack>& room,
                             std::wstring& longer) {
  wchar_t* out = room.data();
  if (name.size() > room.size()) {
    longer.resize(name.size());
    out = longer.data();
  }
  for (std::size_t i = 0; i < name.size(); ++i) out[i] = foldAtoZ(name[i]);
  return {out, name.size()};
}

// Entries by accepted name, in table order (so the language-specific names
// of a shared text come after any other entry of it).
const std::unordered_map<std::wstring_view, std::vector<const BuiltinNameEntry*>>& entriesByName() {
  static const auto index = [] {
    std::unordered_map<std::wstring_view, std::vector<const BuiltinNameEntry*>> map;
    for (const BuiltinNameEntry& entry : builtinNameEntries()) map[entry.name].push_back(&entry);
    return map;
  }();
  return index;
}

bool fromVersion(const BuiltinNameConditions& conditions, double version) {
  return !conditions.hasWorkbookLink || conditions.applicationVersion >= version;
}

}  // namespace

bool BuiltinNameTable::isRecognised(const BuiltinNameEntry& entry, const BuiltinNameConditions& conditions) {
  switch (entry.condition) {
    case BuiltinCondition::Always: return true;
    case BuiltinCondition::FromVersion14: return fromVersion(conditions, 14.0);
    case BuiltinCondition::FromVersion15: return fromVersion(conditions, 15.0);
    case BuiltinCondition::FromVersion16: return fromVersion(conditions, 16.0);
    case BuiltinCondition::WorkbookLanguage:
      return conditions.hasWorkbookLink && conditions.workbookLanguage == entry.language;
    case BuiltinCondition::QorGroup:
      return ((conditions.formulaCompilerOptions | conditions.funObjCompilerOptions) & kQorNames) != 0;
    case BuiltinCondition::RiskGroup: return (conditions.formulaCompilerOptions & kRiskAliases) != 0;
    case BuiltinCondition::GeneratorGroup: return (conditions.formulaCompilerOptions & kGeneratorNames) != 0;
    case BuiltinCondition::CbGroup: return (conditions.formulaCompilerOptions & kCbAliases) != 0;
  }
  return false;
}

const BuiltinNameEntry* BuiltinNameTable::find(std::wstring_view name, const BuiltinNameConditions& conditions) {
  const auto& index = entriesByName();
  std::array<wchar_t, kFoldedOnStack> room;
  std::wstring longer;
  auto found = index.find(foldedName(name, room, longer));
  if (found == index.end()) return nullptr;
  for (const BuiltinNameEntry* entry : found->second)
    if ((entry->foldsCase || name == entry->name) && isRecognised(*entry, conditions)) return entry;
  return nullptr;
}

bool BuiltinNameTable::lookup(std::wstring_view name, std::wstring_view writtenName,
                              const BuiltinNameConditions& conditions, BuiltinInfo& info) {
  info.setWrittenName(writtenName);
  const BuiltinNameEntry* entry = find(name, conditions);
  if (!entry) return false;
  info.record(entry->code, entry->registeredName, entry->maxArgs, entry->optionalArgs, entry->isVolatile ? 1 : 0);
  return true;
}

}  // namespace kelvo
