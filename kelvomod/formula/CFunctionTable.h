#pragma once
// The function table of one Context: it answers the formula lexer's name
// lookups from the built-in name table, keeps the registry of user-defined
// names (names that are no built-in, given negative codes), and carries the
// code classes through which the compilers and the evaluator treat a call.
// The dispatcher that runs a call by its code belongs to this class as well.

#include "kelvomod/formula/BuiltinCode.h"
#include "kelvomod/formula/BuiltinCodeClass.h"
#include "kelvomod/formula/BuiltinInfo.h"
#include "kelvomod/formula/BuiltinNameTable.h"
#include "kelvomod/formula/UserFunctionEntry.h"
#include "kelvomod/runtime/ValueKind.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelvo {

class Context;
class Value;
struct CellLocation;

class CFunctionTable : public BuiltinCodeClass {
 public:
  // Codes run from -1 down to -32768, so this many user-defined names fit.
  static constexpr std::size_t kMaxUserFunctions = 32768;

  explicit CFunctionTable(Context* context);
  CFunctionTable(const CFunctionTable&) = delete;
  CFunctionTable& operator=(const CFunctionTable&) = delete;

  // --- Name lookup ---------------------------------------------------------
  // name is the lower-cased identifier, writtenName the identifier as
  // written. info always receives writtenName. A built-in name (also one
  // recognised without an implementation, code 0) is recorded into info and
  // gives true. Any other name is entered in the registry of user-defined
  // names and recorded with the entry's id as code, any number of
  // arguments, and the entry's unresolved flag as volatile flag; info then
  // points at the entry and the result is false. When the registry is full,
  // error 22 is recorded at the current symbol and the name is recorded
  // with code 0, so that a call of it gives the unsupported-function result.
  bool lookup(std::wstring_view name, std::wstring_view writtenName, BuiltinInfo& info);

  // Stores code, registered name, counts and volatile flag into info (see
  // BuiltinInfo::record); the caller stores the written name and the user
  // entry.
  static void record(BuiltinCode code, std::wstring_view registeredName, std::int16_t maxArgs,
                     std::int16_t optionalArgs, std::uint8_t isVolatile, BuiltinInfo& info);

  // --- Registry of user-defined names ---------------------------------------
  // The entry whose name equals name exactly (letter case counts), made when
  // the name is new: the next id (-1, -2, ...), both flags 1, no binding.
  // Null when the registry is full.
  UserFunctionEntry* registerUserFunction(std::wstring_view name);
  // Rebuilds userIndex so that it maps the absolute value of every id to its
  // entry; the compilers call it at the end of every compile.
  bool indexUserFunctions();
  std::int32_t userCount() const { return static_cast<std::int32_t>(userFunctions.size()); }

  // --- Code classes --------------------------------------------------------
  // As BuiltinCodeClass::isStructureDependent; a user-defined code is left
  // out when its entry is bound to a boxed function, a box iterator or a
  // LAMBDA object.
  bool isStructureDependent(BuiltinCode code) const;

  // --- Dispatch --------------------------------------------------------------
  // The evaluator's entry for a call: code, argument count, the count
  // contiguous arguments, the call's instance number and the name as
  // written (not read). The result goes into result; failures are recorded
  // in the context. On the way to the implementation the call may be
  // answered from the model's registries (uncertain variables, parameters,
  // time series), lifted over trial vectors or dimensioned arrays in those
  // evaluation modes, and have its result recorded per simulation trial.
  void dispatch(BuiltinCode code, std::int32_t count, Value* args, std::int32_t instance,
                const wchar_t* callName, Value& result);
  // The implementation of a code called with its call shape; the Value it
  // returns is copied into result. A result location that the
  // implementation fills (INDEX, INDIRECT, OFFSET) arrives in
  // resultLocation, which may be null. TRUE and FALSE need no
  // implementation; codes without one take the unsupported-function path.
  void invoke(BuiltinCode code, std::int32_t count, Value* args, std::int32_t instance,
              Value& result, CellLocation* resultLocation);
  // A call evaluated once per trial of its trial-vector arguments (or once
  // per element of its dimensioned-array arguments), the results collected
  // into a trial vector (a dimensioned array). False when the result is
  // final and the dispatcher must stop.
  bool liftOverTrials(BuiltinCode code, std::int32_t count, Value* args, std::int32_t instance,
                      Value& result, std::int32_t threadSlot);
  bool liftOverDimensions(BuiltinCode code, std::int32_t count, Value* args, std::int32_t instance,
                          Value& result, std::int32_t threadSlot);
  // The FEEL built-ins (codes 1600 to 1699) and user-defined names called
  // from FEEL; an empty result of a user-defined name becomes FEEL null.
  void dispatchFeel(BuiltinCode code, std::int32_t count, Value* args, Value& result);
  // The FEEL name of a FEEL code; empty for a code without one.
  static std::wstring feelFunctionName(BuiltinCode code);

