#include "kelvomod/formula/BuiltinNameTable.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace kelvo {
namespace {

std::wstring foldAtoZ(std::wstring_view text) {
  std::wstring folded(text);
  for (wchar_t& c : folded)
    if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
  return folded;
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
  auto found = index.find(foldAtoZ(name));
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
