// The evaluation of a decision table: input screening, binding, output
// selection and the scan of the rules. The hit policies, checks and the
// composition of the result are in DecisionTableHits.cpp and
// DecisionTableResult.cpp.
#include "kelvomod/decision/tables/DecisionTable.h"

#include "kelvomod/decision/DecisionRunObjects.h"
#include "kelvomod/decision/tables/LanguageFormula.h"
#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/formula/SlotValue.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"

#include <memory>

namespace kelvo {
namespace {

// The outcome of screening the inputs.
enum class InputScreen { pass, done };

// Screens the inputs in order; the first that fails sets the result.
InputScreen screenTableInputs(Context& context, const std::wstring& tableName, std::int32_t count,
                              const Value* inputs, Value& scratch) {
  // The order matters when several inputs fail: an array as input 1 and an error as input 2 give
  // na, not the error.
  for (std::int32_t j = 0; j < count; ++j) {
    const Value& v = inputs[j];
    // An incoming error becomes the result as it is; nothing is recorded on the context here,
    // unlike for an array or a trial vector.
    if (v.kind == kind::error) {
      scratch.makeError(errorValueFromNumber(v.number));
      return InputScreen::done;
    }
    if (v.kind == kind::array) {
      context.setError(kErrorDecisionTableArrayInput, decisionDetail(tableName).c_str());
      scratch.makeError(errorvalue::na);
      return InputScreen::done;
    }
    if (v.kind == kind::trialVector) {
      context.setError(kErrorVectorEvaluation);
      scratch.makeError(errorvalue::value);
      return InputScreen::done;
    }
    if (v.kind >= kind::dimArray && v.kind <= kind::unknownType && v.kind != kind::text) {
      scratch.makeError(errorvalue::value);
      return InputScreen::done;
    }
  }
  return InputScreen::pass;
}

// The current symbol may be null. One without a definition or without a FEEL formula gets false,
// so composeResult turns temporal values into texts for it.
bool keepsFeelValues(const Symbol* current) {
  return current && current->definition && current->definition->feelFormula != 0;
}

}  // namespace

// scope is built from the member name, since tableName has been moved from by then. That relies on
// name being declared before scope in the class, as members are initialized in declaration order.
DecisionTable::DecisionTable(Context& owningContext, std::wstring tableName, HitPolicy policy)
    : context(owningContext),
      name(std::move(tableName)),
      hitPolicy(policy),
      declaredOutputValues(&owningContext),
      scope(name, 0) {
  scope.enclosing = globalScopeOf(context);
}

bool DecisionTable::addInput(const std::wstring& inputName, const std::wstring& variableName) {
  Symbol* member = scope.addMember(variableName, &context);
  // The three lists grow only once the member is in place, so index j denotes the same input in
  // each of them; evaluate binds the inputs through variableMembers by that index.
  if (!member || !scope.buildMemberArray()) return false;
  inputNames.push_back(inputName);
  variableNames.push_back(variableName);
  variableMembers.push_back(member);
  return true;
}

void DecisionTable::fail(ErrorCode code) { fail(code, name); }

void DecisionTable::fail(ErrorCode code, const std::wstring& detail) {
  context.setError(code, decisionDetail(detail).c_str());
}

// Runs in a fixed order: check and screen the inputs, bind them to the scope, choose the outputs,
// scan the rules, settle the hits, compose into scratch. Null is returned only when the thread has
// no scratch Value.
Value* DecisionTable::evaluate(const Value* selector, bool withHeaders, std::int32_t inputCount,
                               const Value* inputs) {
  Value* scratch = nullptr;
  Symbol* current = nullptr;
  const std::int32_t slot = context.threadScratch(&scratch, &current);
  if (!scratch) {
    context.setError(kErrorInternal, L"no scratch result");
    return nullptr;
  }
  if (context.threadErrorCount() > 0) return scratch;
  if (inputCount != static_cast<std::int32_t>(inputNames.size())) {
    fail(kErrorDecisionTableArguments);
    scratch->makeError(errorvalue::na);
    return scratch;
  }
  if (analysisOverArguments(inputCount, inputs, false, name.c_str()) ||
      collectArgumentDependencies(inputCount, inputs) ||
      unionDependenciesOfArgs(inputCount, inputs, false))
    return scratch;
  if (screenTableInputs(context, name, inputCount, inputs, *scratch) == InputScreen::done)
    return scratch;

  // Output expressions read the inputs through the scope's members, so the binding has to precede
  // scanRules, which already evaluates the entries of the first hit. The values go into the
  // calling thread's slot.
  for (std::int32_t j = 0; j < inputCount; ++j)
    slotValue(*variableMembers[static_cast<std::size_t>(j)], slot, context).assign(inputs[j]);

  Value result(&context);
  std::vector<std::int32_t> selected;
  std::vector<std::int32_t> hits;
  // A single output is written straight into result; several need the 1 by n array first, because
  // scanRules and writeDefaults index into it. Three selected outputs give a 1 by 3 array.
  if (selectOutputs(selector, selected) &&
      (selected.size() == 1 || result.makeArray(1, static_cast<std::int32_t>(selected.size()))) &&
      scanRules(inputCount, inputs, selected, result, hits)) {
    if (hits.empty())
      writeDefaults(selected, result);
    else if (applyHitPolicy(hits, selected, result))
      checkOutputs(result, hits, selected);
  }
  if (result.kind == kind::array && result.array && result.array->rows == 1 &&
      result.array->columns == 1) {
    // The element lives in result's own array, so it is copied out before release drops that
    // array. Priority with one selected output can get here, as listHits then builds a 1 by 1
    // array.
    Value single(&context);
    single.assign(result.array->at(0, 0));
    result.release();
    result.assign(single);
  }
  // The return values of the steps above are not kept; the thread's error count decides whether
  // there is anything to compose.
  bool composed = false;
  if (context.threadErrorCount() == 0)
    composed = composeResult(result, withHeaders, selected, keepsFeelValues(current), *scratch);
  if (context.dimensionSetup) {
    // Cleared even without headers, so the names of an earlier evaluation do not linger.
    context.selectedOutputNames.clear();
    if (withHeaders)
      for (std::int32_t k : selected)
        context.selectedOutputNames.push_back(outputNames[static_cast<std::size_t>(k)]);
  }
  if (context.threadErrorCount() != 0 || !composed) scratch->makeError(errorvalue::value);
  return scratch;
}

bool DecisionTable::selectOutputs(const Value* selector, std::vector<std::int32_t>& selected) {
  const auto count = static_cast<std::int32_t>(outputNames.size());
  // Outputs are appended in selector order, not table order. An unknown name adds nothing and is
  // an error only if no name matches; a repeated name yields its column twice.
  const auto selectNamed = [&](const std::wstring& wanted) {
    for (std::int32_t k = 0; k < count; ++k)
      if (equalsIgnoringAsciiCase(outputNames[static_cast<std::size_t>(k)], wanted))
        selected.push_back(k);
  };
  if (!selector || selector->kind == kind::missing) {
    for (std::int32_t k = 0; k < count; ++k) selected.push_back(k);
  } else if (selector->kind == kind::array && selector->array) {
    const ValueArray& names = *selector->array;
    for (std::int32_t r = 0; r < names.rows; ++r) {
      for (std::int32_t c = 0; c < names.columns; ++c) {
        const Value& element = names.at(r, c);
        if (element.kind != kind::text) {
          fail(kErrorDecisionTableArguments);
          return false;
        }
        selectNamed(element.text);
      }
    }
  } else if (selector->kind == kind::text) {
    selectNamed(selector->text);
  } else {
    fail(kErrorDecisionTableArguments);
    return false;
  }
  if (selected.empty()) {
    fail(kErrorDecisionTableArguments);
    return false;
  }
  return true;
}

bool DecisionTable::scanRules(std::int32_t inputCount, const Value* inputs,
                              const std::vector<std::int32_t>& selected, Value& result,
                              std::vector<std::int32_t>& hits) {
  const std::size_t outputCount = outputNames.size();
  for (std::size_t r = 0; r < rules.size(); ++r) {
    const DecisionRule& rule = rules[r];
    if (rule.inputEntries.size() != static_cast<std::size_t>(inputCount) ||
        rule.outputEntries.size() != outputCount) {
      fail(kErrorDecisionTableArguments);
      return false;
    }
    if (!rule.matchesInputs(inputCount, inputs)) continue;
    // Only the first hit is written; hits keeps the ascending rule indices, from which
    // applyHitPolicy evaluates further entries when the policy needs them.
    if (hits.empty()) {
      if (selected.size() == 1) {
        writeOutputEntry(rule.outputEntries[static_cast<std::size_t>(selected[0])], result);
      } else {
        for (std::size_t k = 0; k < selected.size(); ++k)
          writeOutputEntry(rule.outputEntries[static_cast<std::size_t>(selected[k])],
                           result.array->at(0, static_cast<std::int32_t>(k)));
      }
    }
    hits.push_back(static_cast<std::int32_t>(r));
    if (hitPolicy == hitpolicy::first) break;
  }
  return context.threadErrorCount() == 0;
}

bool DecisionTable::writeDefaults(const std::vector<std::int32_t>& selected, Value& result) {
  if (defaults.empty()) {
    context.addDiagnostic(kDecisionNoHitDiagnostic, name.c_str(), context.currentSymbol());
    result.release();
    return true;
  }
  // A lone default stands for the whole result: with three selected outputs, its value replaces
  // the 1 by 3 array.
  if (defaults.size() == 1) {
    writeOutputEntry(defaults[0], result);
    return true;
  }
  // All indices are checked before the first write, so a short list of defaults fails with nothing
  // written. With two defaults, selecting output index 2 fails.
  for (std::int32_t k : selected) {
    if (static_cast<std::size_t>(k) >= defaults.size()) {
      fail(kErrorDecisionTableArguments);
      return false;
    }
  }
  if (selected.size() == 1) {
    writeOutputEntry(defaults[static_cast<std::size_t>(selected[0])], result);
    return true;
  }
  for (std::size_t k = 0; k < selected.size(); ++k)
    writeOutputEntry(defaults[static_cast<std::size_t>(selected[k])],
                     result.array->at(0, static_cast<std::int32_t>(k)));
  return true;
}

DecisionTable& addDecisionTable(Context& context, std::wstring name, HitPolicy hitPolicy) {
  // The list owns the table through a pointer, so the returned reference stays valid when the list
  // grows.
  return *decisionObjects(context).decisionTables.emplace_back(
      std::make_unique<DecisionTable>(context, std::move(name), hitPolicy));
}

}  // namespace kelvo
