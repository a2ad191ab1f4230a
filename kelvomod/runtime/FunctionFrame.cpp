/*
 * Keeps a frame's symbols in one owning list, with a map by name and a 1-based array as non-owning
 * views of it. addMember fills the list and the map; the array is a snapshot taken by
 * buildMemberArray, so releaseThreadValues does not reach a member added after the last build.
 */
#include "kelvomod/runtime/FunctionFrame.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolTable.h"

#include <new>
#include <utility>

namespace kelvo {

FunctionFrame::FunctionFrame(std::wstring frameName, std::int32_t frameKind)
    : name(std::move(frameName)), kind(frameKind) {}

FunctionFrame::~FunctionFrame() { clearMembers(); }

Symbol* FunctionFrame::addMember(const std::wstring& memberName, Context* context) {
  if (membersByName.contains(memberName)) return nullptr;
  if (!context || !context->symbolTable) return nullptr;
  auto member = std::make_unique<Symbol>(memberName);
  member->value.setContext(context);
  member->id = context->symbolTable->memberId--;
  Symbol* added = member.get();
  membersByName.emplace(memberName, added);
  members.push_back(std::move(member));
  return added;
}

Symbol* FunctionFrame::findMember(const std::wstring& memberName) const {
  const auto found = membersByName.find(memberName);
  return found == membersByName.end() ? nullptr : found->second;
}

bool FunctionFrame::buildMemberArray() {
  memberArray = {};
  memberCount = 0;
  try {
    // The extra slot is for the null at element 0. With the room reserved here, the push_back
    // calls below cannot reallocate or throw.
    memberArray.reserve(members.size() + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  memberArray.push_back(nullptr);
  for (const auto& member : members) memberArray.push_back(member.get());
  memberCount = static_cast<std::int32_t>(members.size());
  return true;
}

void FunctionFrame::releaseThreadValues() {
  for (std::int32_t i = 1; i <= memberCount; ++i)
    memberArray[static_cast<std::size_t>(i)]->releaseThreadValues();
}

void FunctionFrame::clearMembers() {
  // The map and the array hold bare pointers to the symbols, so they are emptied before members
  // destroys them.
  membersByName.clear();
  memberArray = {};
  memberCount = 0;
  members.clear();
}

}  // namespace kelvo
