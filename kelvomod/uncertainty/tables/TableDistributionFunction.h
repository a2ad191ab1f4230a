#pragma once
// The common algorithm of the distribution functions defined by a table
// that the formula supplies: the bound parameters, then the table (pairs
// of two arguments or one list), read once per call; only the bounds and
// the properties may change from trial to trial.

#include "kelvomod/uncertainty/frame/DistributionMember.h"

#include <cstdint>

namespace kelvo {

class Context;
class Value;

struct TableMember {
  enum class Form { pairs, list };

  // Code, name, kind id, parameter count (the first property position),
  // minimum argument count, class and draw hooks; the bound parameters are
  // the first ones, the table arguments the last.
  DistributionMember row;
  std::int32_t boundCount = 0;
  // An array bound stands for its first element (else it is #VALUE!), and
  // a trial-vector bound starts (for the kept distribution) at the
  // argument's number (else at NaN).
  bool arrayBoundFirstElement = false;
  Form form = Form::pairs;
  // The list holds the weights (no values), else the values (no weights).
  bool listHoldsWeights = false;
  // The values are walked through an ascending sort index.
  bool sorted = false;
};

// The call of the member with argc evaluated arguments for the uncertain
// variable variableIndex (0: none); the result is left in the calling
// thread's scratch Value, which is returned.
Value* runTableDistributionFunction(const TableMember& member, std::int32_t variableIndex,
                                    std::int32_t argc, Value* args, Context* context);

}  // namespace kelvo