  // --- Array lifting in the evaluator -----------------------------------------
  // One byte per argument position: 1 lifts the position element by element,
  // 0 passes an array there whole.
  static constexpr std::int32_t kLiftMaskSize = 32;
  using LiftMask = std::array<std::uint8_t, kLiftMaskSize>;
  // Whether the function is lifted over its array arguments (false for the
  // functions that take whole arrays).
  static bool liftsArrays(BuiltinCode code);
  // Fills mask for the function: every position lifted except those its
  // arguments pass whole; false, with the mask full, for a function that
  // has no such positions.
  static bool liftedArguments(BuiltinCode code, LiftMask& mask);
  // Whether the function only reads its array arguments, neither keeping
  // nor changing them: the evaluator then lends it the arrays of the Values
  // they name instead of copies (EvalStack::topValuesLendingArrays).
  static bool readsArraysInPlace(BuiltinCode code);

  // --- Call services -----------------------------------------------------------
  // The call of a user-defined name: served by the model object its entry
  // is bound to, else by the workbook; otherwise error 38 and #N/A. Returns
  // the thread's scratch Value (null, error 75, when there is none).
  Value* callUserFunction(BuiltinCode code, std::int32_t count, Value* args);
  // Error 39 (with the function's name as detail for the few codes that
  // have one) and #N/A, in buffer, which is returned.
  Value* unsupportedFunction(Value* buffer, BuiltinCode code);
  // Error 255 with the current Symbol's name and #N/A, in buffer.
  Value* unsupportedFeelFunction(Value* buffer);
  // The trial stores of a simulation: the result of a distribution call, a
  // time-series call or a boxed definition kept per trial in the registry
  // entry of index. trial is the trial evaluated (1-based), or below 1 when
  // a pass of count trials is evaluated at once after base earlier trials.
  bool recordUncertainVarTrials(std::int32_t index, std::int32_t trial, std::int32_t count,
                                std::int32_t base, const Value& result);
  bool recordUncertainFunctionTrials(std::int32_t index, std::int32_t trial, std::int32_t count,
                                     std::int32_t base, const Value& result);
  bool recordModelFunctionTrials(std::int32_t index, std::int32_t trial, std::int32_t count,
                                 std::int32_t base, const Value& result, std::int32_t threadSlot);

  std::vector<std::unique_ptr<UserFunctionEntry>> userFunctions;  // registration order, owned
  std::vector<UserFunctionEntry*> userIndex;  // by the absolute value of the id; slot 0 stays null
  Context* context;                           // not owned

 private:
  // What the workbook link says about a name as one of the workbook's
  // defined names.
  struct DefinedNameReply {
    bool answered = false;  // the link gave an answer
    bool known = false;
    bool unresolved = false;
    std::wstring definition;  // upper-cased definition text
  };
  DefinedNameReply askWorkbook(std::wstring_view name) const;
  // The recognition conditions of the built-in names in this context.
  BuiltinNameConditions nameConditions() const;
  // The entry of a user-defined code, or null.
  const UserFunctionEntry* userEntry(BuiltinCode code) const;

  // How the model's registries answered a call before its implementation.
  enum class RegistryAnswer { none, carryOn, recordTrials, done };
  // The registry steps of dispatch: an uncertain-variable, parameter or
  // time-series call answered (or refused) from its registry entry.
  RegistryAnswer answerFromRegistry(BuiltinCode code, std::int32_t instance, Value& result);
  // The direct call with its result location.
  void callDirectly(BuiltinCode code, std::int32_t count, Value* args, std::int32_t instance,
                    Value& result);
  // One trial or element of a lifted call over the scratch arguments (step
  // counts from 1): the call runs, with the current Symbol's repeat flag set
  // from the second step on, and value receives the step's number (NaN for
  // an error value). False when the step's result ends the lifting; result
  // then holds the final result.
  bool liftedStep(BuiltinCode code, std::int32_t count, Value* scratch, std::int32_t instance,
                  std::int32_t step, Value& result, double& value);
  // The scratch Values of a lifted call, holding copies of the arguments
  // (kind skipped is left out of the copy); null when the call cannot be
  // lifted (an array argument of more than 100 elements, or no buffers).
  // The outermost lifted call uses the context's per-argument buffers; a
  // call lifted while another one is (inside its implementation) gets
  // buffers of its own in own, so that it cannot overwrite the outer ones.
  Value* liftedScratch(std::int32_t count, Value* args, ValueKind skipped, Value& result,
                       std::unique_ptr<Value[]>& own);
  // The functions called once per trial or element in vector evaluation.
  static bool liftsOverVectors(BuiltinCode code);

  std::unordered_map<std::wstring, UserFunctionEntry*> userByName_;
  std::int32_t liftDepth_ = 0;  // lifted calls in progress
};

}  // namespace kelvo
