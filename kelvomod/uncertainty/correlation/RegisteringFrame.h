#pragma once
// The opening that the registering correlation and copula functions share:
// the analysis value, the integer 0 outside the registration pass, the
// refusal of arguments that depend on decision variables, and the first
// error value among the arguments.

#include <cstdint>
#include <string>

namespace kelvo {

class FunctionCall;
class Value;

// Which arguments must not depend on decision variables.
enum class DependenceScope {
  everyArgument,
  firstArrayElements,  // the elements of the first argument when it is an array
  secondArgument,
};

struct RegisteringFunction {
  const wchar_t* name;
  DependenceScope scope;
  // An array argument gives #VALUE! where it comes before any error value.
  bool refusesArrays = false;
};

// The call's result when the opening decides it; null when the function's
// own work is to follow (in the registration pass, no argument an error).
// A dependent argument records error 66 at the symbol and gives #N/A.
Value* registeringOpening(FunctionCall& call, const RegisteringFunction& function,
                          std::int32_t count, const Value* args);

// What tells two records of the same arguments apart: an instance number
// or a name (null: none).
struct RecordKey {
  std::int32_t instance = 0;
  const std::wstring* name = nullptr;
};

// The key that the optional argument args[index] gives: a text is the
// name, a number the instance truncated toward zero, an absent argument
// the instance 0. False for anything else, or a number without a 32-bit
// integer part.
bool readRecordKey(std::int32_t count, const Value* args, std::int32_t index, RecordKey& key);

// The integer 0 of a call outside the registration pass, or null in it.
Value* zeroOutsideRegistration(FunctionCall& call);

}  // namespace kelvo
