#pragma once
// A list of results asked for (entries such as "x", "x.finalValue", "A[1]"
// or "Sheet1!$B$2"), indexed by the names its entries give, so that the
// names of n elements are matched against a list of n entries in time
// linear in n. It answers as the scans of RequestedResultNames.h over the
// same list do: names compare without regard to case, and of several
// matching entries the first in the list counts.

#include "dagkelvo/results/NameSet.h"
#include "platform/pellum/StringVector.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace DAG::Kelvo {

class RequestedNameIndex {
 public:
  // An absent list asks for everything.
  explicit RequestedNameIndex(const Vexaro::StringVector* list);

  // As resolveRequestedName.
  std::wstring resolve(const std::wstring& name) const { return std::wstring(resolvedName(name)); }
  // The same, viewed in the list's entry, or in name itself when the list
  // is absent.
  std::wstring_view resolvedName(const std::wstring& name) const;
  // As findFirstMapped.
  std::wstring findFirstMapped(const NameSet& names) const;
  // The second pieces, in list order, of the entries that cut at every "."
  // outside parentheses into exactly two pieces whose first is name.
  std::vector<std::wstring> resultsOf(const std::wstring& name) const;
  // The number of entries equal to name, case and all.
  std::size_t countEqual(const std::wstring& name) const;

 private:
  // The forms of an entry that names are looked up by: the text before its
  // first ".", before its first "[", the address form of the first, and
  // the whole entry (case and all).
  enum Form { head, base, address, equal, formCount };
  struct Key {
    std::uint32_t hash;
    std::uint32_t entry;
    bool operator<(const Key& other) const {
      return hash != other.hash ? hash < other.hash : entry < other.entry;
    }
  };
  // The keys of the entries whose form hashes as key does, in list order.
  std::span<const Key> candidates(Form form, std::wstring_view key) const;

  const Vexaro::StringVector* list_;
  std::vector<Key> keys_[formCount];
};

}  // namespace DAG::Kelvo
