#pragma once
// The symbolic-text mode of the kind-7 kernels: instead of numbers a kernel
// composes the formula text of its result's value and of each partial
// derivative from its operands' texts, in the language of the Context's
// formula writer. Before each composition the writer's length guard makes
// room, so that no text outgrows its limit. Each function writes
// r.valueText and r.gradText[1..r.varCount]; false with an error recorded
// when the Context has no formula writer, or the writer no name for a
// function (error 33).

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"

#include <cstdint>

namespace kelvo {

class Context;
class FormulaTextWriter;
class GradientValue;

// The formula writer of the symbolic-text mode attached to c; null, with
// error 75 recorded, when there is none.
FormulaTextWriter* symbolicTextWriter(Context& c);

bool composeArithmeticTexts(KernelOperation op, const GradientValue& x, const GradientValue& y,
                            GradientValue& r);
// c (op) x when constantLeft, else x (op) c.
bool composeConstantTexts(KernelOperation op, const GradientValue& x, double c, bool constantLeft,
                          GradientValue& r);
bool composeNegationTexts(const GradientValue& x, GradientValue& r);
// ABS to TANH and SQUARE.
bool composeFunctionTexts(ElementaryFunction f, const GradientValue& x, GradientValue& r);
// MAX (larger) or MIN of two gradients, and of a gradient and the number c,
// c first when constantLeft.
bool composeExtremeTexts(bool larger, const GradientValue& x, const GradientValue& y,
                         GradientValue& r);
bool composeExtremeWithNumberTexts(bool larger, const GradientValue& x, double c, bool constantLeft,
                                   GradientValue& r);
// x^y, c^x and x^c.
bool composePowerTexts(const GradientValue& x, const GradientValue& y, GradientValue& r);
bool composeConstantPowerTexts(double c, const GradientValue& x, GradientValue& r);
bool composePowerConstantTexts(const GradientValue& x, double c, GradientValue& r);

}  // namespace kelvo
