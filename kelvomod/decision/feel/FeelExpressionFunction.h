#pragma once
// A user-defined function whose body is a FEEL expression (a FEEL literal
// function): the function table's entry of its name holds it, and a call
// runs the expression on the Context's FEEL runtime. The Context keeps these
// functions and frees them with itself.

#include "kelvomod/decision/feel/FeelExpression.h"
#include "kelvomod/runtime/CellLocation.h"

#include <cstdint>
#include <string>

namespace kelvo {

class Context;
class Value;

class FeelExpressionFunction {
 public:
  FeelExpressionFunction(Context& context, std::wstring name, FeelExpression body);
  FeelExpressionFunction(const FeelExpressionFunction&) = delete;
  FeelExpressionFunction& operator=(const FeelExpressionFunction&) = delete;

  // The body's value, with its declared type, in the calling thread's
  // scratch result, which is returned. Without a FEEL runtime in the Context
  // error 254 is recorded with the name and the result is #N/A.
  Value* evaluate();

  Context& context;
  std::wstring name;
  FeelExpression body;    // the expression's text and code
  std::int32_t line = 0;  // the model line that defines it
  CellLocation location;
};

}  // namespace kelvo
