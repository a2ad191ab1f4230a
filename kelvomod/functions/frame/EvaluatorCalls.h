#pragma once
// The calls through which the worksheet functions reach the evaluator and
// the formula compiler of their run: bringing an element of a range argument
// up to date, the symbol of a range met at run time, and the call of a
// LAMBDA object. The function families use these instead of the evaluator's
// and the compilers' classes.

#include "kelvomod/runtime/ErrorValueCode.h"

#include <cstdint>

namespace kelvo {

class CLmdObj;
class Context;
class FunctionCall;
class Symbol;
class Value;
struct CellLocation;

// Brings element (row, column), 0-based, of a range argument up to date
// through the context's evaluator before it is read (nothing without an
// evaluator or a location). False when the range is not among the calling
// formula's dependencies (error 77 recorded).
bool refreshArgumentElement(FunctionCall& call, Value& array, std::int32_t row,
                            std::int32_t column);

// The symbol of a range met at run time (by INDIRECT, OFFSET or ':'), found
// or made through the formula compiler and the workbook link and made a
// dependency of the calling symbol: ready tells whether it needs no
// compiling, alreadyDependency whether it was a dependency before. Null
// without a compiler or when the range resolves to nothing.
Symbol* referenceSymbol(FunctionCall& call, const CellLocation& range, bool& ready,
                        bool& alreadyDependency);

// Compiles the formula of such a symbol at run time (a circle is an error
// unless the context allows circular references). False when it does not
// compile or there is no compiler.
bool compileReferenceSymbol(FunctionCall& call, Symbol& symbol);

// The LAMBDA object registered under the handle (cut toward zero), when it
// can be called; null, with refusal set, otherwise: #VALUE! when there is
// none, #CALC! when it was written without an argument list.
CLmdObj* callableLambda(Context* context, double handle, ErrorValueCode& refusal);

// The LAMBDA object called with count arguments: the Value holding its
// result, null when it gives none.
const Value* callLambda(CLmdObj& lambda, std::int32_t count, Value* args);

}  // namespace kelvo
