#pragma once
// What the cube functions share beyond reading one value: registering the
// cube's dimensions in the dimension-setup evaluation, the list of the
// structural dimensions a cube spans (evaluation mode 18), and the cube as
// a dimensioned array over its active dimensions (evaluation mode 6).

#include "kelvomod/model/dimensions/DimensionList.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kelvo {

class Context;
struct FormulaEntry;
class StructuredCall;
class Value;

// The entry of the formula being evaluated; null when there is none.
FormulaEntry* currentFormulaEntry(Context& context);

// With the dimension-setup evaluation on and no trials: each dimension's
// use is noted for the run type (in the dimension set, and in the current
// formula's entry when there is one), and the entry is marked a cube.
void registerCubeDimensions(StructuredCall& call, const DimensionList& dims);

// Mode 18: a dimension list (kind 18) of the structural dimensions among
// dims; error 107 and #N/A for nine or more, 108 and #N/A when their free
// combinations exceed 1,000,000 (or 32 bits).
Value* structuralDimensionList(StructuredCall& call, const DimensionList& dims);

// The number an element of a cube contributes to its dimensioned array:
// the value of the decision input it is bound to (for the thread slot), a
// scalar's number, NaN for any other kind.
double cubeNumberOf(const Value& element, std::int32_t slot);

// Mode 6: the dimensioned array of the cube. With every dimension
// structural, structural evaluation on and allValues given: all the values
// at once (allValues fills them row by row). Otherwise over the structural
// dimensions (structural evaluation on) or the free active parametric ones
// (off), each combination visited and read with valueAtCurrent. Null when
// neither applies: the caller takes the scalar path. #N/A when the array
// cannot be had.
Value* dimensionedCube(StructuredCall& call, const DimensionList& dims,
                       const std::function<double()>& valueAtCurrent,
                       const std::function<bool(std::vector<double>&)>* allValues);

}  // namespace kelvo
