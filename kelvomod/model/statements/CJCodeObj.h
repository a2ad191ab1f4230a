#pragma once
// A procedural statement of a model's preprocessor section: the base of
// assignments, loops, if, while and compound statements. Every statement
// but an assignment belongs to the context's statement list; a body holds
// its nested statements by reference and owns its assignments.

#include "kelvomod/model/statements/StatementList.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace kelvo {

class Symbol;

namespace statementkind {
inline constexpr std::int32_t assignment = 1;
inline constexpr std::int32_t loop = 2;
inline constexpr std::int32_t ifStatement = 3;
inline constexpr std::int32_t whileStatement = 4;
inline constexpr std::int32_t compound = 5;
}  // namespace statementkind

class CJCodeObj {
 public:
  explicit CJCodeObj(std::int32_t statementKind) : kind(statementKind) {}
  virtual ~CJCodeObj() = default;
  CJCodeObj(const CJCodeObj&) = delete;
  CJCodeObj& operator=(const CJCodeObj&) = delete;

  // Frees the per-thread done flags.
  virtual void releaseThreadState();
  // n zeroed per-thread done flags; false when the memory cannot be had.
  virtual bool prepareThreads(std::int32_t n);

  // The loop kind of a loop statement (1 for, 2 loop, 3 sum, 4 ave, 5 prod,
  // 6 min, 7 max); 0 for any other statement.
  static std::int32_t loopKind(const CJCodeObj* node);
  // The symbol of the first index written as name (without regard to case)
  // of the loops from statement up its parents; null when none.
  static Symbol* findLoopIndex(const CJCodeObj* statement, std::wstring_view name);

  // The list that a member read now joins: the body, or the else part of an
  // if statement while its else flag is set.
  virtual StatementList& openList() { return body; }

  std::int32_t kind;       // 1 assignment, 2 loop, 3 if, 4 while, 5 compound
  CJCodeObj* parent = nullptr;
  std::int32_t childCount = 0;
  std::uint8_t done = 0;   // done in this pass, without thread slots
  std::unique_ptr<std::uint8_t[]> slotDone;  // the same per worker-thread slot
  std::int32_t line = 0;   // model-text line of the statement's key
  StatementList body;
};

}  // namespace kelvo
