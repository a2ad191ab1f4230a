#pragma once
// The estimator, transformer and weak-learner entries of a model, in the
// order the reader delivered them. The engine keeps one description per
// family slot (supervised, weak learner, transformation, clustering, time
// series): a later entry of a slot replaces the earlier one there. The
// roster keeps every entry's name, section and type, so that an action that
// names a replaced entry can fail naming it and the entry that replaced it
// instead of running the one in the slot.

#include <optional>
#include <string>
#include <vector>

namespace Vexaro::Kelvo {

enum class EstimatorSlot { supervised, weakLearner, transformation, clustering, timeSeries };

struct EstimatorEntry {
  std::wstring name;
  std::wstring section;  // "estimator", "transformer" or "weakLearner"
  std::wstring type;     // its family, as the model writes it
  EstimatorSlot slot;
};

class EstimatorEntries {
 public:
  // Adds the entry; answers the entry it replaces in its slot, none when
  // the slot was empty.
  std::optional<EstimatorEntry> add(EstimatorEntry entry);
  // The last entry of the name; null when the model has none.
  const EstimatorEntry* find(const std::wstring& name) const;
  // The entry the slot holds: the last one delivered to it; null when none.
  const EstimatorEntry* holder(EstimatorSlot slot) const;
  const std::vector<EstimatorEntry>& entries() const { return entries_; }

 private:
  std::vector<EstimatorEntry> entries_;
};

// "transformer 'testPick'": the entry's section and its name, quoted.
std::string describedEntry(const EstimatorEntry& entry);

// Why a second entry of a slot is worth a word: "transformer 'testPick'
// replaces transformer 'trainPick': a model keeps one entry of each family
// (use one stage per entry)."
std::string replacementNotice(const EstimatorEntry& replacing, const EstimatorEntry& replaced);

}  // namespace Vexaro::Kelvo
