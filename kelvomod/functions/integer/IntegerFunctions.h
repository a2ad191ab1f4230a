#pragma once
// The functions over whole numbers: factorials (FACT, FACTDOUBLE),
// combinations (COMBIN, COMBINA, MULTINOMIAL), GCD and LCM, Roman numerals
// (ROMAN, ARABIC) and number bases (BASE, DECIMAL). They compute on
// scalars; the analysis kinds take the analysis operations. Each returns
// the Value that holds its result, the calling thread's scratch Value.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

Value* fnFACT(Value* result, Value* x);
Value* fnFACTDOUBLE(Value* result, Value* x);
Value* fnCOMBIN(Value* result, Value* n, Value* k);
Value* fnCOMBINA(Value* result, Value* n, Value* k);
Value* fnMULTINOMIAL(Value* result, std::int32_t count, Value* args, Context* ctx);

Value* fnGCD(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnLCM(Value* result, std::int32_t count, Value* args, Context* ctx);

// ROMAN(x, [form]).
Value* fnROMAN(Value* result, std::int32_t count, Value* args, Context* ctx);
// The number of a Roman numeral in any of ROMAN's forms, any case, with an
// optional leading "-"; the empty text is 0.
Value* fnARABIC(Value* result, Value* text);

// BASE(x, radix, [minimum length]).
Value* fnBASE(Value* result, std::int32_t count, Value* args, Context* ctx);
Value* fnDECIMAL(Value* result, Value* text, Value* radix);

}  // namespace kelvo
