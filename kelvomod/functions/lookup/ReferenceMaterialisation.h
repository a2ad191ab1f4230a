#pragma once
// The value of a range that INDIRECT, OFFSET or the ":" operator built at
// run time: the range's Symbol, found or made through the formula compiler
// and the workbook link and made a dependency of the calling Symbol.

namespace kelvo {

class FunctionCall;
struct CellLocation;

// Sheet set, first row and column above 0, last ones not below the first.
bool isUsableRange(const CellLocation& range);

// The result of the range into call's scratch Value: the range Symbol's
// value once it is a known, ready dependency (its location into out, when
// given); #DYN! while it is new or still to be compiled, so that the
// evaluator computes the cell again; #DYN! with error 19 when no Symbol can
// be had or its formula does not compile.
void materialiseReference(FunctionCall& call, const CellLocation& range, CellLocation* out);

}  // namespace kelvo
