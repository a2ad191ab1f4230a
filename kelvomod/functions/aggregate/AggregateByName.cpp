/*
 * Runs a worksheet aggregate picked by name at run time. A constant table pairs each name with a
 * function of one common signature; aggregates that need further arguments, such as skip flags or
 * the switch between single and multiple modes, are wrapped in lambdas that fix them.
 * aggregateByName searches the table, runs the matching row without handing it a result Value, and
 * copies what comes back into the caller's result. An unknown name and an aggregate that returns
 * null both end as #VALUE!.
 */
#include "kelvomod/functions/aggregate/AggregateByName.h"

#include "kelvomod/functions/aggregate/SumFunctions.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/statistics/DescriptiveStatistics.h"
#include "kelvomod/functions/statistics/MaxMinFunctions.h"
#include "kelvomod/functions/statistics/OrderStatisticFunctions.h"
#include "kelvomod/functions/text/TextFunctions.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

using NamedAggregate = Value* (*)(Value* result, std::int32_t count, Value* args, Context* ctx);

// One spelling and the function that serves it. Synonyms such as VAR and VAR.S have separate rows
// that reach the same aggregate, so a further spelling needs only a row.
struct NamedAggregateRow {
  const wchar_t* name;
  NamedAggregate run;
};

// The aggregates that take skip flags are run with none.
constexpr NamedAggregateRow kNamedAggregates[] = {
    {L"SUM", [](Value* r, std::int32_t n, Value* a, Context* c) { return fnSUM(r, n, a, c, 0); }},
    {L"PERCENTOF",
     [](Value* r, std::int32_t n, Value* a, Context* c) { return fnSUM(r, n, a, c, 0); }},
    {L"MAX", [](Value* r, std::int32_t n, Value* a, Context* c) { return fnMAX(r, n, a, c, 0); }},
    {L"MAXA", fnMAXA},
    {L"MIN", [](Value* r, std::int32_t n, Value* a, Context* c) { return fnMIN(r, n, a, c, 0); }},
    {L"MINA", fnMINA},
    {L"COUNT",
     [](Value* r, std::int32_t n, Value* a, Context* c) { return fnCOUNT(r, n, a, c, 0); }},
    {L"COUNTA",
     [](Value* r, std::int32_t n, Value* a, Context* c) { return fnCOUNTA(r, n, a, c, 0); }},
    {L"AVERAGE",
     [](Value* r, std::int32_t n, Value* a, Context* c) { return fnAVERAGE(r, n, a, c, 0); }},
    {L"AVERAGEA", fnAVERAGEA},
    {L"PRODUCT",
     [](Value* r, std::int32_t n, Value* a, Context* c) { return fnPRODUCT(r, n, a, c, 0); }},
    {L"SUMSQ", fnSUMSQ},
    {L"AVEDEV", fnAVEDEV},
    {L"DEVSQ", fnDEVSQ},
    {L"GEOMEAN", fnGEOMEAN},
    {L"HARMEAN", fnHARMEAN},
    {L"MEDIAN",
     [](Value* r, std::int32_t n, Value* a, Context* c) { return fnMEDIAN(r, n, a, c, 0); }},
    {L"STDEV",
     [](Value* r, std::int32_t n, Value* a, Context* c) { return fnSTDEV(r, n, a, c, 0); }},
    {L"STDEV.S",
     [](Value* r, std::int32_t n, Value* a, Context* c) { return fnSTDEV(r, n, a, c, 0); }},
    {L"STDEVP",
     [](Value* r, std::int32_t n, Value* a, Context* c) { return fnSTDEVP(r, n, a, c, 0); }},
    {L"STDEV.P",
     [](Value* r, std::int32_t n, Value* a, Context* c) { return fnSTDEVP(r, n, a, c, 0); }},
    {L"STDEVA", fnSTDEVA},
    {L"STDEVPA", fnSTDEVPA},
    {L"VAR", [](Value* r, std::int32_t n, Value* a, Context* c) { return fnVAR(r, n, a, c, 0); }},
    {L"VAR.S", [](Value* r, std::int32_t n, Value* a, Context* c) { return fnVAR(r, n, a, c, 0); }},
    {L"VARP", [](Value* r, std::int32_t n, Value* a, Context* c) { return fnVARP(r, n, a, c, 0); }},
    {L"VAR.P",
     [](Value* r, std::int32_t n, Value* a, Context* c) { return fnVARP(r, n, a, c, 0); }},
    {L"VARA", fnVARA},
    {L"VARPA", fnVARPA},
    {L"MODE",
     [](Value* r, std::int32_t n, Value* a, Context* c) { return fnMODE(r, n, a, c, 0, 0); }},
    {L"MODE.SNGL",
     [](Value* r, std::int32_t n, Value* a, Context* c) { return fnMODE(r, n, a, c, 0, 0); }},
    {L"MODE.MULT",
     [](Value* r, std::int32_t n, Value* a, Context* c) { return fnMODE(r, n, a, c, 1, 0); }},
    {L"CONCAT", fnCONCAT},
    {L"ARRAYTOTEXT", fnARRAYTOTEXT},
};

}  // namespace

Value* aggregateByName(Value* result, std::int32_t count, Value* args, std::wstring_view name,
                       Context* ctx) {
  FunctionCall call(ctx);
  // Starting from the error value spares unknown names a branch of their own: "sum" in lower case
  // matches no row, falls through the loop and still yields #VALUE!.
  const Value* produced = call.error(errorvalue::value);
  for (const NamedAggregateRow& row : kNamedAggregates)
    if (name == row.name) {
      // The aggregate gets null for its result, so the Value it returns is merely pointed at here
      // and must be copied below before the caller can use it.
      produced = row.run(nullptr, count, args, ctx);
      break;
    }
  // The null test covers an aggregate that returns nothing, so result is set on every path.
  if (produced)
    result->assign(*produced);
  else
    result->setError(errorvalue::value);
  return result;
}

}  // namespace kelvo
