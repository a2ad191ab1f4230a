#pragma once
// The members of a statement body (or of an if statement's else part) in
// model order: nested statements, which the context's statement list owns,
// and assignments, which the list owns.

#include <memory>
#include <vector>

namespace kelvo {

class CJCodeObj;

class StatementList {
 public:
  void appendStatement(CJCodeObj* statement) { members.push_back(statement); }
  void appendAssignment(std::unique_ptr<CJCodeObj> assignment) {
    members.push_back(assignment.get());
    owned_.push_back(std::move(assignment));
  }
  bool empty() const { return members.empty(); }

  std::vector<CJCodeObj*> members;

 private:
  std::vector<std::unique_ptr<CJCodeObj>> owned_;
};

}  // namespace kelvo
