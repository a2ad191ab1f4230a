#pragma once
// The members of a statement body (or of an if statement's else part) in
// model order: nested statements, which the context's statement list owns,
// and assignments, which the list owns.

#include <memory>
#include <vector>

namespace kelvo {

class CJCodeObj;

// The members that own assignments are out of line: the statement class
// holds a list, so it is complete only where the list is.
class StatementList {
 public:
  StatementList();
  ~StatementList();
  StatementList(const StatementList&) = delete;
  StatementList& operator=(const StatementList&) = delete;

  void appendStatement(CJCodeObj* statement) { members.push_back(statement); }
  void appendAssignment(std::unique_ptr<CJCodeObj> assignment);
  bool empty() const { return members.empty(); }

  std::vector<CJCodeObj*> members;

 private:
  std::vector<std::unique_ptr<CJCodeObj>> owned_;
};

}  // namespace kelvo
