#pragma once
// The database functions: the twelve aggregates over the field cells of the
// records (rows below the header row of a database range) that satisfy a
// criteria range, and DSELECT, which returns the selected cells or one
// aggregate of them named by a keyword (aggregateByKeyword). Each builds
// its result in the calling thread's scratch Value.

#include <cstdint>
#include <vector>

namespace kelvo {

class Context;
class Value;

Value* fnDAVERAGE(Value* result, Value* database, Value* field, Value* criteria, Context* ctx);
Value* fnDCOUNT(Value* result, Value* database, Value* field, Value* criteria, Context* ctx);
Value* fnDCOUNTA(Value* result, Value* database, Value* field, Value* criteria, Context* ctx);
Value* fnDGET(Value* result, Value* database, Value* field, Value* criteria, Context* ctx);
Value* fnDMAX(Value* result, Value* database, Value* field, Value* criteria, Context* ctx);
Value* fnDMIN(Value* result, Value* database, Value* field, Value* criteria, Context* ctx);
Value* fnDPRODUCT(Value* result, Value* database, Value* field, Value* criteria, Context* ctx);
Value* fnDSTDEV(Value* result, Value* database, Value* field, Value* criteria, Context* ctx);
Value* fnDSTDEVP(Value* result, Value* database, Value* field, Value* criteria, Context* ctx);
Value* fnDSUM(Value* result, Value* database, Value* field, Value* criteria, Context* ctx);
Value* fnDVAR(Value* result, Value* database, Value* field, Value* criteria, Context* ctx);
Value* fnDVARP(Value* result, Value* database, Value* field, Value* criteria, Context* ctx);
// DSELECT(database, field, criteria, [keyword]).
Value* fnDSELECT(Value* result, std::int32_t count, Value* args, Context* ctx);

// One aggregate of the list named by the keyword (without regard to case):
// average, avg, mean, sum, product, count, first, last, max, min, stdev,
// var, variance; any other keyword #N/A. No keyword or an empty list gives
// NaN. Every element takes part in the arithmetic whatever its kind. The
// result is in the calling thread's scratch Value.
Value* aggregateByKeyword(const std::vector<const Value*>& list, const wchar_t* keyword,
                          Context* ctx);

}  // namespace kelvo
