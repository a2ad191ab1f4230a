/*
 * Keeps a body's members in order while owning only the assignments.
 */
#include "kelvomod/model/statements/StatementList.h"

#include "kelvomod/model/statements/CJCodeObj.h"

namespace kelvo {

StatementList::StatementList() = default;
StatementList::~StatementList() = default;

void StatementList::appendAssignment(std::unique_ptr<CJCodeObj> assignment) {
  // The raw pointer is taken before the move, which empties the unique_ptr.
  members.push_back(assignment.get());
  owned_.push_back(std::move(assignment));
}

}  // namespace kelvo
