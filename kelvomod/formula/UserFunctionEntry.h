#pragma once
// The registry record of a user-defined function name: a name in a formula
// that is no built-in. The name lookup enters each distinct name once and
// hands out the entry's negative id as the call's code; at run time the call
// is served by whichever model object the entry is bound to.

#include "kelvomod/formula/BuiltinCode.h"

#include <cstdint>
#include <string>

namespace kelvo {

class BoxDefinition;
class BoxIterator;
class CLmdObj;
class DecisionTable;
class FeelExpressionFunction;

struct UserFunctionEntry {
  BuiltinCode id = 0;  // -1 for the first name registered, -2 for the second, ...
  std::wstring name;   // exactly as registered (the lower-cased name of the lookup)
  // The workbook knows the name as one of its defined names.
  std::uint8_t workbookName = 1;
  // Nothing is known to serve the name; a formula calling it is volatile.
  std::uint8_t unresolved = 1;
  // The model object of the same name that serves the call, at most one of
  // the four set at registration; none owned.
  DecisionTable* decisionTable = nullptr;
  FeelExpressionFunction* feelFunction = nullptr;
  BoxDefinition* boxFunction = nullptr;
  BoxIterator* boxIterator = nullptr;
  // The LAMBDA function object that the compilers bind to a named LAMBDA
  // (not owned).
  CLmdObj* functionObject = nullptr;
};

}  // namespace kelvo
