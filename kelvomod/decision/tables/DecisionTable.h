#pragma once
// A decision table: a row of scalar inputs is matched against the rules'
// unary tests, and the hit policy decides what the matching rules yield.
// Output expressions are FEEL, evaluated in the table's scope, where one
// member per input holds the input's value. The Context keeps the decision
// tables of its run.

#include "kelvomod/decision/tables/DecisionDetail.h"
#include "kelvomod/decision/tables/DecisionRule.h"
#include "kelvomod/runtime/FunctionFrame.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {

class Context;
class Symbol;

using HitPolicy = std::int32_t;
namespace hitpolicy {
inline constexpr HitPolicy unique = 0;
inline constexpr HitPolicy any = 1;
inline constexpr HitPolicy priority = 2;
inline constexpr HitPolicy first = 3;
inline constexpr HitPolicy outputOrder = 4;
inline constexpr HitPolicy ruleOrder = 5;
// The collect policy with its aggregations.
inline constexpr HitPolicy sum = 6;
inline constexpr HitPolicy min = 7;
inline constexpr HitPolicy max = 8;
inline constexpr HitPolicy count = 9;
}  // namespace hitpolicy

// Diagnostic type of warning 345 "Decision table No hit ".
inline constexpr std::int32_t kDecisionNoHitDiagnostic = 21;

class DecisionTable {
 public:
  // The scope's parent is the global scope of the context's symbol table.
  DecisionTable(Context& context, std::wstring name, HitPolicy hitPolicy);
  DecisionTable(const DecisionTable&) = delete;
  DecisionTable& operator=(const DecisionTable&) = delete;

  // An input, visible to tests and output expressions as the member
  // variableName of the scope; false when that name is already a member.
  bool addInput(const std::wstring& inputName, const std::wstring& variableName);

  // The table's result for the inputs, in the calling thread's scratch
  // Value. The selector picks the outputs: a text names one, an array of
  // texts several, none or a missing argument all; withHeaders puts a row
  // of the selected output names above the result.
  Value* evaluate(const Value* selector, bool withHeaders, std::int32_t inputCount,
                  const Value* inputs);

  // The entry's value into target: its expression's value, a boolean, a
  // number, its text, or nothing (target released).
  void writeOutputEntry(const OutputEntry& entry, Value& target);
  // The hits (rule indices) ordered by the positions of their output
  // entries among the declared output values: order[1..n] become 1-based
  // positions into hits. False with error 237 for an entry outside them.
  bool priorityOrder(const std::vector<std::int32_t>& hits, std::vector<std::int32_t>& order);
  // Whether the value is among the declared values of the output; error
  // 237 otherwise.
  bool checkOutputEntry(const Value& value, std::int32_t ruleIndex, std::int32_t outputIndex);
  // The returned Value from the result: shaped as the result type, under a
  // header row, or as it stands; FEEL temporal values become their texts
  // unless keepFeelValues. False with error 252 when it cannot be composed.
  bool composeResult(const Value& result, bool withHeaders,
                     const std::vector<std::int32_t>& selected, bool keepFeelValues, Value& target);

  Context& context;
  std::wstring name;
  HitPolicy hitPolicy;
  std::vector<std::wstring> inputNames;
  std::vector<std::wstring> outputNames;  // matched without regard to case
  std::wstring resultTypeName;            // a type definition shaping the result; empty: none
  Value declaredOutputValues;             // an array exactly when output values are declared
  std::vector<DecisionRule> rules;
  std::vector<OutputEntry> defaults;                     // one per output, or a single one
  std::vector<std::vector<UnaryTest>> inputValueTests;   // kept, not consulted
  std::vector<std::vector<UnaryTest>> outputValueTests;  // per output, in priority order
  std::vector<std::wstring> variableNames;
  FunctionFrame scope;
  std::vector<Symbol*> variableMembers;  // the member of each variable name

 private:
  // The outputs the selector picks; false with error 246.
  bool selectOutputs(const Value* selector, std::vector<std::int32_t>& selected);
  // Scans the rules; the first hit writes its selected outputs into
  // result. False with error 246 for a rule of the wrong size.
  bool scanRules(std::int32_t inputCount, const Value* inputs,
                 const std::vector<std::int32_t>& selected, Value& result,
                 std::vector<std::int32_t>& hits);
  // The defaults of the selected outputs, or the no-hit warning.
  bool writeDefaults(const std::vector<std::int32_t>& selected, Value& result);
  // The outcome of more than one hit under the hit policy.
  bool applyHitPolicy(const std::vector<std::int32_t>& hits,
                      const std::vector<std::int32_t>& selected, Value& result);
  bool checkAnyHits(const std::vector<std::int32_t>& hits);
  bool aggregateHits(const std::vector<std::int32_t>& hits,
                     const std::vector<std::int32_t>& selected, Value& result);
  // Rows of hits (in the given order) by selected outputs.
  bool listHits(const std::vector<std::int32_t>& hits, const std::vector<std::int32_t>& selected,
                Value& result);
  bool checkOutputs(const Value& result, const std::vector<std::int32_t>& hits,
                    const std::vector<std::int32_t>& selected);
  // The entry's value, or nothing recorded and false when a FEEL
  // expression cannot be evaluated (error 254 recorded).
  bool entryValue(const OutputEntry& entry, Value& out);
  void fail(ErrorCode code);
  void fail(ErrorCode code, const std::wstring& detail);
};

// A new decision table at the end of the Context's list.
DecisionTable& addDecisionTable(Context& context, std::wstring name, HitPolicy hitPolicy);

}  // namespace kelvo
