#pragma once
// The pre-checks of the lookup functions in the model-structure analysis
// modes (dimension list, linearity node, degree map, dependency set): they
// decide whether the analysis operations over the arguments (the argument
// list's opening, under the name given) stand for the call, or whether the
// call computes as usual. Each takes the call's argument count and
// arguments and answers true when it has placed the call's result in the
// calling thread's scratch Value; in every other mode, and when the context
// runs with per-thread state, it answers false at once.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// HLOOKUP (firstColumn clear) and VLOOKUP (firstColumn set).
bool lookupTableAnalysisCheck(std::int32_t count, const Value* args, Context* ctx,
                              bool firstColumn);
// LOOKUP.
bool lookupVectorAnalysisCheck(std::int32_t count, const Value* args, Context* ctx);
// MATCH.
bool matchAnalysisCheck(std::int32_t count, const Value* args, Context* ctx);
// XLOOKUP, with the orientation of its lookup array.
bool xlookupAnalysisCheck(std::int32_t count, const Value* args, Context* ctx, bool vertical);
// XMATCH.
bool xmatchAnalysisCheck(std::int32_t count, const Value* args, Context* ctx);
// hlookup2 (firstColumn clear) and vlookup2 (firstColumn set).
bool compiledLookupAnalysisCheck(std::int32_t count, const Value* args, Context* ctx,
                                 bool firstColumn);

}  // namespace kelvo
