#pragma once
// A list of results (the results a stage's bindings ask for) indexed for
// the question isListedResult asks of it: does an entry begin with a name,
// without regard to case. The entries are kept upper-cased and sorted, so
// that the outputs of a stage are each asked in logarithmic time instead
// of by a scan of the list.

#include "platform/pellum/StringVector.h"

#include <string>
#include <string_view>
#include <vector>

namespace DAG::Kelvo {

class ListedResultIndex {
 public:
  // An absent list lists every result.
  explicit ListedResultIndex(const Vexaro::StringVector* list);

  // True when the list is absent or an entry begins with name.
  bool lists(std::wstring_view name) const;

 private:
  bool absent_;
  std::vector<std::wstring> upperEntries_;
};

}  // namespace DAG::Kelvo
