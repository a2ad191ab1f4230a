#pragma once
// The analysis layer's operations on degree maps (kind 20) and dimension
// lists (kind 18) that the runtime operators and the worksheet functions use
// beside the helpers declared with Value. Like those, each builds its result
// in the calling thread's scratch Value and answers whether it produced one.
// name names the operation in diagnostics (may be null); count asks, under
// the counting flag, for the formula table's count of counted operations.
// In evaluation mode 19, and for operands of kind 19, each hands over to the
// matching structure operation of the linearity nodes (LinearityStructure.h).

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// Sets every degree class of the degree map to 0 (the dense classes 1..n,
// or the sparse map emptied); false when v holds no degree map.
bool clearDegreeClasses(Value& v, std::int32_t n);

// In mode 20: the union of every degree-map part of x (x itself, or every
// array element); true when the scratch Value ends as a degree map.
bool analysisGather(const Value& x);
// In mode 20: the union of every degree-map part of x raised to 3
// (diagnostic 13), or to 4 (analysisBranch, diagnostic 12).
bool analysisMarkNamed(const Value& x, const wchar_t* name);
bool analysisBranch(const Value& x, bool count, const wchar_t* name);
// In any mode: every degree-map part of x raised to 5 and merged into the
// scratch Value; analysisMergeWithin takes only the first rows x columns
// elements of an array.
bool analysisMerge(const Value& x, bool count);
bool analysisMergeWithin(const Value& x, std::int32_t rows, std::int32_t columns, bool count);
// In mode 20: the scratch Value reset, then merged from x (and y); the
// diagnostic 12 with the name.
bool analysisNonSmooth(const Value& x, bool count, const wchar_t* name);
bool analysisNonSmooth2(const Value& x, const Value& y, bool count, const wchar_t* name);
// In mode 20: x and y merged, under the counting flag whole, otherwise
// within rows x columns; diagnostic 12.
bool analysisSelect(const Value& x, std::int32_t rows, std::int32_t columns, const Value& y,
                    bool count, const wchar_t* name);
// In mode 20: x merged; for an array x the result is an array of x's shape
// every element of which is the union.
bool analysisArrayResult(const Value& x, bool count, const wchar_t* name);
// x raised to 6; no diagnostic.
bool analysisUnknownUnary(const Value& x);

// The structure analysis's answer for a call of a name that nothing serves:
// in the linear-coefficient mode every degree-map argument (array elements
// too) is raised to class 6 and merged into the thread's scratch Value; true
// when the scratch Value then holds a degree map (diagnostic 11).
bool analysisUnknownFunction(std::int32_t count, const Value* args, Context& context);

// The opening operations of the worksheet functions that take an argument
// list, over the count arguments args[0 .. count - 1]. Each answers whether
// it produced the call's result in the calling thread's scratch Value:
// analysisOverArguments in evaluation mode 20 (every argument's dependence
// merged non-smooth, named in the diagnostic), analysisOverArrays the same
// over n arrays (within rows x columns unless counting) and m values, and
// collectArgumentDependencies in mode 18 (the union of the arguments'
// dimension lists). They answer false in the other modes.
bool analysisOverArguments(std::int32_t count, const Value* args, bool countFlag,
                           const wchar_t* name);
bool analysisOverArrays(std::int32_t n, const Value* const* arrays, std::int32_t rows,
                        std::int32_t columns, std::int32_t m, const Value* const* values,
                        bool countFlag, const wchar_t* name);
bool collectArgumentDependencies(std::int32_t count, const Value* args);

// Mode 18: every dimension-list part of x merged into the context's scratch
// Value (missing dimensions appended), and the scratch Value reset and
// merged from one, two or three Values (in mode 18 only; true when the
// scratch Value ends as a dimension list).
void addDependencies(const Value& x);
bool dependenciesOfOne(const Value& x);
bool dependenciesOfTwo(const Value& x, const Value& y);
bool dependenciesOfThree(const Value& x, const Value& y, const Value& z);
// Mode 18: the scratch Value becomes an empty dimension list (a result that
// varies over no dimension); false in the other modes.
bool dependenciesEmpty(const Value& x);

}  // namespace kelvo
