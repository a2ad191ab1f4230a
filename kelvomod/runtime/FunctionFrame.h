#pragma once
// A named set of member symbols: the table's "global" frame, or the frame of
// a LAMBDA (one member per parameter) or a LET (one member per name, and a
// result member). The frame owns its members; they are numbered from the
// symbol table's member id, which counts down from 2147483647.

#include "kelvomod/runtime/SymbolList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvo {

class Context;
class Symbol;

namespace framekind {
inline constexpr std::int32_t global = 1;
inline constexpr std::int32_t lambda = 2;
inline constexpr std::int32_t let = 3;
}  // namespace framekind

class FunctionFrame {
 public:
  // An empty frame without links.
  FunctionFrame(std::wstring frameName, std::int32_t frameKind);
  ~FunctionFrame();
  FunctionFrame(const FunctionFrame&) = delete;
  FunctionFrame& operator=(const FunctionFrame&) = delete;

  // A new member for name, bound to the context and numbered with the
  // context's symbol table's member id (which then counts down). Null when
  // name is already a member, or when the context has no symbol table to
  // number it from.
  Symbol* addMember(const std::wstring& memberName, Context* context);
  // The member with exactly that name, null when none.
  Symbol* findMember(const std::wstring& memberName) const;
  // Replaces the member array by the members in insertion order; false
  // when it cannot be allocated.
  bool buildMemberArray();
  // Frees the per-thread state of every member of the member array.
  void releaseThreadValues();
  // Deletes every member, empties the map and frees the member array.
  void clearMembers();

  std::wstring name;
  FunctionFrame* enclosing = nullptr;  // searched next for a name that is not a member
  Symbol* owner = nullptr;             // the symbol whose formula holds the LET or LAMBDA
  std::int32_t kind = 0;
  SymbolList list;
  std::unordered_map<std::wstring, Symbol*> membersByName;
  std::vector<Symbol*> memberArray;    // 1-based (element 0 is null)
  std::int32_t memberCount = 0;
  std::vector<std::unique_ptr<Symbol>> members;  // insertion order, owned
};

}  // namespace kelvo
