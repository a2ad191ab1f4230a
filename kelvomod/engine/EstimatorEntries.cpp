/*
 * Keeps the entries as a list that only grows and derives each slot's holder from it by searching
 * from the back. A replaced entry thus stays findable by name, and comparing it with its slot's
 * holder shows that it was replaced.
 */
#include "kelvomod/engine/EstimatorEntries.h"

#include "kelvomod/runtime/Utf8Text.h"
#include "platform/pellum/Utf8.h"

namespace Vexaro::Kelvo {

std::optional<EstimatorEntry> EstimatorEntries::add(EstimatorEntry entry) {
  std::optional<EstimatorEntry> replaced;
  // Copied before the push_back, which may move the vector's elements and leave the pointer
  // dangling.
  if (const EstimatorEntry* held = holder(entry.slot)) replaced = *held;
  entries_.push_back(std::move(entry));
  return replaced;
}

const EstimatorEntry* EstimatorEntries::find(const std::wstring& name) const {
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
    if (entry->name == name) return &*entry;
  return nullptr;
}

const EstimatorEntry* EstimatorEntries::holder(EstimatorSlot slot) const {
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
    if (entry->slot == slot) return &*entry;
  return nullptr;
}

std::string describedEntry(const EstimatorEntry& entry) {
  return kelvo::toUtf8(entry.section) + " " + Vexaro::quoted(entry.name);
}

std::string replacementNotice(const EstimatorEntry& replacing, const EstimatorEntry& replaced) {
  return describedEntry(replacing) + " replaces " + describedEntry(replaced) +
         ": a model keeps one entry of each family (use one stage per entry).";
}

}  // namespace Vexaro::Kelvo
