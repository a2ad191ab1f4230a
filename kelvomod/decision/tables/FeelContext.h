#pragma once
// A FEEL context: a named list of components, each a formula whose value
// becomes one row of the target symbol's Value. The components are
// evaluated in order in the context's scope, each into its member.

#include "kelvomod/decision/feel/FeelExpression.h"
#include "kelvomod/runtime/FunctionFrame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

class FeelRuntime;
class Symbol;

// The expression language of boxed objects and contexts.
using BoxLanguage = std::int32_t;
namespace boxlanguage {
inline constexpr BoxLanguage feel = 1;
inline constexpr BoxLanguage spreadsheet = 2;
}  // namespace boxlanguage

// Details of error 257 hold at most this many characters.
inline constexpr std::size_t kContextDetailLimit = 768;

class FeelContext {
 public:
  // target's Value must be an array with one row per component.
  FeelContext(FeelRuntime& runtime, std::wstring name, BoxLanguage language, Symbol* target);
  FeelContext(const FeelContext&) = delete;
  FeelContext& operator=(const FeelContext&) = delete;

  // A component: its member in the scope and its compiled formula. False
  // when the name is already a member.
  bool addComponent(const std::wstring& componentName, FeelExpression code);
  // Writes each component's value into its row of the target. False, with
  // the error recorded, for a language other than 1 or 2 (error 288), an
  // error already pending, or a component that gives an array (error 257,
  // the rows before it written).
  bool evaluate();

  FeelRuntime& runtime;
  std::wstring name;
  BoxLanguage language;
  FunctionFrame scope;
  Symbol* target;
  std::vector<FeelExpression> componentCodes;
  std::vector<std::wstring> componentNames;
  std::vector<Symbol*> members;
};

}  // namespace kelvo
