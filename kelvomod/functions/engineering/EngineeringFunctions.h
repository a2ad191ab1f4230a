#pragma once
// The engineering worksheet functions: the bit functions, the conversions
// between binary, octal, decimal and hexadecimal, COMPLEX and the IM
// functions on complex numbers written as text, the Bessel functions of
// integer order, the error and step functions, and CONVERT between units of
// measure. Each returns the Value that holds its result, normally the
// calling thread's scratch Value; result is not written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// --- Bits and number bases ---------------------------------------------------
Value* fnBITAND(Value* result, Value* a0, Value* a1);
Value* fnBITOR(Value* result, Value* a0, Value* a1);
Value* fnBITXOR(Value* result, Value* a0, Value* a1);
Value* fnBITLSHIFT(Value* result, Value* a0, Value* a1);
Value* fnBITRSHIFT(Value* result, Value* a0, Value* a1);

Value* fnBIN2DEC(Value* result, Value* a0, Context* ctx);
Value* fnHEX2DEC(Value* result, Value* a0, Context* ctx);
Value* fnOCT2DEC(Value* result, Value* a0, Context* ctx);
// The conversions with an optional places argument: (number, [places]).
Value* fnBIN2HEX(Value* result, std::int32_t n, Value* args, Context* ctx);
Value* fnBIN2OCT(Value* result, std::int32_t n, Value* args, Context* ctx);
Value* fnDEC2BIN(Value* result, std::int32_t n, Value* args, Context* ctx);
Value* fnDEC2HEX(Value* result, std::int32_t n, Value* args, Context* ctx);
Value* fnDEC2OCT(Value* result, std::int32_t n, Value* args, Context* ctx);
Value* fnHEX2BIN(Value* result, std::int32_t n, Value* args, Context* ctx);
Value* fnHEX2OCT(Value* result, std::int32_t n, Value* args, Context* ctx);
Value* fnOCT2BIN(Value* result, std::int32_t n, Value* args, Context* ctx);
Value* fnOCT2HEX(Value* result, std::int32_t n, Value* args, Context* ctx);

// --- Complex numbers ---------------------------------------------------------
// COMPLEX(real, imaginary, [suffix]).
Value* fnCOMPLEX(Value* result, std::int32_t n, Value* args, Context* ctx);
Value* fnIMABS(Value* result, Value* a0, Context* ctx);
Value* fnIMAGINARY(Value* result, Value* a0, Context* ctx);
Value* fnIMARGUMENT(Value* result, Value* a0, Context* ctx);
Value* fnIMCONJUGATE(Value* result, Value* a0, Context* ctx);
Value* fnIMCOS(Value* result, Value* a0, Context* ctx);
Value* fnIMCOSH(Value* result, Value* a0);
Value* fnIMCOT(Value* result, Value* a0);
Value* fnIMCSC(Value* result, Value* a0);
Value* fnIMCSCH(Value* result, Value* a0);
Value* fnIMEXP(Value* result, Value* a0, Context* ctx);
Value* fnIMLN(Value* result, Value* a0, Context* ctx);
Value* fnIMLOG10(Value* result, Value* a0, Context* ctx);
Value* fnIMLOG2(Value* result, Value* a0, Context* ctx);
Value* fnIMREAL(Value* result, Value* a0, Context* ctx);
Value* fnIMSEC(Value* result, Value* a0);
Value* fnIMSECH(Value* result, Value* a0);
Value* fnIMSIN(Value* result, Value* a0, Context* ctx);
Value* fnIMSINH(Value* result, Value* a0);
Value* fnIMSQRT(Value* result, Value* a0, Context* ctx);
Value* fnIMTAN(Value* result, Value* a0);
Value* fnIMDIV(Value* result, Value* a0, Value* a1, Context* ctx);
Value* fnIMSUB(Value* result, Value* a0, Value* a1, Context* ctx);
Value* fnIMPOWER(Value* result, Value* a0, Value* a1, Context* ctx);
Value* fnIMPRODUCT(Value* result, std::int32_t n, Value* args, Context* ctx);
Value* fnIMSUM(Value* result, std::int32_t n, Value* args, Context* ctx);

// --- Bessel, error and step functions ------------------------------------------
// BESSELI(x, n) ... BESSELY(x, n): order n cut to a whole number.
Value* fnBESSELI(Value* result, Value* a0, Value* a1, Context* ctx);
Value* fnBESSELJ(Value* result, Value* a0, Value* a1, Context* ctx);
Value* fnBESSELK(Value* result, Value* a0, Value* a1, Context* ctx);
Value* fnBESSELY(Value* result, Value* a0, Value* a1, Context* ctx);
// ERF(lower, [upper]), ERFC(x), DELTA(number1, [number2]), GESTEP(number, [step]).
Value* fnERF(Value* result, std::int32_t n, Value* args, Context* ctx);
Value* fnERFC(Value* result, Value* a0, Context* ctx);
Value* fnDELTA(Value* result, std::int32_t n, Value* args, Context* ctx);
Value* fnGESTEP(Value* result, std::int32_t n, Value* args, Context* ctx);

// --- Units of measure ------------------------------------------------------------
// CONVERT(number, from_unit, to_unit).
Value* fnCONVERT(Value* result, std::int32_t n, Value* args, Context* ctx);

}  // namespace kelvo
