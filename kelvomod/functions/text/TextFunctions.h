#pragma once
// The text functions: characters and case (CHAR, UNICHAR, CODE, UNICODE,
// CLEAN, TRIM, LOWER, UPPER, PROPER, LEN, T, EXACT, REPT), substrings and
// search (LEFT, RIGHT, MID, REPLACE, FIND, SEARCH, SUBSTITUTE), joining and
// splitting (CONCATENATE, CONCAT, TEXTJOIN, TEXTBEFORE, TEXTAFTER,
// TEXTSPLIT). Each returns the Value that holds its result, normally the
// calling thread's scratch Value; result is not written.
//
// Texts count characters (code points) from 1. Text arguments are read
// through Value::toTextValue, so numbers are searched and cut as their
// texts. The evaluator hands arrays to CONCAT and TEXTJOIN whole and lifts
// the others element by element.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// --- Characters and case --------------------------------------------------
Value* fnCHAR(Value* result, Value* a0, Context* ctx, Value* args);
Value* fnUNICHAR(Value* result, Value* a0);
Value* fnCODE(Value* result, Value* a0, Context* ctx);
Value* fnUNICODE(Value* result, Value* a0);
Value* fnCLEAN(Value* result, Value* a0, Context* ctx);
Value* fnTRIM(Value* result, Value* a0, Context* ctx);
Value* fnLOWER(Value* result, Value* a0, Context* ctx);
Value* fnUPPER(Value* result, Value* a0, Context* ctx);
Value* fnPROPER(Value* result, Value* a0, Context* ctx);
Value* fnLEN(Value* result, Value* a0, Context* ctx);
Value* fnT(Value* result, Value* a0, Context* ctx);
Value* fnEXACT(Value* result, Value* a0, Value* a1, Context* ctx);
Value* fnREPT(Value* result, Value* a0, Value* a1, Context* ctx);

// --- Substrings and search -------------------------------------------------
// LEFT(text [, count]), RIGHT(text [, count]), MID(text, start, count).
Value* fnLEFT(Value* result, std::int32_t n, Value* args, Context* ctx);
Value* fnRIGHT(Value* result, std::int32_t n, Value* args, Context* ctx);
Value* fnMID(Value* result, std::int32_t n, Value* args, Context* ctx);
// REPLACE(old text, start, count, new text).
Value* fnREPLACE(Value* result, std::int32_t n, Value* args, Context* ctx);
// FIND(find text, within text [, start]), SEARCH(the same).
Value* fnFIND(Value* result, std::int32_t n, Value* args, Context* ctx);
Value* fnSEARCH(Value* result, std::int32_t n, Value* args, Context* ctx);
// SUBSTITUTE(text, old text, new text [, instance]).
Value* fnSUBSTITUTE(Value* result, std::int32_t n, Value* args, Context* ctx);

// --- Joining and splitting ------------------------------------------------
Value* fnCONCATENATE(Value* result, std::int32_t n, Value* args, Context* ctx);
Value* fnCONCAT(Value* result, std::int32_t n, Value* args, Context* ctx);
// TEXTJOIN(delimiter, ignore empty, values...).
Value* fnTEXTJOIN(Value* result, std::int32_t n, Value* args, Context* ctx);
// TEXTBEFORE and TEXTAFTER(text, delimiter [, instance [, match mode
// [, match end [, if not found]]]]).
Value* fnTEXTBEFORE(Value* result, std::int32_t n, Value* args, Context* ctx);
Value* fnTEXTAFTER(Value* result, std::int32_t n, Value* args, Context* ctx);
// TEXTSPLIT(text, column delimiter [, row delimiter [, ignore empty
// [, match mode [, pad]]]]).
Value* fnTEXTSPLIT(Value* result, std::int32_t n, Value* args, Context* ctx);

// --- Numbers and texts ----------------------------------------------------
// DOLLAR(number [, decimals]), FIXED(number [, decimals [, no commas]]).
Value* fnDOLLAR(Value* result, std::int32_t n, Value* args, Context* ctx);
Value* fnFIXED(Value* result, std::int32_t n, Value* args, Context* ctx);
// TEXT(value, format): the value under a number format.
Value* fnTEXT(Value* result, Value* a0, Value* a1, Context* ctx);
Value* fnVALUE(Value* result, Value* a0, Context* ctx);
// NUMBERVALUE(text [, decimal separator [, group separator]]).
Value* fnNUMBERVALUE(Value* result, std::int32_t n, Value* args);
// ARRAYTOTEXT(value [, format]), VALUETOTEXT(value [, format]).
Value* fnARRAYTOTEXT(Value* result, std::int32_t n, Value* args, Context* ctx);
Value* fnVALUETOTEXT(Value* result, std::int32_t n, Value* args, Context* ctx);

}  // namespace kelvo
