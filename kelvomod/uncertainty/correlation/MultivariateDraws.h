#pragma once
// The array draws that the multivariate functions and the gen_ generators
// share; name is the function named in the analysis diagnostics (null:
// none).

namespace kelvo {

class Context;
class Value;

// Correlated normal (or, logarithmic, lognormal) vectors from the means and
// the covariance matrix: one row when oneRow, else shaped as the cells the
// formula fills.
Value* drawMultivariate(Value* means, Value* covariance, Context* ctx, bool logarithmic,
                        const wchar_t* name, bool oneRow);
// One element, row or column of the table drawn at random per trial.
Value* resampleTable(Value* table, Context* ctx, const wchar_t* name);
// The table's elements in a random order per trial.
Value* shuffleTable(Value* table, Context* ctx, const wchar_t* name);

}  // namespace kelvo
